// The tools of the three views: picking, dragging and placing. Each keeps
// what its gesture needs between the press, the moves and the release; the
// main window hands them the pointer and redraws. No widgets here.
#pragma once

#include "selection.h"
#include "session.h"
#include "viewmath.h"

#include <Qt>
#include <optional>
#include <vector>

namespace mapper {

// Picks corners and whole blocks. A press on corners toggles them, or, when
// they were all picked, holds the toggle to the release so "click a corner,
// then drag it" keeps it; off the corners a drag stretches a band and a click
// picks the block under the pointer. Shift adds, Ctrl takes away.
class PickTool {
  public:
    void press(Document &doc, int view, const ViewState &state, float px, float py,
               Qt::KeyboardModifiers modifiers, bool multi);
    // The press turned into a drag: a held toggle is dropped.
    void dragStarted() { heldToggle_.clear(); }
    bool banding() const { return bandFrom_.has_value(); }
    void stretchBand(float px, float py) { bandTo_ = ViewPoint{px, py}; }
    // The band to draw, once the pointer has moved.
    std::optional<ViewRect> band() const;
    enum class Released { Nothing, Toggled, Picked };
    // The release; pickHere is false when it was not a pick of this view (another
    // view's press, or a press that took a fighter or start). A band or a block
    // click picks as one step, without an undo entry of its own.
    Released release(MapSession &session, int view, const ViewState &state, float px, float py,
                     bool dragged, bool pickHere);
    // Undo or redo put other blocks in place: a held toggle would point at them.
    void forget() { heldToggle_.clear(); }

  private:
    std::vector<CornerRef> heldToggle_;
    std::optional<ViewPoint> bandFrom_, bandTo_;
    bool clickPicksBlock_ = false; // the press hit no corner
    PickMode mode_ = PickMode::Replace;
};

// Moves what the press picked, the corners (whole blocks when both are
// picked) or the fighters and starts, measured from where the press began so
// snapped values do not drift; the whole drag is one undo step.
class DragTool {
  public:
    void press(MapSession &session, int view, float px, float py, bool actors);
    bool pressedIn(int view) const { return view_ == view; }
    bool movesActors() const { return actors_; }
    bool dragging() const { return dragging_; }
    // False while the pointer stays within slack of the press (a hand's
    // tremble during a click is no drag); once past it, the drag is on.
    bool pastSlack(int view, float px, float py, double slack);
    void moveTo(MapSession &session, int view, float px, float py, int speed, double snap);
    // Ends the press; true when a drag was recorded as one step.
    bool release(MapSession &session);

  private:
    int view_ = -1;
    float px_ = 0, py_ = 0;
    bool dragging_ = false;
    bool actors_ = false;
};

// Places a new fighter or start point: a ghost shows where it would land,
// following the pointer (snapped, stood on the floor under it), until a
// click puts it there.
class PlaceTool {
  public:
    enum class Kind { Nothing, Fighter, Start };
    // The ghost shows at once in the first room's middle, before the pointer comes.
    void begin(Kind kind, const Document &doc);
    // False when nothing was being placed.
    bool cancel();
    bool active() const { return kind_ != Kind::Nothing; }
    bool placingStart() const { return kind_ == Kind::Start; }
    const std::optional<EditorPoint> &ghost() const { return ghost_; }
    bool ghostOnFloor() const { return onFloor_; }
    void follow(const Document &doc, int view, const ViewState &state, float px, float py,
                double snap);
    // The click: the new one added there, picked, as one step; the tool ends.
    void placeAt(MapSession &session, int view, const ViewState &state, float px, float py,
                 double snap);

  private:
    Kind kind_ = Kind::Nothing;
    std::optional<EditorPoint> ghost_;
    bool onFloor_ = true;
};

} // namespace mapper
