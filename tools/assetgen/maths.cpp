/*
 * Implements the deterministic maths toolkit: scalar helpers, the splitmix64 generator, two
 * integer lattice hashes, and value and Worley noise built on them. hashUnit turns hash3 into a
 * float in [0, 1). The tileable 2D noises sample it at lattice corners wrapped by wrapi, so the
 * pattern repeats across the unit square, and the 3D noises blend eight corners through the shared
 * latticeNoise3 template. The fbm and ridged sums offset the seed per octave and divide by the
 * summed amplitudes, which keeps them in the single-octave range. Apart from each SplitMix64's own
 * counter, nothing holds state.
 */
#include "maths.h"

#include <cmath>

namespace assetgen {

float clamp01(float x) {
    // Both comparisons are false for NaN, so a NaN input comes back unchanged.
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}
double clamp01(double x) {
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}
float smoothstep(float e0, float e1, float x) {
    // e0 and e1 must differ, since their difference is the divisor.
    const float t = clamp01((x - e0) / (e1 - e0));
    // 3t² − 2t³ has zero slope at both ends; t = 0.25 gives 0.0625 · 2.5 = 0.15625.
    return t * t * (3 - 2 * t);
}
double smoothstep(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
int wrapi(int x, int n) {
    // In C++ the remainder keeps the sign of x, so -1 % 4 is -1 and adding n gives 3; n must be
    // positive.
    const int m = x % n;
    return m < 0 ? m + n : m;
}
float fract(float x) {
    return x - std::floor(x);
}

uint32_t SplitMix64::next() {
    // The state advances by a fixed odd increment on each call, and two xor-shift-multiply rounds
    // then scramble the new value.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Only the upper 32 bits of the mixed 64-bit value are returned.
    return uint32_t((z ^ (z >> 31)) >> 32);
}
float SplitMix64::uniform() {
    // The top 24 bits fit a float's mantissa exactly, so scaling by 2^-24 gives a multiple of
    // 1/16777216 strictly below 1.
    return float(next() >> 8) * (1.0f / 16777216.0f);
}
float SplitMix64::range(float lo, float hi) {
    return lo + (hi - lo) * uniform();
}
int SplitMix64::below(int n) {
    // n must be positive: zero would divide by zero, and a negative n converts to a huge unsigned
    // divisor.
    return int(next() % uint32_t(n));
}

namespace {

uint32_t rotl(uint32_t h, int r) {
    // r must lie in 1..31; fold3 only passes 13 and 17.
    return (h << r) | (h >> (32 - r));
}

// The common part of both lattice hashes: the seed and the three coordinates
// folded in with rotations between them.
uint32_t fold3(int x, int y, int z, uint32_t seed, int secondRotation) {
    // Each coordinate is multiplied by its own odd constant and folded in between rotations, so
    // each axis is mixed differently.
    uint32_t h = seed * 0x9E3779B1u;
    h ^= uint32_t(x) * 0x85EBCA77u;
    h = rotl(h, 13);
    h ^= uint32_t(y) * 0xC2B2AE3Du;
    h = rotl(h, secondRotation);
    h ^= uint32_t(z) * 0x27D4EB2Fu;
    return h;
}

// Trilinear blend of the eight lattice values around (x, y, z).
template <class T, class Fade, class Corner>
T latticeNoise3(T x, T y, T z, Fade fade, Corner corner) {
    // floor rather than truncation, so negative coordinates fall in the cell below: x = -0.25
    // gives cell -1 with fraction 0.75.
    const T fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = int(fx), iy = int(fy), iz = int(fz);
    // The fractions are eased before blending, so the blend has no crease at cell boundaries.
    const T tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
    auto at = [&](int i, int j, int k) { return corner(ix + i, iy + j, iz + k); };
    // The blend runs along x, then y; a and b are the iz and iz + 1 faces, which are then blended
    // along z.
    const T a = lerp(lerp(at(0, 0, 0), at(1, 0, 0), tx), lerp(at(0, 1, 0), at(1, 1, 0), tx), ty);
    const T b = lerp(lerp(at(0, 0, 1), at(1, 0, 1), tx), lerp(at(0, 1, 1), at(1, 1, 1), tx), ty);
    return lerp(a, b, tz);
}

float quintic(float t) {
    // 6t⁵ − 15t⁴ + 10t³ in Horner form: 0 at 0, 1 at 1, and its first and second derivatives
    // vanish at both ends; t = 0.5 gives 0.5.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

uint32_t hash3(int x, int y, int z, uint32_t seed) {
    uint32_t h = fold3(x, y, z, seed, 17);
    // Final avalanche: alternating xor-shifts and odd multiplies spread the folded bits across the
    // whole word.
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
// Same fold but with a different second rotation and different finisher constants, so it yields
// different values from hash3 for the same arguments.
uint32_t hash3b(int x, int y, int z, uint32_t seed) {
    uint32_t h = fold3(x, y, z, seed, 13);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
float hashUnit(int x, int y, int z, uint32_t seed) {
    // The top 24 bits scaled by 2^-24 give [0, 1), never exactly 1.
    return float(hash3(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

float tileNoise(float u, float v, int period, uint32_t seed) {
    return tileNoiseXY(u, v, period, period, seed);
}

float tileNoiseXY(float u, float v, int periodX, int periodY, uint32_t seed) {
    // Texture units become lattice units; u = 0.3 with periodX 8 gives x = 2.4, which is cell 2
    // with fraction 0.4.
    const float x = u * float(periodX), y = v * float(periodY);
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = quintic(x - fx), ty = quintic(y - fy);
    // Corners wrap modulo the period: with period 8, cell 7's right neighbour is column 0, so the
    // noise matches itself across u = 1.
    const int x0 = wrapi(ix, periodX), x1 = wrapi(ix + 1, periodX);
    const int y0 = wrapi(iy, periodY), y1 = wrapi(iy + 1, periodY);
    // z = 0 keeps these corner values apart from tileCells' jitter hashes, which use z = 1 and 2.
    const float a = hashUnit(x0, y0, 0, seed), b = hashUnit(x1, y0, 0, seed);
    const float c = hashUnit(x0, y1, 0, seed), d = hashUnit(x1, y1, 0, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

float tileFbm(float u, float v, int period, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the period so it still tiles the unit square, and the seed steps by
        // 101 per octave so the octaves differ.
        sum += amp * tileNoise(u, v, period << o, seed + 101u * uint32_t(o));
        norm += amp;
        amp *= gain;
    }
    // octaves must be at least 1, because norm is the divisor.
    return sum / norm;
}

float tileFbmXY(float u, float v, int periodX, int periodY, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Same as tileFbm with the gain fixed at 0.5; both periods double together, so the streaks
        // keep their aspect ratio.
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
        // The noise is folded about its midpoint: n = 0.5 gives a crest of 1, and n = 0 or 1 gives
        // 0. Squaring narrows the crests.
        const float r = 1 - std::fabs(2 * n - 1);
        sum += amp * r * r;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

Cells tileCells(float u, float v, int period, uint32_t seed, float jitter) {
    // In cell units each unit square holds one feature point, and only the 3x3 block of cells
    // around the sample is searched.
    const float x = u * float(period), y = v * float(period);
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    Cells best;
    // Large start values make the first candidate become f1.
    best.f1 = best.f2 = 1e9f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            const int wx = wrapi(cx, period), wy = wrapi(cy, period);
            // The margin centres the jitter range in the cell: with jitter 0.8 a point lies
            // between 0.1 and 0.9 across its cell, and any jitter up to 1 keeps it inside.
            const float margin = (1 - jitter) * 0.5f;
            // The wrapped index gives a cell across the seam the same offset as its twin, while
            // float(cx) keeps the point on the sample's side, so distances tile.
            const float px = float(cx) + margin + jitter * hashUnit(wx, wy, 1, seed);
            const float py = float(cy) + margin + jitter * hashUnit(wx, wy, 2, seed);
            const float d = std::hypot(px - x, py - y);
            // A new nearest point demotes the old nearest to f2; a farther point can still replace
            // f2.
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                // Row-major index of the wrapped cell, in 0..period²−1, so a cell has the same id
                // on both sides of the seam.
                best.id = wy * period + wx;
                // These use the unwrapped position, so near the edges they can fall slightly
                // outside [0, 1].
                best.cx = px / float(period);
                best.cy = py / float(period);
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    return best;
}

float noise3(float x, float y, float z, uint32_t seed) {
    // Unwrapped lattice with a quintic fade and hashUnit corners, so the value stays in [0, 1) and
    // never repeats periodically.
    return latticeNoise3(x, y, z, quintic,
                         [seed](int i, int j, int k) { return hashUnit(i, j, k, seed); });
}

float fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise3(x, y, z, seed + 977u * uint32_t(o));
        norm += amp;
        amp *= gain;
        // The factor is slightly off 2, so each octave's cells are not an exact subdivision of the
        // previous octave's cells.
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
    }
    return sum / norm;
}

double signedNoise3(double x, double y, double z, uint32_t seed) {
    return latticeNoise3(
        x, y, z, [](double t) { return t * t * (3 - 2 * t); },
        [seed](int i, int j, int k) { return hash3b(i, j, k, seed) / 2147483647.5 - 1.0; });
}

double signedFbm3(double x, double y, double z, uint32_t seed, int octaves) {
    // The starting amplitude cancels out when sum is divided by norm; only the 0.5 ratio between
    // octaves matters.
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * signedNoise3(x, y, z, seed + uint32_t(i) * 101u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        z *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

} // namespace assetgen
