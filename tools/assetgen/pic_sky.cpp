// The snowy mountain sky box. The scene is a function of the viewing
// direction only: a valley ringed by snowy peaks under a pale winter sky.
// Each texel of each face asks for the direction of the box point the game
// draws it at, so the six faces meet without seams by construction.
#include "pic_makers.h"
#include "pic_util.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen::pic {
namespace {

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
float dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 normalize(V3 a) {
    return a * (1.0f / std::sqrt(dot(a, a)));
}

// One corner of a face: the box corner (signs of the half sizes) and the
// texture coordinate the game gives it.
struct SkyCorner {
    int sx, sy, sz;
    int s, t;
};

// Corner order and texture coordinates as the sky box drawing lays them.
void faceCorners(int slot, SkyCorner out[4]) {
    static const SkyCorner table[6][4] = {
        {{-1, -1, -1, 0, 0}, {-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}}, // back
        {{-1, -1, 1, 1, 0}, {-1, 1, 1, 1, 1}, {1, 1, 1, 0, 1}, {1, -1, 1, 0, 0}},     // front
        {{-1, -1, -1, 1, 0}, {-1, -1, 1, 1, 1}, {1, -1, 1, 0, 1}, {1, -1, -1, 0, 0}}, // bottom
        {{-1, 1, -1, 1, 1}, {-1, 1, 1, 1, 0}, {1, 1, 1, 0, 0}, {1, 1, -1, 0, 1}},     // top
        {{-1, -1, -1, 1, 0}, {-1, -1, 1, 0, 0}, {-1, 1, 1, 0, 1}, {-1, 1, -1, 1, 1}}, // left
        {{1, -1, -1, 0, 0}, {1, -1, 1, 1, 0}, {1, 1, 1, 1, 1}, {1, 1, -1, 0, 1}},     // right
    };
    for (int k = 0; k < 4; ++k)
        out[k] = table[slot][k];
}

constexpr float BoxHalf[3] = {200, 100, 200};

// ---- The terrain: a height grid, metres, y up, viewer above the origin.
constexpr int GridN = 2048;
constexpr float GridHalf = 16000;
constexpr float EyeHeight = 40;
constexpr float MaxRay = 15500;

class Terrain {
  public:
    Terrain() : h_(size_t(GridN) * GridN) {
        for (int j = 0; j < GridN; ++j)
            for (int i = 0; i < GridN; ++i)
                h_[size_t(j) * GridN + i] = shape(cellX(i), cellX(j));
        for (float v : h_)
            maxH_ = std::max(maxH_, v);
    }
    float maxHeight() const { return maxH_; }

    float height(float x, float z) const {
        const float gx = (x + GridHalf) / cell(), gz = (z + GridHalf) / cell();
        const float fx = std::floor(gx), fz = std::floor(gz);
        const int i = std::clamp(int(fx), 0, GridN - 2), j = std::clamp(int(fz), 0, GridN - 2);
        const float tx = std::clamp(gx - fx, 0.0f, 1.0f), tz = std::clamp(gz - fz, 0.0f, 1.0f);
        const float a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
        return lerp(lerp(a, b, tx), lerp(c, d, tx), tz);
    }
    V3 normal(float x, float z) const {
        const float e = cell();
        const float dx = height(x + e, z) - height(x - e, z);
        const float dz = height(x, z + e) - height(x, z - e);
        return normalize({-dx, 2 * e, -dz});
    }

  private:
    static float cell() { return 2 * GridHalf / (GridN - 1); }
    static float cellX(int i) { return -GridHalf + float(i) * cell(); }
    float at(int i, int j) const { return h_[size_t(j) * GridN + i]; }

    // A gently rolling snowfield around the viewer, rising into a ring of
    // ridged peaks a few kilometres out.
    static float shape(float x, float z) {
        const float u = (x + GridHalf) / (2 * GridHalf), v = (z + GridHalf) / (2 * GridHalf);
        const float r = std::hypot(x, z);
        const float ring = smoothstep(1100, 4200, r);
        const float ridges = tileRidged(u, v, 10, 7, 501);
        const float massif = tileFbm(u, v, 5, 4, 502);
        const float floorUndulation = (tileFbm(u, v, 40, 4, 503) - 0.5f) * 18;
        const float mountains = ring * (300 + 1700 * ridges * ridges + 900 * massif);
        return floorUndulation + mountains;
    }

