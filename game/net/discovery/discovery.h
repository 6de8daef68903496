// Games found on the local network: a query sent by broadcast to the game's
// port, and the answer of each host or dedicated server there. The query is
// padded to the largest answer's size, so a forged sender draws no more
// bytes than it sent; answers to one address are few a second.
#pragma once
#include "net/protocol/messages.h"

#include <cstdint>
#include <string>

struct _ENetHost;

namespace net {

// The longest game name and level description an answer carries.
constexpr size_t MaxGameNameBytes = MaxNameBytes;
constexpr size_t MaxDescriptionBytes = DescriptionSize - 1;
// Answers to one address in a second; more queries are left unanswered.
constexpr int MaxAnswersPerSecond = 4;

struct DiscoveryQuery {
    uint32_t nonce = 0; // given back in the answer: it pairs them
};

struct DiscoveryAnswer {
    uint32_t nonce = 0;
    uint16_t version = ProtocolVersion;
    uint32_t instance = 0; // one server's answers, whatever address they came by
    std::string name;
    std::string description;
    uint8_t players = 0;
    uint8_t freeSeats = 0;
};

// Every query's size: the largest answer's.
size_t discoveryQueryBytes();
Bytes encodeQuery(const DiscoveryQuery &q);
// True for one whole query of exactly its size, its padding zero.
bool decodeQuery(const uint8_t *data, size_t size, DiscoveryQuery &out);
// Empty when a field is outside its bound.
Bytes encodeAnswer(const DiscoveryAnswer &a);
bool decodeAnswer(const uint8_t *data, size_t size, DiscoveryAnswer &out);
// Whether a datagram starts as a query does: one that does is for the
// answerer, whole or not, and never reaches the game's connections.
bool looksLikeQuery(const uint8_t *data, size_t size);

// Per source address, the answers of the last second.
struct QueryWindow {
    uint32_t address = 0, start = 0;
    int count = 0;
};
struct QueryLimit {
    QueryWindow windows[64];
};
// Counts an answer to `address`; false when it has had its share this second.
bool answerAllowed(QueryLimit &limit, uint32_t address, uint32_t nowMs);

// The host's datagram just received, when it is a query: answered with
// `facts` (its nonce set) unless its sender had its share. True when the
// datagram was a query's, answered or not.
bool answerQuery(_ENetHost *host, QueryLimit &limit, DiscoveryAnswer facts, uint32_t nowMs);

} // namespace net
