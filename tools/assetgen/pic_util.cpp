/*
 * Turns procedural colour functions into pictures: shade() samples a function into a float Canvas,
 * halve() box-filters a Canvas down, and toImage() clamps and rounds it into an 8-bit Image.
 * reliefLight() is a separate step for height maps, giving a brightness factor per texel that a
 * caller multiplies into colour.
 */
#include "pic_util.h"

#include <algorithm>
#include <cmath>

namespace assetgen::pic {

Rgb mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}

Canvas shade(int w, int h, int ss, const std::function<Rgb(float, float)> &f) {
    Canvas c(w, h);
    // With ss = 2 each texel averages four samples at 0.25 and 0.75 of a texel in each direction,
    // so inv is 1/4.
    const float inv = 1.0f / float(ss * ss);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb sum;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx)
                    sum = sum + f((float(x) + (float(sx) + 0.5f) / float(ss)) / float(w),
                                  (float(y) + (float(sy) + 0.5f) / float(ss)) / float(h));
            c.at(x, y) = sum * inv;
        }
    return c;
}

Canvas halve(const Canvas &c) {
    // Odd sizes drop the last column or row: a canvas 5 wide gives 2.
    Canvas out(c.width / 2, c.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) = (c.at(2 * x, 2 * y) + c.at(2 * x + 1, 2 * y) + c.at(2 * x, 2 * y + 1) +
                            c.at(2 * x + 1, 2 * y + 1)) *
                           0.25f;
    return out;
}

static uint8_t toByte(float v) {
    // Values outside 0..1, as added glows can give, clamp first; 0.5 becomes 127.5 and rounds to
    // 128.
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
                // Neighbours wrap, so border texels read the opposite edge and the lighting tiles
                // like the height map.
                return height[size_t(wrapi(yy, h)) * w + wrapi(xx, w)];
            };
            const float dx = (hgt(x + 1, y) - hgt(x - 1, y)) * 0.5f * strength;
            const float dy = (hgt(x, y + 1) - hgt(x, y - 1)) * 0.5f * strength;
            const float nx = -dx, ny = -dy, nz = 1;
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            const float d = (nx * lx + ny * ly + nz * lz) / len;
            // Dividing by lz makes flat ground (d = lz) exactly 1; slopes facing the light rise
            // above 1, and the 0.15 floor keeps slopes turned away from going black.
            out[size_t(y) * w + x] = std::max(0.15f, d / lz);
        }
    return out;
}

} // namespace assetgen::pic
