// The scoreboard shown while Tab is held: every fighter, its team and frags,
// most frags first. Pure rules, no drawing.
#pragma once
#include "rules/actors/actors.h"

#include <string>
#include <vector>

struct ScoreRow {
    int actor;
    std::string name;
    int team;
    int frags;
};

// Players' names by actor (a network game fills them); an empty one reads as
// "Joueur N" for the local players and "Ordinateur N" for the others.
extern std::string fighterNames[MaxActors];

// The fighters of the table (carryable objects left out), by frags (the
// team's counter with teams on), then team, then table order.
std::vector<ScoreRow> scoreboardRows(const MatchState &m, bool teams, int playerCount);
std::string scoreboardLine(const ScoreRow &row);
