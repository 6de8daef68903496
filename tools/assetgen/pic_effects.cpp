// Effect sprites, the title picture, the launcher's background and the
// editor's pictures. Sprites, crosshair and title are blended additively
// with their own colours, so black is their transparent colour and their
// borders stay black (the textures repeat, and filtering reads across).
#include "pic_makers.h"
#include "pic_text.h"
#include "pic_util.h"

#include <algorithm>
#include <cmath>

namespace assetgen::pic {
namespace {

// Centred coordinates: x, y in -1..1 across the picture.
Canvas sprite(int size, int ss, const std::function<Rgb(float, float)> &f) {
    return shade(size, size, ss, [&](float u, float v) { return f(2 * u - 1, 2 * v - 1); });
}

} // namespace

Image makeExplosion() {
    return toImage(sprite(128, 2, [](float x, float y) {
        const float r = std::hypot(x, y);
        const float ang = std::atan2(y, x);
        // Billows: noise on the circle plus finer churn inside.
        const float edgeN = fbm3(std::cos(ang) * 1.6f, std::sin(ang) * 1.6f, 0.3f, 4, 601);
        const float churn = fbm3(x * 3.0f, y * 3.0f, 1.7f, 5, 602);
        const float radius = 0.62f + 0.3f * (edgeN - 0.5f);
        const float body = 1 - smoothstep(radius - 0.25f, radius + 0.08f, r);
        const float heat = clamp01(
            body * (std::pow(churn, 1.6f) * 1.7f + 0.45f * (1 - r / radius)) * (1.2f - 0.7f * r));
        Rgb c = mix(rgb8(0, 0, 0), rgb8(170, 30, 4), smoothstep(0.0f, 0.3f, heat));
        c = mix(c, rgb8(255, 128, 20), smoothstep(0.25f, 0.6f, heat));
        c = mix(c, rgb8(255, 236, 150), smoothstep(0.6f, 0.95f, heat));
        // Sparks beyond the ball.
        return c * (1 - smoothstep(0.88f, 0.98f, r));
    }));
}

Image makeParticle() {
    return toImage(sprite(64, 2, [](float x, float y) {
        const float r2 = x * x + y * y;
        const float glow =
            std::max(0.0f, std::exp(-r2 * 4.5f) - std::exp(-4.5f)) / (1 - std::exp(-4.5f));
        const float core = std::exp(-r2 * 30.0f);
        const Rgb halo = rgb8(255, 176, 110) * glow;
        return (halo + rgb8(255, 250, 236) * core) * (r2 < 1 ? 1.0f : 0.0f);
    }));
}

Image makeCrosshair() {
    return toImage(sprite(64, 4, [](float x, float y) {
        const float r = std::hypot(x, y);
        const float px = 2.0f / 64; // one texel in these units
        float ink = 0;
        // A thin ring broken at the four ticks.
        const float ang = std::fabs(std::fmod(std::atan2(y, x) + 2 * PiF, PiF / 2) - PiF / 4);
        const float ring = 1 - smoothstep(0.7f * px, 1.3f * px, std::fabs(r - 0.42f));
        ink = std::max(ink, ring * smoothstep(0.25f, 0.35f, ang));
        // Four ticks from the ring outwards, and a centre dot.
        const float ax = std::fabs(x), ay = std::fabs(y);
        const float tickH = (1 - smoothstep(0.8f * px, 1.4f * px, ay)) * (ax > 0.3f && ax < 0.8f);
        const float tickV = (1 - smoothstep(0.8f * px, 1.4f * px, ax)) * (ay > 0.3f && ay < 0.8f);
        ink = std::max({ink, tickH, tickV});
        ink = std::max(ink, 1 - smoothstep(1.2f * px, 2.2f * px, r));
        const Rgb col =
            mix(rgb8(140, 255, 160), rgb8(230, 255, 230), 1 - smoothstep(0.0f, 0.2f, r));
        return col * (ink * (1 - smoothstep(0.88f, 0.95f, std::max(ax, ay))));
    }));
}

Image makeTitle() {
    constexpr int N = 512;
    std::vector<float> cov(size_t(N) * N, 0.0f);
    const TextFace face(ASSETGEN_FONT);
    // Lays a line of text into a coverage buffer, width texels wide, centred.
    auto layout = [&](std::vector<float> &into, const std::u32string &text, float width, float base,
                      float tighten) {
        float size = 100;
        float natural = 0;
        for (char32_t ch : text)
            natural += face.render(ch, size, size).advance;
        size *= width / natural;
        std::vector<GlyphBitmap> glyphs;
        float total = 0;
        for (char32_t ch : text) {
            glyphs.push_back(face.render(ch, size, size));
            total += glyphs.back().advance - tighten;
        }
        float pen = (N - total) / 2;
        for (const GlyphBitmap &g : glyphs) {
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x) {
                    const int px = int(std::lround(pen)) + g.left + x;
                    const int py = int(base) - g.top + y;
                    if (px >= 0 && py >= 0 && px < N && py < N)
                        into[size_t(py) * N + px] = g.coverage[size_t(y) * g.width + x] / 255.0f;
                }
            pen += g.advance - tighten;
        }
        return size;
    };
    // The turning 3D emblem fills the middle of the screen in front of this
    // picture, so the name sits low, under it, and the ridge high, above it;
    // the first step a player takes is written at the very top.
    const float baseline = 478;
    float em = 100;
    std::vector<float> hint(size_t(N) * N, 0.0f);
    if (face.ok()) {
        em = layout(cov, U"KORVANE", 300, baseline, 4);
        layout(hint, U"Clic droit pour commencer", 230, 34, 0);
    }
    // A soft blue glow around the letters: separable box blur, three passes.
    std::vector<float> glow = cov, tmp(cov.size());
    const int rad = 9;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                float s = 0;
                for (int k = -rad; k <= rad; ++k)
                    s += glow[size_t(y) * N + std::clamp(x + k, 0, N - 1)];
                tmp[size_t(y) * N + x] = s / (2 * rad + 1);
            }
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                float s = 0;
                for (int k = -rad; k <= rad; ++k)
                    s += tmp[size_t(std::clamp(y + k, 0, N - 1)) * N + x];
                glow[size_t(y) * N + x] = s / (2 * rad + 1);
            }
    }
    // A ridge of peaks drawn as a glowing line above the word.
    auto ridge = [](float x) {
        const float peaks[][2] = {{0.08f, 0.0f},  {0.2f, 0.42f}, {0.27f, 0.3f}, {0.38f, 0.75f},
                                  {0.47f, 0.55f}, {0.56f, 1.0f}, {0.66f, 0.6f}, {0.74f, 0.8f},
                                  {0.84f, 0.35f}, {0.92f, 0.0f}};
        for (int k = 0; k + 1 < 10; ++k)
            if (x >= peaks[k][0] && x <= peaks[k + 1][0]) {
                const float t = (x - peaks[k][0]) / (peaks[k + 1][0] - peaks[k][0]);
                return lerp(peaks[k][1], peaks[k + 1][1], t);
            }
        return 0.0f;
    };
    Canvas c(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const size_t i = size_t(y) * N + x;
            const float down = (float(y) - (baseline - 0.73f * em)) / (0.73f * em);
            // Ice: white at the top of the letters, blue towards the baseline,
            // with a bright band across.
            Rgb fill = mix(rgb8(255, 255, 255), rgb8(90, 160, 255), clamp01(down));
            fill =
                fill + rgb8(120, 120, 120) * (std::exp(-std::pow((down - 0.42f) * 9, 2.0f)) * 0.6f);
            Rgb col = rgb8(30, 100, 255) * std::min(1.0f, glow[i] * 1.6f) + fill * cov[i];
            // The ridge line, fading at both ends.
            const float u = (float(x) + 0.5f) / N;
            const float ry = 112 - 62 * ridge(u);
            const float d = std::fabs(float(y) + 0.5f - ry);
            const float fadeEnds = smoothstep(0.08f, 0.2f, u) * (1 - smoothstep(0.8f, 0.92f, u));
            const float line = (1 - smoothstep(0.6f, 1.6f, d)) + 0.35f * std::exp(-d / 5.0f);
            col = col + rgb8(150, 200, 255) * (line * fadeEnds);
            // A rule over the word.
            const float ruleD = std::fabs(float(y) + 0.5f - (baseline - 0.73f * em - 22));
            const float rule = (1 - smoothstep(0.5f, 1.5f, ruleD)) * smoothstep(0.12f, 0.3f, u) *
                               (1 - smoothstep(0.7f, 0.88f, u));
            col = col + rgb8(120, 170, 255) * rule;
            col = col + rgb8(200, 210, 225) * hint[i];
            c.at(x, y) = col;
        }
    return toImage(c);
}

