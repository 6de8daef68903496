// The rooms' openings, found once a map, and the walk a view makes through
// them from the eye's room.
#include "worldmesh/rooms.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates nearer than this are one plane.
constexpr float Flat = 1e-4f;
// A face this close to a room is drawn with it: a face just behind a room's
// wall may still win a pixel of it in the depth buffer.
constexpr float Reach = 0.05f;
// How far a part of the screen is widened past an opening's own outline, in
// normalized device coordinates (a few pixels), for rounding in the driver.
constexpr double Slack = 0.01;
// Parts of the screen the sky is kept to before they are joined into one.
constexpr size_t MaxSkyParts = 8;
// The sky is drawn only where it shows when the eye and the rooms it sees
// lie this far inside the sky box: the sky then lies behind every wall.
constexpr float SkyInset = 1.0f;

int faceAxis(int face) { // faces 1..6 at 0..5: Y1 Y2 X1 X2 Z1 Z2
    return face < 2 ? 1 : face < 4 ? 0 : 2;
}

void boxOfCorners(const double corner[4][3], float low[3], float high[3]) {
    for (int a = 0; a < 3; ++a) {
        low[a] = high[a] = float(corner[0][a]);
        for (int k = 1; k < 4; ++k) {
            low[a] = std::min(low[a], float(corner[k][a]));
            high[a] = std::max(high[a], float(corner[k][a]));
        }
    }
}

bool boxesMeet(const float aLow[3], const float aHigh[3], const float bLow[3], const float bHigh[3],
               float reach) {
    for (int a = 0; a < 3; ++a)
        if (aLow[a] > bHigh[a] + reach || bLow[a] > aHigh[a] + reach)
            return false;
    return true;
}

// A rectangle in a face's plane: its two other axes, in axis order.
struct Flat2 {
    float u0, v0, u1, v1;
};

bool positive(const Flat2 &r) {
    return r.u1 - r.u0 > Flat && r.v1 - r.v0 > Flat;
}

