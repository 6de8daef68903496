// Readers of the settings, match and weapons files.
#pragma once
#include <cstdint>
#include <string>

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

extern float gameSpeed;
extern bool hitEffects;
extern bool spareSwitch;
extern int levelCount;
extern LevelEntry levels[MaxLevels];
extern int currentLevel;

// Level values in force for play, copied by loadLevel.
extern float gravity;
extern bool teamPlay;
extern bool fog;

void readSettingsFile(const char *fileName);
void advanceLevel();

// Match file.
constexpr int MaxSpawnPoints = 10;
constexpr int DescriptionSize = 256;
struct SpawnPoint {
    double x, y, z, heading;
};
extern int GameMode;
extern int MaxFrag;
extern bool Regeneration;
extern char Description[DescriptionSize];
extern int spawnCount;
extern SpawnPoint spawnPoints[MaxSpawnPoints];

void readMatchFile(const char *fileName);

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
extern WeaponRow weaponRows[MaxWeaponRows];

void readWeaponsFile(const char *fileName);

// The word reader shared by the three files.
class WordReader {
  public:
    explicit WordReader(std::string text) : text_(std::move(text)) {}
    bool failed() const { return failed_; }
    // One word of at most maxLen characters (longer words are cut); false at the end.
    bool word(std::string &out, size_t maxLen);
    void skipLabel() { std::string s; word(s, 255); }
    // Each reader leaves value as it was once the reading has failed.
    void readInt(int &value);
    // Like readInt, but a number outside 32 bits fails the reading instead of clamping.
    void readIntStrict(int &value);
    void readFloat(float &value);
    void readDouble(double &value);
    void readWord(char *dest, size_t size);

  private:
    bool nextToken(std::string &out);
    void readIntImpl(int &value, bool strict);
    std::string text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Reads a whole file as text; false when it cannot be opened.
bool readTextFile(const char *fileName, std::string &out);