    std::vector<float> h_;
    float maxH_ = 0;
};

const V3 SunDir = normalize({0.55f, 0.42f, -0.72f});

Rgb skyColour(V3 d) {
    const float el = std::max(d.y, 0.0f);
    Rgb c = mix(rgb8(214, 224, 236), rgb8(120, 158, 208), std::pow(el, 0.55f));
    c = mix(c, rgb8(72, 110, 176), smoothstep(0.5f, 1.0f, el));
    // Sun: a warm halo and a small bright disc.
    const float s = std::max(0.0f, dot(d, SunDir));
    c = c + rgb8(255, 220, 170) * (0.35f * std::pow(s, 12.0f) + 0.5f * std::pow(s, 200.0f));
    if (s > 0.9994f)
        c = rgb8(255, 250, 236);
    // Clouds on a high layer, faded towards the horizon where they would alias.
    if (d.y > 0.01f) {
        const float k = 2.6f / d.y;
        const float px = d.x * k, pz = d.z * k;
        const float n = fbm3(px * 0.45f, pz * 0.45f, 0.5f, 6, 511);
        const float wisps = fbm3(px * 4.0f, pz * 0.8f, 3.5f, 4, 512);
        const float dens = smoothstep(0.50f, 0.72f, n * 0.8f + wisps * 0.25f);
        const float fade = smoothstep(0.02f, 0.2f, d.y);
        const Rgb cloud = mix(rgb8(170, 178, 192), rgb8(250, 250, 252),
                              smoothstep(0.3f, 0.8f, n) * 0.6f + 0.4f * std::pow(s, 4.0f));
        c = mix(c, cloud, dens * fade * 0.9f);
    }
    return c;
}

Rgb hazeColour(V3 d) {
    return mix(skyColour({d.x, 0.0f, d.z}), rgb8(200, 210, 224), 0.3f);
}

class SkyScene {
  public:
    Rgb look(V3 d) const {
        const V3 eye{0, EyeHeight, 0};
        float t = 1, prevT = 0;
        bool hit = false;
        while (t < MaxRay) {
            const V3 p = eye + d * t;
            if (d.y > 0 && p.y > terrain_.maxHeight())
                break;
            const float gap = p.y - terrain_.height(p.x, p.z);
            if (gap < 0) {
                hit = true;
                break;
            }
            prevT = t;
            t += std::max({gap * 0.35f, t * 0.002f, 0.5f});
        }
        if (!hit)
            return d.y >= 0 ? skyColour(d) : hazeColour(d);
        // Close in on the surface.
        float lo = prevT, hi = t;
        for (int k = 0; k < 10; ++k) {
            const float mid = 0.5f * (lo + hi);
            const V3 p = eye + d * mid;
            (p.y - terrain_.height(p.x, p.z) < 0 ? hi : lo) = mid;
        }
        return surface(eye + d * hi, hi, d);
    }

  private:
    float sunShadow(V3 p) const {
        float t = 5, light = 1;
        for (int k = 0; k < 48 && t < 8000; ++k) {
            const V3 q = p + SunDir * t;
            if (q.y > terrain_.maxHeight())
                break;
            const float gap = q.y - terrain_.height(q.x, q.z);
            light = std::min(light, 12.0f * gap / t);
            if (light < 0)
                return 0;
            t += std::max(gap * 0.5f, t * 0.08f);
        }
        return clamp01(light);
    }

