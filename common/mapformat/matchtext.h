// The match file as the game reads it: the match's rules, the fighters and
// the start points, every position in the actor convention (an actor stored
// at (x, y, z) stands at the map point (-x, y, -z)). The one writer of its
// text, for Mapper and for the shipped levels. Plain C++.
#pragma once

#include <string>
#include <vector>

namespace matchformat {

// The game's actor table has 10 slots and the last is its camera; its spawn
// table has 10 slots.
constexpr int MaxFighters = 9;
constexpr int MaxStarts = 10;
constexpr int BotControl = 2;

struct Fighter {
    double x = 0, y = 0, z = 0;
    double health = 100;
    int kind = 0;
    int weapon = 1;
    int control = BotControl; // 2: the computer drives it
    int targetable = 1;
    int team = 0;
    bool operator==(const Fighter &) const = default;
};

struct Start {
    double x = 0, y = 0, z = 0;
    double heading = 0; // degrees
    bool operator==(const Start &) const = default;
};

struct Match {
    int gameMode = 1; // 1: first to maxFrag kills, 2: last one standing
    int maxFrag = 5;
    int regeneration = 1;               // not 0: the dead come back at a start point
    std::string description = "Partie"; // one word, shown before the match
    std::vector<Fighter> fighters;
    std::vector<Start> starts;
    bool operator==(const Match &) const = default;
};

// The file's text: one pair per line for the rules, one line per fighter and
// per start point, numbers in the shortest form that reads back the same.
std::string encodeMatch(const Match &m);

} // namespace matchformat
