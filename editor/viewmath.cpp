/*
 * Turns the document's blocks and the match's actors into view-unit scenes for the three
 * orthographic views, and maps the pointer back into world coordinates for picking, placing and
 * dragging. viewPosition goes from world to view around the centre (cx, cy); pointerInPlane goes
 * the other way, relative to that centre. Fighters and starts are stored in the actor convention,
 * every axis negated against the editor's, so each actor routine negates before converting. The
 * *From drags recompute every position from the state the drag began with, so rounding to the step
 * never builds up. The window layout, the status text, pixel grabbing for OpenGL and texture
 * picture names sit alongside.
 */
#include "viewmath.h"

#include <QImage>

#include "modeltable/modeltable.h"
#include <cmath>

namespace mapper {

// draw picks an entry by block list number l, plus 2 when the block has a selected corner; entry 4
// is used only by addCross.
const std::array<Rgb, 5> colourTable = {
    Rgb{180, 0, 0}, // empty block
    Rgb{0, 0, 180}, // full block
    Rgb{230, 0, 0}, // empty block with a selected corner
    Rgb{0, 0, 230}, // full block with a selected corner
    Rgb{100, 0, 0}, // cross on a selected corner
};

void setSpanFromZoom(ViewState &view, double zoom) {
    // Zoom 20 gives a span of 40 units, the ViewState defaults.
    view.span = 2 * zoom;
}

void changeZoom(ViewState &view, double delta) {
    // The clamp keeps span at 2 * MinZoom = 1 or more.
    view.zoom = std::max(MinZoom, view.zoom + delta);
    setSpanFromZoom(view, view.zoom);
}

ViewPoint viewPosition(int view, const ViewState &s, double x, double y, double z) {
    switch (view) {
    case TopView:
        return {s.cx() + x, s.cy() + z};
    case SideView:
        return {s.cx() + z, s.cy() - y};
    default:
        return {s.cx() + x, s.cy() - y};
    }
}

void zoomAbout(ViewState &view, double delta, double px, double py) {
    const double before = view.span;
    // dx and dy are the pointer's distance from the view middle. pixelMap scales pixels by side /
    // span, so after the zoom the same pixel sits at view distance dx * k. Shifting the offset by
    // dx * k - dx keeps the world point under the pointer. Example: span 40, px 30 gives dx 10;
    // delta 5 gives span 50 and k 1.25; offH grows by 2.5 and px - cx stays 10 - offH.
    const double dx = px - before / 2, dy = py - before / 2;
    changeZoom(view, delta);
    const double k = view.span / before;
    view.offH = float(view.offH + dx * k - dx);
    view.offV = float(view.offV + dy * k - dy);
}

double gridForSnap(double snap, double pixelsPerUnit, double minPixels) {
    // Cycling 2, 2.5, 2 gives 1, 2, 5, 10, 20, 50 times snap. Example: snap 0.5, 4 pixels per
    // unit, minPixels 6: 0.5 -> 1 (4 px) -> 2.5 (10 px), which is returned.
    static const double factors[3] = {2, 2.5, 2}; // 1, 2, 5, 10, 20, 50 …
    double step = snap;
    // The cap of 60 rounds ends the loop when snap or pixelsPerUnit is 0; a snap of 0 returns 0,
    // and addGrid then draws no grid lines.
    for (int i = 0; step * pixelsPerUnit < minPixels && i < 60; ++i)
        step *= factors[i % 3];
    return step;
}

void addGrid(Scene &scene, const ViewState &s, double step, Rgb gridColour,
             const ViewRect *visible) {
    // With no visible rectangle, the whole 0..span square is covered.
    const ViewRect area = visible ? *visible : ViewRect{0, 0, s.span, s.span};
    if (step > 0) {
        // Lines sit at offset + k * step; k runs over what the area shows.
        const auto lines = [&](double offset, double lo, double hi, bool vertical) {
            // k starts at the first multiple at or past lo: offset 3, step 2, lo 0 gives
            // ceil(-1.5) = -1, so the lines fall at 1, 3, 5 … up to hi. Counting k keeps each line
            // at an exact multiple instead of summing steps.
            for (long k = long(std::ceil((lo - offset) / step)); offset + double(k) * step <= hi;
                 ++k) {
                const double at = offset + double(k) * step;
                if (vertical)
                    scene.grid.push_back({at, area.top, at, area.bottom, gridColour});
                else
                    scene.grid.push_back({area.left, at, area.right, at, gridColour});
            }
        };
        lines(s.offH, area.left, area.right, true);
        lines(s.offV, area.top, area.bottom, false);
    }
    // The axes are added even when step is 0 or less, through the world origin at (cx, cy) across
    // the whole area.
    scene.axes.push_back({area.left, s.cy(), area.right, s.cy(), AxisColour});
    scene.axes.push_back({s.cx(), area.top, s.cx(), area.bottom, AxisColour});
}

namespace {

void addCross(Scene &scene, ViewPoint p) {
    const Rgb c = colourTable[4];
    // Two diagonals of a unit square centred on p form an X.
    scene.crosses.push_back({p.x - 0.5, p.y - 0.5, p.x + 0.5, p.y + 0.5, c});
    scene.crosses.push_back({p.x + 0.5, p.y - 0.5, p.x - 0.5, p.y + 0.5, c});
}

} // namespace

void draw(Scene &scene, const Document &doc, int view, const ViewState &s) {
    for (int l = 0; l < 2; ++l) {
        const BlockList &bl = doc.lists[l];
        // Blocks are numbered from 1 to count in each of the two lists.
        for (int n = 1; n <= bl.count; ++n) {
            const Block &b = bl.at(n);
            const ViewPoint p1 = viewPosition(view, s, b.x1, b.y1, b.z1);
            const ViewPoint p2 = viewPosition(view, s, b.x2, b.y2, b.z2);
            if (b.sel1)
                addCross(scene, p1);
            if (b.sel2)
                addCross(scene, p2);
            // The box joins the block's two corners as seen in this view.
            scene.boxes.push_back({p1.x, p1.y, p2.x, p2.y, colourTable[b.selected() ? 2 + l : l]});
        }
    }
}

namespace {

double kindHalfWidth(int kind) {
    // A kind outside the model table falls back to 0.3 (and 0.48 for the foot below).
    return kind >= 0 && kind < modeltable::KindCount ? modeltable::Kinds[kind].halfWidth : 0.3;
}
double kindFoot(int kind) {
    return kind >= 0 && kind < modeltable::KindCount ? modeltable::Kinds[kind].footDepth : 0.48;
}

// In-plane coordinates of an actor-convention point: the editor point (-x, -y, -z).
ViewPoint actorInPlane(int view, double x, double y, double z) {
    // No centre offset is added, so the result is in the same frame as pointerInPlane and the two
    // are compared directly.
    switch (view) {
    case TopView:
        return {-x, -z};
    case SideView:
        return {-z, -y};
    default:
        return {-x, -y};
    }
}

void addRing(Scene &scene, ViewPoint p, double r, Rgb c) {
    scene.circles.push_back({p.x, p.y, r, c});
}

} // namespace

void drawMatch(Scene &scene, const MatchData &m, const MatchSelection &picked, int view,
               const ViewState &s) {
    for (size_t i = 0; i < m.fighters.size(); ++i) {
        const MatchFighter &f = m.fighters[i];
        // Negating turns the actor position back into the editor point that viewPosition expects.
        const ViewPoint p = viewPosition(view, s, -f.x, -f.y, -f.z);
        const bool on = i < picked.fighters.size() && picked.fighters[i];
        // The radius never goes below 0.25, so a narrow kind still shows.
        addRing(scene, p, std::max(0.25, kindHalfWidth(f.kind)),
                on ? PickedFighterColour : FighterColour);
        if (on)
            addCross(scene, p);
    }
    for (size_t i = 0; i < m.starts.size(); ++i) {
        const MatchStart &st = m.starts[i];
        const ViewPoint p = viewPosition(view, s, -st.x, -st.y, -st.z);
        const bool on = i < picked.starts.size() && picked.starts[i];
        const Rgb c = on ? PickedStartColour : StartColour;
        addRing(scene, p, 0.3, c);
        if (view == TopView) { // facing (-sin, cos) in actor terms, negated in the editor's
            const double a = st.heading * M_PI / 180;
            scene.crosses.push_back(
                {p.x, p.y, p.x + 0.8 * std::sin(a), p.y - 0.8 * std::cos(a), c});
        }
    }
}

void drawGhost(Scene &scene, const EditorPoint &at, bool start, int view, const ViewState &s,
               bool onFloor) {
    const Rgb colour = onFloor ? GhostColour : GhostInTheAirColour;
    // The ghost is drawn through drawMatch with a one-actor match, so it looks as it will once
    // added, then recoloured.
    MatchData one;
    if (start) {
        one.starts.push_back({});
        setFromEditorPoint(one.starts[0].x, one.starts[0].y, one.starts[0].z, at);
    } else {
        one.fighters.push_back({});
        setFromEditorPoint(one.fighters[0].x, one.fighters[0].y, one.fighters[0].z, at);
    }
    Scene drawn;
    // An empty selection means no picked colour and no cross from drawMatch.
    drawMatch(drawn, one, MatchSelection{}, view, s);
    for (Circle c : drawn.circles) {
        c.colour = colour;
        scene.circles.push_back(c);
    }
    for (Line l : drawn.crosses) {
        l.colour = colour;
        scene.crosses.push_back(l);
    }
    // A cross at its feet, so a small start still shows where it goes.
    const ViewPoint p = viewPosition(view, s, at.x, at.y, at.z);
    scene.crosses.push_back({p.x - 0.5, p.y, p.x + 0.5, p.y, colour});
    scene.crosses.push_back({p.x, p.y - 0.5, p.x, p.y + 0.5, colour});
}

namespace {

// The point stood on the floor under it, as the match's "Poser au sol" does.
EditorPoint onTheFloor(const Document &doc, const EditorPoint &at, int kind, bool *onFloor) {
    MatchData one;
    one.fighters.push_back({});
    one.fighters[0].kind = kind;
    setFromEditorPoint(one.fighters[0].x, one.fighters[0].y, one.fighters[0].z, at);
    MatchSelection picked;
    picked.fighters = {true};
    // standOnFloor rewrites only the picked fighter's y; with nothing under it, y is left as it
    // was, so the point comes back unchanged.
    const bool found = standOnFloor(one, picked, doc);
    if (onFloor)
        *onFloor = found;
    const MatchFighter &f = one.fighters[0];
    return editorPointOf(f.x, f.y, f.z);
}

double middle(const Block &b, int axis) {
    // The midpoint of the block's two corners along one axis, whatever their order.
    return (b.coord(0, axis) + b.coord(1, axis)) / 2;
}

} // namespace

EditorPoint placeAtPointer(const Document &doc, int view, const ViewState &s, float px, float py,
                           double snap, int kind, bool *onFloor) {
    const ViewPoint p = pointerInPlane(view, s, px, py);
    const auto snapped = [&](double v) { return onStep(v, snap); };
    // The view's axes: front (x, y), top (x, z), side (z, y).
    const int across = view == SideView ? 2 : 0;
    const int down = view == TopView ? 2 : 1;
    const int depth = 3 - across - down;
    double at[3] = {0, 0, 0};
    at[across] = snapped(p.x);
    at[down] = snapped(p.y);
    const BlockList &rooms = doc.empty();
    // The first room is the fallback; the loop swaps it for the first room whose range holds the
    // point on both view axes, edges included and corners in either order.
    const Block *room = rooms.count > 0 ? &rooms.at(1) : nullptr;
    for (int n = 1; n <= rooms.count; ++n) {
        const Block &b = rooms.at(n);
        const auto inside = [&](int axis) {
            const double lo = std::min(b.coord(0, axis), b.coord(1, axis));
            const double hi = std::max(b.coord(0, axis), b.coord(1, axis));
            return lo <= at[axis] && at[axis] <= hi;
        };
        if (inside(across) && inside(down)) {
            room = &b;
            break;
        }
    }
    // With no rooms, depth stays 0.
    if (room)
        at[depth] = middle(*room, depth);
    return onTheFloor(doc, {at[0], at[1], at[2]}, kind, onFloor);
}

EditorPoint defaultPlace(const Document &doc, int kind, bool *onFloor) {
    EditorPoint at{0, 0, 0};
    if (doc.empty().count > 0) {
        const Block &room = doc.empty().at(1);
        at = {middle(room, 0), middle(room, 1), middle(room, 2)};
    }
    return onTheFloor(doc, at, kind, onFloor);
}

double onStep(double v, double snap) {
    // Off the grid, the hundredth the fields show: the pointer's own single
    // precision would write 3.2934131622314453 into the match file.
    const double step = snap > 0 ? snap : 0.01;
    // Adding 0.0 turns -0 into 0. Example: v 3.2934 with snap 0 uses step 0.01, so 329.34 rounds
    // to 329 and gives 3.29.
    return std::round(v / step) * step + 0.0;
}

ActorRef actorUnder(const MatchData &m, int view, const ViewState &s, float px, float py) {
    const ViewPoint u = pointerInPlane(view, s, px, py);
    const auto near = [&](double x, double y, double z, double r) {
        const ViewPoint h = actorInPlane(view, x, y, z);
        // The hit zone is a square of half-side r, not a circle.
        return std::abs(h.x - u.x) < r && std::abs(h.y - u.y) < r;
    };
    for (size_t i = 0; i < m.fighters.size(); ++i) {
        const MatchFighter &f = m.fighters[i];
        // Fighters come first and the first hit wins, so a fighter over a start is picked. Its
        // zone is never smaller than PickTolerance.
        if (near(f.x, f.y, f.z, std::max(PickTolerance, kindHalfWidth(f.kind))))
            return {false, int(i)};
    }
    for (size_t i = 0; i < m.starts.size(); ++i)
        if (near(m.starts[i].x, m.starts[i].y, m.starts[i].z, PickTolerance))
            return {true, int(i)};
    // The default ActorRef, start false and index -1, means nothing was hit.
    return {};
}

void dragActorsFrom(MatchData &m, const MatchData &start, const MatchSelection &picked, int view,
                    double dx, double dy, double k, int speed, double snap) {
    // The editor's move, then back to the actor convention (every axis negated).
    const double h = dx * k * speed / 10, v = dy * k * speed / 10;
    double move[3] = {0, 0, 0};
    move[view == SideView ? 2 : 0] = h;
    if (view == TopView)
        move[2] = v;
    else
        move[1] = -v;
    // Actor coordinates are negated editor ones, so the editor move is subtracted.
    const auto place = [&](double from, double by) { return onStep(from - by, snap); };
    const auto shift = [&](auto &to, const auto &from) {
        // Only the axes this view moves are rewritten, so the third coordinate keeps its exact
        // value instead of being pushed onto the step.
        if (move[0] != 0)
            to.x = place(from.x, move[0]);
        if (move[1] != 0)
            to.y = place(from.y, move[1]);
        if (move[2] != 0)
            to.z = place(from.z, move[2]);
    };
    // Unpicked actors keep their current values; indices past either list or the selection are
    // skipped.
    for (size_t i = 0; i < m.fighters.size() && i < start.fighters.size(); ++i)
        if (i < picked.fighters.size() && picked.fighters[i])
            shift(m.fighters[i], start.fighters[i]);
    for (size_t i = 0; i < m.starts.size() && i < start.starts.size(); ++i)
        if (i < picked.starts.size() && picked.starts[i])
            shift(m.starts[i], start.starts[i]);
}

bool standOnFloor(MatchData &m, const MatchSelection &picked, const Document &doc) {
    // Surfaces in the map file's Y (down): floors of rooms, tops of full blocks.
    const auto ground = [&](double x, double y, double z, double foot, double &to) {
        // The block must strictly contain (X, Z); a point on an edge counts as not over it.
        const double X = -x, Z = -z; // the actor stands at the map point (-x, y, -z)
        bool found = false;
        for (int l = 0; l < 2; ++l)
            for (int n = 1; n <= doc.lists[l].count; ++n) {
                const Block &b = doc.lists[l].at(n);
                if (X <= std::min(b.x1, b.x2) || X >= std::max(b.x1, b.x2) ||
                    Z <= std::min(b.z1, b.z2) || Z >= std::max(b.z1, b.z2))
                    continue;
                // A room's floor is its lower editor y; a block's top its upper one.
                const double surface =
                    l == EmptyList ? -std::min(b.y1, b.y2) : -std::max(b.y1, b.y2);
                // Only surfaces at or below the actor's y count.
                if (surface < y)
                    continue; // above the fighter
                // The smallest result is the nearest surface below. Example: actor y 0, room floor
                // 5, block top 3, foot 0.48 give 4.52 and 2.52; the block top wins at 2.52.
                const double at = surface - foot;
                if (!found || at < to)
                    to = at, found = true;
            }
        return found;
    };
    // With nothing picked, the result stays true.
    bool all = true;
    for (size_t i = 0; i < m.fighters.size(); ++i)
        if (i < picked.fighters.size() && picked.fighters[i]) {
            MatchFighter &f = m.fighters[i];
            double to = 0;
            if (ground(f.x, f.y, f.z, kindFoot(f.kind), to))
                f.y = to;
            else
                all = false;
        }
    for (size_t i = 0; i < m.starts.size(); ++i)
        if (i < picked.starts.size() && picked.starts[i]) {
            MatchStart &st = m.starts[i];
            double to = 0;
            // Starts have no kind, so they use kind 0's foot depth.
            if (ground(st.x, st.y, st.z, kindFoot(0), to))
                st.y = to;
            else
                all = false;
        }
    return all;
}

ViewPoint cornerInPlane(int view, const Block &b, int corner) {
    const double x = b.coord(corner, 0), y = b.coord(corner, 1), z = b.coord(corner, 2);
    switch (view) {
    case TopView:
        return {x, z};
    case SideView:
        return {z, y};
    default:
        return {x, y};
    }
}

ViewPoint pointerInPlane(int view, const ViewState &s, float px, float py) {
    if (view == TopView)
        return {px - s.cx(), py - s.cy()};
    return {px - s.cx(), s.cy() - py};
}

std::vector<CornerRef> cornersUnder(Document &doc, int view, const ViewState &s, float px, float py,
                                    bool multi) {
    const ViewPoint p = pointerInPlane(view, s, px, py);
    std::vector<CornerRef> hits;
    for (BlockList &bl : doc.lists)
        for (int n = 1; n <= bl.count; ++n)
            for (int c = 0; c < 2; ++c) {
                Block &b = bl.at(n);
                const ViewPoint h = cornerInPlane(view, b, c);
                // Bounds in single precision; a point exactly on them is no hit.
                const float hLo = float(h.x - PickTolerance), hHi = float(h.x + PickTolerance);
                const float vLo = float(h.y - PickTolerance), vHi = float(h.y + PickTolerance);
                if (hLo < p.x && p.x < hHi && vLo < p.y && p.y < vHi) {
                    hits.push_back({&b, c});
                    if (!multi)
                        return hits;
                }
            }
    return hits;
}

int pickCorners(Document &doc, int view, const ViewState &s, float px, float py, bool multi) {
    const std::vector<CornerRef> hits = cornersUnder(doc, view, s, px, py, multi);
    for (const CornerRef &h : hits)
        h.block->flag(h.corner) = !h.block->flag(h.corner);
    return int(hits.size());
}

ViewRect PixelMap::visible() const {
    // From pixel 0 to twice the middle covers the whole widget.
    return {toViewX(0), toViewY(0), toViewX(2 * midX), toViewY(2 * midY)};
}

PixelMap pixelMap(int widthPixels, int heightPixels, double span) {
    PixelMap m;
    m.span = span;
    m.midX = widthPixels / 2.0;
    m.midY = heightPixels / 2.0;
    const int side = std::min(widthPixels, heightPixels);
    // The shorter side holds the span, so the longer side shows more. Example: 800 x 600 with span
    // 40 gives 15 pixels per unit, and x runs from -6.67 to 46.67. A zero size or span falls back
    // to 1.
    m.pixelsPerUnit = side > 0 && span > 0 ? side / span : 1;
    return m;
}

void dragCorners(Document &doc, int view, double dx, double dy, double k, int speed) {
    // Unlike dragCornersFrom, this adds each step's move to the current corners with no snapping,
    // so it must get only the travel since the last call.
    const double h = dx * k * speed / 10, v = dy * k * speed / 10;
    const int hAxis = view == SideView ? 2 : 0;
    forEachBlock(doc, [&](int, int, Block &b) {
        for (int c = 0; c < 2; ++c) {
            if (!b.flag(c))
                continue;
            b.coord(c, hAxis) += h;
            if (view == TopView)
                b.coord(c, 2) += v;
            else
                b.coord(c, 1) -= v;
        }
    });
}

void dragCornersFrom(Document &doc, const Document &start, int view, double dx, double dy, double k,
                     int speed, double snap) {
    // was is read at the same list and number as b, so start must hold every block doc holds; the
    // selection flags come from doc.
    const double h = dx * k * speed / 10, v = dy * k * speed / 10;
    const int hAxis = view == SideView ? 2 : 0;
    const int vAxis = view == TopView ? 2 : 1;
    const double vSign = view == TopView ? 1 : -1; // y grows up, the pointer down
    const auto place = [&](double from, double by) {
        const double to = from + by;
        // Without a snap the value is kept as is; onStep's hundredth fallback is not used here.
        return snap > 0 ? std::round(to / snap) * snap + 0.0 : to;
    };
    for (int l = 0; l < 2; ++l)
        for (int n = 1; n <= doc.lists[l].count; ++n) {
            Block &b = doc.lists[l].at(n);
            const Block &was = start.lists[l].at(n);
            for (int c = 0; c < 2; ++c) {
                if (!b.flag(c))
                    continue;
                b.coord(c, hAxis) = place(was.coord(c, hAxis), h);
                b.coord(c, vAxis) = place(was.coord(c, vAxis), vSign * v);
            }
        }
}

void panView(ViewState &s, double dx, double dy, double k) {
    // The offsets are stored in single precision.
    s.offH = float(s.offH + dx * k);
    s.offV = float(s.offV + dy * k);
}

void zoomDrag(ViewState &s, double dy, double k) {
    // Only vertical travel zooms, with the same MinZoom clamp as changeZoom.
    s.zoom = std::max(MinZoom, s.zoom + dy * k);
    setSpanFromZoom(s, s.zoom);
}

QString statusText(int view, const ViewState &s, float px, float py, const QLocale &locale) {
    // u and v are the pointer's distance from the centre, v counted upward.
    const double u = px - s.cx(), v = s.cy() - py;
    // + 0.0 keeps a negative zero from showing as "-0"
    const auto shown = [&](double value) {
        // The shortest form prints 1.23, not 1.2300000.
        return locale.toString(value + 0.0, 'g', QLocale::FloatingPointShortest);
    };
    // The status shows negated values cut to hundredths. Example: u 1.234 gives floor(123.4) =
    // 123, so X shows -1.23. The top view's Z uses v unnegated; the other views negate it for Y.
    const double a = -std::floor(100 * u) / 100;
    const double bFlip = -std::floor(100 * v) / 100;
    const double bKeep = std::floor(100 * v) / 100;
    switch (view) {
    case TopView:
        return QStringLiteral("X:%1 Z:%2").arg(shown(a), shown(bKeep));
    case SideView:
        return QStringLiteral("Z:%1 Y:%2").arg(shown(a), shown(bFlip));
    default:
        return QStringLiteral("X:%1 Y:%2").arg(shown(a), shown(bFlip));
    }
}

std::array<LayoutRect, 4> viewLayout(double w, double h) {
    // In order: front at top left, top at bottom left, side at bottom right, properties at top
    // right. Example: w 200, h 100 gives the front view 99 x 45 at (1.2, 4.8).
    return {LayoutRect{1.2, 4.8, w / 2 - 1, h / 2 - 5},
            LayoutRect{1.2, h / 2 + 5, w / 2 - 1, h / 2 - 5.5},
            LayoutRect{w / 2 + 1, h / 2 + 5, w / 2 - 1.5, h / 2 - 5.5},
            LayoutRect{w / 2 + 1, 4.8, w / 2 - 1.5, h / 2 - 5}};
}

std::vector<uint8_t> GrabPixels(int width, int height,
                                const std::function<uint32_t(int, int)> &colourAt) {
    // A width or height of 0 or less gives an empty buffer.
    if (width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> out(size_t(width) * size_t(height) * 3);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const uint32_t c = colourAt(x, y);
            // Row y lands at row height - 1 - y, so the picture's top row comes last. Example:
            // height 4 puts y 0 in row 3. Bytes go red, green, blue.
            uint8_t *at = &out[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3];
            at[0] = uint8_t(c & 0xFF);
            at[1] = uint8_t((c >> 8) & 0xFF);
            at[2] = uint8_t((c >> 16) & 0xFF);
        }
    return out;
}

std::vector<uint8_t> GrabPixels(const QImage &picture) {
    return GrabPixels(picture.width(), picture.height(), [&](int x, int y) {
        const QRgb p = picture.pixel(x, y);
        // Packs the colour with red in the low byte, as colourAt must give it.
        return uint32_t(qRed(p)) | uint32_t(qGreen(p)) << 8 | uint32_t(qBlue(p)) << 16;
    });
}

QString texturePicture(int n) {
    // Numbers below 10 get a leading zero: 3 gives wall03, 12 gives wall12.
    return n < 10 ? QStringLiteral("Textures/wall0%1.bmp").arg(n)
                  : QStringLiteral("Textures/wall%1.bmp").arg(n);
}

} // namespace mapper
