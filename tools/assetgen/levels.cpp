// The level set: settings file, match and weapons files, and the maps.
//
// Play is counted per frame at 60 frames a second. A game speed of 1.5 makes a
// fighter of kind 0 walk 0.05 x 1.5 = 0.075 a frame, 4.5 units a second (the
// slower kinds 2.7 to 3.6), about five body heights a second. A jump starts at
// 0.1 x 1.5 a frame; with gravity 0.007 it rises about 1.15 and lasts half a
// second, enough for steps of 0.6 to 0.8 and too little for a 1.2 crate.
// Shots move speed x 1.5 a frame: the rocket 13.5 units a second, three times
// a running fighter, the machine gun 36, the rifle 45. Every shot moves less
// than a fighter's width (0.6) per half step, so none passes through one.
#include "assetgen.h"
#include "level_designs.h"
#include "level_files.h"
#include "modeltable/modeltable.h"

#include <cstdio>

namespace assetgen {

namespace {

using namespace level;

constexpr double GameSpeed = 1.5;
constexpr double Gravity = 0.007;
constexpr double LowGravity = 0.005; // the crypt: a floatier jump (rise 1.6)
// Respawn points serve every kind: placed for the deepest feet (the robot's
// 0.5), so nobody appears inside a floor; the others drop a hair.
constexpr double SpawnFootDepth = 0.5;

constexpr int Human = 1;
constexpr int Bot = 2;
constexpr int Inert = 0;

// One actor line: who stands on the plan's next start.
struct Cast {
    int kind;
    int weapon;
    int control;
    int team;
};

// Energy comes back at 10 a second. The rocket (12) is slow and strong and
// empties the bar quickly; the gun (4 each 0.4 s) and the machine gun (1 each
// 0.1 s) can be fired for ever; the rifle (25) hits hard once in a while. The
// bots take the rocket above 20 energy, so they fire it in bursts. Energy
// comes back per frame while reloads run in milliseconds, so energy, not
// reload, bounds what a bot deals at any frame rate: a fighter falls to about
// 17 energy's worth of machine-gun hits, and the bots decide a match in a
// minute or two. Muzzles are low (0.02) so level shots still meet the short
// hellpig.
std::vector<WeaponLine> arsenal(int rifleDamage) {
    return {
        {0.15, 50, 0.02, 800, 0, 12},           // 1: rocket
        {0.30, 20, 0.02, 400, 0, 4},            // 2: gun
        {0.40, 6, 0.02, 100, 0, 1},             // 3: machine gun
        {0.50, rifleDamage, 0.02, 1500, 0, 25}, // 4: zoom rifle
    };
}

ActorLine actorAt(const Spot &s, const Cast &c) {
    const bool prop = c.control == Inert;
    // Actor positions mirror the map on X and Z; y is the map's Y (down).
    return ActorLine{-s.x,      -s.elevation - modeltable::Kinds[c.kind].footDepth,
                     -s.z,      prop ? 1000.0 : 100.0,
                     c.kind,    c.weapon,
                     c.control, prop ? 0 : 1,
                     c.team};
}

MatchFile matchFor(const LevelPlan &plan, int mode, int maxFrag, int regeneration,
                   const std::string &description, const std::vector<Cast> &cast) {
    MatchFile m;
    m.gameMode = mode;
    m.maxFrag = maxFrag;
    m.regeneration = regeneration;
    m.description = description;
    for (size_t i = 0; i < cast.size() && i < plan.starts.size(); ++i)
        m.actors.push_back(actorAt(plan.starts[i], cast[i]));
    for (const Spot &s : plan.spawns)
        m.spawns.push_back({-s.x, -s.elevation - SpawnFootDepth, -s.z, s.heading});
    return m;
}

std::vector<uint8_t> textBytes(const std::string &text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> mapBytes(const std::string &name, const MapData &map) {
    if (map.empties.size() > 99 || map.fulls.size() > 99)
        std::fprintf(stderr, "assetgen: %s has %zu open and %zu solid blocks (99 at most)\n",
                     name.c_str(), map.empties.size(), map.fulls.size());
    return encodeMap(map);
}

// Free-for-all: player 1, then player 2 or a bot, four bots, a skull to carry.
MatchFile arenaMatch(const LevelPlan &arena) {
    return matchFor(arena, 1, 10, 1, "Arene",
                    {{0, 2, Human, 0},
                     {0, 1, Bot, 1},
                     {1, 3, Bot, 2},
                     {2, 2, Bot, 3},
                     {3, 1, Bot, 0},
                     {4, 3, Bot, 1},
                     {5, 0, Inert, 0}});
}
// Teams: the north base (team 0) against the south base (team 1), and a ball.
MatchFile teamsMatch(const LevelPlan &teams) {
    return matchFor(teams, 1, 15, 1, "Equipes",
                    {{0, 2, Human, 0},
                     {0, 1, Bot, 1},
                     {2, 2, Bot, 0},
                     {3, 1, Bot, 0},
                     {4, 3, Bot, 1},
                     {1, 2, Bot, 1},
                     {6, 0, Inert, 0}});
}
// Last one standing, nobody comes back; a skull and a ball lie about.
MatchFile cryptMatch(const LevelPlan &crypt) {
    return matchFor(crypt, 2, 5, 0, "Survie",
                    {{0, 2, Human, 0},
                     {0, 1, Bot, 1},
                     {1, 3, Bot, 2},
                     {2, 1, Bot, 3},
                     {3, 2, Bot, 0},
                     {4, 3, Bot, 1},
                     {2, 2, Bot, 2},
                     {5, 0, Inert, 0},
                     {6, 0, Inert, 0}});
}

SettingsFile settings() {
    return SettingsFile{GameSpeed,
                        1,
                        {{"map/base1.map", "Game.cfg", "wearpon.cfg", Gravity, 0, 0},
                         {"map/base2.map", "Game2.cfg", "wearpon2.cfg", Gravity, 1, 0},
                         // Fog stays on once a level turns it on: the foggy level is last.
                         {"map/base3.map", "Game3.cfg", "wearpon3.cfg", LowGravity, 0, 1}}};
}

} // namespace

AssetList levelAssets() {
    const auto arena = sharedOnce<LevelPlan>(arenaPlan);
    const auto teams = sharedOnce<LevelPlan>(teamsPlan);
    const auto crypt = sharedOnce<LevelPlan>(survivalPlan);
    return {
        {"map/base1.map", [=] { return mapBytes("map/base1.map", arena().map); }},
        {"map/base2.map", [=] { return mapBytes("map/base2.map", teams().map); }},
        {"map/base3.map", [=] { return mapBytes("map/base3.map", crypt().map); }},
        {"Game.cfg", [=] { return textBytes(formatMatch(arenaMatch(arena()))); }},
        {"Game2.cfg", [=] { return textBytes(formatMatch(teamsMatch(teams()))); }},
        {"Game3.cfg", [=] { return textBytes(formatMatch(cryptMatch(crypt()))); }},
        {"wearpon.cfg", [] { return textBytes(formatWeapons(arsenal(60))); }},
        {"wearpon2.cfg", [] { return textBytes(formatWeapons(arsenal(60))); }},
        // In the fog a rifle hit is rare: it counts for more.
        {"wearpon3.cfg", [] { return textBytes(formatWeapons(arsenal(80))); }},
        {"Config.cfg", [] { return textBytes(formatSettings(settings())); }},
    };
}

} // namespace assetgen
