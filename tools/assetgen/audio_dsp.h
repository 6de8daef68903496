// Small signal toolkit shared by the sound effects and the music samples.
#pragma once
#include "maths.h"

#include <cstdint>
#include <vector>

namespace assetgen::audio {

using Signal = std::vector<float>;

// Trapezoidal state-variable filter: stays stable while its cutoff moves every sample.
class Svf {
  public:
    struct Out {
        double low, band, high;
    };
    void reset() { ic1_ = ic2_ = 0.0; }
    Out process(double x, double cutoffHz, double q, double rate);
    double low(double x, double f, double q, double rate) { return process(x, f, q, rate).low; }
    double high(double x, double f, double q, double rate) { return process(x, f, q, rate).high; }
    // Band-pass scaled to unity gain at the centre.
    double band(double x, double f, double q, double rate) {
        return process(x, f, q, rate).band / q;
    }

  private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Smoothed random walk in [-1, 1], new target every `hold` samples.
class Wander {
  public:
    Wander(uint32_t seed, int hold) : rng_(seed), hold_(hold) {}
    double next();

  private:
    XorShift32 rng_;
    int hold_;
    int count_ = 0;
    double from_ = 0.0, to_ = 0.0;
};

// Piecewise-linear curve through (time, value) points; flat outside them.
double curve(const std::vector<std::pair<double, double>> &points, double t);
// Exponential decay with the given time to fall by 60 dB.
double decay60(double t, double t60);
double softClip(double x);

Signal silence(double seconds, int rate);
void mixInto(Signal &dst, const Signal &src, double gain, int offset = 0);
// Removes DC and rumble below `hz` with a gentle one-pole high-pass.
void dcBlock(Signal &s, double hz, int rate);
// Raised-cosine fades so a sound starts and ends at rest.
void fadeEdges(Signal &s, int fadeIn, int fadeOut);
double peakOf(const Signal &s);
void normalise(Signal &s, double peak);

// Canonical RIFF/WAVE, PCM 16-bit mono.
std::vector<uint8_t> encodeWav16(const Signal &s, int rate);
std::vector<int16_t> toPcm16(const Signal &s);

} // namespace assetgen::audio
