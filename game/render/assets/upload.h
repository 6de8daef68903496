// Pictures into OpenGL textures.
#pragma once
#include "render/assets/mipchain.h"

#include <cstdint>
#include <vector>

// Makes a packed RGB picture (rows bottom first) the texture in table[slot],
// with its whole mipmap chain and linear filters. Levels built beforehand
// (buildMipChain) are uploaded as they are; without them, or for a picture
// the GL cannot take at its size, GLU's builder makes the chain.
void uploadPicture(unsigned int *table, int slot, const uint8_t *rgb, int width, int height,
                   const std::vector<MipLevel> *levels = nullptr);
