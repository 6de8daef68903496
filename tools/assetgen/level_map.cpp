/*
 * Builds level maps out of open spaces and solids and writes them as map-file bytes. MapBuilder
 * collects rooms (split into tiles) and corridor pieces as empty blocks and solid pieces as full
 * blocks, each rounded to hundredths, with neighbouring empties made to overlap slightly. finish
 * should run once every piece is added, since each face is judged against all empties; it works on
 * a copy, opening faces that other open space continues through, framing doorways with thin
 * panels, then dropping solid faces with no open space just outside them. isOpen is the shared
 * point test, and encodeMap writes empties before fulls.
 */
#include "level_map.h"

#include "mapformat/mapformat.h"

#include <algorithm>
#include <cmath>

namespace assetgen::level {

namespace {

// Neighbouring open spaces overlap by this much: a point exactly on a shared
// Z or Y plane belongs to neither block, so without it a doorway would hold an
// invisible wall as thin as a plane.
constexpr double Join = 0.01;
// Openings and wall pieces thinner than this are slivers from the overlaps.
constexpr double Sliver = 0.05;
// Thickness of the wall panels that frame a doorway.
constexpr double PanelThickness = 0.2;

// Rounds to the hundredth steps the map file stores, e.g. 1.234 becomes 1.23 and 2.005 may land
// either side, so later equality tests compare stored values.
double hundredths(double v) {
    return std::round(v * 100.0) / 100.0;
}

// Also orders each pair of corners, so callers may pass them either way round.
Box rounded(const Box &b) {
    Box r;
    r.x1 = hundredths(std::min(b.x1, b.x2));
    r.x2 = hundredths(std::max(b.x1, b.x2));
    r.y1 = hundredths(std::min(b.y1, b.y2));
    r.y2 = hundredths(std::max(b.y1, b.y2));
    r.z1 = hundredths(std::min(b.z1, b.z2));
    r.z2 = hundredths(std::max(b.z1, b.z2));
    return r;
}

// Top and Bottom (0, 1) lie across Y, West and East (2, 3) across X, South and North (4, 5) across
// Z.
int faceAxis(int face) {
    return face <= Bottom ? 1 : face <= East ? 0 : 2;
}
// Bottom is the high-Y face because Y points down, so a floor sits at y2; East and North sit at x2
// and z2.
bool faceHigh(int face) {
    return face == Bottom || face == East || face == North;
}
// The two axes a face spans, in axis order.
std::array<int, 2> faceSpan(int face) {
    switch (faceAxis(face)) {
    case 0:
        return {1, 2};
    case 1:
        return {0, 2};
    default:
        return {0, 1};
    }
}

void setAxis(Box &b, int axis, double lo, double hi) {
    if (axis == 0) {
        b.x1 = lo;
        b.x2 = hi;
    } else if (axis == 1) {
        b.y1 = lo;
        b.y2 = hi;
    } else {
        b.z1 = lo;
        b.z2 = hi;
    }
}

// X bounds are inclusive while Y and Z are strict, which is why rooms need the Join overlap only
// along Z and Y.
bool contains(const Box &b, double x, double y, double z) {
    return b.x1 <= x && x <= b.x2 && b.y1 < y && y < b.y2 && b.z1 < z && z < b.z2;
}

struct Rect {
    double u1, u2, v1, v2;
};

// Parts of face `face` of empty block i through which other open space goes on.
std::vector<Rect> openings(const std::vector<Block> &empties, size_t i, int face) {
    const Box &me = empties[i].box;
    const int a = faceAxis(face);
    const auto [u, v] = faceSpan(face);
    const double plane = faceHigh(face) ? me.hi(a) : me.lo(a);
    std::vector<Rect> out;
    for (size_t j = 0; j < empties.size(); ++j) {
        if (j == i)
            continue;
        const Box &o = empties[j].box;
        const bool beyond = faceHigh(face) ? (o.lo(a) <= plane + 1e-9 && o.hi(a) > plane + Sliver)
                                           : (o.hi(a) >= plane - 1e-9 && o.lo(a) < plane - Sliver);
        if (!beyond)
            continue;
        Rect r{std::max(me.lo(u), o.lo(u)), std::min(me.hi(u), o.hi(u)),
               std::max(me.lo(v), o.lo(v)), std::min(me.hi(v), o.hi(v))};
        if (r.u2 - r.u1 > Sliver && r.v2 - r.v1 > Sliver)
            out.push_back(r);
    }
    return out;
}

// The face rectangle minus the openings, as few rectangles as a grid merge gives.
std::vector<Rect> remainder(const Rect &whole, const std::vector<Rect> &holes) {
    // Every hole edge becomes a grid line; duplicates are removed so no zero-width cells appear.
    std::vector<double> us{whole.u1, whole.u2}, vs{whole.v1, whole.v2};
    for (const Rect &h : holes) {
        us.insert(us.end(), {h.u1, h.u2});
        vs.insert(vs.end(), {h.v1, h.v2});
    }
    std::sort(us.begin(), us.end());
    us.erase(std::unique(us.begin(), us.end()), us.end());
    std::sort(vs.begin(), vs.end());
    vs.erase(std::unique(vs.begin(), vs.end()), vs.end());

    // A cell is covered when its midpoint lies in any hole, edges included.
    auto covered = [&](size_t iu, size_t iv) {
        const double cu = (us[iu] + us[iu + 1]) / 2, cv = (vs[iv] + vs[iv + 1]) / 2;
        for (const Rect &h : holes)
            if (h.u1 <= cu && cu <= h.u2 && h.v1 <= cv && cv <= h.v2)
                return true;
        return false;
    };
    // Columns of uncovered runs along v, then neighbouring columns with equal runs merged.
    std::vector<Rect> out;
    // Example: face 0..4 by 0..3 with a hole u 1.5..2.5, v 0..2 gives a post 0..1.5 by 0..3, a
    // lintel 1.5..2.5 by 2..3 and a post 2.5..4 by 0..3.
    for (size_t iu = 0; iu + 1 < us.size(); ++iu) {
        std::vector<Rect> runs;
        for (size_t iv = 0; iv + 1 < vs.size(); ++iv) {
            if (covered(iu, iv))
                continue;
            // Exact comparison works because both values come from the same vs vector.
            if (!runs.empty() && runs.back().v2 == vs[iv])
                runs.back().v2 = vs[iv + 1];
            else
                runs.push_back({us[iu], us[iu + 1], vs[iv], vs[iv + 1]});
        }
        for (const Rect &r : runs) {
            // A run only widens an earlier rectangle that ends exactly at this column and has the
            // same v range.
            auto same = std::find_if(out.begin(), out.end(), [&](const Rect &o) {
                return o.u2 == r.u1 && o.v1 == r.v1 && o.v2 == r.v2;
            });
            if (same != out.end())
                same->u2 = r.u2;
            else
                out.push_back(r);
        }
    }
    // Pieces narrower than Sliver come from the Join overlaps and are not worth a panel.
    out.erase(
        std::remove_if(out.begin(), out.end(),
                       [](const Rect &r) { return r.u2 - r.u1 < Sliver || r.v2 - r.v1 < Sliver; }),
        out.end());
    return out;
}

// True when some point just outside the face of full block j is open space.
bool faceSeen(const MapData &map, size_t j, int face) {
    const Box &b = map.fulls[j].box;
    const int a = faceAxis(face);
    const auto [u, v] = faceSpan(face);
    const double out = faceHigh(face) ? b.hi(a) + 0.02 : b.lo(a) - 0.02;
    for (double fu : {0.1, 0.5, 0.9})
        for (double fv : {0.1, 0.5, 0.9}) {
            double p[3];
            p[a] = out;
            p[u] = b.lo(u) + fu * (b.hi(u) - b.lo(u));
            p[v] = b.lo(v) + fv * (b.hi(v) - b.lo(v));
            if (isOpen(map, p[0], p[1], p[2], int(j)))
                return true;
        }
    return false;
}

// The block as the map format holds it: its faces numbered from 1.
::Block fileBlock(const Block &b) {
    ::Block g{};
    g.X1 = b.box.x1;
    g.Y1 = b.box.y1;
    g.Z1 = b.box.z1;
    g.X2 = b.box.x2;
    g.Y2 = b.box.y2;
    g.Z2 = b.box.z2;
    for (size_t f = 0; f < b.faces.size(); ++f)
        g.faces[f + 1] = {b.faces[f].texture, b.faces[f].motion, b.faces[f].spare};
    return g;
}

// Each list is written as its count followed by its blocks.
void putBlocks(std::vector<uint8_t> &out, const std::vector<Block> &blocks) {
    appendCount(out, int(blocks.size()));
    for (const Block &b : blocks)
        appendBlock(out, fileBlock(b));
}

} // namespace

// Elevations are negated into the downward Y, so floor 0 and top 3 give y from -3 to 0.
Box span(double x1, double z1, double x2, double z2, double floor, double top) {
    return rounded(Box{x1, -top, z1, x2, -floor, z2});
}

// Examples from (0, 0): towards (0, -1) gives 0, towards (1, 0) gives 90, towards (0, 1) gives
// 180.
double headingTowards(double x, double z, double tx, double tz) {
    // Yaw h faces map direction (sin h, -cos h) on X, Z.
    const double h = std::atan2(tx - x, -(tz - z)) * 180.0 / 3.14159265358979;
    // atan2 returns -180..180 degrees; adding 360 before fmod maps -90 to 270 and keeps 90 at 90.
    return std::fmod(std::round(h) + 360.0, 360.0);
}

void MapBuilder::room(double x1, double z1, double x2, double z2, double floor, double height,
                      Surface look, double tile) {
    // The 1e-6 stops an exact multiple gaining a tile: width 8 with tile 4 gives 2 tiles, width 9
    // gives 3 tiles of 3.
    const int nx = std::max(1, int(std::ceil((x2 - x1) / tile - 1e-6)));
    const int nz = std::max(1, int(std::ceil((z2 - z1) / tile - 1e-6)));
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            // Every tile except the last along Z reaches Join past its edge into the next; along X
            // no overlap is added.
            const double tz2 = z1 + (z2 - z1) * (k + 1) / nz + (k + 1 < nz ? Join : 0.0);
            Block b;
            b.box = span(x1 + (x2 - x1) * i / nx, z1 + (z2 - z1) * k / nz,
                         x1 + (x2 - x1) * (i + 1) / nx, tz2, floor, floor + height);
            b.faces[Top] = tex(look.ceiling);
            b.faces[Bottom] = tex(look.floor);
            for (int f = West; f <= North; ++f)
                b.faces[f] = tex(look.wall);
            empties_.push_back(b);
        }
}

