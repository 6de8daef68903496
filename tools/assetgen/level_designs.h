// The maps of the level set, with the places where fighters start and respawn.
#pragma once
#include "level_map.h"

#include <vector>

namespace assetgen::level {

struct LevelPlan {
    MapData map;
    std::vector<Spot> starts; // one per actor line of the match, in order
    std::vector<Spot> spawns; // respawn points (at most 10)
};

// Wall pictures by number (Textures/wallNN.bmp).
enum Wall : int {
    Brick = 1,
    Stone = 2,
    Metal = 3,
    Wood = 4,
    Tech = 5,
    Rock = 6,
    Tiles = 7,
    CrateWood = 8,
    Grass = 9,
    Lava = 10,
    Marble = 11,
    Water = 12,
};

LevelPlan arenaPlan();    // map/base1.map: a tall nave with a stage and a low wing either side
LevelPlan teamsPlan();    // map/base2.map: two bases facing across an open courtyard
LevelPlan survivalPlan(); // map/base3.map: a crypt hall round an altar, four chambers off it

} // namespace assetgen::level
