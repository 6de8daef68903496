// The three text files of a level set: the settings file with its level list,
// the match files and the weapons files. Each value is written after a one-word
// label, as the game's readers expect.
#pragma once
#include <string>
#include <vector>

namespace assetgen::level {

struct ActorLine {
    double x, y, z; // actor position (x and z mirrored from the map, y down)
    double health;
    int kind;
    int weapon;
    int control; // 2: bot
    int targetable;
    int team;
};

struct SpawnLine {
    double x, y, z, heading;
};

struct MatchFile {
    int gameMode = 1;
    int maxFrag = 10;
    int regeneration = 1;
    std::string description; // one word
    std::vector<ActorLine> actors;
    std::vector<SpawnLine> spawns;
};

struct WeaponLine {
    double speed;
    int damage;
    double muzzleDrop;
    double reloadMs;
    int viewFrame;
    int energyCost;
};

struct LevelLine {
    std::string mapFile, matchFile, weaponsFile;
    double gravity;
    int teamPlay;
    int fog;
};

struct SettingsFile {
    double gameSpeed;
    int hitEffects;
    std::vector<LevelLine> levels;
};

std::string formatSettings(const SettingsFile &s);
std::string formatMatch(const MatchFile &m);
std::string formatWeapons(const std::vector<WeaponLine> &rows);

} // namespace assetgen::level
