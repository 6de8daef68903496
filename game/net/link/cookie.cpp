/*
 * Checks connect requests on a server with a per-address cookie, and catches that cookie on a
 * client. The server's guard sees each datagram before ENet does. Unconnected datagrams that are
 * not connects are dropped, and a connect carrying a valid cookie in its data word passes. Any
 * other connect gets an 8-byte reply holding the cookie. On the client, the catcher keeps such a
 * reply per host in a small table until takeCookie reads it once.
 */
#include "net/link/cookie.h"

#include <cstddef>
#include <enet/enet.h>
#include <random>

namespace net {

namespace {

const uint8_t magic[4] = {'K', 'V', 'C', 'K'};
// A cookie holds for this long, and the one before it as long again.
const uint32_t epochMs = 10000;

uint64_t secret = 0;
DatagramFn otherDatagrams = nullptr;

uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

uint32_t cookieFor(const ENetAddress &a, uint32_t epoch) {
    const uint64_t h = mix(secret ^ mix(uint64_t(a.host) << 16 ^ a.port) ^ mix(epoch + secret));
    // Hashes the secret, the sender's host and port, and the epoch, so each address gets its own
    // cookie in each epoch.
    return uint32_t(h >> 32) | 1; // never 0: 0 is a connect without one
}

uint32_t word(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The connect request's data word, or false when the datagram is not one.
bool connectData(const uint8_t *d, size_t n, uint32_t &data) {
    if (n < 2)
        return false;
    const uint32_t peerField = uint32_t(d[0]) << 8 | d[1];
    if (peerField & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)
        return false;
    // A 2-byte peer field comes first, then 2 bytes of sent time when its flag is set, then the
    // command.
    const size_t at = (peerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    if (n < at + sizeof(ENetProtocolConnect))
        return false;
    if ((d[at] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return false;
    data = word(d + at + offsetof(ENetProtocolConnect, data));
    return true;
}

// Returning 1 tells ENet the datagram is handled and dropped; returning 0 lets ENet process it.
int ENET_CALLBACK guard(ENetHost *host, ENetEvent *) {
    const uint8_t *d = host->receivedData;
    const size_t n = host->receivedDataLength;
    if (otherDatagrams && otherDatagrams(host))
        return 1;
    if (n < 2)
        return 1;
    const uint32_t peerId = (uint32_t(d[0]) << 8 | d[1]) & ENET_PROTOCOL_MAXIMUM_PEER_ID;
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return 0; // for a connection already made: ENet checks its own
    uint32_t data = 0;
    if (!connectData(d, n, data))
        return 1; // nothing but a connect comes without a connection
    const ENetAddress &from = host->receivedAddress;
    const uint32_t epoch = enet_time_get() / epochMs;
    // Example: at ENet time 25000 ms the epoch is 2, so cookies of epochs 2 and 1 pass.
    if (data && (data == cookieFor(from, epoch) || data == cookieFor(from, epoch - 1)))
        return 0;
    uint8_t reply[CookieBytes];
    const uint32_t cookie = cookieFor(from, epoch);
    for (int i = 0; i < 4; ++i) {
        reply[i] = magic[i];
        reply[4 + i] = uint8_t(cookie >> (24 - 8 * i));
    }
    ENetBuffer buffer;
    buffer.data = reply;
    buffer.dataLength = sizeof reply;
    enet_socket_send(host->socket, &from, &buffer, 1);
    return 1;
}

struct Caught {
    ENetHost *host = nullptr;
    uint32_t cookie = 0;
};
// One slot per client host, freed by forgetCookies; when every slot is taken, a new host's cookie
// is not kept.
Caught caught[64];

Caught *slotOf(ENetHost *host, bool make) {
    for (Caught &c : caught)
        if (c.host == host)
            return &c;
    if (make)
        for (Caught &c : caught)
            if (!c.host) {
                c.host = host;
                return &c;
            }
    return nullptr;
}

int ENET_CALLBACK catcher(ENetHost *host, ENetEvent *) {
    const uint8_t *d = host->receivedData;
    if (host->receivedDataLength != CookieBytes || d[0] != magic[0] || d[1] != magic[1] ||
        d[2] != magic[2] || d[3] != magic[3])
        return 0;
    if (Caught *c = slotOf(host, true))
        c->cookie = word(d + 4);
    return 1;
}

} // namespace

void guardConnects(ENetHost *host, DatagramFn other) {
    otherDatagrams = other;
    std::random_device random;
    secret = uint64_t(random()) << 32 ^ random();
    host->intercept = guard;
}

void catchCookies(ENetHost *host) {
    host->intercept = catcher;
}

uint32_t takeCookie(ENetHost *host) {
    Caught *c = slotOf(host, false);
    if (!c)
        return 0;
    const uint32_t cookie = c->cookie;
    // Cleared on read, so each cookie is returned once.
    c->cookie = 0;
    return cookie;
}

void forgetCookies(ENetHost *host) {
    if (Caught *c = slotOf(host, false))
        *c = Caught{};
}

} // namespace net
