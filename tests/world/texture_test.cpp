/*
 * Tests loading textures into GL with a real test window. loadTexture reads a BMP into one slot of
 * a name table, and its error path shows a message box and exits. expandSkin widens a decoded PCX
 * skin into padded RGBA. Each test runs with a 64 by 48 window open and with boxes and exits
 * captured, so an exit surfaces as an ExitCalled exception and boxes can be read from
 * capturedBoxes().
 */
#include "bmp_fixture.h"
#include "glcontext.h"
#include "model_fixtures.h"
#include "render/assets/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Textures : public ::testing::Test {
  protected:
    void SetUp() override {
        OPEN_TEST_GL_WINDOW(64, 48);
        dir = std::filesystem::temp_directory_path() / "korvane_texture_test";
        std::filesystem::create_directories(dir);
        captureBoxesAndExits();
    }
    // Tests pass full paths built by file(), so the working directory is never changed.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string file(const char *name) { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(Textures, RowsArrivePackedAndBottomFirst) {
    // Two pixels a row are six bytes: not a multiple of four.
    const Rgb picture[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 0}}};
    // The callback gives pixel (x, y) with y = 0 as picture[0], which the expected texels place on
    // top.
    writeBmp(file("tiny.bmp"), 2, 2, [&](int x, int y) { return picture[y][x]; });
    unsigned int table[3] = {};
    // The last argument is the slot, so only table[1] should receive a texture name.
    loadTexture(table, file("tiny.bmp").c_str(), 1);
    ASSERT_NE(table[1], 0u);
    EXPECT_EQ(table[0], 0u);
    uint8_t texels[12] = {};
    glBindTexture(GL_TEXTURE_2D, table[1]);
    // Pack alignment 1 reads the 2 by 2 RGB level back as exactly 12 bytes. At the default
    // alignment of 4, each row would be padded to 8 bytes and overrun texels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    // Texture row 0 is the picture's bottom row.
    const uint8_t want[12] = {0, 0, 255, 255, 255, 0, 255, 0, 0, 0, 255, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(texels[i], want[i]) << i;
    GLint minFilter = 0, magFilter = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrap, GL_REPEAT);
    GLint level1 = 0;
    // A 2 by 2 base level has a 1 by 1 level 1 only if mipmaps were generated.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    EXPECT_EQ(level1, 1); // the mipmap chain is built
    EXPECT_TRUE(capturedBoxes().empty());
}

TEST_F(Textures, NoPathKeepsTheSlotEmpty) {
    unsigned int table[2] = {};
    loadTexture(table, nullptr, 1);
    EXPECT_EQ(table[1], 0u);
    EXPECT_TRUE(capturedBoxes().empty());
}

TEST_F(Textures, MissingPictureEndsTheGameWithItsMessage) {
    unsigned int table[2] = {};
    // If loadTexture returns without exiting, -99 stays and the check below fails.
    int code = -99;
    try {
        loadTexture(table, "Textures/none.bmp", 0);
    } catch (const ExitCalled &e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    ASSERT_EQ(capturedBoxes().size(), 1u);
    // The message must match exactly, including the trailing newline.
    EXPECT_EQ(capturedBoxes()[0].text, "Failed to open DIB file Textures/none.bmp.\n");
    EXPECT_EQ(capturedBoxes()[0].caption, "Error");
    EXPECT_EQ(table[0], 0u);
}

TEST_F(Textures, ExpandedSkinsArePowersOfTwoUpTo512) {
    // A 257 by 3 skin pads to 512 by 4, and a 4096 square is held to 512.
    struct {
        int w, h, paddedW, paddedH;
    } cases[] = {{256, 256, 256, 256}, {257, 3, 512, 4}, {600, 2, 512, 2}, {4096, 4096, 512, 512}};
    for (const auto &c : cases) {
        const std::vector<uint8_t> b = flatPcx(c.w, c.h);
        SkinImage skin;
        ASSERT_TRUE(decodePcxSkin(skin, b.data(), b.size()));
        expandSkin(skin);
        EXPECT_EQ(skin.paddedWidth, c.paddedW) << c.w;
        EXPECT_EQ(skin.paddedHeight, c.paddedH) << c.h;
        ASSERT_NE(skin.rgba, nullptr);
        // This is the offset of the last padded texel. For 257 by 3 it lies in the padding, so the
        // padding must carry the skin's colour too.
        const size_t last = (size_t(c.paddedW) * c.paddedH - 1) * 4;
        for (size_t at : {size_t(0), last}) {
            // Every checked texel must have alpha 255, fully opaque.
            EXPECT_EQ(skin.rgba[at], 200);
            EXPECT_EQ(skin.rgba[at + 1], 100);
            EXPECT_EQ(skin.rgba[at + 2], 50);
            EXPECT_EQ(skin.rgba[at + 3], 255);
        }
    }
}

} // namespace
