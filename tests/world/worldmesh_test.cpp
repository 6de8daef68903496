/*
 * Tests the world mesh: frustum culling of boxes, building the mesh from the two block tables,
 * animating texture coordinates, grouping visible faces into runs, and the room graph that decides
 * what a view sees. perspective, moved and lookFrom build GL-style column-major matrices, and
 * frustumFromMatrices takes its planes from them. buildWorldMesh runs first in each mesh test, and
 * the later calls index its faces. Faces are numbered rooms first, then solids, and meshFace
 * repeats that order to locate a block's face.
 */
#include "mapformat/facecoords.h"
#include "worldmesh/frustum.h"
#include "worldmesh/rooms.h"
#include "worldmesh/worldmesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A projection as gluPerspective makes it and a modelview that moves the
// world by (0, 0, -back), both column-major as GL keeps them.
void perspective(double fovDegrees, double aspect, double near, double far, double m[16]) {
    // f is the cotangent of half the vertical angle, since fov * pi / 360 is half the angle in
    // radians. For 65 degrees, f is about 1.57.
    const double f = 1 / std::tan(fovDegrees * M_PI / 360);
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (far + near) / (near - far);
    // m[11] = -1 copies -z into w, so points ahead of the eye get a positive w.
    m[11] = -1;
    m[14] = 2 * far * near / (near - far);
}

void moved(double back, double m[16]) {
    // Indices 0, 5, 10 and 15 are the diagonal of a column-major 4 by 4 matrix, and m[14] is its z
    // translation.
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1 : 0;
    m[14] = -back;
}

struct BoxCase {
    const char *what;
    float low[3], high[3];
    bool outside;
};

// The eye at the origin looks down -z, 65 degrees high, 4:3.
TEST(Frustum, DropsOnlyBoxesWhollyOutside) {
    // At z = -10 the view reaches about 6.4 up and 8.5 to each side (tan 32.5 degrees is about
    // 0.637, and width is that times 4/3). That places the boxes above and to the left wholly
    // outside.
    double projection[16], modelview[16];
    perspective(65, 4.0 / 3, 0.1, 500, projection);
    moved(0, modelview);
    const Frustum f = frustumFromMatrices(projection, modelview);
    const BoxCase cases[] = {
        {"ahead", {-1, -1, -6}, {1, 1, -4}, false},
        {"behind", {-1, -1, 2}, {1, 1, 4}, true},
        {"round the eye", {-1, -1, -1}, {1, 1, 1}, false},
        {"far to the left", {-40, -1, -11}, {-30, 1, -9}, true},
        {"across the left side", {-40, -1, -11}, {-5, 1, -9}, false},
        {"above", {-1, 20, -11}, {1, 30, -9}, true},
        {"across the top", {-1, 5, -11}, {1, 30, -9}, false},
        {"past the far plane", {-1, -1, -700}, {1, 1, -600}, true},
        {"across the far plane", {-1, -1, -600}, {1, 1, -400}, false},
        {"a wall behind, edge on", {-5, -5, 0.5}, {5, 5, 0.5}, true},
    };
    // A box is dropped only when a single plane has all of it beyond. Boxes across a plane stay,
    // and the edge-on box at z = 0.5 lies behind the near plane at z = -0.1.
    for (const BoxCase &c : cases)
        EXPECT_EQ(boxOutside(f, c.low, c.high), c.outside) << c.what;
}

