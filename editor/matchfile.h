// The editor's two readers of the match file: the header shown by the
// Personnage window and the actor start positions of the "Game.cfg" button.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "text/words.h"

namespace mapper {

// The word-and-number reader the game's own readers use.
using WordScanner = text::WordReader;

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
