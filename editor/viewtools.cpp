/*
 * Implements the pointer tools of the editor views. PickTool turns one press and its release into
 * corner toggles, a band pick or a block pick, keeping the hits, band ends and modifier mode
 * between the two calls. DragTool begins a session gesture on press, stays still until the pointer
 * leaves the slack square, then recomputes every move from the press point against the gesture's
 * starting state, and ends the gesture on release. PlaceTool keeps the kind being placed and a
 * ghost position that follows the pointer until placeAt adds a start or a fighter and ends the
 * tool.
 */
#include "viewtools.h"

#include "fighternames.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mapper {

namespace {

// Shift is tested first, so with Shift and Ctrl both held the mode is Add.
PickMode pickMode(Qt::KeyboardModifiers modifiers) {
    return modifiers & Qt::ShiftModifier     ? PickMode::Add
           : modifiers & Qt::ControlModifier ? PickMode::Remove
                                             : PickMode::Replace;
}

// A block with a picked corner whose outline in the view holds the point.
bool onPickedBlock(const Document &doc, int view, const ViewState &s, float px, float py) {
    // Blocks are numbered from 1 to count in each list. Both corners are projected and the box is
    // taken from their min and max, so it does not matter which corner is larger.
    for (const BlockList &bl : doc.lists)
        for (int n = 1; n <= bl.count; ++n) {
            const Block &b = bl.at(n);
            const ViewPoint a = viewPosition(view, s, b.x1, b.y1, b.z1);
            const ViewPoint c = viewPosition(view, s, b.x2, b.y2, b.z2);
            if (b.selected() && std::min(a.x, c.x) <= px && px <= std::max(a.x, c.x) &&
                std::min(a.y, c.y) <= py && py <= std::max(a.y, c.y))
                return true;
        }
    return false;
}

void toggle(Document &doc, const std::vector<CornerRef> &corners) {
    for (const CornerRef &h : corners)
        h.block->flag(h.corner) = !h.block->flag(h.corner);
    pickCoincident(doc, corners);
}

} // namespace

void PickTool::press(Document &doc, int view, const ViewState &state, float px, float py,
                     Qt::KeyboardModifiers modifiers, bool multi) {
    // A toggle held from an earlier press must not be applied on this one's release.
    heldToggle_.clear();
    const std::vector<CornerRef> hits = cornersUnder(doc, view, state, px, py, multi);
    // False on an empty hit list, so a press on no corner holds nothing.
    const bool allPicked =
        !hits.empty() && std::all_of(hits.begin(), hits.end(),
                                     [](const CornerRef &h) { return h.block->flag(h.corner); });
    if (allPicked)
        heldToggle_ = hits;
    else
        toggle(doc, hits);
    mode_ = pickMode(modifiers);
    // A drag from a picked block moves the selection rather than banding.
    if (hits.empty() && !(mode_ == PickMode::Replace && onPickedBlock(doc, view, state, px, py)))
        bandFrom_ = ViewPoint{px, py};
    clickPicksBlock_ = hits.empty();
}

std::optional<ViewRect> PickTool::band() const {
    if (!bandFrom_ || !bandTo_)
        return std::nullopt;
    return ViewRect{bandFrom_->x, bandFrom_->y, bandTo_->x, bandTo_->y};
}