TEST(Frustum, FollowsTheCameraAndTheDepthLimit) {
    double projection[16], modelview[16];
    perspective(65, 4.0 / 3, 0.1, 500, projection);
    moved(10, modelview); // the eye 10 units back, at z = 10
    Frustum f = frustumFromMatrices(projection, modelview);
    const float low[3] = {-1, -1, -1}, high[3] = {1, 1, 1};
    EXPECT_FALSE(boxOutside(f, low, high));
    const float lowBack[3] = {-1, -1, 11}, highBack[3] = {1, 1, 12};
    // The box at z 11..12 lies behind the eye at z 10.
    EXPECT_TRUE(boxOutside(f, lowBack, highBack));
    // 120 from the eye: a box wholly past it goes, one across it stays.
    addDepthLimit(f, modelview, 120);
    // The limit plane sits at z = 10 - 120 = -110. The box at z -125..-111 is wholly beyond it,
    // while the box at -115..-105 crosses it.
    const float lowFar[3] = {-1, -1, -125}, highFar[3] = {1, 1, -111};
    EXPECT_TRUE(boxOutside(f, lowFar, highFar));
    const float lowAcross[3] = {-1, -1, -115}, highAcross[3] = {1, 1, -105};
    EXPECT_FALSE(boxOutside(f, lowAcross, highAcross));
}

// Gives faces 1 to 6 the same texture and motion. faces[0] stays zero because face numbers start
// at 1.
Block block(double x1, double y1, double z1, double x2, double y2, double z2, int texture,
            int motion) {
    Block b{x1, y1, z1, x2, y2, z2, {}};
    for (int face = 1; face <= 6; ++face)
        b.faces[face] = {texture, motion, 0};
    return b;
}

TEST(WorldMesh, HoldsEveryTexturedFaceInDrawingOrder) {
    BlockTable empty{}, full{};
    empty.count = 2;
    empty.slots[1] = block(0, -2, 0, 4, 0, 4, 1, 4); // a room's motion is never shown
    // With face 2 untextured the room gives 5 faces, and the second room gives none.
    empty.slots[1].faces[2].texture = 0;
    empty.slots[2] = block(0, 0, 0, 1, 1, 1, 0, 0); // no face at all
    full.count = 1;
    full.slots[1] = block(1, -1, 1, 2, 0, 2, 2, 0);
    full.slots[1].faces[3] = {3, 4, 0};
    full.slots[1].faces[4] = {3, 9, 0}; // no pattern: fixed
    WorldMesh mesh;
    buildWorldMesh(mesh, empty, full);
    // There are 11 faces, 5 from the room and 6 from the solid. Each has four corners of three
    // floats and four texture pairs.
    ASSERT_EQ(mesh.textures.size(), 11u);
    ASSERT_EQ(mesh.positions.size(), 11u * 12);
    ASSERT_EQ(mesh.coords.size(), 11u * 8);
    ASSERT_EQ(mesh.blocks.size(), 2u); // the faceless block has no box
    EXPECT_EQ(mesh.blocks[0].firstFace, 0);
    EXPECT_EQ(mesh.blocks[0].faceCount, 5);
    EXPECT_EQ(mesh.blocks[1].firstFace, 5);
    EXPECT_EQ(mesh.blocks[1].faceCount, 6);
    // Rendering coordinates: the map's Y turned over.
    EXPECT_FLOAT_EQ(mesh.blocks[0].low[1], 0);
    EXPECT_FLOAT_EQ(mesh.blocks[0].high[1], 2);
    // The solid's face 3 has motion 4, so the mesh is marked as moving.
    EXPECT_TRUE(mesh.moving);
    // These are the face numbers of mesh faces 0 to 10: the room's faces without face 2, then the
    // solid's six.
    const int faces[] = {1, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 11; ++i) {
        const Block &b = i < 5 ? empty.slots[1] : full.slots[1];
        double corner[4][3];
        faceCorners(b, faces[i], corner);
        for (int k = 0; k < 4; ++k)
            for (int a = 0; a < 3; ++a)
                EXPECT_EQ(mesh.positions[size_t(i * 12 + k * 3 + a)], float(corner[k][a]))
                    << "face " << i;
        EXPECT_EQ(mesh.textures[size_t(i)], b.faces[faces[i]].texture);
        // Only mesh face 7, the solid's face 3, keeps its motion. Room motions are dropped, and
        // motion 9 has no pattern.
        EXPECT_EQ(mesh.motions[size_t(i)], i == 7 ? 4 : 0) << "face " << i;
    }
}

