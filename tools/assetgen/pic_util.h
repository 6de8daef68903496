// Small toolkit for the procedural pictures: colours and a float canvas; the
// random numbers and the noise are in maths.h.
#pragma once
#include "image.h"
#include "maths.h"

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
    return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f};
}
Rgb mix(Rgb a, Rgb b, float t);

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
