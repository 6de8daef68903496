// BMP pictures into OpenGL textures, and the PCX skins of the models.
#include "assets/texture.h"

#include "platform/platform.h"

#include <GL/gl.h>
#include <GL/glu.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// The picture as 24-bit RGB rows, bottom row first, rows of exactly 3 x width.
struct BmpPicture {
    // Width and height in pixels as reported by the image reader; rgb holds width times height
    // times 3 bytes.
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

static bool loadBmp(const char *path, BmpPicture &out) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, so every row is 3 x width
    // bytes.
    stbi_uc *top = stbi_load(path, &w, &h, &channels, 3);
    if (!top) {
        // The message is shown here, and loadTexture then ends the process.
        platform::showMessage(std::string("Failed to open DIB file ") + path + ".\n", "Error",
                              platform::Icon::Stop);
        return false;
    }
    const size_t row = size_t(w) * 3;
    out.width = w;
    out.height = h;
    out.rgb.resize(row * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(out.rgb.data() + size_t(y) * row, top + size_t(h - 1 - y) * row, row);
    stbi_image_free(top);
    return true;
}

void loadTexture(unsigned int *table, const char *path, int slot) {
    // A null path leaves the slot untouched.
    if (!path)
        return;
    BmpPicture picture;
    if (!loadBmp(path, picture)) {
        // A missing or unreadable picture ends the process with code 0.
        platform::exitProcess(0);
        return;
    }
    glGenTextures(1, &table[slot]);
    glBindTexture(GL_TEXTURE_2D, table[slot]);
    // Rows are packed: a width that is not a multiple of four must not be read
    // as padded rows.
    GLint oldAlignment = 4;
    // The current alignment is saved so it can be restored after the upload.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    // With width 5 a row is 15 bytes; alignment 4 would make GL expect 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE,
                      picture.rgb.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

SkinImage::SkinImage()
    : fileName{}, width(0), height(0), indices(nullptr), palette(nullptr), rgba(nullptr),
      paddedWidth(0), paddedHeight(0) {}

SkinImage::~SkinImage() {
    delete[] indices;
    delete[] palette;
    delete[] rgba;
}

// Two bytes, low first, e.g. 0x3F then 0x01 give 319.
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
        // A byte below 192 is one pixel. A byte of 192 or more is a run whose count is its low six
        // bits, followed by the value, so 195 then 7 writes three 7s.
        if (b < 192) {
            out[stored++] = b;
            continue;
        }
        // A run byte that is the last byte of the data ends decoding, and its run is dropped.
        if (in >= size)
            break;
        const uint8_t value = data[in++];
        for (int n = b & 63; n > 0 && stored < count; --n)
            out[stored++] = value;
    }
}

bool decodePcxSkin(SkinImage &skin, const uint8_t *data, size_t size) {
    // The data must hold a full header whose first two bytes are 10 and 5.
    if (size < PcxHeaderSize || data[0] != 10 || data[1] != 5)
        return false;
    // Width and height are taken from little-endian words at offsets 4 to 10. Words 0 and 255 give
    // a width of 256.
    const int width = littleWord(data, 8) - littleWord(data, 4) + 1;
    const int height = littleWord(data, 10) - littleWord(data, 6) + 1;
    if (width <= 0 || height <= 0 || width > MaxSkinSide || height > MaxSkinSide)
        return false;
    const size_t count = size_t(width) * size_t(height);
    // Zero-initialized, so pixels the runs never reach stay index 0.
    uint8_t *indices = new (std::nothrow) uint8_t[count]();
    uint8_t *palette = new (std::nothrow) uint8_t[PaletteSize]();
    // On allocation failure both new arrays are freed and the skin keeps its old data.
    if (!indices || !palette) {
        delete[] indices;
        delete[] palette;
        return false;
    }
    decodeRuns(data, size, indices, count);
    // Without the marker the palette stays black.
    if (size >= PaletteSize + 1 && data[size - PaletteSize - 1] == 12)
        std::memcpy(palette, data + size - PaletteSize, PaletteSize);
    // Old arrays are freed only after decoding succeeded, so a failed decode leaves the skin as it
    // was.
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
    // The path is copied even when the file then fails to open, cut to 255 characters.
    std::snprintf(skin.fileName, sizeof skin.fileName, "%s", path);
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::vector<uint8_t> data;
    uint8_t chunk[4096];
    size_t got;
    // The largest skin takes at most two bytes a pixel, plus header and palette.
    const size_t limit = PcxHeaderSize + 2 * size_t(MaxSkinSide) * MaxSkinSide + 1 + PaletteSize;
    // The limit is checked before each 4096-byte read, so the data can run past it by up to 4095
    // bytes.
    while (data.size() < limit && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        data.insert(data.end(), chunk, chunk + got);
    std::fclose(file);
    return decodePcxSkin(skin, data.data(), data.size());
}

// Rounds a side up to a power of two from 2 to 256, and any side above 256 goes to 512. Side 200
// gives 256, side 100 gives 128, side 2 gives 2. Side 1 matches no step and keeps the previous
// padded side, or 1 if there was none.
int paddedSide(int side, int previous) {
    if (side > 256)
        return 512;
    for (int p = 256; p >= 2; p /= 2)
        if (side > p / 2)
            return p;
    return previous > 0 ? previous : 1;
}

void expandSkin(SkinImage &skin) {
    // A skin without indices or palette, or with an empty side, is left as it is.
    if (!skin.indices || !skin.palette || skin.width <= 0 || skin.height <= 0)
        return;
    const size_t count = size_t(skin.width) * size_t(skin.height);
    std::vector<uint8_t> full(count * 4);
    for (size_t i = 0; i < count; ++i) {
        // Each index picks three bytes from the palette, and alpha is set opaque.
        const uint8_t *c = skin.palette + 3 * skin.indices[i];
        full[4 * i] = c[0];
        full[4 * i + 1] = c[1];
        full[4 * i + 2] = c[2];
        full[4 * i + 3] = 255;
    }
    skin.paddedWidth = paddedSide(skin.width, skin.paddedWidth);
    skin.paddedHeight = paddedSide(skin.height, skin.paddedHeight);
    delete[] skin.rgba;
    // Zero-filled. On failure rgba stays null and no scaling is done.
    skin.rgba = new (std::nothrow) uint8_t[size_t(skin.paddedWidth) * skin.paddedHeight * 4]();
    if (!skin.rgba)
        return;
    // The expanded skin is stretched or shrunk to the padded size, e.g. 200 x 100 becomes 256 x
    // 128.
    gluScaleImage(GL_RGBA, skin.width, skin.height, GL_UNSIGNED_BYTE, full.data(), skin.paddedWidth,
                  skin.paddedHeight, GL_UNSIGNED_BYTE, skin.rgba);
}
