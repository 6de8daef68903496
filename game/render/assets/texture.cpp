// BMP pictures into OpenGL textures, and the PCX skins of the models.
#include "render/assets/texture.h"

#include "platform/platform.h"
#include "platform/wholefile.h"
#include "render/assets/upload.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Pictures are BMP files and nothing else: the decoder is built for BMP only,
// kept private to this file, and refuses sides beyond what the game takes.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS MaxPictureSide
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

static uint32_t little32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
static uint32_t little16(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

// The header alone must show a picture the data can hold: known header size,
// sides 1..MaxPictureSide, a pixel format the decoder reads, and every row of
// pixels inside the file. The decoder would read missing rows as black and
// still pay for the whole picture.
static const char *bmpHeaderRefusal(const uint8_t *data, size_t size) {
    const size_t fileHeader = 14;
    if (size < fileHeader + 12 || data[0] != 'B' || data[1] != 'M')
        return "not a BMP file";
    const uint32_t infoSize = little32(data + 14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return "unknown BMP header";
    if (size < fileHeader + infoSize)
        return "file shorter than its header";
    const uint8_t *info = data + fileHeader;
    int64_t width, height;
    uint32_t planes, bits, compression = 0;
    if (infoSize == 12) {
        width = little16(info + 4);
        height = little16(info + 6);
        planes = little16(info + 8);
        bits = little16(info + 10);
    } else {
        width = int32_t(little32(info + 4));
        height = int32_t(little32(info + 8));
        planes = little16(info + 12);
        bits = little16(info + 14);
        compression = little32(info + 16);
    }
    if (height < 0)
        height = -height; // rows stored top first
    if (width < 1 || width > MaxPictureSide || height < 1 || height > MaxPictureSide)
        return "sides outside 1 to 4096";
    if (planes != 1)
        return "more than one plane";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "unknown bits per pixel";
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32)))
        return "compressed rows";
    const int64_t rowBytes = (width * bits + 31) / 32 * 4;
    const int64_t pixelsAt = little32(data + 10);
    return pixelsAt + rowBytes * height <= int64_t(size) ? nullptr : "file shorter than its rows";
}