TEST(WorldMesh, OnlyMovingFacesFollowTheClock) {
    BlockTable empty{}, full{};
    full.count = 1;
    full.slots[1] = block(0, 0, 0, 1, 1, 1, 1, 0);
    full.slots[1].faces[2].motion = 2;
    full.slots[1].faces[5].motion = 6;
    WorldMesh mesh;
    buildWorldMesh(mesh, empty, full);
    // The same tables feed both animateWorldMesh and faceTexCoords, so the exact float comparison
    // can hold.
    float sine[SineTableSize], cosine[SineTableSize];
    computeSineTables(sine, cosine);
    AnimationClock clock;
    clock.rotation = 40;
    clock.scroll = 0.25f;
    animateWorldMesh(mesh, clock, sine, cosine);
    // Every face, moving or not, must match what faceTexCoords gives for its own motion at this
    // clock.
    for (int face = 0; face < 6; ++face) {
        float want[4][2];
        faceTexCoords(full.slots[1].faces[face + 1].motion, clock, sine, cosine, want);
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(mesh.coords[size_t(face * 8 + k * 2 + c)], want[k][c]) << face;
    }
}

TEST(WorldMesh, RunsKeepTheOrderAndLeaveOutBlocksOutOfView) {
    BlockTable empty{}, full{};
    empty.count = 3;
    empty.slots[1] = block(-1, -1, -6, 1, 1, -4, 5, 0); // ahead
    empty.slots[2] = block(-1, -1, 4, 1, 1, 6, 5, 0);   // behind
    empty.slots[3] = block(-1, -1, -9, 1, 1, -7, 5, 0); // ahead
    empty.slots[3].faces[6].texture = 7;
    WorldMesh mesh;
    buildWorldMesh(mesh, empty, full);
    double projection[16], modelview[16];
    perspective(65, 4.0 / 3, 0.1, 500, projection);
    moved(0, modelview);
    // visibleRuns refills runs on each call, as the second call's size of 2 shows.
    std::vector<FaceRun> runs;
    visibleRuns(mesh, frustumFromMatrices(projection, modelview), runs);
    // The blocks behind left out; a run never reaches over the gap it leaves.
    ASSERT_EQ(runs.size(), 3u);
    // Mesh faces 0..5 are slot 1, 6..11 are slot 2 (behind the eye), and 12..16 are slot 3's
    // texture-5 faces, with 17 its texture-7 face 6. The texture-5 faces of slots 1 and 3 stay in
    // separate runs.
    EXPECT_EQ(runs[0].texture, 5);
    EXPECT_EQ(runs[0].firstFace, 0);
    EXPECT_EQ(runs[0].faceCount, 6);
    EXPECT_EQ(runs[1].firstFace, 12);
    EXPECT_EQ(runs[1].faceCount, 5);
    EXPECT_EQ(runs[2].texture, 7);
    EXPECT_EQ(runs[2].firstFace, 17);
    // With no plane at all every face is drawn, one texture's in one run.
    visibleRuns(mesh, Frustum{}, runs);
    // With nothing culled, faces 0 to 16 share texture 5 and form one run of 17.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].faceCount, 17);
}

} // namespace

