// Glyphs from FreeType for the font picture and the title.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace assetgen::pic {

struct GlyphBitmap {
    int width = 0, rows = 0;
    int left = 0, top = 0;         // bitmap origin from the pen: right, and up from the baseline
    float advance = 0;             // pixels
    std::vector<uint8_t> coverage; // rows top first
};

// Outline metrics in font units, for laying glyphs out before rendering.
struct GlyphBox {
    long width = 0, top = 0, bottom = 0; // top: above the baseline, bottom: below it
    bool present = false;
};

class TextFace {
  public:
    explicit TextFace(const std::string &path);
    ~TextFace();
    TextFace(const TextFace &) = delete;
    TextFace &operator=(const TextFace &) = delete;

    bool ok() const;
    int unitsPerEm() const;
    GlyphBox box(char32_t code) const;
    // Renders one glyph with pixels per em pxW across and pxH up (anti-aliased, unhinted).
    GlyphBitmap render(char32_t code, float pxW, float pxH) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace assetgen::pic
