// The generators' one maths toolkit: constants, easing, fixed-seed random
// numbers, lattice hashes and value noise, for the pictures, the models and
// the sounds alike. Everything is deterministic: the same code gives the same
// bytes on every machine with the same compiler and libm. The shipped assets
// are made from these exact results, so a variant that differs from another
// only in its constants stays a variant of its own instead of being merged.
#pragma once
#include <cstdint>

namespace assetgen {

constexpr double Pi = 3.14159265358979323846;
constexpr float PiF = 3.14159265f;

float clamp01(float x);
double clamp01(double x);
// Hermite step from 0 at e0 to 1 at e1.
float smoothstep(float e0, float e1, float x);
double smoothstep(double e0, double e1, double x);
float lerp(float a, float b, float t);
double lerp(double a, double b, double t);
// Positive remainder, for wrapping lattice and texel coordinates.
int wrapi(int x, int n);
float fract(float x);

// splitmix64, in single precision: the pictures' generator.
class SplitMix64 {
  public:
    explicit SplitMix64(uint64_t seed) : state_(seed) {}
    uint32_t next();
    float uniform();                 // [0, 1)
    float range(float lo, float hi); // [lo, hi)
    int below(int n);                // 0 .. n-1
  private:
    uint64_t state_;
};

// xorshift32, in double precision: the sounds' generator.
class XorShift32 {
  public:
    explicit XorShift32(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform() { return (next() >> 8) * (1.0 / 16777216.0); } // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }              // [-1, 1)

  private:
    uint32_t state_;
};

// Two lattice hashes of the same build with different mixing constants: the
// pictures use hash3, the models' noise hash3b.
uint32_t hash3(int x, int y, int z, uint32_t seed);
uint32_t hash3b(int x, int y, int z, uint32_t seed);
float hashUnit(int x, int y, int z, uint32_t seed); // hash3 in [0, 1)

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

// Unbounded 3D value noise and fbm in [0, 1], quintic fade (the sky).
float noise3(float x, float y, float z, uint32_t seed);
float fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain = 0.5f);
// Unbounded 3D value noise and fbm in about -1..1, cubic fade (the skins).
double signedNoise3(double x, double y, double z, uint32_t seed);
double signedFbm3(double x, double y, double z, uint32_t seed, int octaves = 4);

} // namespace assetgen