namespace {

// A room or solid 4 wide, 3 high, from x1 along x, z from -2 to 2; every
// face pictured.
Block span(double x1, double x2, int texture = 1) {
    // The span runs from map y -3 to 0, so in rendering coordinates it stands from y 0 to 3, and
    // an eye at y 1.5 is at mid-height.
    return block(x1, -3, -2, x2, 0, 2, texture, 0);
}

// Faces: 1 ceiling, 2 floor, 3 the low x end, 4 the high x end, 5 and 6 the z sides.
constexpr int LowX = 3, HighX = 4;

// One view case holds the blocks in slot order, the eye in rendering coordinates, and the faces
// that must and must not be shown. skyParts is the expected number of sky pieces.
struct Seen {
    const char *what;
    std::vector<Block> rooms, solids;
    double eye[3];
    double yaw; // 0 looks down -z, 90 along +x
    // Faces as {table (0 rooms, 1 solids), block from 1, face}.
    std::vector<std::array<int, 3>> shown, hidden;
    int skyParts; // -1: the sky is drawn whole
};

// The eye's modelview: turned by yaw round y, then moved to the eye.
void lookFrom(const double eye[3], double yaw, double m[16]) {
    // With yaw 90, c = 0 and s = 1, so r maps a world direction d to (d.z, d.y, -d.x). The view's
    // -z then equals world +x, matching the yaw rule in Seen.
    const double c = std::cos(yaw * M_PI / 180), s = std::sin(yaw * M_PI / 180);
    const double r[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    m[15] = 1;
    for (int row = 0; row < 3; ++row) {
        // Element (row, col) of a column-major matrix is stored at col * 4 + row.
        for (int col = 0; col < 3; ++col)
            m[col * 4 + row] = r[row][col];
        // The translation is -r * eye, which brings the eye to the origin.
        m[12 + row] = -(r[row][0] * eye[0] + r[row][1] * eye[1] + r[row][2] * eye[2]);
    }
}

// Where a block's face sits in the mesh built from the tables, -1 if it has none.
int meshFace(const BlockTable &empty, const BlockTable &full, int table, int n, int face) {
    // Walks the tables in the mesh's face order: rooms then solids, blocks from 1, faces 1 to 6,
    // skipping untextured faces. A -1 result becomes a huge size_t, so at() below throws
    // std::out_of_range.
    int index = 0;
    for (int t = 0; t < 2; ++t) {
        const BlockTable &tb = t == 0 ? empty : full;
        for (int b = 1; b <= tb.count; ++b)
            for (int f = 1; f <= 6; ++f) {
                if (tb.slots[b].faces[f].texture == 0)
                    continue;
                if (t == table && b == n && f == face)
                    return index;
                ++index;
            }
    }
    return -1;
}

TEST(Rooms, AViewDrawsWhatItsRoomsOpeningsShow) {
    // Clearing a face's texture turns that face into an opening.
    auto open = [](Block b, int face) {
        b.faces[face].texture = 0;
        return b;
    };
    const Block a = span(0, 4), b = span(4, 8), c = span(8, 12);
    // The eye stands in room a at x = 2 unless a case says otherwise. In the overlap case the
    // rooms share x 3.99..4.01. In the near-plane case the eye is 0.05 from a's closed wall,
    // closer than the 0.1 near distance.
    const Seen cases[] = {
        {"a room behind a wall",
         {a, open(b, LowX)},
         {},
         {2, 1.5, 0},
         90,
         {{0, 1, HighX}},
         {{0, 2, HighX}},
         0},
        {"through a doorway",
         {open(a, HighX), open(b, LowX)},
         {},
         {2, 1.5, 0},
         90,
         {{0, 2, HighX}},
         {},
         0},
        {"the next room's own wall closes the way",
         {open(a, HighX), b},
         {},
         {2, 1.5, 0},
         90,
         {{0, 2, LowX}},
         {{0, 2, HighX}},
         0},
        {"rooms that overlap",
         {open(span(0, 4.01), HighX), open(span(3.99, 8), LowX)},
         {},
         {2, 1.5, 0},
         90,
         {{0, 2, HighX}},
         {},
         0},
        {"the doorway behind the eye",
         {open(a, HighX), open(b, LowX)},
         {},
         {2, 1.5, 0},
         -90,
         {{0, 1, LowX}},
         {{0, 2, HighX}},
         0},
        {"two doorways in a row",
         {open(a, HighX), open(open(b, LowX), HighX), open(c, LowX)},
         {},
         {2, 1.5, 0},
         90,
         {{0, 3, HighX}},
         {},
         0},
        {"the second doorway closed",
         {open(a, HighX), open(b, LowX), open(c, LowX)},
         {},
         {2, 1.5, 0},
         90,
         {{0, 2, HighX}},
         {{0, 3, HighX}},
         0},
        {"the eye where two rooms overlap",
         {span(0, 5), span(3, 8)},
         {},
         {4, 1.5, 0},
         90,
         {{0, 2, HighX}, {0, 1, HighX}},
         {},
         0},
        {"the eye outside every room",
         {a, b},
         {span(20, 21)},
         {-10, 1.5, 0},
         90,
         {{0, 2, HighX}, {1, 1, LowX}},
         {},
         -1},
        {"an opening to the outside",
         {open(a, HighX)},
         {span(6, 7), span(-6, -5)},
         {2, 1.5, 0},
         90,
         {{1, 1, LowX}},
         {{1, 2, HighX}},
         1},
        {"an opening to the outside behind the eye",
         {open(a, HighX)},
         {span(6, 7)},
         {2, 1.5, 0},
         -90,
         {},
         {{1, 1, LowX}},
         0},
        {"an opening closed by a solid's face in its plane",
         {open(a, HighX)},
         {span(4, 4.5), span(6, 7)},
         {2, 1.5, 0},
         90,
         {{1, 1, LowX}},
         {{1, 2, LowX}},
         0},
        {"the eye at a wall the near plane cuts",
         {a, b},
         {},
         {3.95, 1.5, 0},
         90,
         {{0, 2, HighX}},
         {},
         1},
        {"an opening closed by a wall piece inside the room",
         {open(a, HighX)},
         {open(span(3.8, 4), HighX), span(6, 7)},
         {2, 1.5, 0},
         90,
         {{1, 1, LowX}},
         {{1, 2, LowX}},
         0},
        {"a wall piece open on the room's side",
         {open(a, HighX)},
         {open(open(span(3.8, 4), HighX), LowX), span(6, 7)},
         {2, 1.5, 0},
         90,
         {{1, 2, LowX}},
         {},
         1},
        {"a wall piece too short to close the opening",
         {open(a, HighX)},
         {open(block(3.8, -3, -2, 4, -1, 2, 1, 0), HighX), span(6, 7)},
         {2, 1.5, 0},
         90,
         {{1, 2, LowX}},
         {},
         1},
        {"the eye in the wall piece",
         {open(a, HighX)},
         {open(span(3.8, 4), HighX), span(6, 7)},
         {3.9, 1.5, 0},
         90,
         {{1, 2, LowX}},
         {},
         -1},
    };
    double projection[16];
    perspective(65, 4.0 / 3, 0.1, 500, projection);
    for (const Seen &s : cases) {
        SCOPED_TRACE(s.what);
        BlockTable empty{}, full{};
        // Incrementing count before indexing puts the first block in slot 1.
        for (const Block &r : s.rooms)
            empty.slots[int(++empty.count)] = r;
        for (const Block &r : s.solids)
            full.slots[int(++full.count)] = r;
        WorldMesh mesh;
        buildWorldMesh(mesh, empty, full);
        RoomGraph graph;
        // The room graph is built from the finished mesh and the same tables.
        buildRoomGraph(graph, mesh, empty, full);
        double modelview[16];
        lookFrom(s.eye, s.yaw, modelview);
        const ViewGeometry view{projection, modelview, 0, {-200, -100, -200}, {200, 100, 200}};
        Sight sight;
        lookThroughRooms(mesh, graph, view, sight);
        // sight.shown is indexed by mesh face, the same number meshFace returns.
        for (const auto &f : s.shown)
            EXPECT_TRUE(sight.shown.at(size_t(meshFace(empty, full, f[0], f[1], f[2]))))
                << "face " << f[0] << " " << f[1] << " " << f[2];
        for (const auto &f : s.hidden)
            EXPECT_FALSE(sight.shown.at(size_t(meshFace(empty, full, f[0], f[1], f[2]))))
                << "face " << f[0] << " " << f[1] << " " << f[2];
        // A skyParts of -1 expects the whole sky; otherwise the number of sky pieces must match.
        EXPECT_EQ(sight.wholeSky, s.skyParts < 0);
        if (s.skyParts >= 0) {
            EXPECT_EQ(int(sight.sky.size()), s.skyParts);
        }
    }
}

} // namespace
