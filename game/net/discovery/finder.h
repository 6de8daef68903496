// The games on the local network, as a joiner looks for them: one query by
// broadcast and one to this machine, then the answers as they come.
#pragma once
#include "net/discovery/discovery.h"

#include <cstdint>
#include <string>
#include <vector>

namespace net {

struct FoundGame {
    std::string address; // "a.b.c.d:port", as the address box takes it
    DiscoveryAnswer answer;
    uint32_t roundTripMs = 0;
};

struct GameSearch {
    int socket = -1;
    uint32_t nonce = 0;
    uint32_t sentAt = 0;
    std::vector<FoundGame> found; // one a game, in the order they answered
};

// Sends the queries to `port` on the local network and on this machine;
// false when no query could go.
bool startSearch(GameSearch &s, uint16_t port, uint32_t nowMs);
// Takes the answers that came; those of another search or that do not
// decode are dropped.
void takeAnswers(GameSearch &s, uint32_t nowMs);
// Closes the search's socket; what was found stays.
void endSearch(GameSearch &s);

// A game's line in the list: name, level, players and free seats, round trip.
std::string foundGameLine(const FoundGame &g);

} // namespace net