// The face's rectangle less the pieces, as rectangles of a grid of their edges.
std::vector<Flat2> uncovered(const Flat2 &whole, const std::vector<Flat2> &pieces) {
    std::vector<float> us{whole.u0, whole.u1}, vs{whole.v0, whole.v1};
    for (const Flat2 &p : pieces) {
        us.insert(us.end(), {p.u0, p.u1});
        vs.insert(vs.end(), {p.v0, p.v1});
    }
    for (std::vector<float> *cuts : {&us, &vs}) {
        std::sort(cuts->begin(), cuts->end());
        cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    std::vector<Flat2> out;
    for (size_t i = 0; i + 1 < us.size(); ++i) {
        for (size_t j = 0; j + 1 < vs.size(); ++j) {
            const float cu = (us[i] + us[i + 1]) / 2, cv = (vs[j] + vs[j + 1]) / 2;
            if (cu < whole.u0 || cu > whole.u1 || cv < whole.v0 || cv > whole.v1)
                continue;
            const bool covered = std::any_of(pieces.begin(), pieces.end(), [&](const Flat2 &p) {
                return p.u0 <= cu && cu <= p.u1 && p.v0 <= cv && cv <= p.v1;
            });
            if (covered)
                continue;
            // Cells down one column join into one rectangle.
            if (!out.empty() && out.back().u0 == us[i] && out.back().v1 == vs[j])
                out.back().v1 = vs[j + 1];
            else
                out.push_back({us[i], vs[j], us[i + 1], vs[j + 1]});
        }
    }
    return out;
}

// The opening of a room's face `face` (axis `a` at `plane`, its other axes
// u and v) as a flat box.
RoomOpening openingBox(int room, int a, float plane, int u, int v, const Flat2 &r) {
    RoomOpening o{room, {}, {}};
    o.low[a] = o.high[a] = plane;
    o.low[u] = r.u0, o.high[u] = r.u1;
    o.low[v] = r.v0, o.high[v] = r.v1;
    return o;
}

// True when the face's rectangle lies within other solids of the group than
// `self`, across their insides: a ray reaches it only from within them.
bool withinOthers(const std::vector<BlockBox> &group, size_t self, const float low[3],
                  const float high[3]) {
    int a = 0; // the face's flat axis
    for (int k = 1; k < 3; ++k)
        if (high[k] - low[k] < high[a] - low[a])
            a = k;
    const int u = a == 0 ? 1 : 0, v = a == 2 ? 1 : 2;
    std::vector<Flat2> pieces;
    for (size_t j = 0; j < group.size(); ++j) {
        const BlockBox &b = group[j];
        if (j != self && b.low[a] < low[a] - Flat && b.high[a] > low[a] + Flat)
            pieces.push_back({b.low[u], b.low[v], b.high[u], b.high[v]});
    }
    return uncovered({low[u], low[v], high[u], high[v]}, pieces).empty();
}

bool meetsInside(const float low[3], const float high[3], const BlockBox &room) {
    for (int a = 0; a < 3; ++a)
        if (high[a] <= room.low[a] + Flat || low[a] >= room.high[a] - Flat)
            return false;
    return true;
}

// Solids standing just inside the room's face over all of `rest` (a wall
// piece left in a doorway's plane) close it when every face of theirs a ray
// from inside the room can enter by has a picture: the group's faces without
// one lie on the room's bounds, turn away from it, or lie within the group.
std::vector<BlockBox> closingSolids(const std::vector<BlockBox> &solids, const BlockBox &room,
                                    int a, float plane, bool upper, int u, int v,
                                    const Flat2 &rest) {
    constexpr float Slab = 0.01f;
    std::vector<BlockBox> group;
    std::vector<Flat2> across;
    for (const BlockBox &b : solids) {
        const bool holdsSlab = upper ? b.low[a] <= plane - Slab && b.high[a] >= plane - Flat
                                     : b.high[a] >= plane + Slab && b.low[a] <= plane + Flat;
        const Flat2 part{std::max(rest.u0, b.low[u]), std::max(rest.v0, b.low[v]),
                         std::min(rest.u1, b.high[u]), std::min(rest.v1, b.high[v])};
        if (holdsSlab && positive(part)) {
            group.push_back(b);
            across.push_back(part);
        }
    }
    if (group.empty() || !uncovered(rest, across).empty())
        return {};
    for (size_t j = 0; j < group.size(); ++j) {
        const BlockBox &b = group[j];
        for (int k = 0; k < 6; ++k) {
            const bool awayFromRoom =
                faceAxis(k) == a &&
                std::fabs(b.faceLow[k][a] - (upper ? b.high[a] : b.low[a])) <= Flat;
            if (b.closed[k] || awayFromRoom || !meetsInside(b.faceLow[k], b.faceHigh[k], room) ||
                withinOthers(group, j, b.faceLow[k], b.faceHigh[k]))
                continue;
            return {};
        }
    }
    return group;
}

// Where an open face of room `i` leads: into the rooms that go on past its
// plane, closed by pictured faces lying in it or by solids standing in it
// inside the room, outside for the rest.
void findOpenings(RoomGraph &graph, const std::vector<BlockBox> &solids, int i, int face) {
    Room &room = graph.rooms[size_t(i)];
    const int a = faceAxis(face), u = a == 0 ? 1 : 0, v = a == 2 ? 1 : 2;
    const float plane = room.faceLow[face][a];
    const bool upper = std::fabs(plane - room.high[a]) <= std::fabs(plane - room.low[a]);
    const Flat2 whole{room.faceLow[face][u], room.faceLow[face][v], room.faceHigh[face][u],
                      room.faceHigh[face][v]};
    auto across = [&](const float low[3], const float high[3]) {
        return Flat2{std::max(whole.u0, low[u]), std::max(whole.v0, low[v]),
                     std::min(whole.u1, high[u]), std::min(whole.v1, high[v])};
    };
    std::vector<Flat2> pieces;
    for (size_t j = 0; j < graph.rooms.size(); ++j) {
        const Room &other = graph.rooms[j];
        if (int(j) == i)
            continue;
        const bool goesOn = upper ? other.low[a] <= plane + Flat && other.high[a] > plane + Flat
                                  : other.high[a] >= plane - Flat && other.low[a] < plane - Flat;
        const Flat2 part = across(other.low, other.high);
        if (!goesOn || !positive(part))
            continue;
        pieces.push_back(part);
        // A room that only touches the plane is entered through its own face
        // lying in it, which closes the way when it has a picture.
        const bool touches = upper ? other.low[a] >= plane - Flat : other.high[a] <= plane + Flat;
        const int entry =
            std::fabs(other.faceLow[face & ~1][a] - plane) <= Flat ? face & ~1 : face | 1;
        if (!(touches && other.closed[entry]))
            room.openings[face].push_back(openingBox(int(j), a, plane, u, v, part));
    }
    // Pictured faces in the plane close what they cover, whoever they belong to.
    for (size_t f = 0; f * 3 < graph.faceLow.size(); ++f) {
        const float *low = &graph.faceLow[f * 3], *high = &graph.faceHigh[f * 3];
        if (high[a] - low[a] > Flat || std::fabs(low[a] - plane) > Flat)
            continue;
        const Flat2 part = across(low, high);
        if (positive(part))
            pieces.push_back(part);
    }
    for (const Flat2 &rest : uncovered(whole, pieces)) {
        const std::vector<BlockBox> closing =
            closingSolids(solids, room, a, plane, upper, u, v, rest);
        if (closing.empty())
            room.openings[face].push_back(openingBox(-1, a, plane, u, v, rest));
        graph.closers.insert(graph.closers.end(), closing.begin(), closing.end());
    }
}

// A block's box and faces in rendering coordinates; false for a flat one,
// which holds no eye, leads nowhere and closes nothing.
bool boxOfBlock(const Block &block, BlockBox &out) {
    for (int face = 0; face < 6; ++face) {
        double corner[4][3];
        faceCorners(block, face + 1, corner);
        boxOfCorners(corner, out.faceLow[face], out.faceHigh[face]);
        out.closed[face] = block.faces[face + 1].texture != 0;
    }
    for (int a = 0; a < 3; ++a) {
        out.low[a] = std::min(out.faceLow[0][a], out.faceLow[2][a]);
        out.high[a] = std::max(out.faceHigh[0][a], out.faceHigh[2][a]);
    }
    return out.high[0] - out.low[0] > Flat && out.high[1] - out.low[1] > Flat &&
           out.high[2] - out.low[2] > Flat;
}

} // namespace

