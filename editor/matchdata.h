// The whole match file as the game reads it: the match's rules, the fighters
// and the start points, every position in the actor convention (an actor
// stored at (x, y, z) stands at the map point (-x, y, -z)). Reading, checking
// and writing; no widgets.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace mapper {

// The game's actor table has 10 slots and the last is its camera; its spawn
// table has 10 slots.
constexpr int MatchMaxFighters = 9;
constexpr int MatchMaxStarts = 10;
constexpr int MatchKinds = 7;
constexpr int MatchWeapons = 5; // 0, the hand, to 4
constexpr int MatchTeams = 4;
constexpr int MatchDescriptionMax = 255;
constexpr int BotControl = 2;

struct MatchFighter {
    double x = 0, y = 0, z = 0;
    double health = 100;
    int kind = 0;
    int weapon = 1;
    int control = BotControl; // 2: the computer drives it
    int targetable = 1;
    int team = 0;
    bool operator==(const MatchFighter &) const = default;
};

struct MatchStart {
    double x = 0, y = 0, z = 0;
    double heading = 0; // degrees
    bool operator==(const MatchStart &) const = default;
};

struct MatchData {
    int gameMode = 1; // 1: first to maxFrag kills, 2: last one standing
    int maxFrag = 5;
    int regeneration = 1;               // not 0: the dead come back at a start point
    std::string description = "Partie"; // one word, shown before the match
    std::vector<MatchFighter> fighters;
    std::vector<MatchStart> starts;
    bool operator==(const MatchData &) const = default;
};

// Where an actor position stands in the editor's axes (the map's X and Z, and
// its Y negated so that up is positive), and back.
struct EditorPoint {
    double x, y, z;
};
inline EditorPoint editorPointOf(double x, double y, double z) {
    return {-x, -y, -z};
}
inline void setFromEditorPoint(double &x, double &y, double &z, const EditorPoint &p) {
    x = -p.x, y = -p.y, z = -p.z;
}

struct MatchRead {
    MatchData data;
    bool opened = true;
    bool whole = true; // false: the reading failed before the last start point
    QString warning;   // French, empty when the game reads it all as shown
};

// Reads the text as the game does, from the game's initial values: one label
// word before every value, integers clamped to 32 bits (the frag limit
// refused outside them), the description one word. Entries are kept up to
// 255; the game uses the first 9 fighters and 10 start points.
MatchRead readMatchData(const std::string &text);
MatchRead readMatchDataFile(const QString &path);

// Nothing when the game reads the data back exactly; otherwise a French
// message naming the value it could not read.
std::optional<QString> checkMatchWritable(const MatchData &m);

// The file's text: one pair per line for the rules, one line per fighter and
// per start point, numbers in the shortest form that reads back the same.
std::string encodeMatch(const MatchData &m);

// "Enregistrer le match": refuses what the game could not read back, then
// writes beside the file and renames. Nothing when saved, else the message.
std::optional<QString> saveMatch(const MatchData &m, const QString &path);

} // namespace mapper
