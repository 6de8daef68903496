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
    placing_ = start ? Placing::Start : Placing::Fighter;
    // Shown at once where it would go with no pointer: the first room's middle.
    ghost_ = defaultPlace(doc_, 0, &ghostOnFloor_);
    for (OrthoView *pic : pictures_)
        pic->setCursor(Qt::CrossCursor);
    refreshAll();
}

void MainWindow::cancelPlacing() {
    if (placing_ == Placing::Nothing)
        return;
    placing_ = Placing::Nothing;
    ghost_.reset();
    for (OrthoView *pic : pictures_)
        pic->unsetCursor();
    refreshAll();
}

void MainWindow::placeAt(const EditorPoint &at) {
    const bool start = placing_ == Placing::Start;
    cancelPlacing();
    if (start) {
        MatchStart st;
        setFromEditorPoint(st.x, st.y, st.z, at);
        session_.addStart(st);
    } else {
        MatchFighter f;
        setFromEditorPoint(f.x, f.y, f.z, at);
        // The game's first entry is player 1 whatever its control says.
        if (session_.match().fighters.empty())
            f.control = ControlPlayer;
        session_.addFighter(f);
    }
    refreshAll();
}

void MainWindow::standOnFloorCommand() {
    bool all = true;
    session_.change(QStringLiteral("Poser au sol"),
                    [&](Content &c) { all = standOnFloor(c.match, c.picked, c.map); });
    if (!all)
        prompts_.tell(this, ProgramTitle,
                      QStringLiteral("Rien sous un des personnages choisis : il reste où il est."),
                      QMessageBox::Information);
    refreshAll();
}

