/*
 * Builds the mipmap levels of a picture on the CPU. buildMipChain checks the sides, then calls
 * halve repeatedly until both sides reach 1, and each level reads the bytes of the level made just
 * before it.
 */
#include "render/assets/mipchain.h"

#include <cstddef>

bool isPowerOfTwo(int side) {
    return side > 0 && (side & (side - 1)) == 0;
}

// A side of 1 stays 1 while the other side halves: for example, 4 x 1 gives 2 x 1 by averaging
// pixel pairs.
static void halve(const uint8_t *in, int w, int h, MipLevel &out) {
    out.width = w > 1 ? w / 2 : 1;
    out.height = h > 1 ? h / 2 : 1;
    out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    uint8_t *dst = out.rgb.data();
    const size_t row = size_t(w) * 3;
    if (w > 1 && h > 1) {
        for (int y = 0; y < out.height; ++y) {
            // Input rows 2y and 2y+1; a and b each move two pixels for every output pixel, and the
            // +2 rounds the mean of four.
            const uint8_t *a = in + size_t(2 * y) * row, *b = a + row;
            for (int x = 0; x < out.width; ++x, a += 6, b += 6)
                for (int c = 0; c < 3; ++c)
                    *dst++ = uint8_t((a[c] + a[c + 3] + b[c] + b[c + 3] + 2) / 4);
        }
        return;
    }
    // One row or one column: neighbours are the next pixel along it.
    const size_t step = w > 1 ? 3 : row;
    const int count = w > 1 ? out.width : out.height;
    // A step of 3 walks along a row and a step of row walks down a column, so in jumps two pixels
    // each time.
    for (int i = 0; i < count; ++i, in += 2 * step)
        for (int c = 0; c < 3; ++c)
            *dst++ = uint8_t((in[c] + in[c + step]) / 2);
}

std::vector<MipLevel> buildMipChain(const uint8_t *rgb, int width, int height) {
    std::vector<MipLevel> levels;
    if (!rgb || !isPowerOfTwo(width) || !isPowerOfTwo(height))
        return levels;
    levels.reserve(32); // a side of 2^31 at most: one level a halving
    const uint8_t *above = rgb;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        levels.emplace_back();
        halve(above, w, h, levels.back());
        above = levels.back().rgb.data();
        w = levels.back().width;
        h = levels.back().height;
    }
    return levels;
}
