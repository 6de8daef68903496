/*
 * Checks the asset uploader against GLU. For many picture shapes, a texture mipmapped by
 * gluBuild2DMipmaps and one uploaded from a chain that buildMipChain prepared must read back with
 * the same level sizes and the same bytes. A second test checks that an upload which builds its
 * levels itself leaves the filters, wrap mode and unpack alignment the test expects. noisyPicture
 * feeds both paths the same pseudo-random RGB, uploadedLevels reads every level back, and the
 * fixture skips each test when no GL window can be opened.
 */
#include "glcontext.h"
#include "render/assets/mipchain.h"
#include "render/assets/upload.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Every byte value turns up, and neighbours differ, so rounding shows.
std::vector<uint8_t> noisyPicture(int w, int h, uint32_t seed) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (uint8_t &b : rgb) {
        // A linear congruential step; the byte kept is bits 16 to 23 of the new seed, so the same
        // seed always gives the same picture.
        seed = seed * 214013u + 2531011u;
        b = uint8_t(seed >> 16);
    }
    return rgb;
}

struct Level {
    int width, height;
    std::vector<uint8_t> rgb;
};

// What the GL holds for the texture, level by level, until a level is empty.
std::vector<Level> uploadedLevels(unsigned int texture) {
    std::vector<Level> levels;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of a 3-byte-per-pixel level are not multiples of 4 in general (a 1x1 level is 3 bytes),
    // so pack alignment 1 makes glGetTexImage write exactly the w*h*3 bytes the buffer holds.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The loop ends at the first level whose width or height reads 0; 40 only bounds it.
    for (int n = 0; n < 40; ++n) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_HEIGHT, &h);
        if (w == 0 || h == 0)
            break;
        Level l{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
        glGetTexImage(GL_TEXTURE_2D, n, GL_RGB, GL_UNSIGNED_BYTE, l.rgb.data());
        levels.push_back(std::move(l));
    }
    return levels;
}

class Mipmaps : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!openTestGlWindow(64, 48))
            GTEST_SKIP() << "no display";
    }
};

// The levels uploaded from the chain built ahead are GLU's, byte for byte,
// whatever the shape: square, wide, tall, down to one row or column.
TEST_F(Mipmaps, ChainBuiltAheadUploadsGlusLevels) {
    const struct {
        int w, h;
    } sizes[] = {{1, 1},  {2, 1},   {1, 2},     {2, 2},    {8, 1},     {1, 16},    {4, 32},
                 {64, 2}, {64, 64}, {128, 128}, {256, 64}, {256, 256}, {512, 512}, {3, 5}};
    for (const auto &s : sizes) {
        // The seed is built from the size, so each shape gets its own picture: 3x5 uses seed 3005.
        const std::vector<uint8_t> picture = noisyPicture(s.w, s.h, uint32_t(s.w * 1000 + s.h));
        // Slot 0 takes GLU's texture; uploadPicture is given index 1 and the readback below
        // expects its texture there.
        unsigned int textures[2] = {};
        glGenTextures(1, &textures[0]);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        // Tightly packed rows, so odd widths such as 3 (9 bytes a row) are read as written.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, s.w, s.h, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
        const std::vector<MipLevel> chain = buildMipChain(picture.data(), s.w, s.h);
        uploadPicture(textures, 1, picture.data(), s.w, s.h, &chain);

        const std::vector<Level> glu = uploadedLevels(textures[0]);
        const std::vector<Level> ours = uploadedLevels(textures[1]);
        // A count mismatch stops this size before the level loop indexes past the shorter list.
        ASSERT_EQ(ours.size(), glu.size()) << s.w << "x" << s.h;
        for (size_t n = 0; n < glu.size(); ++n) {
            EXPECT_EQ(ours[n].width, glu[n].width) << s.w << "x" << s.h << " level " << n;
            EXPECT_EQ(ours[n].height, glu[n].height) << s.w << "x" << s.h << " level " << n;
            EXPECT_TRUE(ours[n].rgb == glu[n].rgb) << s.w << "x" << s.h << " level " << n;
        }
        glDeleteTextures(2, textures);
    }
}

TEST_F(Mipmaps, UploadKeepsTheTextureStateOfTheGame) {
    const std::vector<uint8_t> picture = noisyPicture(16, 8, 7);
    // A non-default alignment set before the upload; the test expects it to read 4 again
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    unsigned int table[3] = {};
    // With index 2, the test expects slot 2 to be filled and slot 0 to be left at 0.
    uploadPicture(table, 2, picture.data(), 16, 8); // levels made on the spot
    EXPECT_EQ(table[0], 0u);
    ASSERT_NE(table[2], 0u);
    GLint minFilter = 0, magFilter = 0, wrap = 0, alignment = 0, last = 0;
    glBindTexture(GL_TEXTURE_2D, table[2]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 4, GL_TEXTURE_WIDTH, &last);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_EQ(alignment, 4);
    EXPECT_EQ(last, 1); // 16 x 8 down to 1 x 1 is levels 0..4
}

} // namespace
