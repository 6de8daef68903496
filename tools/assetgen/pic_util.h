// Small toolkit for the procedural pictures: colours, a fixed PRNG, tileable
// noise and a float canvas. Everything is deterministic: the same code gives
// the same bytes on every machine with the same compiler and libm.
#pragma once
#include "image.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen::pic {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
// Colour from 0..255 components.
inline Rgb rgb8(int r, int g, int b) {
    return {r / 255.f, g / 255.f, b / 255.f};
}

float clamp01(float x);
float smoothstep(float e0, float e1, float x);
float lerp(float a, float b, float t);
Rgb mix(Rgb a, Rgb b, float t);
// Positive remainder, for wrapping lattice and texel coordinates.
int wrapi(int x, int n);
float fract(float x);

// splitmix64: our own generator, so the output never depends on a library.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint32_t next();
    float uniform();                 // [0, 1)
    float range(float lo, float hi); // [lo, hi)
    int below(int n);                // 0 .. n-1
  private:
    uint64_t state_;
};

uint32_t hash3(int x, int y, int z, uint32_t seed);
float hashUnit(int x, int y, int z, uint32_t seed); // [0, 1)

// Value noise on a lattice of period cells (wraps at u, v = 0 and 1), u and v
// in texture units; result in [0, 1].
float tileNoise(float u, float v, int period, uint32_t seed);
// Value noise with separate periods along u and v (streaks, grain).
float tileNoiseXY(float u, float v, int periodX, int periodY, uint32_t seed);
float tileFbmXY(float u, float v, int periodX, int periodY, int octaves, uint32_t seed);
// Sum of octaves, each doubling the period: tileable over the unit square.
float tileFbm(float u, float v, int period, int octaves, uint32_t seed, float gain = 0.5f);
// 1 - |2n - 1| summed: sharp crests, for rock and cracks.
float tileRidged(float u, float v, int period, int octaves, uint32_t seed);

// Periodic Worley noise on a period x period grid of jittered points.
struct Cells {
    float f1 = 0, f2 = 0; // distances (in cell units) to the nearest two points
    int id = 0;           // stable id of the nearest cell
    float cx = 0, cy = 0; // nearest point, texture units
};
Cells tileCells(float u, float v, int period, uint32_t seed, float jitter = 0.8f);

// Unbounded 3D value noise and fbm, for the sky.
float noise3(float x, float y, float z, uint32_t seed);
float fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain = 0.5f);

// A float picture; rows top first like Image.
struct Canvas {
    int width = 0, height = 0;
    std::vector<Rgb> px;
    Canvas(int w, int h) : width(w), height(h), px(size_t(w) * h) {}
    Rgb &at(int x, int y) { return px[size_t(y) * width + x]; }
    const Rgb &at(int x, int y) const { return px[size_t(y) * width + x]; }
};

// Evaluates f at each texel centre (u, v in [0, 1), v down), averaging ss x ss samples.
Canvas shade(int w, int h, int ss, const std::function<Rgb(float, float)> &f);
// Halves a canvas with a 2x2 box filter (wrapping sizes stay tileable).
Canvas halve(const Canvas &c);
Image toImage(const Canvas &c);

// Relief lighting over a tileable height map (wraps at the borders), light
// from the upper left; returns a factor around 1 per texel.
std::vector<float> reliefLight(const std::vector<float> &height, int w, int h, float strength);

} // namespace assetgen::pic
