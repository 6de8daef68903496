// "Ouvrir un passage": where empty blocks overlap, the faces that lie across
// the passage are opened and the wall around the opening is made again of
// full blocks standing outside the room. Pure logic, no widgets.
#pragma once

#include "document.h"

#include <QString>

namespace mapper {

// Thickness of the wall pieces, outside the room they face.
constexpr double WallPieceThickness = 0.5;
// How far a corridor that ends inside a room is left reaching into it, so
// the doorway's plane belongs to open space.
constexpr double PassageJoin = 0.01;

struct PassageResult {
    int openedFaces = 0;
    int wallPieces = 0;
    QString problem; // French, why nothing was changed; empty on success
};

// Opens the passages between the selected empty blocks and the empty blocks
// they overlap. Orders the corners first (as Debug Map). A corridor whose end
// lies inside a room is cut back to the room's wall, so neither its walls nor
// its floor stand inside the room. On a problem the document is unchanged.
PassageResult openPassages(Document &doc);

} // namespace mapper
