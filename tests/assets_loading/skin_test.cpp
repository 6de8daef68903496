/*
 * Checks the skin path from PCX bytes to expanded RGBA. decodePcxSkin reads a generated PCX,
 * skinExpandsWithoutGl tells whether expandSkin can work without GL's scaler, and for the sizes
 * where it can, the expanded pixels must equal gluScaleImage's output for the same palette-mapped
 * picture. The first test needs a GL window for GLU and skips without one; the second only decodes
 * and asks.
 */
#include "glcontext.h"
#include "model_fixtures.h"
#include "render/assets/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A PCX of w x h with every index written as a run of one, so all 256 show up.
std::vector<uint8_t> noisyPcx(int w, int h, uint32_t seed, std::vector<uint8_t> &indices,
                              std::vector<uint8_t> &palette) {
    // Same linear congruential step as the picture generator; indices and palette come from one
    // stream, so the seed fixes both.
    const auto next = [&] {
        seed = seed * 214013u + 2531011u;
        return uint8_t(seed >> 16);
    };
    std::vector<uint8_t> b = pcxHeader(w, h);
    indices.resize(size_t(w) * h);
    for (uint8_t &i : indices) {
        i = next();
        // In PCX run-length data a byte with its top two bits set is a count, so each index
        // follows a count of one; this way index values of 192 and above are stored as data.
        b.push_back(193);
        b.push_back(i);
    }
    // The marker byte before a 256-colour PCX palette; 768 bytes follow, three per colour.
    b.push_back(12);
    palette.resize(768);
    for (uint8_t &c : palette) {
        c = next();
        b.push_back(c);
    }
    return b;
}

// A skin of a power-of-two size is expanded without the GL, to the very bytes
// GLU's scaler gives at that size.
TEST(Skins, PowerOfTwoSkinsExpandWithoutGlToGlusBytes) {
    if (!openTestGlWindow(64, 48))
        GTEST_SKIP() << "no display";
    const struct {
        int w, h;
    } sizes[] = {{2, 2}, {4, 16}, {64, 64}, {128, 128}, {256, 256}, {512, 512}, {512, 2}};
    for (const auto &s : sizes) {
        std::vector<uint8_t> indices, palette;
        const std::vector<uint8_t> file =
            noisyPcx(s.w, s.h, uint32_t(s.w + 7 * s.h), indices, palette);
        SkinImage skin;
        ASSERT_TRUE(decodePcxSkin(skin, file.data(), file.size()));
        EXPECT_TRUE(skinExpandsWithoutGl(skin)) << s.w << "x" << s.h;
        expandSkin(skin);
        // A power-of-two skin needs no padding, so the padded size is the picture's own.
        ASSERT_EQ(skin.paddedWidth, s.w);
        ASSERT_EQ(skin.paddedHeight, s.h);

        // Reference picture: each index looked up in the palette with alpha forced to 255, then
        // scaled from and to the same size, so it holds exactly what GLU's scaler gives at an
        // unchanged size.
        std::vector<uint8_t> full(indices.size() * 4), scaled(full.size());
        for (size_t i = 0; i < indices.size(); ++i) {
            for (int c = 0; c < 3; ++c)
                full[4 * i + c] = palette[3 * indices[i] + c];
            full[4 * i + 3] = 255;
        }
        gluScaleImage(GL_RGBA, s.w, s.h, GL_UNSIGNED_BYTE, full.data(), s.w, s.h, GL_UNSIGNED_BYTE,
                      scaled.data());
        EXPECT_TRUE(std::equal(scaled.begin(), scaled.end(), skin.rgba)) << s.w << "x" << s.h;
    }
}

TEST(Skins, OtherSizesStillNeedTheScaler) {
    // Sizes not a power of two on some axis, plus 1024x1024, a power of two that the test still
    // expects to need the scaler.
    const struct { int w, h; } sizes[] = {{3, 4}, {4, 5}, {1, 4}, {4, 1}, {600, 2}, {1024, 1024}};
    for (const auto &s : sizes) {
        std::vector<uint8_t> indices, palette;
        const std::vector<uint8_t> file = noisyPcx(s.w, s.h, 1, indices, palette);
        SkinImage skin;
        ASSERT_TRUE(decodePcxSkin(skin, file.data(), file.size()));
        EXPECT_FALSE(skinExpandsWithoutGl(skin)) << s.w << "x" << s.h;
    }
}

} // namespace
