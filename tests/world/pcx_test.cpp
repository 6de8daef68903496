/*
 * Tests the PCX skin decoder on images built in memory. pcx() assembles a 128-byte header with the
 * given window, then the run data and, if asked, the palette block. decodePcxSkin fills a
 * SkinImage's size, indices and palette, or returns false and leaves it unchanged. readPcxSkin
 * does the same from a file and records the path, and paddedSide gives the side a skin is widened
 * to.
 */
#include "render/assets/texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Header fields are 16-bit little-endian, so 300 becomes 44, 1.
void putLittle(Bytes &b, size_t at, int v) {
    b[at] = uint8_t(v & 255);
    b[at + 1] = uint8_t((v >> 8) & 255);
}

// A PCX: header with the given window, then the run data, then the palette
// block (marker 12 and 768 bytes) when asked.
Bytes pcx(int xmin, int ymin, int xmax, int ymax, const Bytes &runs, bool palette) {
    // Bytes 0 to 3 are the PCX manufacturer (10), version (5), run-length encoding (1) and 8 bits
    // per pixel. RejectsWhatIsNoSkin changes byte 1 to test the version check.
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    putLittle(b, 4, xmin);
    putLittle(b, 6, ymin);
    putLittle(b, 8, xmax);
    putLittle(b, 10, ymax);
    for (uint8_t r : runs)
        b.push_back(r);
    if (palette) {
        // Using i % 251 makes entries differ from their index past 250, so palette[767] is
        // expected to be 14.
        b.push_back(12);
        for (int i = 0; i < 768; ++i)
            b.push_back(uint8_t(i % 251));
    }
    return b;
}

TEST(PcxSkin, HeaderGivesTheSize) {
    // Width is xmax - xmin + 1 and height is ymax - ymin + 1, so the window from 0,10 to 255,19
    // gives 256 by 10.
    struct {
        int xmin, ymin, xmax, ymax, width, height;
    } cases[] = {
        {0, 0, 255, 255, 256, 256},
        {0, 10, 255, 19, 256, 10},
        {5, 0, 5, 0, 1, 1},
    };
    for (const auto &c : cases) {
        SkinImage skin;
        // Full runs of 63 pixels: the data holds every pixel of the header.
        Bytes runs;
        // 0xFF is a run of 63 followed by the value 1. 256 * 10 = 2560 pixels need 41 runs, and
        // the last run reaches past the image.
        for (int n = 0; n < c.width * c.height; n += 63)
            runs.insert(runs.end(), {0xFF, 1});
        Bytes b = pcx(c.xmin, c.ymin, c.xmax, c.ymax, runs, true);
        ASSERT_TRUE(decodePcxSkin(skin, b.data(), b.size()));
        EXPECT_EQ(skin.width, c.width);
        EXPECT_EQ(skin.height, c.height);
    }
}

TEST(PcxSkin, RunsAndTheirCounts) {
    // 193: one pixel of 7; 192: no pixel, its value byte still consumed;
    // 5: a plain pixel; 0xC3 (three 8s) is cut at the end of the buffer.
    SkinImage skin;
    // The window from 0,0 to 3,0 is four pixels, so the run of three 8s fits only two, and the 77
    // after it is never a pixel.
    Bytes b = pcx(0, 0, 3, 0, {193, 7, 192, 9, 5, 0xC3, 8, 77}, true);
    ASSERT_TRUE(decodePcxSkin(skin, b.data(), b.size()));
    const Bytes want = {7, 5, 8, 8};
    EXPECT_EQ(Bytes(skin.indices, skin.indices + 4), want);
    // The palette is the 768 bytes after marker 12, and palette[0] is 0 % 251.
    EXPECT_EQ(skin.palette[0], 0);
    EXPECT_EQ(skin.palette[767], 767 % 251);
}

TEST(PcxSkin, ShortDataAndMissingPalette) {
    SkinImage skin;
    Bytes b = pcx(0, 0, 3, 1, {0xC2, 4}, false); // 8 pixels, only 2 in the file
    ASSERT_TRUE(decodePcxSkin(skin, b.data(), b.size()));
    // Pixels the data never reaches stay 0.
    const Bytes want = {4, 4, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(skin.indices, skin.indices + 8), want);
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(skin.palette[i], 0); // no marker: the palette stays black
}

TEST(PcxSkin, RejectsWhatIsNoSkin) {
    // The other header fields are valid, so only the version byte makes this image wrong.
    Bytes notPcx = pcx(0, 0, 3, 3, {}, true);
    notPcx[1] = 3;
    struct {
        Bytes bytes;
        const char *why;
    } cases[] = {
        {notPcx, "wrong version byte"},
        {pcx(10, 0, 3, 3, {}, true), "xmax below xmin: negative width"},
        {pcx(0, 4, 3, 3, {}, true), "ymax one below ymin: zero height"},
        {pcx(0, 0, 65535, 65535, {}, true), "huge size"},
        {Bytes{10, 5, 0, 8, 0, 0, 0, 0, 3, 0, 3, 0}, "header cut short"},
    };
    // Each failure must leave width, height and indices as they were before the call.
    for (const auto &c : cases) {
        SkinImage skin;
        skin.width = 64;
        skin.height = 32;
        EXPECT_FALSE(decodePcxSkin(skin, c.bytes.data(), c.bytes.size())) << c.why;
        EXPECT_EQ(skin.width, 64) << c.why;
        EXPECT_EQ(skin.height, 32) << c.why;
        EXPECT_EQ(skin.indices, nullptr) << c.why;
    }
}

TEST(PcxSkin, ReadsFromAFileAndKeepsThePath) {
    const auto path = std::filesystem::temp_directory_path() / "korvane_skin_test.pcx";
    const Bytes b = pcx(0, 0, 1, 1, {0xC4, 3}, true);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
    SkinImage skin;
    EXPECT_TRUE(readPcxSkin(skin, path.c_str()));
    // The path is stored even when the read fails, as the missing case below shows, and a failed
    // read leaves the size at 0.
    EXPECT_STREQ(skin.fileName, path.c_str());
    EXPECT_EQ(skin.width, 2);
    // A run of four 3s fills the 2 by 2 image, so the last index is 3.
    EXPECT_EQ(skin.indices[3], 3);
    // Reading again replaces the arrays (the old ones are freed, not leaked).
    EXPECT_TRUE(readPcxSkin(skin, path.c_str()));
    std::filesystem::remove(path);

    SkinImage missing;
    EXPECT_FALSE(readPcxSkin(missing, "no/such/skin.pcx"));
    EXPECT_STREQ(missing.fileName, "no/such/skin.pcx");
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
}

TEST(PcxSkin, PaddedSides) {
    // Sides round up to a power of two, at most 512, so 129 gives 256 and 600 gives 512. A
    // previous of 64 lifts side 1 to 64.
    struct {
        int side, previous, padded;
    } cases[] = {
        {256, 0, 256}, {257, 0, 512}, {600, 0, 512}, {129, 0, 256}, {128, 0, 128},
        {65, 0, 128},  {3, 0, 4},     {2, 0, 2},     {1, 0, 1},     {1, 64, 64},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paddedSide(c.side, c.previous), c.padded) << c.side;
}

} // namespace
