// The desktop icons: the title emblem's chrome K between its two blades, on a
// dark badge for the game and on a drafting grid for the map editor, at every
// size the desktop's icon theme asks for.
#include "assetgen.h"
#include "image.h"
#include "pic_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace assetgen {

namespace {

using pic::mix;
using pic::Rgb;
using pic::rgb8;

struct Rgba {
    Rgb c;
    float a = 0;
};

// Source-over for premultiplied-free colours.
Rgba over(Rgba top, Rgba under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0)
        return {};
    return {(top.c * top.a + under.c * (under.a * (1 - top.a))) * (1 / a), a};
}

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Signed distance to a rounded square of half side h and corner radius r.
float roundedSquare(float x, float y, float h, float r) {
    const float qx = std::fabs(x) - h + r, qy = std::fabs(y) - h + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

// The emblem's chrome: sky above a bright horizon over glowing ground, seen
// in a surface whose height runs from -1 (bottom) to 1 (top).
Rgb chrome(float height) {
    Rgb c = height > 0
                ? mix(rgb8(190, 215, 240), rgb8(40, 64, 130), smoothstep(0.0f, 1.0f, height))
                : mix(rgb8(255, 190, 90), rgb8(120, 36, 12), smoothstep(0.0f, 0.9f, -height));
    return mix(c, rgb8(255, 255, 245), 1 - smoothstep(0.0f, 0.12f, std::fabs(height)));
}

enum class Kind { Game, Editor };

// One sample of the icon, x right and y up in -1..1; px is one pixel in those units.
Rgba sample(Kind kind, float x, float y, float px) {
    // Strokes stay at least about one and a half pixels wide at the small sizes.
    const float stroke = std::max(0.075f, 0.8f * px);
    const float rim = std::max(0.035f, 0.9f * px);

    Rgba out;
    const float badge = roundedSquare(x, y, 0.94f, 0.22f);
    if (badge < 0) {
        Rgb back;
        if (kind == Kind::Game) {
            back = mix(rgb8(30, 42, 66), rgb8(8, 10, 18),
                       smoothstep(-0.2f, 1.3f, std::hypot(x, y + 0.2f)));
        } else {
            back = mix(rgb8(22, 58, 112), rgb8(12, 32, 70), smoothstep(-1.0f, 1.0f, -y));
            // Drafting grid, lines a few pixels apart whatever the size.
            const float cell = std::max(0.25f, 5 * px);
            const float gx = std::fabs(std::remainder(x, cell)),
                        gy = std::fabs(std::remainder(y, cell));
            const float line = std::min(gx, gy);
            back = mix(back, rgb8(110, 160, 220),
                       0.55f * (1 - smoothstep(0.25f * px, 0.9f * px, line)));
        }
        // A thin bright edge inside the badge.
        back = mix(back, rgb8(150, 170, 200),
                   0.7f * (1 - smoothstep(0.0f, std::max(0.03f, px), -badge)));
        out = {back, 1};
    }

    // The K of the emblem on its 0.7 x 1 cell, placed in the middle.
    struct Seg {
        float x0, y0, x1, y1;
    };
    static const Seg k[] = {{0, 0, 0, 1}, {0.08f, 0.45f, 0.66f, 1}, {0.26f, 0.6f, 0.7f, 0}};
    const float scale = px > 2.0f / 23 ? 1.4f : 1.05f, left = -0.7f * scale / 2,
                bottom = -0.5f * scale;
    float d = 1e9f;
    for (const Seg &s : k)
        d = std::min(d, segmentDistance(x, y, left + s.x0 * scale, bottom + s.y0 * scale,
                                        left + s.x1 * scale, bottom + s.y1 * scale));
    // The blades: pointed bars under and over the letter.
    auto blade = [&](float cy, float halfLength, float halfThick) {
        const float t = std::fabs(x) / halfLength;
        if (t >= 1)
            return 1e9f;
        const float taper = t < 0.85f ? 1 : 1 - (t - 0.85f) / 0.15f;
        return std::fabs(y - cy) - std::max(halfThick * taper, 0.0f);
    };
    const float bladeLow = blade(bottom - 0.19f, 0.8f, std::max(0.045f, 0.7f * px));
    const float bladeHigh = blade(-bottom + 0.18f, 0.66f, std::max(0.03f, 0.55f * px));
    // Below 24 pixels the blades would run into the letter: the K alone, larger.
    const bool tiny = px > 2.0f / 23;
    const float shape = tiny ? d - stroke : std::min({d - stroke, bladeLow, bladeHigh});
    if (shape < rim) {
        Rgba dark{rgb8(6, 8, 14), 1};
        out = over(dark, out);
        if (shape < 0) {
            // Chrome height from the letter's own box, so the horizon crosses its middle.
            const float h = std::clamp(y / (-bottom + 0.1f), -1.0f, 1.0f);
            Rgb c = chrome(h);
            const float highlight = 1 - smoothstep(0.0f, 0.35f, std::hypot(x + 0.22f, y - 0.28f));
            c = mix(c, rgb8(255, 255, 255), 0.6f * highlight);
            out = {c, 1};
        }
    }
    return out;
}

bool writeIcon(const std::string &path, Kind kind, int size) {
    const int ss = size <= 32 ? 8 : 4;
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    const float px = 2.0f / float(size);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sj = 0; sj < ss; ++sj)
                for (int si = 0; si < ss; ++si) {
                    const float x =
                        ((float(i) + (float(si) + 0.5f) / float(ss)) / float(size)) * 2 - 1;
                    const float y =
                        1 - ((float(j) + (float(sj) + 0.5f) / float(ss)) / float(size)) * 2;
                    const Rgba s = sample(kind, x, y, px);
                    r += s.c.r * s.a;
                    g += s.c.g * s.a;
                    b += s.c.b * s.a;
                    a += s.a;
                }
            uint8_t *p = &rgba[(size_t(j) * size + i) * 4];
            const float n = float(ss * ss);
            // Colours are averaged weighted by coverage, so edges do not darken.
            const float w = a > 0 ? 1 / a : 0;
            p[0] = uint8_t(std::lround(clamp01(r * w) * 255));
            p[1] = uint8_t(std::lround(clamp01(g * w) * 255));
            p[2] = uint8_t(std::lround(clamp01(b * w) * 255));
            p[3] = uint8_t(std::lround(clamp01(a / n) * 255));
        }
    return makeParentDirs(path) &&
           stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

} // namespace

bool makeIcons(const std::string &outDir) {
    static const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    bool ok = true;
    for (int size : sizes) {
        const std::string dir =
            outDir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
        for (const auto &[name, kind] : {std::pair{"korvane.png", Kind::Game},
                                         std::pair{"korvane-mapper.png", Kind::Editor}}) {
            const std::string path = dir + name;
            if (!writeIcon(path, kind, size)) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace assetgen
