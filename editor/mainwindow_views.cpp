// What the pointer and the keys do in the three views: picking, dragging,
// placing fighters and starts, zooming and panning.
#include "mainwindow.h"

#include "doorway.h"
#include "fighternames.h"
#include "layoutunits.h"
#include "levellist.h"
#include "mapcheck.h"
#include "mapfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace mapper {

void MainWindow::newFighterCommand() {
    startPlacing(false);
}

void MainWindow::newStartCommand() {
    startPlacing(true);
}

// Refuses when the match already holds the game's limit of starts or fighters; otherwise starts
// the place tool on the document and shows a cross cursor in all three views until the place is
// clicked or placing is cancelled.
void MainWindow::startPlacing(bool start) {
    const bool full = start ? int(session_.match().starts.size()) >= MatchMaxStarts
                            : int(session_.match().fighters.size()) >= MatchMaxFighters;
    if (full) {
        prompts_.tell(
            this, ProgramTitle,
            start ? QStringLiteral("Le jeu ne prend que %1 départs.").arg(MatchMaxStarts)
                  : QStringLiteral("Le jeu ne prend que %1 combattants.").arg(MatchMaxFighters),
            QMessageBox::Information);
        return;
    }
    place_.begin(start ? PlaceTool::Kind::Start : PlaceTool::Kind::Fighter, doc_);
    for (OrthoView *pic : pictures_)
        pic->setCursor(Qt::CrossCursor);
    refreshAll();
}

void MainWindow::cancelPlacing() {
    // cancel() is false when nothing was being placed, and then the cursors and the views are left
    // as they are.
    if (!place_.cancel())
        return;
    for (OrthoView *pic : pictures_)
        pic->unsetCursor();
    refreshAll();
}

void MainWindow::standOnFloorCommand() {
    bool all = true;
    // standOnFloor reports false when any picked actor had nothing under it; the change is still
    // recorded for the others.
    session_.change(QStringLiteral("Poser au sol"),
                    [&](Content &c) { all = standOnFloor(c.match, c.picked, c.map); });
    if (!all)
        prompts_.tell(this, ProgramTitle,
                      QStringLiteral("Rien sous un des personnages choisis : il reste où il est."),
                      QMessageBox::Information);
    refreshAll();
}

void MainWindow::selectBlock(int list, int block) {
    // Only lists 0 and 1 exist, and block numbers run from 1 to the list's count; anything else is
    // ignored.
    if (list < 0 || list > 1 || block < 1 || block > doc_.lists[list].count)
        return;
    selectNone(doc_);
    doc_.lists[list].at(block).sel1 = doc_.lists[list].at(block).sel2 = true;
    refreshAll();
}

void MainWindow::selectActor(bool start, int index) {
    const MatchData &m = session_.match();
    if (index < 0 || size_t(index) >= (start ? m.starts.size() : m.fighters.size()))
        return;
    selectNone(doc_);
    session_.pickNone();
    (start ? session_.picked().starts : session_.picked().fighters)[size_t(index)] = true;
    const EditorPoint at =
        start ? editorPointOf(m.starts[size_t(index)].x, m.starts[size_t(index)].y,
                              m.starts[size_t(index)].z)
              : editorPointOf(m.fighters[size_t(index)].x, m.fighters[size_t(index)].y,
                              m.fighters[size_t(index)].z);
    centreViewsOn(at);
    refreshAll();
}

void MainWindow::zoomAll(double delta) {
    for (int v = 0; v < 3; ++v) {
        changeZoom(views_[size_t(v)], delta);
        redrawView(v);
    }
}

// Every button records the pointer, so later moves measure their deltas from here. Only the left
// button acts, in this order: place the pending actor, pick an actor under the pointer, or else
// start a block pick or drag.
void MainWindow::viewPress(int v, Qt::MouseButton button, float px, float py,
                           Qt::KeyboardModifiers modifiers) {
    ViewState &state = views_[size_t(v)];
    state.lastPx = px;
    state.lastPy = py;
    if (button != Qt::LeftButton)
        return;
    if (place_.active()) {
        place_.placeAt(session_, v, state, px, py, snapStep_);
        for (OrthoView *pic : pictures_)
            pic->unsetCursor();
        refreshAll();
        return;
    }
    const ActorRef actor = actorUnder(session_.match(), v, state, px, py);
    if (actor.index >= 0) {
        MatchSelection &picked = session_.picked();
        // Without multi-select, a click on an actor replaces the earlier actor picks.
        if (!panel_->multiSelect())
            session_.pickNone();
        std::vector<bool> &flags = actor.start ? picked.starts : picked.fighters;
        // The flags are resized to the match first, since the pick list can be shorter than the
        // match's actor list.
        flags.resize(actor.start ? session_.match().starts.size()
                                 : session_.match().fighters.size());
        flags[size_t(actor.index)] = true;
        drag_.press(session_, v, px, py, true); // the pick is no part of the move's step
        refreshAll();
        return;
    }
    drag_.press(session_, v, px, py, false);
    pick_.press(doc_, v, state, px, py, modifiers, panel_->multiSelect());
    refreshAll();
}