    Rgb surface(V3 p, float dist, V3 d) const {
        const V3 n = terrain_.normal(p.x, p.z);
        const float detail = fbm3(p.x * 0.02f, p.y * 0.02f, p.z * 0.02f, 5, 521);
        const float fine = fbm3(p.x * 0.6f, p.y * 0.6f, p.z * 0.6f, 3, 522);
        // Snow clings where the slope allows, more of it higher up.
        const float snowLine = 0.62f - 0.12f * smoothstep(300, 1800, p.y) + 0.25f * (detail - 0.5f);
        const float snow = smoothstep(snowLine, snowLine + 0.1f, n.y);
        const Rgb rockCol =
            mix(rgb8(70, 66, 64), rgb8(112, 104, 98), detail) * (0.8f + 0.3f * fine);
        const Rgb snowCol = mix(rgb8(226, 232, 242), rgb8(250, 252, 255), fine);
        Rgb albedo = mix(rockCol, snowCol, snow);
        // Below the viewer a frozen lake, wind-swept, with scattered stones around it.
        const float r = std::hypot(p.x, p.z);
        const float shore = 650 + 220 * (fbm3(p.x * 0.003f, 0.0f, p.z * 0.003f, 3, 523) - 0.5f);
        const float crackle = fbm3(p.x * 0.08f, 0.0f, p.z * 0.08f, 4, 524);
        const float cracks = 1 - smoothstep(0.0f, 0.06f, std::fabs(crackle - 0.5f));
        Rgb ice = mix(rgb8(112, 146, 172), rgb8(176, 200, 216), detail);
        ice = mix(ice, rgb8(230, 238, 246), cracks * 0.4f);
        const float drift = smoothstep(0.55f, 0.75f, fbm3(p.x * 0.01f, 1.3f, p.z * 0.03f, 4, 525));
        ice = mix(ice, snowCol, drift * 0.8f);
        albedo = mix(albedo, ice, 1 - smoothstep(shore - 30, shore + 30, r));
        const float stones = smoothstep(0.72f, 0.78f, fbm3(p.x * 0.05f, 2.7f, p.z * 0.05f, 4, 526));
        const float onShore = smoothstep(shore, shore + 40, r) * (1 - smoothstep(1400, 1800, r));
        albedo = mix(albedo, rockCol * 0.7f, stones * onShore);
        const float diffuse = std::max(0.0f, dot(n, SunDir)) * sunShadow(p);
        const Rgb sun = rgb8(255, 246, 228) * (1.05f * diffuse);
        const Rgb ambient = rgb8(150, 172, 210) * (0.42f + 0.18f * n.y);
        Rgb c = albedo * (sun + ambient);
        // Distance haze, denser low down.
        const float haze = 1 - std::exp(-dist / 9000.0f) * (0.9f + 0.1f * smoothstep(0, 800, p.y));
        return mix(c, hazeColour(d), clamp01(haze));
    }

    Terrain terrain_;
};

} // namespace

const char *skyFaceName(int slot) {
    static const char *names[6] = {"Back", "Front", "Bottom", "Top", "Left", "Right"};
    return names[slot];
}

void skyFacePoint(int slot, float s, float t, float out[3]) {
    SkyCorner c[4];
    faceCorners(slot, c);
    out[0] = out[1] = out[2] = 0;
    for (const SkyCorner &k : c) {
        const float w = (k.s ? s : 1 - s) * (k.t ? t : 1 - t);
        out[0] += w * float(k.sx) * BoxHalf[0];
        out[1] += w * float(k.sy) * BoxHalf[1];
        out[2] += w * float(k.sz) * BoxHalf[2];
    }
}

Image makeSkyFace(int slot) {
    static const SkyScene scene; // the terrain grid is built once for all six faces
    const int n = SkySize;
    // Image rows run top first; texture t runs from the bottom row up.
    auto sample = [&](float x, float y) {
        float p[3];
        skyFacePoint(slot, x / n, 1 - y / n, p);
        return scene.look(normalize({p[0], p[1], p[2]}));
    };
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            c.at(x, y) = sample(float(x) + 0.5f, float(y) + 0.5f);
    // Four more samples only where the picture changes sharply (ridges, clouds).
    Canvas out = c;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Rgb &p = c.at(x, y);
            float contrast = 0;
            for (const auto &o : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int xx = std::clamp(x + o.first, 0, n - 1),
                          yy = std::clamp(y + o.second, 0, n - 1);
                const Rgb &q = c.at(xx, yy);
                contrast = std::max(contrast, std::fabs(p.r - q.r) + std::fabs(p.g - q.g) +
                                                  std::fabs(p.b - q.b));
            }
            if (contrast < 0.08f)
                continue;
            Rgb sum = p;
            for (const auto &o :
                 {std::pair{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}})
                sum = sum + sample(float(x) + o.first, float(y) + o.second);
            out.at(x, y) = sum * 0.2f;
        }
    return toImage(out);
}

} // namespace assetgen::pic
