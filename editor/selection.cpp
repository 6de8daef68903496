/*
 * Picking, moving, copying and pasting. Block corners carry their own flags through flag(c);
 * fighters and starts are flagged in content.picked, index by index with the match lists. Fighter
 * and start positions are stored negated relative to editor points. So pickInRect projects the
 * negation, and moveSelection subtracts the move from them. paste clears the picks, appends the
 * clipboard's copies already picked, then moves them with moveSelection.
 */
#include "selection.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cmath>

namespace mapper {

namespace {

// A corner at the same place as another, to the file's hundredth.
constexpr double SamePlace = 0.005;

// Replace and Add set the flag; only Remove clears it.
void setFlag(bool &flag, PickMode mode) {
    flag = mode != PickMode::Remove;
}

// min and max let the rectangle be given by either pair of opposite corners; the edges count as
// inside.
bool inside(const ViewRect &r, ViewPoint p) {
    return std::min(r.left, r.right) <= p.x && p.x <= std::max(r.left, r.right) &&
           std::min(r.top, r.bottom) <= p.y && p.y <= std::max(r.top, r.bottom);
}

} // namespace

void pickNothing(Content &content) {
    selectNone(content.map);
    pickNone(content);
}

Block *blockUnder(Document &doc, int view, const ViewState &s, float px, float py) {
    Block *best = nullptr;
    double bestArea = 0;
    forEachBlock(doc, [&](int, int, Block &b) {
        const ViewPoint a = viewPosition(view, s, b.x1, b.y1, b.z1);
        const ViewPoint c = viewPosition(view, s, b.x2, b.y2, b.z2);
        if (!inside({a.x, a.y, c.x, c.y}, {px, py}))
            return;
        // Area of the outline as this view shows it; with a strict "<" the first block met wins a
        // tie, and a block flat in this view (area 0) beats any other.
        const double area = std::abs((c.x - a.x) * (c.y - a.y));
        if (!best || area < bestArea)
            best = &b, bestArea = area;
    });
    return best;
}

void pickBlock(Content &content, Block &b, PickMode mode) {
    if (mode == PickMode::Replace)
        pickNothing(content);
    setFlag(b.sel1, mode);
    setFlag(b.sel2, mode);
}

void pickCoincident(Document &doc, const std::vector<CornerRef> &picked) {
    for (const CornerRef &p : picked) {
        // The flag is read from the picked corner as it stands now, and every corner at its place,
        // itself included, takes that value.
        const bool flag = p.block->flag(p.corner);
        forEachBlock(doc, [&](int, int, Block &b) {
            for (int c = 0; c < 2; ++c) {
                bool same = true;
                for (int a = 0; a < 3; ++a)
                    same =
                        same && std::abs(b.coord(c, a) - p.block->coord(p.corner, a)) < SamePlace;
                if (same)
                    b.flag(c) = flag;
            }
        });
    }
}

void pickInRect(Content &content, int view, const ViewState &s, ViewRect rect, PickMode mode) {
    if (mode == PickMode::Replace)
        pickNothing(content);
    forEachBlock(content.map, [&](int, int, Block &b) {
        for (int c = 0; c < 2; ++c)
            if (inside(rect, viewPosition(view, s, b.coord(c, 0), b.coord(c, 1), b.coord(c, 2))))
                setFlag(b.flag(c), mode);
    });
    MatchData &m = content.match;
    // The pick vectors are resized to the match lists' lengths; new entries start unpicked.
    content.picked.fighters.resize(m.fighters.size(), false);
    content.picked.starts.resize(m.starts.size(), false);
    // Fighters and starts keep the actor convention: the editor point is their negation.
    const auto at = [&](double x, double y, double z) { return viewPosition(view, s, -x, -y, -z); };
    for (size_t i = 0; i < m.fighters.size(); ++i)
        if (inside(rect, at(m.fighters[i].x, m.fighters[i].y, m.fighters[i].z))) {
            // The vector<bool> element is copied into a plain bool so setFlag can take a
            // reference.
            bool flag = content.picked.fighters[i];
            setFlag(flag, mode);
            content.picked.fighters[i] = flag;
        }
    for (size_t i = 0; i < m.starts.size(); ++i)
        if (inside(rect, at(m.starts[i].x, m.starts[i].y, m.starts[i].z))) {
            bool flag = content.picked.starts[i];
            setFlag(flag, mode);
            content.picked.starts[i] = flag;
        }
}

void moveSelection(Content &content, double dx, double dy, double dz) {
    const double by[3] = {dx, dy, dz};
    forEachBlock(content.map, [&](int, int, Block &b) {
        // With both corners flagged the whole block moves; with one, the block is stretched.
        for (int c = 0; c < 2; ++c)
            if (b.flag(c))
                for (int a = 0; a < 3; ++a)
                    b.coord(c, a) += by[a];
    });
    const auto shift = [&](auto &list, const std::vector<bool> &picked) {
        // Stops at the shorter of list and picks, so a short pick vector leaves the rest unmoved.
        for (size_t i = 0; i < list.size() && i < picked.size(); ++i)
            if (picked[i]) {
                // Subtracted because these positions are the negation of the editor point.
                list[i].x -= dx;
                list[i].y -= dy;
                list[i].z -= dz;
            }
    };
    shift(content.match.fighters, content.picked.fighters);
    shift(content.match.starts, content.picked.starts);
}

// Keys other than the four arrows give a zero move. Example: Up with step 2 in the top view gives
// {0, 0, -2}.
std::array<double, 3> arrowMove(int view, int key, double step) {
    double across = 0, up = 0;
    if (key == Qt::Key_Left)
        across = -step;
    else if (key == Qt::Key_Right)
        across = step;
    else if (key == Qt::Key_Up)
        up = step;
    else if (key == Qt::Key_Down)
        up = -step;
    // Front: x across, y up; top: x across, z down the view; side: z across, y up.
    switch (view) {
    case TopView:
        return {across, 0, -up};
    case SideView:
        return {0, up, across};
    default:
        return {across, up, 0};
    }
}

Clipboard copySelection(const Content &content) {
    Clipboard clip;
    // Lists 0 and 1 are walked in turn, and ListKind(l) records which list each copied block goes
    // back to.
    for (int l = 0; l < 2; ++l)
        for (int n = 1; n <= content.map.lists[l].count; ++n)
            if (content.map.lists[l].at(n).selected())
                clip.blocks.emplace_back(ListKind(l), content.map.lists[l].at(n));
    const MatchData &m = content.match;
    for (size_t i = 0; i < m.fighters.size() && i < content.picked.fighters.size(); ++i)
        if (content.picked.fighters[i])
            clip.fighters.push_back(m.fighters[i]);
    for (size_t i = 0; i < m.starts.size() && i < content.picked.starts.size(); ++i)
        if (content.picked.starts[i])
            clip.starts.push_back(m.starts[i]);
    return clip;
}

bool paste(Content &content, const Clipboard &clip, double dx, double dy, double dz) {
    // Counts are checked per list before anything changes, so a refused paste leaves the content
    // as it was.
    int adding[2] = {0, 0};
    for (const auto &[list, b] : clip.blocks)
        ++adding[list];
    for (int l = 0; l < 2; ++l)
        if (content.map.lists[l].count + adding[l] > GameMaxBlocks)
            return false;
    if (int(content.match.fighters.size() + clip.fighters.size()) > MatchMaxFighters ||
        int(content.match.starts.size() + clip.starts.size()) > MatchMaxStarts)
        return false;
    // The old picks are cleared first, so the pasted items are the only ones moveSelection shifts.
    pickNothing(content);
    for (auto [list, b] : clip.blocks) {
        // Both corners are set so the block moves whole rather than stretching.
        b.sel1 = b.sel2 = true;
        appendBlock(content.map, list, b);
    }
    for (const MatchFighter &f : clip.fighters) {
        content.match.fighters.push_back(f);
        content.picked.fighters.push_back(true);
    }
    for (const MatchStart &s : clip.starts) {
        content.match.starts.push_back(s);
        content.picked.starts.push_back(true);
    }
    moveSelection(content, dx, dy, dz);
    return true;
}

} // namespace mapper
