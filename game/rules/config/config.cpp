// The settings file with its level list, the match file and the weapons file.
#include "rules/config/config.h"

#include "rules/actors/actors.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

float gameSpeed = 3.0f;
bool hitEffects = false;
bool spareSwitch = false;
int levelCount = 0;
LevelEntry levels[MaxLevels];
int currentLevel = 0;
float gravity = 0.0f;
bool teamPlay = false;
bool fog = false;

int GameMode = 1;
int MaxFrag = 5;
bool Regeneration = true;
char Description[DescriptionSize];
int spawnCount = 0;
SpawnPoint spawnPoints[MaxSpawnPoints];
WeaponRow weaponRows[MaxWeaponRows];

bool readTextFile(const char *fileName, std::string &out) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A missing settings file ends the program with its message and exit code 1.
static bool openOrExit(const char *fileName, const char *message, std::string &text) {
    if (readTextFile(fileName, text))
        return true;
    platform::showMessage(message, "Error", platform::Icon::None);
    platform::exitProcess(1);
    return false;
}

// Every value of the three files follows one label word, never compared.
static void labelled(WordReader &r, int &v) {
    r.skipLabel();
    r.readInt(v);
}
static void labelled(WordReader &r, float &v) {
    r.skipLabel();
    r.readFloat(v);
}
static void labelled(WordReader &r, double &v) {
    r.skipLabel();
    r.readDouble(v);
}
static void labelledStrict(WordReader &r, int &v) {
    r.skipLabel();
    r.readIntStrict(v);
}

void readSettingsFile(const char *fileName) {
    std::string text;
    if (!openOrExit(fileName, "Could not find Config.cfg file!", text))
        return;
    WordReader r(text);
    int number = 0;
    labelled(r, gameSpeed);
    number = hitEffects ? 1 : 0;
    labelled(r, number);
    hitEffects = number == 1;
    number = spareSwitch ? 1 : 0;
    labelled(r, number);
    spareSwitch = number == 1;
    labelled(r, levelCount);
    // Rows past the table's capacity are not read; the list holds what fits.
    levelCount = std::clamp(levelCount, 0, MaxLevels);
    for (int row = 0; row < levelCount; ++row) {
        LevelEntry &e = levels[row];
        r.readWord(e.mapFile, NameSize);
        r.readWord(e.mapFile, NameSize);
        r.readWord(e.matchFile, NameSize);
        r.readWord(e.matchFile, NameSize);
        r.readWord(e.weaponsFile, NameSize);
        r.readWord(e.weaponsFile, NameSize);
        labelled(r, e.gravity);
        labelled(r, e.teamPlay);
        labelled(r, e.fog);
    }
}

void advanceLevel() {
    currentLevel = currentLevel + 1;
    if (currentLevel >= levelCount)
        currentLevel = 0;
}

void readMatchFile(const char *fileName) {
    std::string text;
    if (!openOrExit(fileName, "Could not find Game.cfg file!", text))
        return;
    WordReader r(text);
    int regeneration = Regeneration ? 1 : 0;
    labelled(r, GameMode);
    labelledStrict(r, MaxFrag);
    labelled(r, regeneration);
    Regeneration = regeneration != 0;
    r.skipLabel();
    r.readWord(Description, DescriptionSize);
    int count = 0;
    labelled(r, count);
    // A failed read leaves the last entry's values for the remaining entries.
    double x = 0, y = 0, z = 0, health = 0;
    int kind = 0, weapon = 0, control = 0, targetable = 0, team = 0;
    for (int i = 0; i < count; ++i) {
        // Once the reading has failed every entry left is the same; past a
        // full table none of them is added, so a huge count ends here.
        if (r.failed() && actorCount >= CameraActor)
            break;
        labelled(r, x);
        labelled(r, y);
        labelled(r, z);
        labelled(r, health);
        labelled(r, kind);
        labelled(r, weapon);
        labelled(r, control);
        labelled(r, targetable);
        labelled(r, team);
        // Slot 9 is the camera: extra entries are read past, not added.
        if (actorCount < CameraActor)
            addActor(x, y, z, health, kind, weapon, control, targetable, team);
    }
    int spawns = spawnCount;
    r.skipLabel();
    if (r.failed())
        return; // never reached: the previous spawn points stay
    // A count that is no number reads as 0, like every other integer.
    r.readInt(spawns);
    spawnCount = std::clamp(spawns, 0, MaxSpawnPoints);
    for (int i = 0; i < spawnCount; ++i) {
        SpawnPoint &s = spawnPoints[i];
        labelled(r, s.x);
        labelled(r, s.y);
        labelled(r, s.z);
        labelled(r, s.heading);
    }
}

void readWeaponsFile(const char *fileName) {
    std::string text;
    if (!openOrExit(fileName, "Could not find wearpon.cfg file!", text))
        return;
    WordReader r(text);
    int count = 0;
    labelled(r, count);
    // Row 0 is the hand; rows past the table are not read.
    count = std::clamp(count, 0, MaxWeaponRows - 1);
    for (int k = 1; k <= count; ++k) {
        WeaponRow &w = weaponRows[k];
        labelled(r, w.speed);
        labelled(r, w.damage);
        labelled(r, w.muzzleDrop);
        labelled(r, w.reloadMs);
        labelled(r, w.viewFrame);
        labelledStrict(r, w.energyCost);
    }
}
