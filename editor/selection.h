// Picking and moving whole blocks, fighters and starts in the views, and the
// copies that cut, copy and paste carry. Pure logic, no widgets.
#pragma once

#include "document.h"
#include "session.h"
#include "viewmath.h"

#include <utility>
#include <vector>

namespace mapper {

// Shift adds to what is picked, Ctrl takes away, a bare click or drag replaces it.
enum class PickMode { Replace, Add, Remove };

// The block whose outline in the view holds the point (the smallest when
// several do), or null.
Block *blockUnder(Document &doc, int view, const ViewState &state, float px, float py);

// Sets or clears both corners of b as mode says; Replace first clears every
// corner, fighter and start.
void pickBlock(Content &content, Block &b, PickMode mode);

// Gives every corner at the same place as a picked one the same flag, so
// blocks that meet at a corner move together.
void pickCoincident(Document &doc, const std::vector<CornerRef> &picked);

// Every corner, fighter and start the rectangle (view units, any two
// opposite corners) holds in that view, picked as mode says.
void pickInRect(Content &content, int view, const ViewState &state, ViewRect rect, PickMode mode);

// Nothing picked: no corner, fighter or start.
void pickNothing(Content &content);

// Moves the picked corners (whole blocks when both are picked) and the picked
// fighters and starts by (dx, dy, dz) in editor axes.
void moveSelection(Content &content, double dx, double dy, double dz);

// The editor-axis move of an arrow key in a view: one step along the view's
// across or up axis, as the view shows it.
std::array<double, 3> arrowMove(int view, int key, double step);

// What copy and cut keep: whole blocks with a picked corner, picked fighters and starts.
struct Clipboard {
    std::vector<std::pair<ListKind, Block>> blocks;
    std::vector<MatchFighter> fighters;
    std::vector<MatchStart> starts;
    bool empty() const { return blocks.empty() && fighters.empty() && starts.empty(); }
};

Clipboard copySelection(const Content &content);

// Adds the clipboard's copies moved by (dx, dy, dz) in editor axes as the
// new selection; false, with nothing added, when a list would pass what the
// game reads.
bool paste(Content &content, const Clipboard &clip, double dx, double dy, double dz);

} // namespace mapper
