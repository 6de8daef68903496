// The pictures of the asset pack, read back from the files the generator
// writes: sizes and format, content, seamless walls and sky, the font's
// layout for the game's glyph windows, and byte-for-byte repeatability.
#include "assetgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Bmp {
    bool valid = false;
    std::string error;
    int width = 0, height = 0;
    // Three bytes per pixel, red first, row after row.
    std::vector<uint8_t> rgb; // rows top first
    const uint8_t *at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    int lum(int x, int y) const {
        const uint8_t *p = at(x, y);
        // Integer weighted brightness with weights 3, 6 and 1: pure red (255, 0, 0) gives 76, and
        // anything with 3r + 6g + b below 10 reads 0.
        return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
    }
};

std::vector<uint8_t> readAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le(const std::vector<uint8_t> &b, size_t at, int bytes) {
    uint32_t v = 0;
    // Builds the value from the highest byte down: bytes 0x36 0x00 give 54.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + i];
    return v;
}

// Uncompressed 24-bit BMP with a 40-byte header, rows bottom first.
Bmp readBmp(const fs::path &p) {
    Bmp bmp;
    const std::vector<uint8_t> b = readAll(p);
    // 54 bytes is the 14-byte file header plus the 40-byte info header.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        bmp.error = "not a BMP";
        return bmp;
    }
    const uint32_t offset = le(b, 10, 4);
    const int32_t w = int32_t(le(b, 18, 4)), h = int32_t(le(b, 22, 4));
    // Header size 40, one plane, 24 bits per pixel and compression 0; anything else is refused.
    if (le(b, 14, 4) != 40 || le(b, 26, 2) != 1 || le(b, 28, 2) != 24 || le(b, 30, 4) != 0) {
        bmp.error = "not an uncompressed 24-bit BMP";
        return bmp;
    }
    // A negative height, which marks a top-down BMP, is refused here too.
    if (w <= 0 || h <= 0) {
        bmp.error = "bad size";
        return bmp;
    }
    // Rows padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, padded to 16.
    const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
    // The file-size field at offset 2 must equal the real size, and all rows must lie inside the
    // file, so the copy below stays in bounds.
    if (le(b, 2, 4) != b.size() || offset + row * h > b.size()) {
        bmp.error = "size fields disagree with the file";
        return bmp;
    }
    bmp.width = w;
    bmp.height = h;
    bmp.rgb.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Source rows run bottom first and pixels are stored blue, green, red; both are turned
            // around here.
            const uint8_t *s = &b[offset + row * (h - 1 - y) + size_t(x) * 3];
            uint8_t *d = &bmp.rgb[(size_t(y) * w + x) * 3];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    bmp.valid = true;
    return bmp;
}

int diff(const Bmp &a, int ax, int ay, const Bmp &b, int bx, int by) {
    const uint8_t *p = a.at(ax, ay), *q = b.at(bx, by);
    // Sum of per-channel differences, from 0 to 765.
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}

struct PictureRow {
    const char *path;
    int width, height;
    // Only pictures with this flag are checked for seams.
    bool tiles;       // wraps seamlessly
    // Only pictures with this flag are checked for dark edges.
    bool blackBorder; // blended additively and filtered across its repeat
};

const PictureRow Pictures[] = {
    {"Textures/wall01.bmp", 256, 256, true, false},
    {"Textures/wall02.bmp", 256, 256, true, false},
    {"Textures/wall03.bmp", 256, 256, true, false},
    {"Textures/wall04.bmp", 256, 256, true, false},
    {"Textures/wall05.bmp", 256, 256, true, false},
    {"Textures/wall06.bmp", 256, 256, true, false},
    {"Textures/wall07.bmp", 256, 256, true, false},
    {"Textures/wall08.bmp", 256, 256, true, false},
    {"Textures/wall09.bmp", 256, 256, true, false},
    {"Textures/wall10.bmp", 256, 256, true, false},
    {"Textures/wall11.bmp", 256, 256, true, false},
    {"Textures/wall12.bmp", 256, 256, true, false},
    {"Textures/SnowCliffBack.bmp", 512, 512, false, false},
    {"Textures/SnowCliffFront.bmp", 512, 512, false, false},
    {"Textures/SnowCliffBottom.bmp", 512, 512, false, false},
    {"Textures/SnowCliffTop.bmp", 512, 512, false, false},
    {"Textures/SnowCliffLeft.bmp", 512, 512, false, false},
    {"Textures/SnowCliffRight.bmp", 512, 512, false, false},
    {"Textures/explo.bmp", 128, 128, false, true},
    {"Textures/Particle.bmp", 64, 64, false, true},
    {"Textures/crosshair.bmp", 64, 64, false, true},
    {"Textures/KorvaneL.bmp", 512, 512, false, true},
    {"Textures/Font.bmp", 256, 256, false, false},
    {"BG.bmp", 128, 128, true, false},
    {"tex000.bmp", 128, 128, false, false},
    {"tex001.bmp", 128, 128, false, false},
};

