#include "mapformat/facecoords.h"
#include "worldmesh/frustum.h"
#include "worldmesh/worldmesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A projection as gluPerspective makes it and a modelview that moves the
// world by (0, 0, -back), both column-major as GL keeps them.
void perspective(double fovDegrees, double aspect, double near, double far, double m[16]) {
    const double f = 1 / std::tan(fovDegrees * M_PI / 360);
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (far + near) / (near - far);
    m[11] = -1;
    m[14] = 2 * far * near / (near - far);
}

void moved(double back, double m[16]) {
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
    EXPECT_TRUE(boxOutside(f, lowBack, highBack));
    // 120 from the eye: a box wholly past it goes, one across it stays.
    addDepthLimit(f, modelview, 120);
    const float lowFar[3] = {-1, -1, -125}, highFar[3] = {1, 1, -111};
    EXPECT_TRUE(boxOutside(f, lowFar, highFar));
    const float lowAcross[3] = {-1, -1, -115}, highAcross[3] = {1, 1, -105};
    EXPECT_FALSE(boxOutside(f, lowAcross, highAcross));
}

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
    empty.slots[1].faces[2].texture = 0;
    empty.slots[2] = block(0, 0, 0, 1, 1, 1, 0, 0); // no face at all
    full.count = 1;
    full.slots[1] = block(1, -1, 1, 2, 0, 2, 2, 0);
    full.slots[1].faces[3] = {3, 4, 0};
    full.slots[1].faces[4] = {3, 9, 0}; // no pattern: fixed
    WorldMesh mesh;
    buildWorldMesh(mesh, empty, full);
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
    EXPECT_TRUE(mesh.moving);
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
    float sine[SineTableSize], cosine[SineTableSize];
    computeSineTables(sine, cosine);
    AnimationClock clock;
    clock.rotation = 40;
    clock.scroll = 0.25f;
    animateWorldMesh(mesh, clock, sine, cosine);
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
    std::vector<FaceRun> runs;
    visibleRuns(mesh, frustumFromMatrices(projection, modelview), runs);
    // The blocks behind left out; a run never reaches over the gap it leaves.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].texture, 5);
    EXPECT_EQ(runs[0].firstFace, 0);
    EXPECT_EQ(runs[0].faceCount, 6);
    EXPECT_EQ(runs[1].firstFace, 12);
    EXPECT_EQ(runs[1].faceCount, 5);
    EXPECT_EQ(runs[2].texture, 7);
    EXPECT_EQ(runs[2].firstFace, 17);
    // With no plane at all every face is drawn, one texture's in one run.
    visibleRuns(mesh, Frustum{}, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].faceCount, 17);
}

} // namespace
