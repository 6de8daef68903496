/*
 * Signal helpers shared by the sound effects and the instruments. Svf and Wander keep state
 * between calls, so each instance must see one signal in order. The free functions are envelope
 * curves and in-place passes over a Signal of floats. encodeWav16 turns a finished signal into a
 * WAV file through toPcm16, which clamps anything past ±1, so a signal is best normalised before
 * it is encoded.
 */
#include "audio_dsp.h"
#include "bytes.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

Svf::Out Svf::process(double x, double cutoffHz, double q, double rate) {
    // Cutoff is held between 10 Hz and 0.45 × rate so tan() stays finite below Nyquist; q is
    // floored at 0.05 so k = 1/q cannot blow up.
    const double f = std::clamp(cutoffHz, 10.0, rate * 0.45);
    const double g = std::tan(Pi * f / rate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Both integrator states are updated trapezoidally from this sample's outputs and carry over
    // to the next call.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

// A new random target is drawn whenever count_ wraps to 0, and the walk starts from the old one.
// Smoothstep eases the move: with hold 4, t runs 0, .25, .5, .75 and s runs 0, .156, .5, .844.
// hold_ must be nonzero because it is used as a divisor and a modulus.
double Wander::next() {
    if (count_ == 0) {
        from_ = to_;
        to_ = rng_.bipolar();
    }
    const double t = double(count_) / hold_;
    count_ = (count_ + 1) % hold_;
    const double s = t * t * (3.0 - 2.0 * t);
    return lerp(from_, to_, s);
}

// Points must be sorted by time. Two points at the same time make a step to the later value.
double curve(const std::vector<std::pair<double, double>> &points, double t) {
    if (points.empty())
        return 0.0;
    if (t <= points.front().first)
        return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        if (t <= points[i].first) {
            const auto &[t0, v0] = points[i - 1];
            const auto &[t1, v1] = points[i];
            return t1 > t0 ? lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
        }
    }
    return points.back().second;
}

// For example, t60 = 0.5 gives 10^-3 = 0.001 (−60 dB) at t = 0.5.
double decay60(double t, double t60) {
    return t <= 0.0 ? 1.0 : std::pow(10.0, -3.0 * t / t60);
}

double softClip(double x) {
    return std::tanh(x);
}

Signal silence(double seconds, int rate) {
    return Signal(size_t(std::lround(seconds * rate)), 0.0f);
}

// dst is grown with zeros so src fits at offset; offset is taken as non-negative.
void mixInto(Signal &dst, const Signal &src, double gain, int offset) {
    if (dst.size() < src.size() + size_t(offset))
        dst.resize(src.size() + size_t(offset), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[i + size_t(offset)] += float(src[i] * gain);
}

void dcBlock(Signal &s, double hz, int rate) {
    const double r = std::exp(-2.0 * Pi * hz / rate);
    double xPrev = 0.0, yPrev = 0.0;
    for (float &v : s) {
        const double y = v - xPrev + r * yPrev;
        xPrev = v;
        yPrev = y;
        v = float(y);
    }
}

// Each fade multiplies its edge sample by 0 and rises to almost 1 at fadeIn or fadeOut samples in.
// When the two fades overlap, both gains apply.
void fadeEdges(Signal &s, int fadeIn, int fadeOut) {
    const int n = int(s.size());
    for (int i = 0; i < fadeIn && i < n; ++i)
        s[size_t(i)] *= float(0.5 - 0.5 * std::cos(Pi * i / fadeIn));
    for (int i = 0; i < fadeOut && i < n; ++i)
        s[size_t(n - 1 - i)] *= float(0.5 - 0.5 * std::cos(Pi * i / fadeOut));
}

double peakOf(const Signal &s) {
    double p = 0.0;
    for (float v : s)
        p = std::max(p, double(std::fabs(v)));
    return p;
}

// A silent signal has no peak and is left unchanged.
void normalise(Signal &s, double peak) {
    const double p = peakOf(s);
    if (p <= 0.0)
        return;
    const double g = peak / p;
    for (float &v : s)
        v = float(v * g);
}

// The range is symmetric at ±32767, so −32768 is never produced.
std::vector<int16_t> toPcm16(const Signal &s) {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = int16_t(std::clamp(std::lround(double(s[i]) * 32767.0), -32767L, 32767L));
    return out;
}

static void putTag(std::vector<uint8_t> &b, const char *tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(tag[i]));
}

// The header is 44 bytes, so the RIFF size is 36 + data. The byte rate is rate × 2 and the block
// align is 2, for 16-bit mono.
std::vector<uint8_t> encodeWav16(const Signal &s, int rate) {
    const std::vector<int16_t> pcm = toPcm16(s);
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate) * 2);
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (int16_t v : pcm)
        put16(b, uint16_t(v));
    return b;
}

} // namespace assetgen::audio