fs::path makeTempDir(const char *tag) {
    const fs::path dir = fs::temp_directory_path() /
                         ("korvane_pictures_" + std::string(tag) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void generate(const fs::path &dir) {
    // Pictures and font go into one directory, and both runs use this, so the repeat test compares
    // the same set.
    assetgen::makePictures(dir.string());
    assetgen::makeFont(dir.string());
}

class Pack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = makeTempDir("a");
        // Generated once; every test reads from this directory.
        generate(dir_);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static Bmp load(const std::string &rel) { return readBmp(dir_ / rel); }
    static fs::path dir_;
};
fs::path Pack::dir_;

TEST_F(Pack, EveryPictureIsAValid24BitBmpOfItsSize) {
    for (const PictureRow &row : Pictures) {
        SCOPED_TRACE(row.path);
        ASSERT_TRUE(fs::exists(dir_ / row.path));
        const Bmp bmp = load(row.path);
        ASSERT_TRUE(bmp.valid) << bmp.error;
        EXPECT_EQ(bmp.width, row.width);
        EXPECT_EQ(bmp.height, row.height);
    }
}

TEST_F(Pack, NoPictureIsFlat) {
    for (const PictureRow &row : Pictures) {
        SCOPED_TRACE(row.path);
        const Bmp bmp = load(row.path);
        ASSERT_TRUE(bmp.valid);
        double sum = 0, sum2 = 0;
        const double n = double(bmp.width) * bmp.height;
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x) {
                sum += bmp.lum(x, y);
                sum2 += double(bmp.lum(x, y)) * bmp.lum(x, y);
            }
        // Standard deviation of brightness; the max with 0 keeps rounding from taking the square
        // root of a tiny negative.
        const double spread = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
        // A standard deviation above 6 levels counts as not flat.
        EXPECT_GT(spread, 6.0);
    }
}

// Seen through a repeating texture, the last column is followed by the first
// and the last row by the first: those steps must look like any other step.
TEST_F(Pack, TiledPicturesWrapWithoutSeams) {
    for (const PictureRow &row : Pictures) {
        if (!row.tiles)
            continue;
        SCOPED_TRACE(row.path);
        const Bmp b = load(row.path);
        ASSERT_TRUE(b.valid);
        const int w = b.width, h = b.height;
        double inner = 0, wrapX = 0, wrapY = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x + 1 < w; ++x)
                inner += diff(b, x, y, b, x + 1, y);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y + 1 < h; ++y)
                inner += diff(b, x, y, b, x, y + 1);
        // Horizontal pairs number (w-1)*h and vertical ones w*(h-1); every tiled entry in the
        // table is square, where both are equal: 256x256 gives 2 * 255 * 256 = 130560 pairs in
        // all.
        inner /= 2.0 * (w - 1) * h;
        for (int y = 0; y < h; ++y)
            wrapX += diff(b, w - 1, y, b, 0, y);
        for (int x = 0; x < w; ++x)
            wrapY += diff(b, x, h - 1, b, x, 0);
        wrapX /= h;
        wrapY /= w;
        // The step across the wrap may be at most 1.6 times the average step plus 3, so a picture
        // with fine grain is allowed proportionally more.
        EXPECT_LT(wrapX, 1.6 * inner + 3) << "inner step " << inner;
        EXPECT_LT(wrapY, 1.6 * inner + 3) << "inner step " << inner;
    }
}

TEST_F(Pack, WallsAreTwelveDifferentMaterials) {
    std::vector<std::vector<double>> means;
    for (int n = 1; n <= 12; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Textures/wall%02d.bmp", n);
        const Bmp b = load(name);
        ASSERT_TRUE(b.valid);
        std::vector<double> m(3, 0.0);
        // Sums per channel, as channels repeat every three bytes.
        for (size_t i = 0; i < b.rgb.size(); ++i)
            m[i % 3] += b.rgb[i];
        for (double &v : m)
            v /= double(b.width) * b.height;
        means.push_back(m);
    }
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b) {
            const double d = std::fabs(means[a][0] - means[b][0]) +
                             std::fabs(means[a][1] - means[b][1]) +
                             std::fabs(means[a][2] - means[b][2]);
            // Every one of the 66 pairs must differ by more than 6 in summed channel means.
            EXPECT_GT(d, 6.0) << "walls " << a + 1 << " and " << b + 1 << " look alike";
        }
}

