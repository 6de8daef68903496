// The editor's two readers of the match file: the header shown by the
// Personnage window and the actor start positions of the "Game.cfg" button.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace mapper {

// Words separated by white space; numbers are read from the start of a word as
// a C stream would, and the first failure stops every later read.
class WordScanner {
  public:
    explicit WordScanner(std::string text) : text_(std::move(text)) {}

    bool readWord(std::string &out);
    // decimal, 0x.. hexadecimal or 0.. octal; a word that does not start like a
    // number sets 0 and stops the reading; values beyond 64 bits are clamped
    bool readInt(long long &out);
    bool readDouble(double &out);
    bool skip(int items);
    bool failed() const { return failed_; }

  private:
    bool atWord();
    std::string text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

struct PersoValues {
    int16_t gameMode = 0;
    int16_t maxFrag = 0;
    int16_t regeneration = 0;
    QString description;
    int16_t actorCount = 0;
};

// Label and value for game mode, frag limit, regeneration, description and
// actor count; values read before a failure stay. A number outside 16 bits is
// a failure.
void readPersoHeader(const std::string &text, PersoValues &values);

constexpr int MaxMatchEntries = 255;

struct MatchActor {
    double x = 0, y = 0, z = 0; // start position
    double kind = 0, control = 0, targetable = 0;
};

struct MatchSpawn {
    double x = 0, y = 0, z = 0;
};

struct MatchActors {
    int actorCount = 0; // as the file gives it
    int spawnCount = 0;
    int actorsRead = 0; // entries fully read and kept (at most 255)
    std::array<MatchActor, MaxMatchEntries> actors{};
    std::array<MatchSpawn, MaxMatchEntries> spawns{};
};

// Reads the file in the game's layout: header with description, nine pairs
// per actor, the spawn count and four pairs per spawn point.
MatchActors readMatchActors(const std::string &text);

// Whole file as text; nothing when it cannot be opened.
std::optional<std::string> readTextFile(const QString &path);

} // namespace mapper
