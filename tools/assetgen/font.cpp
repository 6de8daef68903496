// Textures/Font.bmp: 16 columns x 8 rows of cells, codes 32..159, row 0 at
// the top of the picture. The game draws each glyph from a window of its own
// cell across and 0.12 of the picture down, as a rectangle as wide as the
// advance: glyphs keep clear of the cell's first and last columns (linear
// filtering reads them at the window's edges) and of its last rows. Glyphs
// are bold light red with a dark outline on black, a middle capital as wide
// as the cell, so the letters fill their advance; the game takes
// black as clear and the outline's level and above as opaque
// (FontOutlineLevel), so the outline darkens whatever wall is behind it.
#include "assetgen.h"
#include "fontpicture/fontpicture.h"
#include "pic_makers.h"
#include "pic_text.h"
#include "pic_util.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace assetgen {
namespace pic {
namespace {

constexpr int Columns = FontColumns, Rows = FontRows, FirstCode = 32;
constexpr int CellW = FontSize / Columns, CellH = FontSize / Rows; // 16 x 32 texels
// Ink area inside a cell: the window's 0.12 * 256 = 30.7 rows end in row 30,
// and its top edge filters against the row above; its side edges against the
// neighbours' columns.
constexpr int InkX0 = 1, InkX1 = CellW - 1; // columns 1..14
constexpr int InkY0 = 1, InkY1 = CellH - 2; // rows 1..29
constexpr int Over = 4;                     // oversampling of the rendering

// Display units per texel: a cell is drawn GlyphAdvance wide and
// GlyphUnitsHigh high for FontWindowHeight of the picture.
constexpr float UnitsPerTexelX = float(GlyphAdvance) / float(CellW);
constexpr float UnitsPerTexelY = float(GlyphUnitsHigh) / float(FontWindowHeight * FontSize);

// Codes 128..159 carry the accented letters of the old DOS Latin-1 page.
char32_t unicodeFor(int code) {
    static const char32_t high[32] = {0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7,
                                      0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
                                      0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9,
                                      0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x192};
    if (code >= 33 && code <= 126)
        return char32_t(code);
    if (code >= 128 && code <= 159)
        return high[code - 128];
    return 0; // space and DEL stay blank
}

// Glyph colour: about the lightest that still reads as red, so that it stands
// out from the outline by well over 4.5:1 even where filtering mixes the two.
const Rgb InkColour = rgb8(255, 168, 124);

// The outline: dark, its red channel the level the game reads as opaque.
const Rgb OutlineColour = rgb8(FontOutlineLevel, 4, 2);

// Outline and emboldening radii in texels; a texel is wider on screen
// (0.875 units) than it is tall (0.52): the radii keep them round. The
// outline is about a pixel thick at 640 x 480 and more above, so the wall
// never shows between a letter and its outline.
constexpr float OutlineX = 1.6f, OutlineY = 3.1f;
constexpr float BoldX = 0.3f, BoldY = 0.5f;
constexpr float Clearance = 0.2f;   // between the outline and the ink area's side
constexpr float MaxStretch = 1.15f; // widest a letter is drawn, to its face's own shape

// Largest value within an ellipse of radii rx, ry (in samples) around each sample.
std::vector<float> dilate(const std::vector<float> &v, int w, int h, float rx, float ry) {
    std::vector<float> out(v.size(), 0.0f);
    const int ix = int(std::ceil(rx)), iy = int(std::ceil(ry));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float m = 0;
            for (int dy = -iy; dy <= iy; ++dy)
                for (int dx = -ix; dx <= ix; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    const float ex = rx > 0 ? float(dx) / rx : 0, ey = ry > 0 ? float(dy) / ry : 0;
                    if (ex * ex + ey * ey <= 1.0f)
                        m = std::max(m, v[size_t(sy) * w + sx]);
                }
            out[size_t(y) * w + x] = m;
        }
    return out;
}

// emX, emY: texels per em across and down, for the whole set.
void drawGlyph(Image &img, const TextFace &face, int code, float emX, float emY, float baseline) {
    const char32_t ch = unicodeFor(code);
    if (ch == 0)
        return;
    const GlyphBox box = face.box(ch);
    if (!box.present || box.width == 0)
        return;
    const float upem = float(face.unitsPerEm());
    const int inkW = (InkX1 - InkX0) * Over, inkH = (InkY1 - InkY0) * Over;
    // Shrink glyphs that would leave the ink area: tall accents, wide signs.
    const float roomUp = (baseline - OutlineY - BoldY) * Over;
    const float roomDown = inkH - (baseline + OutlineY + BoldY) * Over;
    float scale = 1;
    if (box.top > 0)
        scale = std::min(scale, roomUp / (float(box.top) * emY * Over / upem));
    if (box.bottom > 0)
        scale = std::min(scale, roomDown / (float(box.bottom) * emY * Over / upem));
    emX *= scale;
    float boldX = BoldX, margin = (OutlineX + boldX + Clearance) * Over;
    const float natW = float(box.width) * emX * Over / upem;
    if (natW > inkW - 2 * margin) {
        // Wider than the widest capitals: keep the strokes apart rather than bolder.
        boldX = 0;
        margin = (OutlineX + Clearance) * Over;
        if (natW > inkW - 2 * margin)
            emX *= (inkW - 2 * margin) / natW;
    }
    const GlyphBitmap g = face.render(ch, emX * Over, emY * scale * Over);
    if (g.width == 0 || g.rows == 0)
        return;
    // Centre the ink across the area, sit it on the baseline.
    std::vector<float> cov(size_t(inkW) * inkH, 0.0f);
    const int ox = (inkW - g.width) / 2;
    const int oy = int(std::lround(baseline * Over)) - g.top;
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x) {
            const int cx = ox + x, cy = oy + y;
            if (cx < 0 || cy < 0 || cx >= inkW || cy >= inkH)
                continue;
            cov[size_t(cy) * inkW + cx] = g.coverage[size_t(y) * g.width + x] / 255.0f;
        }
    cov = dilate(cov, inkW, inkH, boldX * Over, BoldY * Over);
    const std::vector<float> ring = dilate(cov, inkW, inkH, OutlineX * Over, OutlineY * Over);
    const int cell = code - FirstCode;
    const int cellX = (cell % Columns) * CellW, cellY = (cell / Columns) * CellH;
    for (int ty = 0; ty < InkY1 - InkY0; ++ty)
        for (int tx = 0; tx < InkX1 - InkX0; ++tx) {
            float a = 0, o = 0;
            for (int sy = 0; sy < Over; ++sy)
                for (int sx = 0; sx < Over; ++sx) {
                    const size_t i = size_t(ty * Over + sy) * inkW + tx * Over + sx;
                    a += cov[i];
                    o += ring[i];
                }
            // A steep ink edge: the game's filtering softens it again, and a
            // soft one leaves a rim too dim to stand out from the outline.
            a = clamp01((a / (Over * Over) - 0.5f) * 2.0f + 0.5f);
            // A hard outer edge: a half-covered rim texel is already opaque.
            o = std::min(1.0f, 2 * o / (Over * Over));
            if (o <= 0)
                continue;
            // Ink over outline over black, as the game composes it.
            const Rgb c = InkColour * std::min(1.0f, a) + OutlineColour * std::max(0.0f, o - a);
            img.set(cellX + InkX0 + tx, cellY + InkY0 + ty, uint8_t(std::lround(c.r * 255)),
                    uint8_t(std::lround(c.g * 255)), uint8_t(std::lround(c.b * 255)));
        }
}

} // namespace