void MainWindow::viewMove(int v, Qt::MouseButtons buttons, float px, float py) {
    ViewState &state = views_[size_t(v)];
    panel_->showPointer(statusText(v, state, px, py));
    if (place_.active() && buttons == Qt::NoButton) {
        place_.follow(doc_, v, state, px, py, snapStep_);
        panel_->showActorValues();
        for (int w = 0; w < 3; ++w)
            redrawView(w); // it shows in every view at once
        return;
    }
    // A left drag begins only once the pointer leaves a slack given in pixels and turned into view
    // units; with 20 pixels per unit, a 4 pixel slack is 0.2 units. Until then the press is still
    // a click.
    if (buttons == Qt::LeftButton && !drag_.dragging()) {
        const double slack = ClickSlackPixels / pictures_[size_t(v)]->pixelMap().pixelsPerUnit;
        if (!drag_.pastSlack(v, px, py, slack))
            return;
        pick_.dragStarted();
    }
    const double dx = double(px) - state.lastPx, dy = double(py) - state.lastPy;
    // A selection band stretches only in the view where the press began.
    if (buttons == Qt::LeftButton && pick_.banding() && drag_.pressedIn(v)) {
        pick_.stretchBand(px, py);
        redrawView(v);
        return;
    }
    if (buttons == Qt::LeftButton && drag_.pressedIn(v))
        drag_.moveTo(session_, v, px, py, panel_->dragSpeed(), snapStep_);
    else if (buttons == Qt::LeftButton) // the press went to another widget
        dragCorners(doc_, v, dx, dy, DragFactor, panel_->dragSpeed());
    else if (buttons == Qt::RightButton || buttons == Qt::MiddleButton)
        panView(state, dx, dy, DragFactor);
    else if (buttons == (Qt::LeftButton | Qt::RightButton))
        zoomDrag(state, dy, DragFactor);
    else
        return;
    // The last point moves only when a drag, pan or zoom was done, because other buttons return
    // before here.
    state.lastPx = px;
    state.lastPy = py;
    if (buttons == Qt::LeftButton)
        refreshAll(); // the moved corners show in every view at once
    else
        redrawView(v);
}

void MainWindow::viewRelease(int v, Qt::MouseButton button, float px, float py) {
    if (button != Qt::LeftButton)
        return;
    const bool inView = v >= 0 && v < 3;
    // The release picks in this view only when the press began here and the drag was not moving
    // actors; a view number outside 0 to 2 gets a blank ViewState.
    const bool pickHere = inView && drag_.pressedIn(v) && !drag_.movesActors();
    const PickTool::Released picked = pick_.release(
        session_, v, inView ? views_[size_t(v)] : ViewState{}, px, py, drag_.dragging(), pickHere);
    // The pick is released before the drag, since it still needs to know whether a drag took
    // place.
    drag_.release(session_);
    if (picked != PickTool::Released::Nothing)
        refreshAll();
}

void MainWindow::viewWheel(int v, int notches, Qt::KeyboardModifiers modifiers, float px,
                           float py) {
    if (!(modifiers & Qt::ControlModifier)) {
        ViewState &state = views_[size_t(v)];
        // A notch takes or gives a sixth of what the view spans.
        zoomAbout(state, -notches * std::max(0.5, state.zoom / 6), px, py);
        redrawView(v);
        return;
    }
    // The key lists the picked start indices, for example "heading 0 2", so further Ctrl+wheel
    // turns on the same starts merge into one undo step.
    QString key = QStringLiteral("heading");
    for (size_t i = 0; i < session_.picked().starts.size(); ++i)
        if (session_.picked().starts[i])
            key += QStringLiteral(" %1").arg(i);
    session_.changeMerging(QStringLiteral("Cap"), key, [&](Content &c) {
        for (size_t i = 0; i < c.match.starts.size() && i < c.picked.starts.size(); ++i)
            if (c.picked.starts[i]) {
                // Each notch turns by 15 degrees, wrapped into 0 to 360: 350 plus two notches
                // gives 20, and 10 minus one notch gives -5, stored as 355.
                const double turned = std::fmod(c.match.starts[i].heading + 15.0 * notches, 360.0);
                c.match.starts[i].heading = turned < 0 ? turned + 360 : turned;
            }
    });
    refreshAll();
}

void MainWindow::fitView(int v) {
    // The bounds start inverted, so they stay lo > hi when there are no blocks to take.
    double lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
    const auto take = [&](ViewPoint p) {
        lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
        lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
    };
    forEachBlock(doc_, [&](int, int, Block &b) {
        take(cornerInPlane(v, b, 0));
        take(cornerInPlane(v, b, 1));
    });
    if (lo[0] > hi[0])
        return; // nothing to fit
    ViewState &state = views_[size_t(v)];
    const double extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    // For example, a level 40 units across gives a span of 23, unless MinZoom is larger; the zoom
    // is half the span.
    setSpanFromZoom(state, std::max(MinZoom, extent * 0.55 + 1));
    state.zoom = state.span / 2;
    // The middle of the level at the view's middle; y grows up in front and side.
    const double across = (lo[0] + hi[0]) / 2, up = (lo[1] + hi[1]) / 2;
    state.offH = float(-across);
    state.offV = float(v == TopView ? -up : up);
    redrawView(v);
}

void MainWindow::viewKey(int v, int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        // Shift makes the step ten times larger, and arrowMove turns the key into a move on this
        // view's two axes.
        const double step = moveStep() * (modifiers & Qt::ShiftModifier ? 10 : 1);
        const std::array<double, 3> by = arrowMove(v, key, step);
        session_.change(QStringLiteral("Déplacer"),
                        [&](Content &c) { moveSelection(c, by[0], by[1], by[2]); });
        refreshAll();
        return;
    }
    if (key == Qt::Key_Home) {
        fitView(v);
        return;
    }
    double delta = 0;
    // A or + zooms in, and Q or - zooms out; any other key is ignored.
    if (key == Qt::Key_A || key == Qt::Key_Plus)
        delta = -1; // closer
    else if (key == Qt::Key_Q || key == Qt::Key_Minus)
        delta = 1; // farther
    else
        return;
    changeZoom(views_[size_t(v)], delta);
    redrawView(v);
}

} // namespace mapper
