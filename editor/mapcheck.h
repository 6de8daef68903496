// "Vérifier la carte": what would make a map fail in the game, judged with the
// game's own walkable test and fighter sizes. No widgets.
#pragma once

#include "document.h"
#include "matchfile.h"

#include <QString>
#include <vector>

namespace mapper {

struct CheckLine {
    QString text;
    int list = -1; // EmptyList or FullList, -1 when the line names no block
    int block = 0; // 1-based
};

// match may be null (no match file read): start positions and rooms are then
// not judged. matchName names the file in the lines.
std::vector<CheckLine> checkMap(const Document &doc, const MatchActors *match,
                                const QString &matchName);

} // namespace mapper