Image makeFontImage() {
    Image img(FontSize, FontSize);
    const TextFace face(ASSETGEN_FONT);
    if (!face.ok())
        return img;
    // One size for the whole set, from the tallest and deepest plain letters
    // and digits with their outline; taller signs shrink on their own.
    long top = 0, bottom = 0;
    for (int code = 33; code <= 126; ++code) {
        if (!std::isalnum(code))
            continue;
        const GlyphBox b = face.box(unicodeFor(code));
        top = std::max(top, b.top);
        bottom = std::max(bottom, b.bottom);
    }
    const float upem = float(face.unitsPerEm());
    const float rim = OutlineY + BoldY;
    const float emY = (float(InkY1 - InkY0) - 2 * rim) * upem / float(top + bottom);
    const float baseline = rim + float(top) * emY / upem; // rows from the ink area's top
    // The middle capital fills the cell with its outline; wider ones are
    // narrowed to fit, narrower letters keep their own width, so 'W' stays
    // wider than 'I' and words read as words. Never stretched much past the
    // face's own proportions.
    std::vector<long> widths;
    for (char32_t ch = U'A'; ch <= U'Z'; ++ch)
        widths.push_back(face.box(ch).width);
    std::sort(widths.begin(), widths.end());
    const long middle = std::max(1L, widths[widths.size() / 2]);
    const float room = float(InkX1 - InkX0) - 2 * (OutlineX + BoldX + Clearance);
    const float widest = MaxStretch * emY * UnitsPerTexelY / UnitsPerTexelX;
    const float emX = std::min(widest, room * upem / float(middle));
    for (int code = FirstCode; code < FirstCode + Columns * Rows; ++code)
        drawGlyph(img, face, code, emX, emY, baseline);
    return img;
}

} // namespace pic

void makeFont(const std::string &outDir) {
    writeBmp24(outDir + "/Textures/Font.bmp", pic::makeFontImage());
}

} // namespace assetgen
