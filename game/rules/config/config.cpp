// The settings file with its level list, the match file and the weapons file.
#include "rules/config/config.h"

#include "platform/platform.h"
#include "platform/wholefile.h"

#include <algorithm>
#include <cstring>
#include <vector>

Settings settings;
Level thisLevel;

void resetSettings() {
    settings = Settings{};
}

// Only gravity, teams and fog come from the row; teamPlay and fog are true only for exactly 1, so
// a row value of 2 reads as false.
void resetLevel(const LevelEntry &entry) {
    thisLevel.gravity = entry.gravity;
    thisLevel.teamPlay = entry.teamPlay == 1;
    thisLevel.fog = entry.fog == 1;
}

bool readTextFile(const char *fileName, std::string &out, std::string *why) {
    std::vector<uint8_t> bytes;
    // The whole file is read with no size limit; on failure the reason is left in why.
    if (!platform::readWholeFile(fileName, platform::NoFileLimit, bytes, why))
        return false;
    // Bytes are copied as they are, so an empty file gives empty text and still returns true.
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// A missing settings file ends the program with its message and exit code 1.
bool openOrExit(const char *fileName, const char *message, std::string &text) {
    std::string why;
    if (readTextFile(fileName, text, &why))
        return true;
    // The refusal is reported and the message box shown before the process ends with code 1.
    platform::reportRefusal("settings file", fileName, why);
    platform::showMessage(message, "Error", platform::Icon::None);
    platform::exitProcess(1);
    return false;
}

// Every value of the three files follows one label word, never compared.
void labelled(WordReader &r, int &v) {
    r.skipLabel();
    r.readInt(v);
}
void labelled(WordReader &r, float &v) {
    r.skipLabel();
    r.readFloat(v);
}
void labelled(WordReader &r, double &v) {
    r.skipLabel();
    r.readDouble(v);
}
void labelledStrict(WordReader &r, int &v) {
    r.skipLabel();
    r.readIntStrict(v);
}

void readSettingsFile(const char *fileName) {
    std::string text;
    if (!openOrExit(fileName, "Could not find Config.cfg file!", text))
        return;
    WordReader r(text);
    int number = 0;
    labelled(r, settings.gameSpeed);
    // number starts at the flag's current value, so whatever the read leaves in it decides the
    // flag; only 1 makes it true.
    number = settings.hitEffects ? 1 : 0;
    labelled(r, number);
    settings.hitEffects = number == 1;
    number = settings.spareSwitch ? 1 : 0;
    labelled(r, number);
    settings.spareSwitch = number == 1;
    labelled(r, settings.levelCount);
    // Rows past the table's capacity are not read; the list holds what fits.
    settings.levelCount = std::clamp(settings.levelCount, 0, MaxLevels);
    for (int row = 0; row < settings.levelCount; ++row) {
        LevelEntry &e = settings.levels[row];
        // Each name is read twice into the same buffer: the first word is the label, and the
        // second overwrites it with the value.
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
    // The list wraps: with three levels, 2 steps to 0; with none, currentLevel stays 0.
    settings.currentLevel = settings.currentLevel + 1;
    if (settings.currentLevel >= settings.levelCount)
        settings.currentLevel = 0;
}

const LevelEntry &currentLevelEntry() {
    static const LevelEntry none{};
    // The index is checked against the table size, not levelCount, so a row past the read list but
    // inside the table is returned as it stands.
    return settings.currentLevel >= 0 && settings.currentLevel < MaxLevels
               ? settings.levels[settings.currentLevel]
               : none;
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
        WeaponRow &w = thisLevel.weaponRows[k];
        labelled(r, w.speed);
        labelled(r, w.damage);
        labelled(r, w.muzzleDrop);
        labelled(r, w.reloadMs);
        labelled(r, w.viewFrame);
        labelledStrict(r, w.energyCost);
    }
}
