// MD2 files read back, hostile files refused, and the animation steps.
#include "model_fixtures.h"
#include "render/assets/catalogue.h"
#include "rules/actors/actors.h"
#include "rules/models/md2.h"
#include "rules/world/face_coords.h"
#include "shell/shell.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Writes the bytes to a new binary file in the temp directory and returns its path. The process id
// and a counter that rises on each call give every file a distinct name, so a later write never
// replaces a file that an earlier read still names.
std::string writeTemp(const std::vector<uint8_t> &bytes) {
    static int n = 0;
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("korvane_md2_" + std::to_string(getpid()) + "_" + std::to_string(n++) + ".md2"))
            .string();
    // The stream is a temporary that closes at the end of this statement, so the bytes are flushed
    // to disk before the path is returned and read.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

TEST(Md2, ReadsCornersReversedWithTheLoadTransform) {
    // The expected values below assume a scale of 0.02 on each axis, with 0.5 added to z only.
    setLoadTransform(0.02, 0.02, 0.02, 0.5);
    ModelMesh mesh;
    ASSERT_EQ(readMd2(mesh, writeTemp(makeMd2({})).c_str()), 1);
    EXPECT_EQ(mesh.numFrames, 2);
    EXPECT_EQ(mesh.numVerts, 3);
    ASSERT_EQ(mesh.numTris, 1);
    const MeshTriangle &t = mesh.triangles[0];
    EXPECT_EQ(t.vertex[0], 2);
    EXPECT_EQ(t.vertex[1], 1);
    EXPECT_EQ(t.vertex[2], 0);
    EXPECT_EQ(t.st[0][0], 20);
    EXPECT_EQ(t.st[0][1], 40);
    EXPECT_EQ(t.st[2][0], 0);
    const MeshVertex &v = mesh.frames[0][0];
    EXPECT_FLOAT_EQ(v.x, 2.0f);  // x = 100
    EXPECT_FLOAT_EQ(v.y, -2.0f); // y = 100, turned over
    // 7 × 0.02 + 0.5 = 0.64. The offset comes after scaling, and x and y (2.0 and -2.0) show no
    // offset.
    EXPECT_FLOAT_EQ(v.z, 7 * 0.02f + 0.5f);
    EXPECT_FLOAT_EQ(mesh.frames[1][2].y, -101 * 0.02f);
    EXPECT_FLOAT_EQ(mesh.frames[1][2].z, 8 * 0.02f + 0.5f);
}

// Each case first reads a good model into the mesh. A refusal must therefore empty the mesh, not
// just leave the good model in place.
TEST(Md2, HostileFilesAreRefusedAndLeaveTheSlotEmpty) {
    struct Case {
        const char *what;
        Md2Spec spec;
    };
    std::vector<Case> cases;
    auto with = [](auto change) {
        Md2Spec m;
        change(m);
        return m;
    };
    // Each count is one past the largest that LimitsThemselvesAreRead accepts: 2070 vertices, 2048
    // texture coordinates and 32 skins.
    cases.push_back({"too many vertices", with([](Md2Spec &m) { m.verts = 2071; })});
    cases.push_back({"too many texture coordinates", with([](Md2Spec &m) { m.texCoords = 2049; })});
    cases.push_back({"too many skins", with([](Md2Spec &m) { m.skins = 33; })});
    cases.push_back({"vertex index out of range", with([](Md2Spec &m) {
                         // Index 3 is one past the three vertices the default fixture has.
                         m.triangles = {{0, 1, 3, 0, 1, 2}};
                     })});
    cases.push_back({"texture index out of range", with([](Md2Spec &m) {
                         m.triangles = {{0, 1, 2, 0, 3, 2}};
                     })});
    cases.push_back({"one byte short", with([](Md2Spec &m) { m.cut = 1; })});
    cases.push_back(
        {"more frames than bytes", with([](Md2Spec &m) { m.claimedFrames = 1000000; })});
    cases.push_back({"negative frame count", with([](Md2Spec &m) { m.claimedFrames = -5; })});
    cases.push_back({"negative triangle count", with([](Md2Spec &m) { m.claimedTris = -2; })});
    for (const Case &c : cases) {
        const std::vector<uint8_t> bytes = makeMd2(c.spec);
        ModelMesh mesh;
        readMd2(mesh, writeTemp(makeMd2({})).c_str()); // a good model first
        ASSERT_EQ(mesh.numTris, 1);
        EXPECT_EQ(readMd2(mesh, writeTemp(bytes).c_str()), 0) << c.what;
        EXPECT_EQ(mesh.numTris, 0) << c.what;
        EXPECT_EQ(mesh.numFrames, 0) << c.what;
        EXPECT_TRUE(mesh.triangles.empty()) << c.what;
    }
    // A 40-byte file and a path that cannot be opened are both expected to return 0.
    std::vector<uint8_t> header(40, 0);
    ModelMesh mesh;
    EXPECT_EQ(readMd2(mesh, writeTemp(header).c_str()), 0);
    EXPECT_EQ(readMd2(mesh, "/nonexistent/none.md2"), 0);
}

