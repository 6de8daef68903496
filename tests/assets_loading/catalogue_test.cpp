/*
 * Checks that reading the asset pack ahead on worker threads gives the same results as reading
 * each file on the spot. Textures are read back from GL level by level and compared with ones
 * built by GLU's mipmap builder from the same BMP. Skins are compared with a fresh PCX read and
 * expansion, and meshes with a fresh MD2 read at the slot's scale and lift. A second test removes
 * one wall picture from a linked copy of the pack and checks that loading stops there with a
 * captured message and exit. The Catalogue fixture opens a small GL window and captures message
 * boxes and exits; it restores the working folder after each test.
 */
#include "glcontext.h"
#include "modeltable/modeltable.h"
#include "render/assets/catalogue.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every level the GL holds for a texture, sizes and bytes.
std::vector<std::vector<uint8_t>> levelsOf(unsigned int texture) {
    // Each entry starts with an 8-byte header: width and height as little-endian 16-bit values,
    // then four zero bytes. A 64 by 32 level begins 64,0,32,0, so comparing two lists also
    // compares their sizes.
    std::vector<std::vector<uint8_t>> levels;
    glBindTexture(GL_TEXTURE_2D, texture);
    // An alignment of 1 keeps rows unpadded, so each level fits the w*h*3 bytes reserved after the
    // header.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The loop walks levels from 0 until GL reports a zero width or height, which it gives for
    // levels the texture does not have.
    for (int n = 0;; ++n) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_HEIGHT, &h);
        if (w == 0 || h == 0)
            return levels;
        std::vector<uint8_t> rgb(size_t(w) * h * 3 + 8);
        rgb[0] = uint8_t(w);
        rgb[1] = uint8_t(w >> 8);
        rgb[2] = uint8_t(h);
        rgb[3] = uint8_t(h >> 8);
        glGetTexImage(GL_TEXTURE_2D, n, GL_RGB, GL_UNSIGNED_BYTE, rgb.data() + 8);
        levels.push_back(std::move(rgb));
    }
}

// The texture as the game made it before pictures were read ahead: the file
// read on the spot and GLU's mipmap builder.
std::vector<std::vector<uint8_t>> gluTextureOf(const std::string &path) {
    BmpPicture picture;
    EXPECT_TRUE(readBmpFile(path.c_str(), picture)) << path;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Picture rows are handed over byte-packed, so odd widths are read without row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE,
                      picture.rgb.get());
    auto levels = levelsOf(t);
    glDeleteTextures(1, &t);
    return levels;
}

// Reads and expands the PCX the same way the catalogue does. The sizes are asserted first so the
// later byte ranges stay in bounds. The palette is 768 bytes, 256 RGB entries, and the RGBA buffer
// covers the padded size at 4 bytes a pixel.
void expectSameSkin(const SkinImage &got, const std::string &path, const char *what) {
    SkinImage want;
    readPcxSkin(want, path.c_str());
    expandSkin(want);
    EXPECT_STREQ(got.fileName, want.fileName) << what;
    ASSERT_EQ(got.width, want.width) << what;
    ASSERT_EQ(got.height, want.height) << what;
    ASSERT_EQ(got.paddedWidth, want.paddedWidth) << what;
    ASSERT_EQ(got.paddedHeight, want.paddedHeight) << what;
    const size_t count = size_t(want.width) * want.height;
    EXPECT_TRUE(std::equal(want.indices, want.indices + count, got.indices)) << what;
    EXPECT_TRUE(std::equal(want.palette, want.palette + 768, got.palette)) << what;
    const size_t padded = size_t(want.paddedWidth) * want.paddedHeight * 4;
    EXPECT_TRUE(std::equal(want.rgba, want.rgba + padded, got.rgba)) << what;
}

void expectSameMesh(const ModelMesh &got, const std::string &path, double s, double lift,
                    const char *what) {
    ModelMesh want;
    // The transform has to be set before readMd2, since the scale and lift go into the vertices as
    // the file is read.
    setLoadTransform(s, s, s, lift);
    ASSERT_EQ(readMd2(want, path.c_str()), 1) << what;
    ASSERT_EQ(got.numFrames, want.numFrames) << what;
    ASSERT_EQ(got.numVerts, want.numVerts) << what;
    ASSERT_EQ(got.numTris, want.numTris) << what;
    // memcmp compares the triangle and vertex structs byte for byte, so any differing field fails.
    for (size_t t = 0; t < want.triangles.size(); ++t)
        ASSERT_EQ(0, std::memcmp(&got.triangles[t], &want.triangles[t], sizeof(MeshTriangle)))
            << what;
    for (size_t f = 0; f < want.frames.size(); ++f)
        ASSERT_EQ(0, std::memcmp(got.frames[f].data(), want.frames[f].data(),
                                 want.frames[f].size() * sizeof(MeshVertex)))
            << what << " frame " << f;
}

class Catalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!openTestGlWindow(64, 48))
            GTEST_SKIP() << "no display";
        // From here on, message boxes are recorded in capturedBoxes() and an exit arrives as an
        // ExitCalled exception, which the missing-picture test relies on.
        captureBoxesAndExits();
        home_ = fs::current_path();
    }
    void TearDown() override { fs::current_path(home_); }
    fs::path home_;
};

namespace mt = modeltable;
// A model slot, the texture array and index its texture lands in, and the file entry giving base
// path, scale and lift.
struct ModelCase {
    ModelSlot *slot;
    unsigned int *textures;
    int index;
    mt::ModelScale file;
};

