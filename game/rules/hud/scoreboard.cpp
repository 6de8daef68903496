/*
 * Builds the Tab scoreboard from the match table: each non-carryable actor becomes a row with its
 * name and shown frags, the rows are sorted, and scoreboardLine formats them one at a time.
 */
#include "rules/hud/scoreboard.h"

#include "rules/hud/hudtext.h"

#include <algorithm>
#include <cstdio>

std::string fighterNames[MaxActors];

static std::string nameOf(int actor, int playerCount) {
    if (!fighterNames[actor].empty())
        return fighterNames[actor];
    if (actor < playerCount)
        return "Joueur " + std::to_string(actor + 1);
    // Computer players are numbered by their actor index itself, not index + 1.
    return "Ordinateur " + std::to_string(actor);
}

std::vector<ScoreRow> scoreboardRows(const MatchState &m, bool teams, int playerCount) {
    std::vector<ScoreRow> rows;
    const int count = std::clamp(m.actorCount, 0, MaxActors);
    for (int i = 0; i < count; ++i) {
        const Actor &a = m.actors[i];
        if (kindOf(a).carryable)
            continue;
        rows.push_back(
            {i, nameOf(i, playerCount), a.team, hudFragCount(a, teams, m.teamFrags, TeamCount)});
    }
    // The sort is stable, so rows with equal frags and team keep their table order.
    std::stable_sort(rows.begin(), rows.end(), [](const ScoreRow &x, const ScoreRow &y) {
        if (x.frags != y.frags)
            return x.frags > y.frags;
        return x.team < y.team;
    });
    return rows;
}

std::string scoreboardLine(const ScoreRow &row) {
    char line[96];
    // The name is padded or cut to exactly 20 letters so the columns line up.
    std::snprintf(line, sizeof line, "%-20.20s Equipe %d  Frags %d", row.name.c_str(), row.team,
                  row.frags);
    return line;
}
