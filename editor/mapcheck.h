// "Vérifier la carte": what would make a map fail in the game, judged with the
// game's own walkable test and fighter sizes. No widgets.
#pragma once

#include "document.h"
#include "matchdata.h"
#include "matchfile.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace mapper {

struct CheckLine {
    QString text;
    int list = -1;    // EmptyList or FullList, -1 when the line names no block
    int block = 0;    // 1-based
    int fighter = -1; // 0-based, the fighter the line is about, or -1
    int start = -1;   // 0-based, the start point the line is about, or -1
};

// match may be null (no match): fighters, start points and rooms are then not
// judged. matchName names the match in the lines; teamPlay is the level's
// team flag (exactly 1: teams).
std::vector<CheckLine> checkMap(const Document &doc, const MatchData *match,
                                const QString &matchName, int teamPlay = 0);

// The same from the start positions the "Game.cfg" button reads.
std::vector<CheckLine> checkMap(const Document &doc, const MatchActors *match,
                                const QString &matchName);
// The map alone.
inline std::vector<CheckLine> checkMap(const Document &doc, std::nullptr_t,
                                       const QString &matchName) {
    return checkMap(doc, static_cast<const MatchData *>(nullptr), matchName);
}

} // namespace mapper