TEST(Md2, LimitsThemselvesAreRead) {
    Md2Spec m;
    m.verts = 2070;
    m.texCoords = 2048;
    m.skins = 32;
    ModelMesh mesh;
    EXPECT_EQ(readMd2(mesh, writeTemp(makeMd2(m)).c_str()), 1);
    EXPECT_EQ(mesh.numVerts, 2070);
}

// Every kind's table is filled before each test, because stepAnimation reads the records of the
// kind it is given.
class Animation : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int k = 0; k < KindCount; ++k)
            fillAnimationTable(k);
    }
    struct State {
        int frame, anim, nextAnim;
    };
    // Steps with frameTick at 0 (every step advances).
    static State step(int kind, State s, int times) {
        // At frameTick 0 each call advances a step. With frameTick at 3, a call leaves the frame
        // where it was.
        session.frameTick = 0;
        for (int i = 0; i < times; ++i)
            stepAnimation(kind, s.frame, s.anim, s.nextAnim);
        return s;
    }
};

// The run wraps from 30 back to 1 and resets nextAnim to 1. It repeats only if the walker sets
// nextAnim back to 2 before each wrap.
TEST_F(Animation, RobotRunWrapsWhileWalkingThenStands) {
    State s = step(3, {0, 2, 2}, 1);
    EXPECT_EQ(s.frame, 1);
    EXPECT_EQ(s.anim, 2);
    s = step(3, s, 29);
    EXPECT_EQ(s.frame, 30);
    s.nextAnim = 2; // still walking
    s = step(3, s, 1);
    EXPECT_EQ(s.frame, 1);
    EXPECT_EQ(s.anim, 2);
    EXPECT_EQ(s.nextAnim, 1);
    // Once stopped, the run plays on to its end and then changes to the stand animation. After 30
    // steps this leaves frame 32.
    s = step(3, s, 30); // stopped: finishes the run, then stands
    EXPECT_EQ(s.frame, 32);
    EXPECT_EQ(s.anim, 1);
}

TEST_F(Animation, HurtPlayerPlaysPainThenStandsFromZero) {
    // Pain starts at frame 52 whatever frame it interrupts. When pain ends, stand restarts at 0,
    // not at the frame of 10 it left.
    State s{10, 4, 4}; // hurt while standing at frame 10
    s = step(0, s, 1);
    EXPECT_EQ(s.frame, 52);
    EXPECT_EQ(s.nextAnim, 1);
    s = step(0, s, 4);
    EXPECT_EQ(s.frame, 56);
    s = step(0, s, 1);
    EXPECT_EQ(s.frame, 0);
    EXPECT_EQ(s.anim, 1);
}

TEST_F(Animation, SkullAlwaysShowsFrameZeroAndTicksGateTheSteps) {
    for (int anim = 1; anim <= 4; ++anim) {
        State s = step(5, {0, anim, anim}, 7);
        EXPECT_EQ(s.frame, 0);
    }
    session.frameTick = 3;
    int frame = 5, anim = 1, next = 1;
    stepAnimation(0, frame, anim, next);
    EXPECT_EQ(frame, 5);
    frame = 0, anim = 9, next = 1;
    stepAnimation(42, frame, anim, next); // unknown kind: no records, no reading past
    EXPECT_EQ(frame, 0);
}

TEST(Catalogue, SineTablesAndAnimationNames) {
    buildSineTables();
    EXPECT_FLOAT_EQ(sinTable[90], 1.0f);
    // Index 720 must be in range, so the table holds at least two full turns; cos 720° is 1.
    EXPECT_NEAR(cosTable[720], 1.0f, 1e-6);
    EXPECT_NEAR(sinTable[180], 0.0f, 1e-6);
    fillAnimationTable(3);
    EXPECT_STREQ(animations[3][1].name, "stand");
    EXPECT_EQ(animations[3][4].first, 131);
    EXPECT_STREQ(animations[0][1].name, "");
}

} // namespace