TEST_F(Pack, AdditivePicturesHaveBlackBorders) {
    for (const PictureRow &row : Pictures) {
        if (!row.blackBorder)
            continue;
        SCOPED_TRACE(row.path);
        const Bmp b = load(row.path);
        ASSERT_TRUE(b.valid);
        int brightest = 0;
        for (int i = 0; i < b.width; ++i) {
            // Top and bottom rows here, the left and right columns in the next loop; the corners
            // are read twice, which does not change a maximum.
            brightest = std::max({brightest, b.lum(i, 0), b.lum(i, b.height - 1)});
        }
        for (int i = 0; i < b.height; ++i)
            brightest = std::max({brightest, b.lum(0, i), b.lum(b.width - 1, i)});
        // At most 6 levels on any edge pixel.
        EXPECT_LE(brightest, 6);
    }
}

TEST_F(Pack, EditorSphereTexelIsNotBlack) {
    // The editor's sphere has no texture coordinates: it shows the corner texel.
    const Bmp b = load("tex001.bmp");
    ASSERT_TRUE(b.valid);
    // Rows are top first, so (0, height-1) is the bottom-left corner and (width-1, 0) the
    // top-right one.
    EXPECT_GT(b.lum(0, b.height - 1), 80);
    EXPECT_GT(b.lum(b.width - 1, 0), 80);
}

// ---- Sky box: corners and texture coordinates as the game draws the box.
struct SkyCorner {
    // The face corners are listed in the order the game draws them, with s and t each 0 or 1.
    int x, y, z; // -1 or +1: which side of the box on each axis
    int s, t;
};
const char *SkyFiles[6] = {"Back", "Front", "Bottom", "Top", "Left", "Right"};
// Rows follow the order of SkyFiles.
const SkyCorner SkyTable[6][4] = {
    {{-1, -1, -1, 0, 0}, {-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}},
    {{-1, -1, 1, 1, 0}, {-1, 1, 1, 1, 1}, {1, 1, 1, 0, 1}, {1, -1, 1, 0, 0}},
    {{-1, -1, -1, 1, 0}, {-1, -1, 1, 1, 1}, {1, -1, 1, 0, 1}, {1, -1, -1, 0, 0}},
    {{-1, 1, -1, 1, 1}, {-1, 1, 1, 1, 0}, {1, 1, 1, 0, 0}, {1, 1, -1, 0, 1}},
    {{-1, -1, -1, 1, 0}, {-1, -1, 1, 0, 0}, {-1, 1, 1, 0, 1}, {-1, 1, -1, 1, 1}},
    {{1, -1, -1, 0, 0}, {1, -1, 1, 1, 0}, {1, 1, 1, 1, 1}, {1, 1, -1, 0, 1}},
};