void buildRoomGraph(RoomGraph &graph, const WorldMesh &mesh, const BlockTable &empty,
                    const BlockTable &full) {
    graph.rooms.clear();
    graph.closers.clear();
    const size_t faces = mesh.textures.size();
    graph.faceLow.assign(faces * 3, 0);
    graph.faceHigh.assign(faces * 3, 0);
    for (size_t f = 0; f < faces; ++f) {
        double corner[4][3];
        for (int k = 0; k < 4; ++k)
            for (int a = 0; a < 3; ++a)
                corner[k][a] = mesh.positions[f * 12 + size_t(k * 3 + a)];
        boxOfCorners(corner, &graph.faceLow[f * 3], &graph.faceHigh[f * 3]);
    }
    for (int n = 1; n <= empty.count && n <= MaxBlocks; ++n) {
        Room room;
        if (boxOfBlock(empty.slots[n], room))
            graph.rooms.push_back(std::move(room));
    }
    std::vector<BlockBox> solids;
    for (int n = 1; n <= full.count && n <= MaxBlocks; ++n) {
        BlockBox solid;
        if (boxOfBlock(full.slots[n], solid))
            solids.push_back(solid);
    }
    for (size_t i = 0; i < graph.rooms.size(); ++i) {
        Room &room = graph.rooms[i];
        for (int face = 0; face < 6; ++face)
            if (!room.closed[face])
                findOpenings(graph, solids, int(i), face);
        for (size_t f = 0; f < faces; ++f)
            if (boxesMeet(&graph.faceLow[f * 3], &graph.faceHigh[f * 3], room.low, room.high,
                          Reach))
                room.faces.push_back(int(f));
    }
}

