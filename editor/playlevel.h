// "Jouer la partie": the level in the editor played headless with the game's
// own rules, player 1 standing still, at two frame times; what came of it, in
// French lines, some of them naming a place in the views. No widgets.
#pragma once

#include "document.h"
#include "matchdata.h"

#include <QString>
#include <vector>

namespace mapper {

// What the level list would give the level; the weapons file is found from
// the game's folder (the current one) as the game finds it.
struct PlaySetup {
    QString weaponsFile = QStringLiteral("wearpon.cfg");
    float gravity = 0.007f;
    int teamPlay = 0;
    int fog = 0;
};

// A frame every 16.7 ms (60 a second) and every 33 ms (30 a second); each
// run stops after five minutes of play.
constexpr double PlayFrameTimes[2] = {16.7, 33.0};
constexpr double PlaySeconds = 300;

struct PlayLine {
    QString text;
    bool hasPlace = false;
    EditorPoint place{}; // in the editor's axes
    int fighter = -1;    // 0-based, the fighter the line is about, or -1
};

struct PlayReport {
    bool played = false; // false: the level could not be made or loaded
    std::vector<PlayLine> lines;
};

PlayReport playLevel(const Document &doc, const MatchData &match, const PlaySetup &setup);

} // namespace mapper