bool sameCorner(const SkyCorner &a, const SkyCorner &b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Texel of a face at texture coordinate (s, t): t = 0 is the picture's bottom row.
void texel(int n, float s, float t, int &x, int &y) {
    // The coordinate scaled to a texel and clamped, so s = 1 gives the last column: with n = 512,
    // s = 1 and t = 0 give (511, 511).
    x = std::clamp(int(std::floor(s * float(n))), 0, n - 1);
    // t is flipped because Bmp rows are top first.
    y = std::clamp(int(std::floor((1 - t) * float(n))), 0, n - 1);
}

TEST_F(Pack, SkyFacesMeetAlongEveryEdge) {
    Bmp faces[6];
    for (int f = 0; f < 6; ++f) {
        faces[f] = load(std::string("Textures/SnowCliff") + SkyFiles[f] + ".bmp");
        ASSERT_TRUE(faces[f].valid);
    }
    // All faces are taken to be as wide as the first.
    const int n = faces[0].width;
    int edges = 0;
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            // Two corners in common make a shared edge.
            int ka[2], kb[2], found = 0;
            // Adjacent faces of the box share two corners and opposite faces none; the pair of
            // indices stored together always names the same corner of the box on both faces.
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    if (sameCorner(SkyTable[a][i], SkyTable[b][j]) && found < 2) {
                        ka[found] = i;
                        kb[found] = j;
                        ++found;
                    }
            // Skips opposite faces; the six faces give 15 pairs, of which 12 are edges.
            if (found < 2)
                continue;
            ++edges;
            SCOPED_TRACE(std::string(SkyFiles[a]) + "/" + SkyFiles[b]);
            double across = 0, inward = 0;
            const int samples = 128;
            for (int k = 0; k < samples; ++k) {
                // Sample points at the middle of 128 equal steps along the edge, never at its
                // ends.
                const float l = (float(k) + 0.5f) / float(samples);
                const auto along = [l](int from, int to) {
                    return float(from) + float(to - from) * l;
                };
                const SkyCorner &a0 = SkyTable[a][ka[0]], &a1 = SkyTable[a][ka[1]];
                const SkyCorner &b0 = SkyTable[b][kb[0]], &b1 = SkyTable[b][kb[1]];
                int ax, ay, bx, by;
                // The same point of the edge is found on both faces by interpolating each face's
                // own s and t between the two shared corners.
                texel(n, along(a0.s, a1.s), along(a0.t, a1.t), ax, ay);
                texel(n, along(b0.s, b1.s), along(b0.t, b1.t), bx, by);
                across += diff(faces[a], ax, ay, faces[b], bx, by);
                // One texel into face a, away from the edge.
                const int ix = a0.s == a1.s ? (ax == 0 ? 1 : n - 2) : ax;
                const int iy = a0.t == a1.t ? (ay == 0 ? 1 : n - 2) : ay;
                inward += diff(faces[a], ax, ay, faces[a], ix, iy);
            }
            across /= samples;
            inward /= samples;
            // The jump across the edge may be up to twice the step one texel inside the face, plus
            // 6.
            EXPECT_LT(across, 2.0 * inward + 6) << "step inside the face " << inward;
        }
    // All twelve edges of the box must have been found.
    EXPECT_EQ(edges, 12);
}

// ---- Font: cell (c, r), row 0 at the top, holds code 32 + 16r + c; the
// glyph window is the cell across and 0.12 of the picture down from its top.
struct Cell {
    int x0, y0, w, h;
};
Cell cellOf(const Bmp &font, int code) {
    // Sixteen columns and eight rows hold 128 codes, 32 to 159. A 256x256 font gives 16x32 cells,
    // and 'A' (65) lands in column 1, row 2, at (16, 64).
    const int w = font.width / 16, h = font.height / 8;
    return {((code - 32) % 16) * w, ((code - 32) / 16) * h, w, h};
}

TEST_F(Pack, FontKeepsWhatTheWindowsEdgesReadBlank) {
    const Bmp f = load("Textures/Font.bmp");
    ASSERT_TRUE(f.valid);
    // Linear filtering reads one texel past each side of a window; the window
    // ends inside this row.
    const int lastRow = int(std::floor(0.12 * f.height));
    for (int code = 32; code < 160; ++code) {
        const Cell c = cellOf(f, code);
        SCOPED_TRACE(code);
        int ink = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // The first and last columns, the first row and every row from lastRow down.
                const bool outside = x == 0 || x == c.w - 1 || y == 0 || y >= lastRow;
                if (outside)
                    ink = std::max(ink, f.lum(c.x0 + x, c.y0 + y));
            }
        // Brightness 0, which still allows pixels whose weighted sum stays below 10.
        EXPECT_EQ(ink, 0);
    }
}

