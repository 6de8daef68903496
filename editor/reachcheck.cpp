/*
 * Finds the fighting fighters and start points of a match that cannot walk to some fighter they
 * must fight. A map that checkSavable reports on gives no lines at all. Otherwise the document is
 * encoded and read back into empty and full block tables, the same way the game reads the file,
 * and a walk graph is built on them. Each place is then put on a graph node. A step search from
 * each place is compared with every fighter's node, and the first fighter left unreached gives
 * that place's one line.
 */
#include "reachcheck.h"

#include "mapfile.h"

#include "mapformat/mapformat.h"
#include "modeltable/kinds.h"
#include "walkgraph/walkgraph.h"

#include <memory>

namespace mapper {

namespace {

// Player 1 always fights; any other fighter when the computer drives it.
bool fights(const MatchFighter &f, size_t slot) {
    // A kind outside 0..KindCount-1 is read as kind 0, so the table lookup stays in range;
    // carryable kinds and fighters with no health never fight.
    const int kind = f.kind >= 0 && f.kind < KindCount ? f.kind : 0;
    return !characterKindRows[kind].carryable && f.health > 0 &&
           (slot == 0 || f.control == BotControl);
}

// One fighter or start on the walk graph; node -1 means nodeAt found no standing place there.
struct Place {
    int node = -1;
    int fighter = -1, start = -1; // 0-based, one of them
    int team = -1;                // -1: fights everyone
};

} // namespace

std::vector<CheckLine> checkReach(const Document &doc, const MatchData &match, int teamPlay) {
    if (checkSavable(doc))
        return {};
    // The tables as the game reads the file.
    const std::vector<uint8_t> bytes = encodeMap(doc);
    const auto empty = std::make_unique<BlockTable>(), full = std::make_unique<BlockTable>();
    MapBytes in(bytes.data(), bytes.size());
    readMapBytes(in, *empty, *full);
    std::vector<int> kinds;
    for (const MatchFighter &f : match.fighters)
        kinds.push_back(f.kind);
    // The graph is sized for the biggest body among every fighter's kind, including fighters that
    // do not fight.
    const WalkGraph graph = buildWalkGraph(*empty, *full, biggestBody(kinds));

    std::vector<Place> fighters, starts;
    for (size_t i = 0; i < match.fighters.size(); ++i) {
        const MatchFighter &f = match.fighters[i];
        if (fights(f, i))
            fighters.push_back(
                {nodeAt(graph, f.x, f.y, f.z), int(i), -1, teamPlay == 1 ? f.team : -1});
    }
    for (size_t i = 0; i < match.starts.size(); ++i) {
        const MatchStart &s = match.starts[i];
        starts.push_back({nodeAt(graph, s.x, s.y, s.z), -1, int(i), -1});
    }

    std::vector<CheckLine> lines;
    const auto judge = [&](const Place &from, const QString &who) {
        if (from.node < 0)
            return; // not standing: said by the start checks
        // steps[n] below 0 means node n is not reached from this place; every fighter node indexes
        // it.
        const std::vector<int> steps = stepsFrom(graph, from.node);
        for (const Place &to : fighters) {
            // A start has fighter -1 and so is never skipped as itself; teams are compared only
            // when teamPlay was 1, since every other place has team -1.
            if (to.fighter == from.fighter || to.node < 0 ||
                (from.team >= 0 && to.team == from.team) || steps[size_t(to.node)] >= 0)
                continue;
            lines.push_back({QStringLiteral("%1 ne peut pas atteindre le combattant %2")
                                 .arg(who)
                                 .arg(to.fighter + 1),
                             -1, 0, from.fighter, from.start});
            // Only the first unreached fighter is named, so each place gives at most one line,
            // e.g. "Le combattant 2 ne peut pas atteindre le combattant 4" (numbers 1-based).
            return;
        }
    };
    for (const Place &f : fighters)
        judge(f, QStringLiteral("Le combattant %1").arg(f.fighter + 1));
    for (const Place &s : starts)
        judge(s, QStringLiteral("Le point de réapparition %1").arg(s.start + 1));
    return lines;
}

} // namespace mapper
