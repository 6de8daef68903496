// BMP textures and PCX skins.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

// A picture as the textures take it: 24-bit RGB rows, bottom row first, rows
// of exactly 3 x width bytes.
struct BmpPicture {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t, void (*)(void *)> rgb{nullptr, nullptr};
};

// Largest BMP side accepted; a bigger header is taken as damaged.
constexpr int MaxPictureSide = 4096;

// Decodes a BMP held in memory. Only BMP files are taken (no other picture
// format), and only when their sides are 1..MaxPictureSide and the data holds
// every row the header announces; false otherwise.
// With why, the reason of a refusal is put there.
bool decodeBmp(const uint8_t *data, size_t size, BmpPicture &out, std::string *why = nullptr);

// Loads a BMP into the texture table's slot; a missing picture ends the game
// with its message. No path leaves the slot as it is.
void loadTexture(unsigned int *table, const char *path, int slot);
// The two halves of it that need no GL: reading the file (false when it is
// missing or no picture the game takes), and the message and the end of the
// game when a picture is missing.
bool readBmpFile(const char *path, BmpPicture &out, std::string *why = nullptr);
void pictureMissing(const char *path, const std::string &why);

// Reads a PCX skin's size, palette indices and palette; false when the file is
// missing, is no PCX, or has a size no skin can have (the record's size stays).
bool readPcxSkin(SkinImage &skin, const char *path);
// The same from bytes already in memory (the path is not stored).
bool decodePcxSkin(SkinImage &skin, const uint8_t *data, size_t size);
// Builds the power-of-two RGBA picture of a skin already read.
void expandSkin(SkinImage &skin);
// True when the skin read is already of a power-of-two size that expandSkin
// keeps: then it makes no GL call, and a thread without a context may run it.
bool skinExpandsWithoutGl(const SkinImage &skin);

// Power-of-two side for a skin side, at most 512; a side of 1 or less keeps
// the previous one (or 1 when there is none).
int paddedSide(int side, int previous);

// Largest PCX side accepted; larger headers are taken as damaged.
constexpr int MaxSkinSide = 4096;
