/*
 * Wraps FreeType behind TextFace: the constructor opens a library and loads one face from a path,
 * and the destructor releases whichever of the two exists. When either step fails the face stays
 * null, and every query checks ok() first, so box() and render() return default, empty results
 * instead of calling into FreeType. box() reads unscaled outline metrics in font units, while
 * render() sets a pixel size and copies the anti-aliased bitmap out.
 */
#include "pic_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace assetgen::pic {

struct TextFace::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

TextFace::TextFace(const std::string &path) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->lib) != 0) {
        // Cleared so the destructor never hands a half-made library to FT_Done_FreeType; the face
        // stays null, so ok() reports false.
        impl_->lib = nullptr;
        return;
    }
    if (FT_New_Face(impl_->lib, path.c_str(), 0, &impl_->face) != 0)
        impl_->face = nullptr;
}

TextFace::~TextFace() {
    if (impl_->face)
        FT_Done_Face(impl_->face);
    if (impl_->lib)
        FT_Done_FreeType(impl_->lib);
}

bool TextFace::ok() const {
    return impl_->face != nullptr;
}

int TextFace::unitsPerEm() const {
    // Returns 1 rather than 0 without a face, so a division by it stays finite.
    return ok() ? impl_->face->units_per_EM : 1;
}

GlyphBox TextFace::box(char32_t code) const {
    GlyphBox b;
    // Index 0 means the font has no glyph for this code; returning here leaves present false.
    if (!ok() || FT_Get_Char_Index(impl_->face, code) == 0)
        return b;
    if (FT_Load_Char(impl_->face, code, FT_LOAD_NO_SCALE) != 0)
        return b;
    const FT_Glyph_Metrics &m = impl_->face->glyph->metrics;
    b.width = m.width;
    b.top = m.horiBearingY;
    b.bottom = m.height - m.horiBearingY;
    b.present = true;
    return b;
}

GlyphBitmap TextFace::render(char32_t code, float pxW, float pxH) const {
    GlyphBitmap g;
    if (!ok())
        return g;
    FT_Face face = impl_->face;
    // Sizes are 26.6 fixed point, 1/64 of a point, and at 72 dpi a point is a pixel, so pxW = 100
    // becomes 6400.
    if (FT_Set_Char_Size(face, FT_F26Dot6(std::lround(pxW * 64)), FT_F26Dot6(std::lround(pxH * 64)),
                         72, 72) != 0)
        return g;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
        return g;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bm = slot->bitmap;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // The advance is 26.6 as well: 6400 here means 100 pixels.
    g.advance = float(slot->advance.x) / 64.0f;
    g.coverage.resize(size_t(g.width) * g.rows);
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[size_t(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
    return g;
}

} // namespace assetgen::pic