void MapBuilder::corridor(const std::vector<std::array<double, 2>> &path, double width,
                          double floor, double height, Surface look) {
    const double half = width / 2;
    auto add = [&](double x1, double z1, double x2, double z2) {
        Block b;
        b.box = span(x1, z1, x2, z2, floor, floor + height);
        b.faces[Top] = tex(look.ceiling);
        b.faces[Bottom] = tex(look.floor);
        for (int f = West; f <= North; ++f)
            b.faces[f] = tex(look.wall);
        empties_.push_back(b);
    };
    // A path needs at least two points; with exactly one, last is 0 and nothing is added.
    const size_t last = path.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        const auto &p = path[i];
        const auto &q = path[i + 1];
        // Consecutive points must share one coordinate; the segment runs along the one that
        // differs.
        const int along = p[0] != q[0] ? 0 : 1; // 0: runs along X, 1: along Z
        const double dir = q[along] > p[along] ? 1.0 : -1.0;
        // Ends reach into the joined room; bends leave room for a corner square.
        const double from = p[along] + dir * (i == 0 ? -Join : half - Join);
        const double to = q[along] - dir * (i + 1 == last ? -Join : half - Join);
        const double c = p[1 - along];
        if (along == 0)
            add(std::min(from, to), c - half, std::max(from, to), c + half);
        else
            add(c - half, std::min(from, to), c + half, std::max(from, to));
        // The corner square is added at every bend, never at the path's final point.
        if (i + 1 < last)
            add(q[0] - half, q[1] - half, q[0] + half, q[1] + half);
    }
}