PickTool::Released PickTool::release(MapSession &session, int view, const ViewState &state,
                                     float px, float py, bool dragged, bool pickHere) {
    // A held toggle is applied only when the press ended without a drag; a drag has usually
    // cleared it already through dragStarted.
    const bool clicked = !dragged && !heldToggle_.empty();
    if (clicked)
        toggle(session.map(), heldToggle_);
    heldToggle_.clear();
    // Band and block-click state are reset here before any return, so the next press starts clean.
    const std::optional<ViewPoint> from = std::exchange(bandFrom_, std::nullopt);
    bandTo_.reset();
    const bool blockClick = std::exchange(clickPicksBlock_, false) && !dragged;
    // Returns early when another view owns the gesture or when the press neither started a band
    // nor missed every corner.
    if (!pickHere || !(from || blockClick))
        return clicked ? Released::Toggled : Released::Nothing;
    const PickMode mode = mode_;
    // A band needs a drag to pick in a rectangle from the press point to the release point. A band
    // press released without a drag falls through to the block under the pointer.
    if (from && dragged) {
        session.change(QString(), [&](Content &c) {
            pickInRect(c, view, state, {from->x, from->y, px, py}, mode);
        });
    } else if (Block *b = blockUnder(session.map(), view, state, px, py)) {
        session.change(QString(), [&](Content &c) { pickBlock(c, *b, mode); });
    }
    // Picked is returned even when no block lay under the pointer and nothing changed.
    return Released::Picked;
}

void DragTool::press(MapSession &session, int view, float px, float py, bool actors) {
    // The gesture begins on every press, even one that turns out to be a click; release ends it
    // only after a drag.
    session.beginGesture();
    view_ = view;
    px_ = px;
    py_ = py;
    dragging_ = false;
    actors_ = actors;
}

bool DragTool::pastSlack(int view, float px, float py, double slack) {
    if (dragging_)
        return true;
    // With slack 3 and a press at (10, 10), a move to (12, 11) in the same view returns false,
    // while (14, 10) returns true. A pointer in another view counts as past the slack at once.
    if (view_ == view && std::abs(px - px_) < slack && std::abs(py - py_) < slack)
        return false;
    // Once set, the drag stays on until release, even if the pointer comes back near the press.
    dragging_ = true;
    return true;
}

void DragTool::moveTo(MapSession &session, int view, float px, float py, int speed, double snap) {
    // Offsets are taken from the press point, not the last move, and applied to the gesture's
    // starting state.
    const double dx = double(px) - px_, dy = double(py) - py_;
    if (actors_)
        dragActorsFrom(session.match(), session.gestureStart().match, session.picked(), view, dx,
                       dy, DragFactor, speed, snap);
    else
        dragCornersFrom(session.map(), session.gestureStart().map, view, dx, dy, DragFactor, speed,
                        snap);
}

bool DragTool::release(MapSession &session) {
    const bool dragged = std::exchange(dragging_, false);
    actors_ = false;
    view_ = -1;
    // endGesture is called only after a real drag, and its result decides the return value.
    return dragged && session.endGesture(QStringLiteral("Déplacer"));
}

void PlaceTool::begin(Kind kind, const Document &doc) {
    kind_ = kind;
    // The ghost is placed at once, before any follow call.
    ghost_ = defaultPlace(doc, 0, &onFloor_);
}

bool PlaceTool::cancel() {
    if (kind_ == Kind::Nothing)
        return false;
    kind_ = Kind::Nothing;
    ghost_.reset();
    return true;
}

void PlaceTool::follow(const Document &doc, int view, const ViewState &state, float px, float py,
                       double snap) {
    // Each pointer move replaces the ghost and refreshes onFloor_.
    ghost_ = placeAtPointer(doc, view, state, px, py, snap, 0, &onFloor_);
}

void PlaceTool::placeAt(MapSession &session, int view, const ViewState &state, float px, float py,
                        double snap) {
    // The point is computed again from the click rather than taken from the ghost.
    const EditorPoint at = placeAtPointer(session.map(), view, state, px, py, snap, 0);
    // Read before cancel, which resets the kind to Nothing.
    const bool start = placingStart();
    cancel();
    if (start) {
        MatchStart st;
        setFromEditorPoint(st.x, st.y, st.z, at);
        session.addStart(st);
    } else {
        MatchFighter f;
        setFromEditorPoint(f.x, f.y, f.z, at);
        // The game's first entry is player 1 whatever its control says.
        if (session.match().fighters.empty())
            f.control = ControlPlayer;
        session.addFighter(f);
    }
}

} // namespace mapper