bool decodeBmp(const uint8_t *data, size_t size, BmpPicture &out, std::string *why) {
    const auto refuse = [why](const char *reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!data || size > size_t(INT32_MAX))
        return refuse("not a BMP file");
    if (const char *reason = bmpHeaderRefusal(data, size))
        return refuse(reason);
    int w = 0, h = 0, channels = 0;
    stbi_uc *top = stbi_load_from_memory(data, int(size), &w, &h, &channels, 3);
    if (!top)
        return refuse(stbi_failure_reason());
    if (w < 1 || h < 1) {
        stbi_image_free(top);
        return refuse("no pixels");
    }
    // Turned over in place: the decoder gives the top row first.
    const size_t row = size_t(w) * 3;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < h / 2; ++y) {
        uint8_t *a = top + size_t(y) * row, *b = top + size_t(h - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    out.width = w;
    out.height = h;
    out.rgb = {top, stbi_image_free};
    return true;
}

// The whole file, up to the largest picture a BMP can announce; anything
// further cannot belong to a picture the decoder takes.
static bool readPictureFile(const char *path, std::vector<uint8_t> &out, std::string *why) {
    const size_t limit = 14 + 124 + 1024 + 4 * size_t(MaxPictureSide) * MaxPictureSide;
    return platform::readWholeFile(path, limit, out, why);
}

bool readBmpFile(const char *path, BmpPicture &out, std::string *why) {
    std::vector<uint8_t> bytes;
    return path && readPictureFile(path, bytes, why) &&
           decodeBmp(bytes.data(), bytes.size(), out, why);
}

void pictureMissing(const char *path, const std::string &why) {
    platform::reportRefusal("picture", path, why);
    platform::showMessage(std::string("Failed to open DIB file ") + path + ".\n", "Error",
                          platform::Icon::Stop);
    platform::exitProcess(0);
}

void loadTexture(unsigned int *table, const char *path, int slot) {
    if (!path)
        return;
    BmpPicture picture;
    std::string why;
    if (!readBmpFile(path, picture, &why)) {
        pictureMissing(path, why);
        return;
    }
    uploadPicture(table, slot, picture.rgb.get(), picture.width, picture.height);
}

SkinImage::SkinImage()
    : fileName{}, width(0), height(0), indices(nullptr), palette(nullptr), rgba(nullptr),
      paddedWidth(0), paddedHeight(0) {}

SkinImage::~SkinImage() {
    delete[] indices;
    delete[] palette;
    delete[] rgba;
}

static int littleWord(const uint8_t *data, size_t offset) {
    return data[offset] | (data[offset + 1] << 8);
}

static const size_t PcxHeaderSize = 128;
static const size_t PaletteSize = 768;

// Run-length pixel data from the end of the header; runs that would pass the
// end of the buffer are cut, and pixels after the last byte of the file stay 0.
static void decodeRuns(const uint8_t *data, size_t size, uint8_t *out, size_t count) {
    size_t in = PcxHeaderSize, stored = 0;
    while (stored < count && in < size) {
        const uint8_t b = data[in++];
        if (b < 192) {
            out[stored++] = b;
            continue;
        }
        if (in >= size)
            break;
        const uint8_t value = data[in++];
        for (int n = b & 63; n > 0 && stored < count; --n)
            out[stored++] = value;
    }
}

bool decodePcxSkin(SkinImage &skin, const uint8_t *data, size_t size) {
    if (size < PcxHeaderSize || data[0] != 10 || data[1] != 5)
        return false;
    const int width = littleWord(data, 8) - littleWord(data, 4) + 1;
    const int height = littleWord(data, 10) - littleWord(data, 6) + 1;
    if (width <= 0 || height <= 0 || width > MaxSkinSide || height > MaxSkinSide)
        return false;
    const size_t count = size_t(width) * size_t(height);
    // A run holds at most 63 pixels in two bytes: data too short for the size
    // in the header (a header alone) is damaged, and would still cost a skin.
    if ((size - PcxHeaderSize) / 2 < (count + 62) / 63)
        return false;
    uint8_t *indices = new (std::nothrow) uint8_t[count]();
    uint8_t *palette = new (std::nothrow) uint8_t[PaletteSize]();
    if (!indices || !palette) {
        delete[] indices;
        delete[] palette;
        return false;
    }
    decodeRuns(data, size, indices, count);
    // Without the marker the palette stays black.
    if (size >= PaletteSize + 1 && data[size - PaletteSize - 1] == 12)
        std::memcpy(palette, data + size - PaletteSize, PaletteSize);
    delete[] skin.indices;
    delete[] skin.palette;
    skin.indices = indices;
    skin.palette = palette;
    skin.width = width;
    skin.height = height;
    return true;
}

bool readPcxSkin(SkinImage &skin, const char *path) {
    if (!path)
        return false;
    std::snprintf(skin.fileName, sizeof skin.fileName, "%s", path);
    std::vector<uint8_t> data;
    // The largest skin takes at most two bytes a pixel, plus header and palette.
    const size_t limit = PcxHeaderSize + 2 * size_t(MaxSkinSide) * MaxSkinSide + 1 + PaletteSize;
    return platform::readWholeFile(path, limit, data) &&
           decodePcxSkin(skin, data.data(), data.size());
}

static const int MaxPaddedSide = 512;

int paddedSide(int side, int previous) {
    if (side > MaxPaddedSide / 2)
        return MaxPaddedSide;
    for (int p = 256; p >= 2; p /= 2)
        if (side > p / 2)
            return p;
    return previous > 0 ? previous : 1;
}

void expandSkin(SkinImage &skin) {
    if (!skin.indices || !skin.palette || skin.width <= 0 || skin.height <= 0)
        return;
    // Sides above 512 end up at 512: every step-th pixel is enough to scale
    // from, and spares a full-size copy of a large skin (64 MB at 4096).
    const int stepX = std::max(1, skin.width / MaxPaddedSide);
    const int stepY = std::max(1, skin.height / MaxPaddedSide);
    const int fromW = (skin.width + stepX - 1) / stepX, fromH = (skin.height + stepY - 1) / stepY;
    std::vector<uint8_t> full(size_t(fromW) * size_t(fromH) * 4);
    uint8_t *out = full.data();
    for (int y = 0; y < skin.height; y += stepY)
        for (int x = 0; x < skin.width; x += stepX) {
            const uint8_t *c = skin.palette + 3 * skin.indices[size_t(y) * skin.width + x];
            *out++ = c[0];
            *out++ = c[1];
            *out++ = c[2];
            *out++ = 255;
        }
    skin.paddedWidth = paddedSide(skin.width, skin.paddedWidth);
    skin.paddedHeight = paddedSide(skin.height, skin.paddedHeight);
    delete[] skin.rgba;
    skin.rgba = new (std::nothrow) uint8_t[size_t(skin.paddedWidth) * skin.paddedHeight * 4]();
    if (!skin.rgba)
        return;
    // GLU's scaler copies a picture already at its size; copying needs no GL,
    // so a skin of a power-of-two size can be expanded on any thread.
    if (fromW == skin.paddedWidth && fromH == skin.paddedHeight) {
        std::memcpy(skin.rgba, full.data(), full.size());
        return;
    }
    gluScaleImage(GL_RGBA, fromW, fromH, GL_UNSIGNED_BYTE, full.data(), skin.paddedWidth,
                  skin.paddedHeight, GL_UNSIGNED_BYTE, skin.rgba);
}

bool skinExpandsWithoutGl(const SkinImage &skin) {
    return skin.width > 1 && skin.height > 1 && skin.width <= MaxPaddedSide &&
           skin.height <= MaxPaddedSide && paddedSide(skin.width, 0) == skin.width &&
           paddedSide(skin.height, 0) == skin.height;
}