void MapBuilder::solid(const Box &box, Face look) {
    solid(box, {look, look, look, look, look, look});
}

void MapBuilder::solid(const Box &box, const std::array<Face, 6> &faces) {
    fulls_.push_back(Block{rounded(box), faces});
}

void MapBuilder::pillar(double x, double z, double half, double floor, double top, Face sides,
                        Face caps) {
    // Caps go on Top and Bottom, sides on the four walls.
    solid(span(x - half, z - half, x + half, z + half, floor, top),
          {caps, caps, sides, sides, sides, sides});
}

void MapBuilder::crate(double x, double z, double size, double floor, Face look) {
    crate(x, z, size, floor, look, look);
}

void MapBuilder::crate(double x, double z, double size, double floor, Face sides, Face top) {
    const double h = size / 2;
    // Only the top differs; the bottom takes the side look.
    solid(span(x - h, z - h, x + h, z + h, floor, floor + size),
          {top, sides, sides, sides, sides, sides});
}

MapData MapBuilder::finish() const {
    MapData map;
    map.empties = empties_;
    map.fulls = fulls_;
    for (size_t i = 0; i < map.empties.size(); ++i) {
        Block &room = map.empties[i];
        for (int face = Top; face <= North; ++face) {
            // Openings are measured against the unchanged empties_, so edits to earlier rooms in
            // this loop do not affect later ones.
            const std::vector<Rect> holes = openings(empties_, i, face);
            if (holes.empty())
                continue;
            const auto [u, v] = faceSpan(face);
            const Rect whole{room.box.lo(u), room.box.hi(u), room.box.lo(v), room.box.hi(v)};
            const std::vector<Rect> rest = remainder(whole, holes);
            // Walls are X or Z faces; a floor or ceiling is opened only when nothing of it
            // remains.
            const bool wall = faceAxis(face) != 1;
            if (!rest.empty() && !wall)
                continue; // a floor or ceiling only partly open stays drawn
            const Face look = room.faces[face];
            // A fully open wall leaves rest empty, so the face is cleared with no panels.
            room.faces[face] = Face{};
            const int a = faceAxis(face);
            const double plane = faceHigh(face) ? room.box.hi(a) : room.box.lo(a);
            for (const Rect &r : rest) {
                Box panel;
                // Panels sit inside the room, 0.2 thick from the face plane inward, and join
                // map.fulls so they too go through the hidden-face pass.
                setAxis(panel, a, faceHigh(face) ? plane - PanelThickness : plane,
                        faceHigh(face) ? plane : plane + PanelThickness);
                setAxis(panel, u, r.u1, r.u2);
                setAxis(panel, v, r.v1, r.v2);
                map.fulls.push_back(Block{rounded(panel), {look, look, look, look, look, look}});
            }
        }
    }
    // Decide every solid face first, then clear them all: clearing one must not
    // change what the others see.
    std::vector<std::array<bool, 6>> seen(map.fulls.size());
    for (size_t j = 0; j < map.fulls.size(); ++j)
        for (int face = Top; face <= North; ++face)
            seen[j][face] = faceSeen(map, j, face);
    for (size_t j = 0; j < map.fulls.size(); ++j)
        for (int face = Top; face <= North; ++face)
            if (!seen[j][face])
                map.fulls[j].faces[face] = Face{};
    return map;
}

// skipFull lets faceSeen test points without the block whose face it is probing.
bool isOpen(const MapData &map, double x, double y, double z, int skipFull) {
    bool inRoom = false;
    for (const Block &b : map.empties)
        if (contains(b.box, x, y, z)) {
            inRoom = true;
            break;
        }
    if (!inRoom)
        return false;
    for (size_t j = 0; j < map.fulls.size(); ++j)
        if (int(j) != skipFull && contains(map.fulls[j].box, x, y, z))
            return false;
    return true;
}

std::vector<uint8_t> encodeMap(const MapData &map) {
    std::vector<uint8_t> out;
    // The reserve is only a capacity hint and does not change the bytes written.
    out.reserve(4 + MapRecordSize * (map.empties.size() + map.fulls.size()));
    putBlocks(out, map.empties);
    putBlocks(out, map.fulls);
    return out;
}

} // namespace assetgen::level
