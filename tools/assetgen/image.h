// A plain RGB picture and the writers every maker shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top first, 3 bytes a pixel

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgb(size_t(w) * h * 3, 0) {}
    uint8_t *at(int x, int y) { return &rgb[(size_t(y) * width + x) * 3]; }
    const uint8_t *at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    void set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t *p = at(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
};

// Creates the parent folders of path as needed; false when that fails, with
// the reason in why when given.
bool makeParentDirs(const std::string &path, std::string *why = nullptr);
// Writes bytes to path (parents created); false on failure, never a
// part-written file.
bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes,
               std::string *why = nullptr);
// 24-bit uncompressed BMP, rows stored bottom first and padded to 4 bytes.
bool writeBmp24(const std::string &path, const Image &img);
std::vector<uint8_t> encodeBmp24(const Image &img);

} // namespace assetgen
