// Tiny BMP pictures written by the tests.
#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Writes uncompressed 24-bit BMP files for tests. writeBmp fills a 54-byte header, then asks the
// colour callback for every pixel and stores the rows bottom first, each pixel as blue, green,
// red. writeSolidBmp passes a callback that returns one colour.
struct Rgb {
    uint8_t r, g, b;
};

// A 24-bit BMP of w x h; colour(x, y) with y = 0 the top row of the picture.
inline void writeBmp(const std::string &path, int w, int h,
                     const std::function<Rgb(int, int)> &colour) {
    // Each row is padded to a multiple of four bytes: w = 5 needs 15 bytes and takes 16.
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const uint32_t dataSize = uint32_t(rowBytes * h), fileSize = 54 + dataSize;
    std::vector<uint8_t> b(54, 0);
    // Writes v little-endian over four header bytes starting at at.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    put32(34, dataSize);
    for (int y = h - 1; y >= 0; --y) { // bottom row first
        std::vector<uint8_t> row(size_t(rowBytes), 0);
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            row[size_t(x) * 3] = c.b;
            row[size_t(x) * 3 + 1] = c.g;
            row[size_t(x) * 3 + 2] = c.r;
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

inline void writeSolidBmp(const std::string &path, int w, int h, Rgb c) {
    writeBmp(path, w, h, [c](int, int) { return c; });
}
