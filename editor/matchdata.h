// The whole match file as the game reads it: the match's rules, the fighters
// and the start points, every position in the actor convention (an actor
// stored at (x, y, z) stands at the map point (-x, y, -z)). Reading, checking
// and writing; no widgets.
#pragma once

#include "mapformat/matchtext.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace mapper {

// The match's values are the match file's own (mapformat/matchtext.h).
using MatchFighter = matchformat::Fighter;
using MatchStart = matchformat::Start;
using MatchData = matchformat::Match;
using matchformat::encodeMatch;
constexpr int MatchMaxFighters = matchformat::MaxFighters;
constexpr int MatchMaxStarts = matchformat::MaxStarts;
constexpr int BotControl = matchformat::BotControl;
constexpr int MatchKinds = 7;
constexpr int MatchWeapons = 5; // 0, the hand, to 4
constexpr int MatchTeams = 4;
constexpr int MatchDescriptionMax = 255;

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

// "Enregistrer le match": refuses what the game could not read back, then
// writes beside the file and renames. Nothing when saved, else the message.
std::optional<QString> saveMatch(const MatchData &m, const QString &path);

} // namespace mapper
