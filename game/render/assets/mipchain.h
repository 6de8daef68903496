// Mipmap levels built on the CPU, away from the GL, so a worker thread can
// make them while the main thread uploads.
#pragma once
#include <cstdint>
#include <vector>

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // packed RGB rows, bottom row first
};

bool isPowerOfTwo(int side);

// Levels 1, 2, ... down to 1 x 1 of a packed RGB picture whose sides are powers
// of two, the same bytes GLU's mipmap builder makes: the rounded mean of each
// 2 x 2 square, and the truncated mean of each pair once a side is 1. Empty
// for a 1 x 1 picture or a side that is no power of two.
std::vector<MipLevel> buildMipChain(const uint8_t *rgb, int width, int height);