Image makeLauncherBg() {
    return toImage(shade(128, 128, 2, [](float u, float v) {
        const float cloud = tileFbm(u, v, 4, 5, 701);
        const Cells frost = tileCells(u, v, 6, 702, 0.9f);
        const float crack = 1 - smoothstep(0.0f, 0.05f, frost.f2 - frost.f1);
        const float shimmer = tileFbm(u, v, 16, 3, 703);
        Rgb c = mix(rgb8(10, 14, 22), rgb8(38, 50, 70), smoothstep(0.2f, 0.8f, cloud));
        c = c + rgb8(50, 72, 100) * (crack * (0.3f + 0.5f * shimmer));
        return c;
    }));
}

Image makeEditorTex(int n) {
    if (n == 0) {
        // A neutral grid, the look of an untextured editor surface.
        return toImage(shade(128, 128, 2, [](float u, float v) {
            const float fu = fract(u * 8), fv = fract(v * 8);
            const float line = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv)) * 16;
            const float major = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) * 128;
            const float n0 = tileFbm(u, v, 8, 3, 801);
            Rgb c = rgb8(120, 124, 130) * (0.92f + 0.16f * n0);
            c = mix(rgb8(70, 74, 82), c, smoothstep(0.4f, 0.9f, line));
            return mix(rgb8(200, 160, 60), c, smoothstep(1.0f, 2.5f, major));
        }));
    }
    // Steel blue, even at the corners: the preview sphere shows one texel of it.
    return toImage(shade(128, 128, 2, [](float u, float v) {
        const float e = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) * 128;
        const float brushed = tileFbmXY(u, v, 2, 64, 3, 811);
        const Rgb plate = rgb8(150, 166, 190) * (0.85f + 0.25f * brushed);
        return mix(rgb8(172, 186, 206), plate, smoothstep(6.0f, 10.0f, e));
    }));
}

} // namespace assetgen::pic