namespace {

struct Walk {
    const WorldMesh &mesh;
    const RoomGraph &graph;
    const ViewGeometry &view;
    double clip[4][4]; // projection x modelview, [row][column]
    double eye[3];
    double nearReach;             // how far from the eye the near plane cuts
    std::vector<ScreenRect> seen; // through which part of the screen each room is seen
    std::vector<ScreenRect> outside;
};

bool isEmpty(const ScreenRect &r) {
    return r.x0 >= r.x1 || r.y0 >= r.y1;
}

ScreenRect meet(const ScreenRect &a, const ScreenRect &b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

ScreenRect join(const ScreenRect &a, const ScreenRect &b) {
    if (isEmpty(a))
        return b;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool holds(const ScreenRect &a, const ScreenRect &b) {
    return !isEmpty(a) && a.x0 <= b.x0 && a.y0 <= b.y0 && a.x1 >= b.x1 && a.y1 >= b.y1;
}

// The part of the screen a flat box covers: its outline cut at the near
// plane, projected, widened by the slack.
ScreenRect project(const Walk &w, const float low[3], const float high[3]) {
    int a = 0; // the flat axis
    for (int k = 1; k < 3; ++k)
        if (high[k] - low[k] < high[a] - low[a])
            a = k;
    const int u = a == 0 ? 1 : 0, v = a == 2 ? 1 : 2;
    double outline[4][4]; // clip coordinates, corners in turn round the rectangle
    const int turn[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        double p[3];
        p[a] = low[a];
        p[u] = turn[k][0] ? high[u] : low[u];
        p[v] = turn[k][1] ? high[v] : low[v];
        for (int r = 0; r < 4; ++r)
            outline[k][r] =
                w.clip[r][0] * p[0] + w.clip[r][1] * p[1] + w.clip[r][2] * p[2] + w.clip[r][3];
    }
    ScreenRect out;
    bool any = false;
    auto take = [&](const double *c) {
        const double x = c[0] / c[3], y = c[1] / c[3];
        out = any ? ScreenRect{std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x),
                               std::max(out.y1, y)}
                  : ScreenRect{x, y, x, y};
        any = true;
    };
    for (int k = 0; k < 4; ++k) {
        const double *p = outline[k], *q = outline[(k + 1) % 4];
        const double dp = p[2] + p[3], dq = q[2] + q[3]; // in front of the near plane: >= 0
        if (dp >= 0)
            take(p);
        if ((dp >= 0) != (dq >= 0)) {
            const double t = dp / (dp - dq);
            double c[4];
            for (int r = 0; r < 4; ++r)
                c[r] = p[r] + t * (q[r] - p[r]);
            take(c);
        }
    }
    if (!any)
        return ScreenRect{};
    return {out.x0 - Slack, out.y0 - Slack, out.x1 + Slack, out.y1 + Slack};
}

double distanceToBox(const double p[3], const float low[3], const float high[3]) {
    double sum = 0;
    for (int a = 0; a < 3; ++a) {
        const double d = std::max({double(low[a]) - p[a], 0.0, p[a] - double(high[a])});
        sum += d * d;
    }
    return std::sqrt(sum);
}

Frustum frustumOf(const Walk &w, const ScreenRect &rect) {
    Frustum f = frustumThrough(w.view.projection, w.view.modelview, rect);
    if (w.view.depthLimit > 0)
        addDepthLimit(f, w.view.modelview, w.view.depthLimit);
    return f;
}

void seeOutside(Walk &w, const ScreenRect &rect) {
    for (const ScreenRect &r : w.outside)
        if (holds(r, rect))
            return;
    if (w.outside.size() < MaxSkyParts)
        w.outside.push_back(rect);
    else
        w.outside.back() = join(w.outside.back(), rect);
}

// Widens what a room is seen through; true when it grew.
bool see(Walk &w, int room, const ScreenRect &rect) {
    ScreenRect &seen = w.seen[size_t(room)];
    if (holds(seen, rect))
        return false;
    seen = join(seen, rect);
    return true;
}

// Through the room's faces to what lies past them. A face the near plane
// cuts may show what is behind it anywhere in the room's part of the screen.
void lookOut(Walk &w, int i, std::vector<int> &queue, std::vector<char> &queued) {
    const Room &room = w.graph.rooms[size_t(i)];
    const ScreenRect seen = w.seen[size_t(i)];
    if (boxOutside(frustumOf(w, seen), room.low, room.high))
        return;
    for (int face = 0; face < 6; ++face) {
        const bool near =
            distanceToBox(w.eye, room.faceLow[face], room.faceHigh[face]) < w.nearReach;
        if (room.closed[face]) {
            if (near)
                seeOutside(w, seen);
            continue;
        }
        const ScreenRect through =
            near ? seen : meet(seen, project(w, room.faceLow[face], room.faceHigh[face]));
        if (isEmpty(through))
            continue;
        for (const RoomOpening &o : room.openings[face]) {
            const ScreenRect part = near ? through : meet(through, project(w, o.low, o.high));
            if (isEmpty(part))
                continue;
            if (o.room < 0)
                seeOutside(w, part);
            else if (see(w, o.room, part) && !queued[size_t(o.room)]) {
                queued[size_t(o.room)] = 1;
                queue.push_back(o.room);
            }
        }
    }
}

void showInFrustum(const Walk &w, const Frustum &f, Sight &sight) {
    for (const MeshBlock &block : w.mesh.blocks) {
        if (boxOutside(f, block.low, block.high))
            continue;
        for (int face = block.firstFace; face < block.firstFace + block.faceCount; ++face)
            if (!sight.shown[size_t(face)] && !boxOutside(f, &w.graph.faceLow[size_t(face) * 3],
                                                          &w.graph.faceHigh[size_t(face) * 3]))
                sight.shown[size_t(face)] = 1;
    }
}

bool insideBox(const double p[3], const float low[3], const float high[3], float inset) {
    for (int a = 0; a < 3; ++a)
        if (p[a] < low[a] + inset || p[a] > high[a] - inset)
            return false;
    return true;
}

// The sky lies behind every wall the view sees: the eye and the rooms it
// reached inside the sky box, none of them past the depth limit (where the
// sky would show instead of a face left out).
bool skyBehindRooms(const Walk &w) {
    const float *low = w.view.skyLow, *high = w.view.skyHigh;
    if (!insideBox(w.eye, low, high, SkyInset))
        return false;
    const double *m = w.view.modelview;
    for (size_t i = 0; i < w.seen.size(); ++i) {
        if (isEmpty(w.seen[i]))
            continue;
        const Room &room = w.graph.rooms[i];
        for (int a = 0; a < 3; ++a)
            if (room.low[a] < low[a] + SkyInset || room.high[a] > high[a] - SkyInset)
                return false;
        if (w.view.depthLimit <= 0)
            continue;
        // The room's corner deepest along the eye's -z.
        double nearestZ = m[14];
        for (int a = 0; a < 3; ++a)
            nearestZ += std::min(m[a * 4 + 2] * room.low[a], m[a * 4 + 2] * room.high[a]);
        if (-nearestZ > w.view.depthLimit - Reach)
            return false;
    }
    return true;
}

} // namespace

void lookThroughRooms(const WorldMesh &mesh, const RoomGraph &graph, const ViewGeometry &view,
                      Sight &sight) {
    Walk w{mesh, graph, view, {}, {}, 0, {}, {}};
    const double *p = view.projection, *m = view.modelview;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            w.clip[r][c] = 0;
            for (int k = 0; k < 4; ++k)
                w.clip[r][c] += p[k * 4 + r] * m[c * 4 + k];
        }
    // The modelview turns and moves the world: the eye is where it moves the origin from.
    for (int c = 0; c < 3; ++c)
        w.eye[c] = -(m[c * 4] * m[12] + m[c * 4 + 1] * m[13] + m[c * 4 + 2] * m[14]);
    sight.shown.assign(mesh.textures.size(), 0);
    sight.sky.clear();
    sight.wholeSky = true;
    const bool perspective = p[11] == -1 && p[15] == 0 && p[0] != 0 && p[5] != 0;
    const ScreenRect screen{-1, -1, 1, 1};
    // The near plane's corner farthest from the eye, with room to spare.
    const double near = perspective ? p[14] / (p[10] - 1) : 0;
    w.nearReach = 2 * near * std::sqrt(1 + 1 / (p[0] * p[0]) + 1 / (p[5] * p[5]));
    w.seen.assign(graph.rooms.size(), ScreenRect{});
    std::vector<int> queue;
    std::vector<char> queued(graph.rooms.size(), 0);
    // An eye in or at a solid that closes an opening may see past it.
    const bool atCloser =
        std::any_of(graph.closers.begin(), graph.closers.end(), [&](const BlockBox &b) {
            return distanceToBox(w.eye, b.low, b.high) < w.nearReach;
        });
    for (size_t i = 0; perspective && near > 0 && !atCloser && i < graph.rooms.size(); ++i) {
        const Room &room = graph.rooms[i];
        if (distanceToBox(w.eye, room.low, room.high) < w.nearReach) {
            w.seen[i] = screen;
            queued[i] = 1;
            queue.push_back(int(i));
        }
    }
    // Each step widens some room's part of the screen; a walk that keeps on is
    // given up for the frustum alone.
    size_t steps = 0;
    const size_t maxSteps = 16 * graph.rooms.size() + 16;
    while (!queue.empty() && steps < maxSteps) {
        const int i = queue.back();
        queue.pop_back();
        queued[size_t(i)] = 0;
        lookOut(w, i, queue, queued);
        ++steps;
    }
    const bool walked =
        std::any_of(w.seen.begin(), w.seen.end(), [](const ScreenRect &r) { return !isEmpty(r); });
    if (!walked || !queue.empty()) {
        showInFrustum(w, frustumOf(w, screen), sight);
        return;
    }
    for (size_t i = 0; i < graph.rooms.size(); ++i) {
        if (isEmpty(w.seen[i]))
            continue;
        const Room &room = graph.rooms[i];
        const Frustum f = frustumOf(w, w.seen[i]);
        for (int face : room.faces) {
            const float *fl = &graph.faceLow[size_t(face) * 3],
                        *fh = &graph.faceHigh[size_t(face) * 3];
            float low[3], high[3]; // the face's part within reach of the room
            for (int a = 0; a < 3; ++a) {
                low[a] = std::max(fl[a], room.low[a] - Reach);
                high[a] = std::min(fh[a], room.high[a] + Reach);
            }
            if (!sight.shown[size_t(face)] && !boxOutside(f, low, high))
                sight.shown[size_t(face)] = 1;
        }
    }
    for (const ScreenRect &r : w.outside)
        showInFrustum(w, frustumOf(w, r), sight);
    sight.wholeSky = !skyBehindRooms(w);
    if (!sight.wholeSky)
        sight.sky = w.outside;
}

void shownRuns(const WorldMesh &mesh, const Sight &sight, std::vector<FaceRun> &runs) {
    runs.clear();
    for (size_t face = 0; face < sight.shown.size() && face < mesh.textures.size(); ++face) {
        if (!sight.shown[face])
            continue;
        const int texture = mesh.textures[face];
        if (!runs.empty() && runs.back().texture == texture &&
            runs.back().firstFace + runs.back().faceCount == int(face))
            ++runs.back().faceCount;
        else
            runs.push_back({texture, int(face), 1});
    }
}
