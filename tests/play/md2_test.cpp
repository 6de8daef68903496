// MD2 files read back, hostile files refused, and the animation steps.
#include "actors/actors.h"
#include "assets/catalogue.h"
#include "assets/md2.h"
#include "shell/shell.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Md2Spec {
    int skins = 1, verts = 3, texCoords = 3, tris = 1, frames = 2;
    // Per triangle: vertex indices then texture-coordinate indices, as in the file.
    std::vector<std::array<uint16_t, 6>> triangles = {{0, 1, 2, 0, 1, 2}};
    size_t cut = 0;          // bytes removed from the end
    int claimedFrames = -1;  // a frame count in the header other than the one written
    int claimedTris = -1;
};

void put16(std::vector<uint8_t> &b, int v) {
    b.push_back(uint8_t(v & 0xff));
    b.push_back(uint8_t((v >> 8) & 0xff));
}
void put32(std::vector<uint8_t> &b, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t((uint32_t(v) >> (8 * i)) & 0xff));
}
void putFloat(std::vector<uint8_t> &b, float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    put32(b, v);
}

// Texture coordinate i is (10 i, 20 i); vertex i of frame f is (100 + i, 100 + f, 7),
// frame f scaled by 1 and moved by (0, 0, f).
std::vector<uint8_t> makeMd2(const Md2Spec &m) {
    std::vector<uint8_t> b;
    b.insert(b.end(), {'I', 'D', 'P', '2'});
    put32(b, 8);
    put32(b, 256);
    put32(b, 256);
    put32(b, 40 + 4 * m.verts);
    put32(b, m.skins);
    put32(b, m.verts);
    put32(b, m.texCoords);
    put32(b, m.claimedTris != -1 ? m.claimedTris : m.tris);
    put32(b, 0);
    put32(b, m.claimedFrames != -1 ? m.claimedFrames : m.frames);
    for (int i = 0; i < 6; ++i)
        put32(b, 0); // offsets, not used
    b.resize(b.size() + 64 * size_t(std::max(m.skins, 0)), 0);
    for (int i = 0; i < m.texCoords; ++i) {
        put16(b, 10 * i);
        put16(b, 20 * i);
    }
    for (const auto &t : m.triangles)
        for (uint16_t v : t)
            put16(b, v);
    for (int f = 0; f < m.frames; ++f) {
        for (float v : {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, float(f)})
            putFloat(b, v);
        b.resize(b.size() + 16, 0);
        for (int i = 0; i < m.verts; ++i)
            b.insert(b.end(), {uint8_t(100 + i), uint8_t(100 + f), 7, 0});
    }
    b.resize(b.size() - m.cut);
    return b;
}

std::string writeTemp(const std::vector<uint8_t> &bytes) {
    static int n = 0;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("korvane_md2_" + std::to_string(getpid()) + "_" +
                               std::to_string(n++) + ".md2"))
                                 .string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

TEST(Md2, ReadsCornersReversedWithTheLoadTransform) {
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
    EXPECT_FLOAT_EQ(v.z, 7 * 0.02f + 0.5f);
    EXPECT_FLOAT_EQ(mesh.frames[1][2].y, -101 * 0.02f);
    EXPECT_FLOAT_EQ(mesh.frames[1][2].z, 8 * 0.02f + 0.5f);
}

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
    cases.push_back({"too many vertices", with([](Md2Spec &m) { m.verts = 2071; })});
    cases.push_back({"too many texture coordinates",
                     with([](Md2Spec &m) { m.texCoords = 2049; })});
    cases.push_back({"too many skins", with([](Md2Spec &m) { m.skins = 33; })});
    cases.push_back({"vertex index out of range",
                     with([](Md2Spec &m) { m.triangles = {{0, 1, 3, 0, 1, 2}}; })});
    cases.push_back({"texture index out of range",
                     with([](Md2Spec &m) { m.triangles = {{0, 1, 2, 0, 3, 2}}; })});
    cases.push_back({"one byte short", with([](Md2Spec &m) { m.cut = 1; })});
    cases.push_back({"more frames than bytes",
                     with([](Md2Spec &m) { m.claimedFrames = 1000000; })});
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
        frameTick = 0;
        for (int i = 0; i < times; ++i)
            stepAnimation(kind, s.frame, s.anim, s.nextAnim);
        return s;
    }
};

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
    s = step(3, s, 30); // stopped: finishes the run, then stands
    EXPECT_EQ(s.frame, 32);
    EXPECT_EQ(s.anim, 1);
}

TEST_F(Animation, HurtPlayerPlaysPainThenStandsFromZero) {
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
    frameTick = 3;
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
    EXPECT_NEAR(cosTable[720], 1.0f, 1e-6);
    EXPECT_NEAR(sinTable[180], 0.0f, 1e-6);
    fillAnimationTable(3);
    EXPECT_STREQ(animations[3][1].name, "stand");
    EXPECT_EQ(animations[3][4].first, 131);
    EXPECT_STREQ(animations[0][1].name, "");
}

} // namespace
