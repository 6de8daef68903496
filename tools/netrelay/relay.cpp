/*
 * Forwards UDP datagrams between one client and one server through two non-blocking IPv4 sockets:
 * one bound at the listen address for the client, one on an ephemeral port towards the server.
 * Each pump drains both sockets and drops datagrams caught in an outage or by the loss draw. It
 * queues the rest in held_ with a due time, then sends whatever is due. Replies go to whichever
 * address last sent upwards, and seed is read only by open.
 */
#include "relay.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace relay {

namespace {

bool addressOf(const std::string &host, uint16_t port, sockaddr_in &a) {
    a = sockaddr_in{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    return inet_pton(AF_INET, host.c_str(), &a.sin_addr) == 1;
}

int boundSocket(const sockaddr_in &a) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0)
        return -1;
    if (bind(s, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
    return s;
}

} // namespace

bool Relay::open(const std::string &listenAddress, uint16_t listenPort,
                 const std::string &serverAddress, uint16_t serverPort, std::string &error) {
    sockaddr_in listen{}, server{}, any{};
    if (!addressOf(listenAddress, listenPort, listen) ||
        !addressOf(serverAddress, serverPort, server)) {
        error = "adresse IPv4 attendue";
        return false;
    }
    addressOf("0.0.0.0", 0, any);
    clientSide_ = boundSocket(listen);
    serverSide_ = boundSocket(any);
    if (clientSide_ < 0 || serverSide_ < 0) {
        error = "port " + std::to_string(listenPort) + " indisponible";
        return false;
    }
    socklen_t len = sizeof listen;
    getsockname(clientSide_, reinterpret_cast<sockaddr *>(&listen), &len);
    // With port 0 the system picks the port, so the real one is read back for port().
    port_ = ntohs(listen.sin_port);
    std::memcpy(serverAddress_, &server, sizeof server);
    rng_ = seed;
    return true;
}

Relay::~Relay() {
    if (clientSide_ >= 0)
        close(clientSide_);
    if (serverSide_ >= 0)
        close(serverSide_);
}

uint32_t Relay::random() {
    // This is a 64-bit linear congruential step, and only the top 31 bits are returned because the
    // low bits of such a generator repeat quickly.
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(rng_ >> 33);
}

bool Relay::cutOff(const Direction &d, uint32_t nowMs) const {
    for (const Outage &o : d.outages)
        if (nowMs - o.startMs < o.lengthMs)
            return true;
    return false;
}

void Relay::take(int socket, bool upwards, uint32_t nowMs) {
    static uint8_t buffer[65536];
    const Direction &d = upwards ? toServer : toClient;
    Counts &counts = upwards ? countsToServer : countsToClient;
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n =
            recvfrom(socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n < 0)
            return;
        if (upwards) {
            std::memcpy(clientAddress_, &from, sizeof from);
            haveClient_ = true;
        }
        if (cutOff(d, nowMs)) {
            ++counts.cut;
            continue;
        }
        // A loss of 0.25 gives a threshold of 25000, so about a quarter are dropped; a loss of 1
        // gives 100000 and drops them all.
        if (random() % 100000 < uint32_t(d.loss * 100000)) {
            ++counts.lost;
            continue;
        }
        // Taking the modulo by jitter+1 keeps the extra wait within 0..jitter inclusive, so a
        // delay of 50 with a jitter of 20 gives 50 to 70 ms.
        const uint32_t wait = d.delayMs + (d.jitterMs ? random() % (d.jitterMs + 1) : 0);
        held_.push_back({nowMs + wait, upwards, std::vector<uint8_t>(buffer, buffer + n)});
    }
}

void Relay::sendDue(uint32_t nowMs) {
    for (size_t i = 0; i < held_.size();) {
        Held &h = held_[i];
        // The signed cast keeps the comparison right across clock wrap, so an entry is due once
        // nowMs has reached at.
        if (int32_t(nowMs - h.at) < 0) {
            ++i;
            continue;
        }
        if (h.toServer) {
            sendto(serverSide_, h.bytes.data(), h.bytes.size(), 0,
                   reinterpret_cast<const sockaddr *>(serverAddress_), sizeof(sockaddr_in));
            ++countsToServer.passed;
        } else if (haveClient_) {
            sendto(clientSide_, h.bytes.data(), h.bytes.size(), 0,
                   reinterpret_cast<const sockaddr *>(clientAddress_), sizeof(sockaddr_in));
            ++countsToClient.passed;
        }
        // The entry is swapped with the last one and popped, and i stays put so the moved entry is
        // checked next; the order of held_ is not kept.
        held_[i] = std::move(held_.back());
        held_.pop_back();
    }
}

void Relay::pump(uint32_t nowMs) {
    take(clientSide_, true, nowMs);
    take(serverSide_, false, nowMs);
    sendDue(nowMs);
}

uint32_t Relay::nextDueIn(uint32_t nowMs, uint32_t idle) const {
    uint32_t best = idle;
    for (const Held &h : held_) {
        const int32_t left = int32_t(h.at - nowMs);
        // Once any datagram is overdue the result stays 0. For example, idle 5 with entries due in
        // 3 and 8 ms gives 3.
        best = left <= 0 ? 0 : std::min(best, uint32_t(left));
    }
    return best;
}

bool parseOutage(const std::string &text, Outage &out) {
    const size_t plus = text.find('+');
    if (plus == std::string::npos)
        return false;
    const char *a = text.data(), *mid = a + plus, *end = a + text.size();
    auto [p1, e1] = std::from_chars(a, mid, out.startMs);
    auto [p2, e2] = std::from_chars(mid + 1, end, out.lengthMs);
    // Both numbers must fill their parts exactly, so "2000+500" gives 2000 and 500, while "2000+",
    // "x+5" or a leading sign are refused.
    return e1 == std::errc() && p1 == mid && e2 == std::errc() && p2 == end;
}

} // namespace relay