void MainWindow::selectBlock(int list, int block) {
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

namespace {

PickMode pickMode(Qt::KeyboardModifiers modifiers) {
    return modifiers & Qt::ShiftModifier     ? PickMode::Add
           : modifiers & Qt::ControlModifier ? PickMode::Remove
                                             : PickMode::Replace;
}

// A block with a picked corner whose outline in the view holds the point.
bool onPickedBlock(const Document &doc, int view, const ViewState &s, float px, float py) {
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

} // namespace

void MainWindow::viewPress(int v, Qt::MouseButton button, float px, float py,
                           Qt::KeyboardModifiers modifiers) {
    ViewState &state = views_[size_t(v)];
    state.lastPx = px;
    state.lastPy = py;
    if (button != Qt::LeftButton)
        return;
    if (placing_ != Placing::Nothing) {
        // Where the ghost showed it: the click puts it there.
        placeAt(placeAtPointer(doc_, v, state, px, py, snapStep_, 0));
        return;
    }
    session_.beginGesture();
    pressView_ = v;
    pressPx_ = px;
    pressPy_ = py;
    dragging_ = false;
    pendingToggle_.clear();
    const ActorRef actor = actorUnder(session_.match(), v, state, px, py);
    actorDrag_ = actor.index >= 0;
    if (actorDrag_) {
        MatchSelection &picked = session_.picked();
        if (!multiSelectBox_->isChecked())
            session_.pickNone();
        std::vector<bool> &flags = actor.start ? picked.starts : picked.fighters;
        flags.resize(actor.start ? session_.match().starts.size()
                                 : session_.match().fighters.size());
        flags[size_t(actor.index)] = true;
        session_.beginGesture();
        refreshAll();
        return;
    }
    const std::vector<CornerRef> hits =
        cornersUnder(doc_, v, state, px, py, multiSelectBox_->isChecked());
    const bool allSelected =
        !hits.empty() && std::all_of(hits.begin(), hits.end(),
                                     [](const CornerRef &h) { return h.block->flag(h.corner); });
    if (allSelected) {
        pendingToggle_ = hits; // "click a corner, then drag it" must not drop it
    } else {
        for (const CornerRef &h : hits)
            h.block->flag(h.corner) = !h.block->flag(h.corner);
        pickCoincident(doc_, hits);
    }
    bandMode_ = pickMode(modifiers);
    // Off the corners: a drag from a picked block moves the selection; any
    // other drag picks with a rectangle, and a click picks the block under it.
    if (hits.empty() && !(bandMode_ == PickMode::Replace && onPickedBlock(doc_, v, state, px, py)))
        bandFrom_ = ViewPoint{px, py};
    clickBlock_ = hits.empty();
    refreshAll();
}

void MainWindow::viewMove(int v, Qt::MouseButtons buttons, float px, float py) {
    ViewState &state = views_[size_t(v)];
    pointerLabel_->setText(statusText(v, state, px, py));
    if (placing_ != Placing::Nothing && buttons == Qt::NoButton) {
        ghost_ = placeAtPointer(doc_, v, state, px, py, snapStep_, 0, &ghostOnFloor_);
        showActorValues();
        for (int w = 0; w < 3; ++w)
            redrawView(w); // it shows in every view at once
        return;
    }
    if (buttons == Qt::LeftButton && !dragging_) {
        // A hand's tremble during a click is not a drag.
        const double slack = ClickSlackPixels / pictures_[size_t(v)]->pixelMap().pixelsPerUnit;
        if (pressView_ == v && std::abs(px - pressPx_) < slack && std::abs(py - pressPy_) < slack)
            return;
        dragging_ = true;
        pendingToggle_.clear();
    }
    const double dx = double(px) - state.lastPx, dy = double(py) - state.lastPy;
    if (buttons == Qt::LeftButton && bandFrom_ && pressView_ == v) {
        bandTo_ = ViewPoint{px, py};
        redrawView(v);
        return;
    }
    if (buttons == Qt::LeftButton && actorDrag_ && pressView_ == v) {
        dragActorsFrom(session_.match(), session_.gestureStart().match, session_.picked(), v,
                       double(px) - pressPx_, double(py) - pressPy_, DragFactor,
                       dragSpeedBar_->value(), snapStep_);
    } else if (buttons == Qt::LeftButton && pressView_ == v)
        // From where the drag began, so the snapped corners do not drift.
        dragCornersFrom(doc_, session_.gestureStart().map, v, double(px) - pressPx_,
                        double(py) - pressPy_, DragFactor, dragSpeedBar_->value(), snapStep_);
    else if (buttons == Qt::LeftButton) // the press went to another widget
        dragCorners(doc_, v, dx, dy, DragFactor, dragSpeedBar_->value());
    else if (buttons == Qt::RightButton || buttons == Qt::MiddleButton)
        panView(state, dx, dy, DragFactor);
    else if (buttons == (Qt::LeftButton | Qt::RightButton))
        zoomDrag(state, dy, DragFactor);
    else
        return;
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
    const bool clicked = !dragging_ && !pendingToggle_.empty();
    for (const CornerRef &h : clicked ? pendingToggle_ : std::vector<CornerRef>{})
        h.block->flag(h.corner) = !h.block->flag(h.corner);
    if (clicked)
        pickCoincident(doc_, pendingToggle_);
    pendingToggle_.clear();
    const std::optional<ViewPoint> band = std::exchange(bandFrom_, std::nullopt);
    bandTo_.reset();
    const bool blockClick = clickBlock_ && !dragging_ && !actorDrag_ && pressView_ == v;
    clickBlock_ = false;
    if (v >= 0 && v < 3 && pressView_ == v && (band || blockClick)) {
        const ViewState &state = views_[size_t(v)];
        const PickMode mode = bandMode_;
        if (band && dragging_) {
            session_.change(QString(), [&](Content &c) {
                pickInRect(c, v, state, {band->x, band->y, px, py}, mode);
            });
        } else if (Block *b = blockUnder(doc_, v, state, px, py)) {
            session_.change(QString(), [&](Content &c) { pickBlock(c, *b, mode); });
        }
        dragging_ = false;
        pressView_ = -1;
        refreshAll();
        return;
    }
    const bool dragged = dragging_;
    dragging_ = false;
    actorDrag_ = false;
    pressView_ = -1;
    if (dragged)
        session_.endGesture(QStringLiteral("Déplacer")); // the whole drag is one step
    if (clicked)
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
    QString key = QStringLiteral("heading");
    for (size_t i = 0; i < session_.picked().starts.size(); ++i)
        if (session_.picked().starts[i])
            key += QStringLiteral(" %1").arg(i);
    session_.changeMerging(QStringLiteral("Cap"), key, [&](Content &c) {
        for (size_t i = 0; i < c.match.starts.size() && i < c.picked.starts.size(); ++i)
            if (c.picked.starts[i]) {
                const double turned = std::fmod(c.match.starts[i].heading + 15.0 * notches, 360.0);
                c.match.starts[i].heading = turned < 0 ? turned + 360 : turned;
            }
    });
    refreshAll();
}

void MainWindow::fitView(int v) {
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
