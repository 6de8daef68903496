// BMP textures and PCX skins.
#pragma once
#include <cstdint>

// Owns its indices, palette and rgba arrays and frees them on destruction; copying is deleted so
// that no two images free the same array.
struct SkinImage {
    char fileName[256];
    int width;
    int height;
    uint8_t *indices;
    uint8_t *palette;
    uint8_t *rgba;
    int paddedWidth;
    int paddedHeight;
    SkinImage();
    ~SkinImage();
    SkinImage(const SkinImage &) = delete;
    SkinImage &operator=(const SkinImage &) = delete;
};

void loadTexture(unsigned int *table, const char *path, int slot);
bool readPcxSkin(SkinImage &skin, const char *path);
void expandSkin(SkinImage &skin);
