/*
 * Clears every name, then puts each roster entry's font text at its actor, skipping actors out of
 * range.
 */
#include "net/client/roster_names.h"

#include "rules/hud/hudtext.h"

namespace net {

void rosterNames(const Roster &r, std::string names[MaxActors]) {
    for (int i = 0; i < MaxActors; ++i)
        names[i].clear();
    for (int i = 0; i < r.count && i < MaxActors; ++i)
        if (r.actor[i] < MaxActors)
            names[r.actor[i]] = fontText(r.name[i]);
}

} // namespace net
