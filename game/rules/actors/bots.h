// Computer-driven fighters.
#pragma once
#include "rules/actors/actors.h"

#include <cstdint>
#include <vector>

// What a bot remembers of its way between thinks.
struct BotWay {
    bool thought = false; // it has thought since the level began
    uint32_t lastThink = 0;
    std::vector<int> route; // nodes of the level's walk graph, from where it stands
    int routeGoal = -1;     // the node the route leads to
    // Where it last moved from, and when: a bot that stays put takes a detour.
    double anchorX = 0, anchorZ = 0;
    uint32_t anchorTick = 0;
    int detour = -1;
    uint32_t detourUntil = 0;
    int searchGoal = -1; // the place it walks to with nobody in sight
    uint32_t searchUntil = 0;
};

// The bots' ways, and when each node of the walk graph was last seen by one.
struct BotMemory {
    BotWay ways[MaxActors];
    std::vector<uint32_t> seenAt; // 0: never
    uint32_t random = 1;          // their own draws, apart from the game's generator
};

extern BotMemory botMemory;

// A level's start: the walk graph built for the biggest fighter of the match,
// the bots' ways forgotten.
void prepareBots();
void thinkPass();
void botThink(int actor);
int chooseBotWeapon(int actor);