// The pack read ahead on worker threads fills every slot with what reading
// one file at a time gave: the same textures level by level, skins, meshes,
// and a texture of its own for each slot that shares a file.
TEST_F(Catalogue, ReadingAheadFillsEverySlotAsReadingOnTheSpotDid) {
    // The pack is found relative to the current folder.
    if (!fs::exists("Textures/wall01.bmp"))
        GTEST_SKIP() << "run from the run folder";
    startReadingAhead();
    loadAssets();
    loadCharacterModels();
    // An empty list means no load reported an error.
    EXPECT_TRUE(capturedBoxes().empty());

    // The order matches the generalTextures indices, so wall01 is index 5 and wall04 index 8.
    const char *general[] = {"explo",  "Particle", "KorvaneL", "Font",   "crosshair", "wall01",
                             "wall02", "wall03",   "wall04",   "wall05", "wall06",    "wall07",
                             "wall08", "wall09",   "wall10",   "wall11", "wall12"};
    for (int i = 0; i < GeneralTextureCount; ++i) {
        const std::string path = std::string("Textures/") + general[i] + ".bmp";
        EXPECT_TRUE(levelsOf(generalTextures[i]) == gluTextureOf(path)) << path;
    }
    const char *sky[] = {"Back", "Front", "Bottom", "Top", "Left", "Right"};
    for (int i = 0; i < SkyTextureCount; ++i) {
        const std::string path = std::string("Textures/SnowCliff") + sky[i] + ".bmp";
        EXPECT_TRUE(levelsOf(skyTextures[i]) == gluTextureOf(path)) << path;
    }

    // Slots 22 to 24 share one file, as do character slots 0 and 1; the checks after the loop
    // confirm each got its own copy.
    std::vector<ModelCase> models = {
        {&logoModel, logoTexture, 0, mt::Logo},
        {&itemModels[11], itemTextures, 11, mt::Railgun},
        {&itemModels[12], itemTextures, 12, mt::Gun},
        {&itemModels[13], itemTextures, 13, mt::MachineGun},
        {&itemModels[14], itemTextures, 14, mt::ZoomRifle},
        {&itemModels[21], itemTextures, 21, mt::Rocket},
        {&itemModels[22], itemTextures, 22, mt::ShotBall},
        {&itemModels[23], itemTextures, 23, mt::ShotBall},
        {&itemModels[24], itemTextures, 24, mt::ShotBall},
        {&characterModels[0], characterTextures, 0, mt::Player1},
        {&characterModels[1], characterTextures, 1, mt::Player1},
        {&characterModels[2], characterTextures, 2, mt::Goblin},
        {&characterModels[3], characterTextures, 3, mt::Robot},
        {&characterModels[4], characterTextures, 4, mt::Hellpig},
        {&characterModels[5], characterTextures, 5, mt::Skull},
        {&characterModels[6], characterTextures, 6, mt::Ball},
    };
    for (const ModelCase &m : models) {
        const std::string base = m.file.base;
        EXPECT_TRUE(levelsOf(m.textures[m.index]) == gluTextureOf(base + ".bmp")) << base;
        expectSameSkin(m.slot->skin, base + ".pcx", m.file.base);
        expectSameMesh(m.slot->mesh, base + ".md2", m.file.scale, m.file.lift, m.file.base);
    }
    // Separate copies: one texture each, and arrays of their own.
    EXPECT_NE(itemTextures[22], itemTextures[23]);
    EXPECT_NE(itemTextures[23], itemTextures[24]);
    EXPECT_NE(characterTextures[0], characterTextures[1]);
    EXPECT_NE(itemModels[22].skin.rgba, itemModels[23].skin.rgba);
    EXPECT_NE(characterModels[0].skin.indices, characterModels[1].skin.indices);
}

// A picture missing halfway ends the game at that picture with its message;
// the slots before it are filled, the ones after it are not.
TEST_F(Catalogue, AMissingPictureEndsTheLoadingAtThatPicture) {
    const fs::path pack = fs::current_path();
    if (!fs::exists(pack / "Textures/wall01.bmp"))
        GTEST_SKIP() << "run from the run folder";
    const fs::path dir = fs::temp_directory_path() / "korvane-missing-wall";
    fs::remove_all(dir);
    fs::create_directories(dir / "Textures");
    // Every picture except wall05 is linked, so the pack itself is untouched but one file is
    // missing.
    for (const auto &e : fs::directory_iterator(pack / "Textures"))
        if (e.path().filename() != "wall05.bmp")
            fs::create_symlink(e.path(), dir / "Textures" / e.path().filename());
    fs::current_path(dir);
    // Clearing the slots lets the checks below tell which were filled before the stop.
    for (unsigned int &t : generalTextures)
        t = 0;
    // The code stays -1 if loading returns without exiting.
    int code = -1;
    try {
        loadAssets();
    } catch (const ExitCalled &e) {
        code = e.code;
    }
    // The folder is restored and removed before the asserts, since a failing ASSERT returns early.
    fs::current_path(pack);
    fs::remove_all(dir);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(capturedBoxes().size(), 1u);
    EXPECT_EQ(capturedBoxes()[0].text, "Failed to open DIB file Textures/wall05.bmp.\n");
    EXPECT_EQ(capturedBoxes()[0].caption, "Error");
    // Index 8 is wall04, the last one filled; 9 and 10 follow the missing file.
    EXPECT_NE(generalTextures[8], 0u);  // wall04
    EXPECT_EQ(generalTextures[9], 0u);  // wall05, missing
    EXPECT_EQ(generalTextures[10], 0u); // wall06, never reached
}

} // namespace
