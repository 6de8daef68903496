/*
 * Builds and reads the discovery datagrams and answers queries on the game's socket: one field
 * list serves the answer's encoding, decoding and sizing, a query is the magic and a nonce padded
 * with zeros to that size, and answerQuery checks the query, applies the per-address limit and
 * sends the answer straight back to its sender.
 */
#include "net/discovery/discovery.h"

#include <enet/enet.h>

namespace net {

namespace {

const uint8_t queryMagic[4] = {'K', 'V', 'D', 'Q'};
const uint8_t answerMagic[4] = {'K', 'V', 'D', 'A'};

// Writes the four bytes, or reads them and fails the read unless each one matches.
template <typename S> void magic(S &s, const uint8_t (&m)[4]) {
    for (uint8_t b : m) {
        uint8_t v = b;
        s.u8(v);
        s.require(v == b);
    }
}

// The same list drives Writer, Reader and Sizer, so the answer's layout is defined once.
template <typename S> void fields(S &s, DiscoveryAnswer &a) {
    magic(s, answerMagic);
    s.u32(a.nonce);
    s.u16(a.version);
    s.u32(a.instance);
    s.text(a.name, MaxGameNameBytes);
    s.text(a.description, MaxDescriptionBytes);
    s.u8(a.players, MaxActors + 1);
    s.u8(a.freeSeats, MaxActors + 1);
}

// The magic, then the nonce; past it a valid query holds only zeros.
size_t queryHead() {
    return sizeof queryMagic + 4;
}

} // namespace

size_t discoveryQueryBytes() {
    static const size_t bytes = [] {
        DiscoveryAnswer a;
        Sizer z;
        fields(z, a);
        return z.size();
    }();
    return bytes;
}

Bytes encodeQuery(const DiscoveryQuery &q) {
    Writer w;
    magic(w, queryMagic);
    uint32_t nonce = q.nonce;
    w.u32(nonce);
    Bytes b = w.take();
    b.resize(discoveryQueryBytes(), 0);
    return b;
}

bool looksLikeQuery(const uint8_t *data, size_t size) {
    if (size < sizeof queryMagic)
        return false;
    for (size_t i = 0; i < sizeof queryMagic; ++i)
        if (data[i] != queryMagic[i])
            return false;
    return true;
}

bool decodeQuery(const uint8_t *data, size_t size, DiscoveryQuery &out) {
    if (size != discoveryQueryBytes() || !looksLikeQuery(data, size))
        return false;
    for (size_t i = queryHead(); i < size; ++i)
        if (data[i] != 0)
            return false;
    Reader r(data + sizeof queryMagic, 4);
    r.u32(out.nonce);
    return r.done();
}

Bytes encodeAnswer(const DiscoveryAnswer &a) {
    // fields takes a non-const reference, hence the copy.
    DiscoveryAnswer copy = a;
    Writer w;
    fields(w, copy);
    return w.take();
}

bool decodeAnswer(const uint8_t *data, size_t size, DiscoveryAnswer &out) {
    Reader r(data, size);
    fields(r, out);
    return r.done();
}

bool answerAllowed(QueryLimit &limit, uint32_t address, uint32_t nowMs) {
    QueryWindow *slot = nullptr;
    for (QueryWindow &w : limit.windows)
        if (w.count > 0 && w.address == address) {
            slot = &w;
            break;
        }
    if (!slot) {
        // A free window, else the one longest unused: a flood of forged
        // addresses only pushes out senders that are long gone.
        slot = &limit.windows[0];
        for (QueryWindow &w : limit.windows) {
            if (w.count == 0) {
                slot = &w;
                break;
            }
            // The signed difference picks the earliest start even across clock wraparound.
            if (int32_t(w.start - slot->start) < 0)
                slot = &w;
        }
        *slot = QueryWindow{address, nowMs, 0};
    }
    // A window a second old starts again: at four a second, a fifth query 600 ms after the first
    // is refused, while one 1000 ms after is allowed and counted as the first.
    if (nowMs - slot->start >= 1000) {
        slot->start = nowMs;
        slot->count = 0;
    }
    if (slot->count >= MaxAnswersPerSecond)
        return false;
    ++slot->count;
    return true;
}

bool answerQuery(ENetHost *host, QueryLimit &limit, DiscoveryAnswer facts, uint32_t nowMs) {
    const uint8_t *d = host->receivedData;
    const size_t n = host->receivedDataLength;
    // False only here: a datagram not starting with the magic is left to the game's connections.
    if (!looksLikeQuery(d, n))
        return false;
    DiscoveryQuery q;
    if (!decodeQuery(d, n, q) || !answerAllowed(limit, host->receivedAddress.host, nowMs))
        return true;
    facts.nonce = q.nonce;
    const Bytes answer = encodeAnswer(facts);
    // An answer is never bigger than the query that asked for it.
    if (answer.empty() || answer.size() > n)
        return true;
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t *>(answer.data());
    buffer.dataLength = answer.size();
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
    return true;
}

} // namespace net
