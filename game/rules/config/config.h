// Readers of the settings, match and weapons files.
#pragma once
#include <cstdint>
#include <string>

#include "text/words.h"

constexpr int MaxLevels = 10;
constexpr int NameSize = 40;

struct LevelEntry {
    char mapFile[NameSize];
    char matchFile[NameSize];
    char weaponsFile[NameSize];
    float gravity;
    int teamPlay;
    int fog;
};

// Match file.
constexpr int MaxSpawnPoints = 10;
constexpr int DescriptionSize = 256;
struct SpawnPoint {
    double x, y, z, heading;
};

// Weapons file: rows 1..4 are the firearms, row 0 the bare hand.
constexpr int MaxWeaponRows = 10;
struct WeaponRow {
    int energyCost;
    float speed;
    int damage;
    float muzzleDrop;
    int viewFrame;
    float reloadMs;
};

// What the settings file gives, read once at launch, and where in its level
// list the game is.
struct Settings {
    float gameSpeed = 3.0f;
    bool hitEffects = false;
    bool spareSwitch = false;
    int levelCount = 0;
    LevelEntry levels[MaxLevels] = {};
    int currentLevel = 0;
};

extern Settings settings;

// Back to the values before the settings file is read; the game never calls
// it, the settings hold from launch to exit.
void resetSettings();

// What the level in play gives: its row of the list, its match file and its
// weapons file.
struct Level {
    // In force for play, copied from the level's row.
    float gravity = 0.0f;
    bool teamPlay = false;
    bool fog = false;
    // Match file.
    int GameMode = 1;
    int MaxFrag = 5;
    bool Regeneration = true;
    char Description[DescriptionSize] = {};
    int spawnCount = 0;
    SpawnPoint spawnPoints[MaxSpawnPoints] = {};
    // Weapons file.
    WeaponRow weaponRows[MaxWeaponRows] = {};
};

extern Level thisLevel;

// A level's start: gravity, teams and fog from the level's row; the match and
// weapons files then overwrite the rest. Whatever a short or broken file does
// not reach is carried over from the level before, as it always has been: the
// match values and spawn points it stops before, and the weapon rows past its
// count.
void resetLevel(const LevelEntry &entry);

void readSettingsFile(const char *fileName);
void advanceLevel();
// The row of the level in play; an empty row (empty names) past the list.
const LevelEntry &currentLevelEntry();

// Reads the match file into the values above, the actor table and the spawn
// points (rules/actors/match_file.cpp).
void readMatchFile(const char *fileName);

void readWeaponsFile(const char *fileName);

// The word reader of the three files, shared with Mapper.
using text::WordReader;

// Reads a whole file as text; false when it cannot be opened.
bool readTextFile(const char *fileName, std::string &out, std::string *why = nullptr);
// The three files' reading: the whole text, or the message and exit code 1;
// every value follows one label word, never compared.
bool openOrExit(const char *fileName, const char *message, std::string &text);
void labelled(WordReader &r, int &v);
void labelled(WordReader &r, float &v);
void labelled(WordReader &r, double &v);
void labelledStrict(WordReader &r, int &v);
