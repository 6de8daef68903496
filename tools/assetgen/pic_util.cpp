#include "pic_util.h"

#include <algorithm>
#include <cmath>

namespace assetgen::pic {

float clamp01(float x) {
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}
float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Rgb mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}
int wrapi(int x, int n) {
    const int m = x % n;
    return m < 0 ? m + n : m;
}
float fract(float x) {
    return x - std::floor(x);
}

uint32_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}
float Rng::uniform() {
    return float(next() >> 8) * (1.0f / 16777216.0f);
}
float Rng::range(float lo, float hi) {
    return lo + (hi - lo) * uniform();
}
int Rng::below(int n) {
    return int(next() % uint32_t(n));
}

uint32_t hash3(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= uint32_t(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE3Du;
    h = (h << 17) | (h >> 15);
    h ^= uint32_t(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
float hashUnit(int x, int y, int z, uint32_t seed) {
    return float(hash3(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

static float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float tileNoise(float u, float v, int period, uint32_t seed) {
    return tileNoiseXY(u, v, period, period, seed);
}

float tileNoiseXY(float u, float v, int periodX, int periodY, uint32_t seed) {
    const float x = u * periodX, y = v * periodY;
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = fade(x - fx), ty = fade(y - fy);
    const int x0 = wrapi(ix, periodX), x1 = wrapi(ix + 1, periodX);
    const int y0 = wrapi(iy, periodY), y1 = wrapi(iy + 1, periodY);
    const float a = hashUnit(x0, y0, 0, seed), b = hashUnit(x1, y0, 0, seed);
    const float c = hashUnit(x0, y1, 0, seed), d = hashUnit(x1, y1, 0, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

float tileFbm(float u, float v, int period, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * tileNoise(u, v, period << o, seed + 101u * uint32_t(o));
        norm += amp;
        amp *= gain;
    }
    return sum / norm;
}

float tileFbmXY(float u, float v, int periodX, int periodY, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * tileNoiseXY(u, v, periodX << o, periodY << o, seed + 101u * uint32_t(o));
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

float tileRidged(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        const float n = tileNoise(u, v, period << o, seed + 131u * uint32_t(o));
        const float r = 1 - std::fabs(2 * n - 1);
        sum += amp * r * r;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

Cells tileCells(float u, float v, int period, uint32_t seed, float jitter) {
    const float x = u * period, y = v * period;
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    Cells best;
    best.f1 = best.f2 = 1e9f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            const int wx = wrapi(cx, period), wy = wrapi(cy, period);
            const float margin = (1 - jitter) * 0.5f;
            const float px = cx + margin + jitter * hashUnit(wx, wy, 1, seed);
            const float py = cy + margin + jitter * hashUnit(wx, wy, 2, seed);
            const float d = std::hypot(px - x, py - y);
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                best.id = wy * period + wx;
                best.cx = px / period;
                best.cy = py / period;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    return best;
}

float noise3(float x, float y, float z, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = int(fx), iy = int(fy), iz = int(fz);
    const float tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
    float c[2][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                c[k][j][i] = hashUnit(ix + i, iy + j, iz + k, seed);
    const float a = lerp(lerp(c[0][0][0], c[0][0][1], tx), lerp(c[0][1][0], c[0][1][1], tx), ty);
    const float b = lerp(lerp(c[1][0][0], c[1][0][1], tx), lerp(c[1][1][0], c[1][1][1], tx), ty);
    return lerp(a, b, tz);
}

float fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise3(x, y, z, seed + 977u * uint32_t(o));
        norm += amp;
        amp *= gain;
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
    }
    return sum / norm;
}

Canvas shade(int w, int h, int ss, const std::function<Rgb(float, float)> &f) {
    Canvas c(w, h);
    const float inv = 1.0f / float(ss * ss);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb sum;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx)
                    sum = sum + f((x + (sx + 0.5f) / ss) / w, (y + (sy + 0.5f) / ss) / h);
            c.at(x, y) = sum * inv;
        }
    return c;
}

Canvas halve(const Canvas &c) {
    Canvas out(c.width / 2, c.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) = (c.at(2 * x, 2 * y) + c.at(2 * x + 1, 2 * y) + c.at(2 * x, 2 * y + 1) +
                            c.at(2 * x + 1, 2 * y + 1)) *
                           0.25f;
    return out;
}

static uint8_t toByte(float v) {
    return uint8_t(std::lround(clamp01(v) * 255.0f));
}

Image toImage(const Canvas &c) {
    Image img(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const Rgb &p = c.at(x, y);
            img.set(x, y, toByte(p.r), toByte(p.g), toByte(p.b));
        }
    return img;
}

std::vector<float> reliefLight(const std::vector<float> &height, int w, int h, float strength) {
    std::vector<float> out(height.size());
    const float lx = -0.45f, ly = -0.45f, lz = 0.77f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto hgt = [&](int xx, int yy) {
                return height[size_t(wrapi(yy, h)) * w + wrapi(xx, w)];
            };
            const float dx = (hgt(x + 1, y) - hgt(x - 1, y)) * 0.5f * strength;
            const float dy = (hgt(x, y + 1) - hgt(x, y - 1)) * 0.5f * strength;
            const float nx = -dx, ny = -dy, nz = 1;
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            const float d = (nx * lx + ny * ly + nz * lz) / len;
            out[size_t(y) * w + x] = std::max(0.15f, d / lz);
        }
    return out;
}

} // namespace assetgen::pic
