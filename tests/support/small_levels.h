// Small levels of the kinds map makers build (corridors, doorways, an L, a
// dog-leg, pillars, a room above another), written with the map and match
// formats' own writers, for the bots' tests and the match-length measure.
// Every room is 4 high, its floor at map Y 0; the fighters start a little
// above it. Map points (X, Z) are given; a fighter stands at (-X, -Z).
#pragma once
#include "mapformat/mapformat.h"
#include "mapformat/matchtext.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct SmallLevel {
    std::string name;
    std::vector<Block> empty, full;
    matchformat::Match match;
};

namespace small_levels {

inline Block box(double x1, double y1, double z1, double x2, double y2, double z2) {
    Block b{x1, y1, z1, x2, y2, z2, {}};
    for (int f = 1; f <= 6; ++f)
        b.faces[f] = {1, 0, 0};
    return b;
}

// Open space on the ground floor, 4 high.
inline Block room(double x1, double z1, double x2, double z2) {
    return box(x1, -4, z1, x2, 0, z2);
}

// Player 1 stands aside (the tests and the measure leave him out of the
// fight); the bots fight to the last one standing.
inline matchformat::Match lastStanding(double px, double pz,
                                       const std::vector<std::pair<double, double>> &bots,
                                       double floorY = 0) {
    matchformat::Match m;
    m.gameMode = 2;
    m.maxFrag = 10;
    m.regeneration = 0;
    m.description = "Essai";
    matchformat::Fighter player;
    player.x = -px, player.y = floorY - 1, player.z = -pz;
    player.control = 0;
    player.weapon = 0;
    m.fighters.push_back(player);
    int kind = 0;
    for (const auto &[x, z] : bots) {
        matchformat::Fighter f;
        f.x = -x, f.y = floorY - 1, f.z = -z;
        f.kind = kind++ % 3; // the player's build, the goblin, the robot
        f.weapon = 3;
        m.fighters.push_back(f);
    }
    m.starts.push_back({-px, floorY - 1, -pz, 0});
    return m;
}

} // namespace small_levels

inline std::vector<SmallLevel> smallLevels() {
    using namespace small_levels;
    std::vector<SmallLevel> out;
    // Two rooms joined by a corridor two units wide.
    out.push_back({"deux salles",
                   {room(-24, -6, -10, 6), room(10, -6, 24, 6), room(-10.5, -1, 10.5, 1)},
                   {},
                   lastStanding(-22, -5, {{-20, 4}, {20, 4}, {22, -4}})});
    // An L: the straight line between its ends runs outside.
    out.push_back({"en L",
                   {room(-16, -16, 16, -8), room(8, -16, 16, 16)},
                   {},
                   lastStanding(-15, -15, {{-14, -12}, {12, 14}, {10, 12}})});
    // A dog-leg of three corridors.
    out.push_back({"trois couloirs",
                   {room(-22, -1, 1, 1), room(-1, -1, 1, 18), room(-1, 16, 22, 18)},
                   {},
                   lastStanding(-21, 0, {{-19, 0}, {20, 17}, {18, 17}})});
    // A room full of pillars, two by two units, four apart.
    SmallLevel pillars{"piliers", {room(-14, -14, 14, 14)}, {}, {}};
    for (int i = -2; i <= 2; ++i)
        for (int k = -2; k <= 2; ++k)
            pillars.full.push_back(box(i * 5 - 1, -4, k * 5 - 1, i * 5 + 1, 0, k * 5 + 1));
    pillars.match = lastStanding(-13, -13, {{-12, 12}, {12, -12}, {12, 12}});
    out.push_back(pillars);
    // A room above another, reached by a stair of half-unit steps in a shaft
    // beside both.
    SmallLevel stairs{
        "deux étages",
        {room(-10, -10, 10.5, 10), box(-10, -9, -10, 10.5, -5, 10), box(10, -9, -10, 14, 0, 10)},
        {},
        {}};
    for (int n = 1; n <= 10; ++n)
        stairs.full.push_back(box(10, -0.5 * n, -9 + 1.6 * n, 14, 0, 10));
    stairs.match = lastStanding(-9, -9, {{-6, 6}, {6, -6}});
    matchformat::Fighter upstairs;
    upstairs.x = 4, upstairs.y = -6, upstairs.z = -4;
    upstairs.kind = 2;
    upstairs.weapon = 3;
    stairs.match.fighters.push_back(upstairs);
    out.push_back(stairs);
    return out;
}

inline std::vector<uint8_t> smallLevelMap(const SmallLevel &level) {
    std::vector<uint8_t> map;
    appendCount(map, int(level.empty.size()));
    for (const Block &b : level.empty)
        appendBlock(map, b);
    appendCount(map, int(level.full.size()));
    for (const Block &b : level.full)
        appendBlock(map, b);
    return map;
}

// The four weapons of the shipped levels' kind.
inline const char *smallLevelWeapons() {
    return "Armes 4\n"
           "v 0.5 d 40 h 0.1 r 600 f 0 e 15\n"
           "v 0.6 d 20 h 0.1 r 250 f 0 e 3\n"
           "v 0.6 d 12 h 0.1 r 120 f 0 e 1\n"
           "v 1.0 d 100 h 0.1 r 1000 f 0 e 30\n";
}

// Writes the level's three files into a folder; returns the map, match and
// weapons files' paths.
struct SmallLevelFiles {
    std::string map, match, weapons;
};

inline SmallLevelFiles writeSmallLevel(const SmallLevel &level, const std::filesystem::path &dir) {
    std::filesystem::create_directories(dir);
    SmallLevelFiles files{(dir / "niveau.map").string(), (dir / "niveau.cfg").string(),
                          (dir / "armes.cfg").string()};
    const std::vector<uint8_t> map = smallLevelMap(level);
    std::ofstream(files.map, std::ios::binary)
        .write(reinterpret_cast<const char *>(map.data()), std::streamsize(map.size()));
    std::ofstream(files.match) << matchformat::encodeMatch(level.match);
    std::ofstream(files.weapons) << smallLevelWeapons();
    return files;
}
