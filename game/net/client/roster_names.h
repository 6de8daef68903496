// The scoreboard's names from a roster: display text, kept out of the
// protocol, which carries the names as the players gave them.
#pragma once
#include "net/protocol/messages.h"

#include <string>

namespace net {

// The names by actor, in the game's font; the others emptied (the computer's
// fighters).
void rosterNames(const Roster &r, std::string names[MaxActors]);

} // namespace net