int inkCount(const Bmp &f, int code, int *rowSum = nullptr, int *left = nullptr,
             int *right = nullptr) {
    const Cell c = cellOf(f, code);
    // With no ink, left stays at the cell width and right at -1.
    int count = 0, rows = 0, lo = c.w, hi = -1;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (f.lum(c.x0 + x, c.y0 + y) > 40) {
                ++count;
                rows += y;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    if (rowSum)
        *rowSum = rows;
    if (left)
        *left = lo;
    if (right)
        *right = hi;
    return count;
}

TEST_F(Pack, FontHasRedGlyphsInTheRightCells) {
    const Bmp f = load("Textures/Font.bmp");
    ASSERT_TRUE(f.valid);
    EXPECT_EQ(inkCount(f, ' '), 0);
    // Each character of the HUD's words must show more than 12 ink pixels.
    for (char ch : std::string("VIE:0123456789FRAGCretoenrgyMOUS!")) {
        SCOPED_TRACE(std::string(1, ch));
        EXPECT_GT(inkCount(f, ch), 12);
    }
    // The glyphs are a light red, the HUD showing the picture's own colours;
    // their outline is dark.
    const Cell v = cellOf(f, 'V');
    int outline = 0;
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x) {
            const uint8_t *p = f.at(v.x0 + x, v.y0 + y);
            // Bright pixels must be clearly red: red above 1.5 times green and twice blue.
            if (p[0] > 100) {
                EXPECT_GT(p[0], 1.5 * p[1]);
                EXPECT_GT(p[0], 2 * p[2]);
            }
            // Outline pixels are those with red from 1 to 40; more than 20 are required.
            outline += p[0] > 0 && p[0] <= 40;
        }
    EXPECT_GT(outline, 20);
    // The last column of every cell stays blank: filtering would draw it at
    // the left edge of the next glyph.
    for (int code = 32; code < 160; ++code) {
        const Cell c = cellOf(f, code);
        for (int y = 0; y < c.h; ++y)
            EXPECT_EQ(f.lum(c.x0 + c.w - 1, c.y0 + y), 0) << code;
    }
    // Upright: a full stop sits low in its cell, an apostrophe high.
    int dotRows = 0, quoteRows = 0;
    const int dots = inkCount(f, '.', &dotRows), quotes = inkCount(f, '\'', &quoteRows);
    ASSERT_GT(dots, 0);
    ASSERT_GT(quotes, 0);
    // Integer mean ink row; with 32-row cells the full stop must average below row 16 and the
    // apostrophe above it.
    EXPECT_GT(dotRows / dots, f.height / 8 / 2);
    EXPECT_LT(quoteRows / quotes, f.height / 8 / 2);
    // Not mirrored: 'L' has its stem on the left of its ink and the foot going right.
    int left = 0, right = 0;
    inkCount(f, 'L', nullptr, &left, &right);
    const Cell l = cellOf(f, 'L');
    int stem = 0, tip = 0;
    for (int y = 0; y < l.h; ++y) {
        // The leftmost ink column of 'L' must have more than twice as many lit rows as its
        // rightmost.
        stem += f.lum(l.x0 + left, l.y0 + y) > 40;
        tip += f.lum(l.x0 + right, l.y0 + y) > 40;
    }
    EXPECT_GT(stem, 2 * tip);
    // 'W' is wider than 'I'.
    int il, ir, wl, wr;
    inkCount(f, 'I', nullptr, &il, &ir);
    inkCount(f, 'W', nullptr, &wl, &wr);
    // Compares ink spans: if 'I' is one column wide its span is 0, so 'W' needs any span above 0.
    EXPECT_GT(wr - wl, 2 * (ir - il));
}

// The cell is drawn as wide as the advance: the letters of the HUD's words,
// with their outline, fill most of it, so words read as words.
TEST_F(Pack, LettersFillTheirAdvance) {
    const Bmp f = load("Textures/Font.bmp");
    ASSERT_TRUE(f.valid);
    std::vector<double> inkFill, drawnFill;
    for (char ch : std::string("VIECretoenrgyFRAGMOUS0123456789")) {
        const Cell c = cellOf(f, ch);
        int inkLo = c.w, inkHi = -1, lo = c.w, hi = -1;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int l = f.lum(c.x0 + x, c.y0 + y);
                // Any non-zero brightness, outline included, widens the drawn span; only
                // brightness above 40 widens the ink span.
                if (l > 0)
                    lo = std::min(lo, x), hi = std::max(hi, x);
                if (l > 40)
                    inkLo = std::min(inkLo, x), inkHi = std::max(inkHi, x);
            }
        // Span over cell width: 12 columns of a 16-wide cell give 0.75.
        inkFill.push_back(double(inkHi - inkLo + 1) / c.w);
        drawnFill.push_back(double(hi - lo + 1) / c.w);
    }
    std::sort(inkFill.begin(), inkFill.end());
    std::sort(drawnFill.begin(), drawnFill.end());
    // With 31 characters the median is the element at index 15 after sorting; printed for
    // information, then checked below.
    std::printf("median fill of the advance: ink %.2f, with its outline %.2f\n",
                inkFill[inkFill.size() / 2], drawnFill[drawnFill.size() / 2]);
    EXPECT_GE(inkFill[inkFill.size() / 2], 0.5);
    EXPECT_GE(drawnFill[drawnFill.size() / 2], 0.75);
}

TEST_F(Pack, ASecondRunWritesTheSameBytes) {
    const fs::path again = makeTempDir("again");
    generate(again);
    for (const PictureRow &row : Pictures) {
        SCOPED_TRACE(row.path);
        const std::vector<uint8_t> x = readAll(dir_ / row.path), y = readAll(again / row.path);
        // A non-empty first file keeps two missing files from comparing equal.
        ASSERT_FALSE(x.empty());
        EXPECT_TRUE(x == y);
    }
    fs::remove_all(again);
}

} // namespace
