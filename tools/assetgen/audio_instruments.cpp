/*
 * Synthesises each tracker instrument as an s3m::Sample from fixed seeds, so every run gives the
 * same bytes. Drums are rendered sample by sample from oscillators, noise and Svf filters at a
 * fixed rate, then faded. Pitched tones go through renderAdditive, which sums harmonic partials
 * that repeat exactly over a loop length, shaped by a low-pass response and envelope that freeze
 * at a settling point so the tail can loop. Each pitched tone is rendered at note frequency ×
 * period, giving a whole period in samples, and its c2spd is MiddleC × period so C-4 sounds at
 * middle C. makeInstrument maps each Instrument value to its maker and mix level.
 */
#include "audio_instruments.h"

#include "audio_dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>

namespace assetgen::audio {

namespace {

// The drums use this rate, except the crash and riser, which are rendered at 32000.
constexpr int DrumRate = 44100;

// One oscillator of an additive tone: its fundamental makes `cycles` whole
// cycles over the tone's loop, so every partial loops without a seam.
struct Osc {
    // Detuned oscillators differ by one cycle over the loop. For example, the lead's 95, 96 and 97
    // cycles over 6144 samples are 1/96 of the note apart.
    int cycles = 1;
    std::vector<double> amp;   // amplitude of harmonic k + 1
    std::vector<double> phase; // radians, empty for all zero
    double gain = 1.0;
};

// Harmonic k gets 1/k here, the square gets odd harmonics only, and the pulse gets sin(πk·duty)/k.
// Duty 0.5 therefore zeroes the even harmonics, and duty 0.25 zeroes every fourth one.
std::vector<double> sawSpectrum(int harmonics) {
    std::vector<double> a(static_cast<size_t>(harmonics));
    for (int k = 1; k <= harmonics; ++k)
        a[size_t(k - 1)] = 1.0 / k;
    return a;
}

std::vector<double> squareSpectrum(int harmonics) {
    std::vector<double> a(static_cast<size_t>(harmonics), 0.0);
    for (int k = 1; k <= harmonics; k += 2)
        a[size_t(k - 1)] = 1.0 / k;
    return a;
}

std::vector<double> pulseSpectrum(int harmonics, double duty) {
    std::vector<double> a(static_cast<size_t>(harmonics));
    for (int k = 1; k <= harmonics; ++k)
        a[size_t(k - 1)] = std::sin(Pi * k * duty) / k;
    return a;
}

// Two-pole resonant low-pass response at f for the given cutoff.
double lowpassGain(double f, double cutoff, double q) {
    // r is f relative to the cutoff. At r = 1 the gain equals q; well below it the gain is near 1,
    // and above it the gain falls roughly as 1/r².
    const double r = f / cutoff;
    return 1.0 / std::sqrt((1.0 - r * r) * (1.0 - r * r) + (r / q) * (r / q));
}

struct ToneShape {
    std::function<double(double)> cutoff; // Hz over time
    double resonance = 0.8;
    std::function<double(double)> amp; // over time
    // renderAdditive rounds this up to a whole number of loop lengths.
    double settle = 0.3;               // seconds after which both stay still
    int loops = 1;                     // loop lengths kept after settling
};

struct Tone {
    Signal samples;
    uint32_t loopStart = 0, loopEnd = 0;
};

// Sums the partials with a moving low-pass and envelope; once both settle the
// signal repeats exactly every loop length, and that stretch becomes the loop.
Tone renderAdditive(int loopLength, double rate, const std::vector<Osc> &oscs,
                    const ToneShape &shape) {
    // Rounding up to whole loops puts loopStart at phase 0 of every partial. For the bass: 0.45 ×
    // 19777.66 ≈ 8899.9 samples, or 18.54 loops of 480, rounds to 19 loops = 9120 frames; adding 4
    // loops gives 11040 frames.
    const int settleFrames = int(std::ceil(shape.settle * rate / loopLength)) * loopLength;
    const int frames = settleFrames + loopLength * shape.loops;
    // The tables hold one cycle over the loop. A partial with step s reads index (s·n) mod
    // loopLength, so its phase is exact integer arithmetic with no drift.
    std::vector<float> sinTable(static_cast<size_t>(loopLength));
    std::vector<float> cosTable(static_cast<size_t>(loopLength));
    for (int i = 0; i < loopLength; ++i) {
        sinTable[size_t(i)] = float(std::sin(2.0 * Pi * i / loopLength));
        cosTable[size_t(i)] = float(std::cos(2.0 * Pi * i / loopLength));
    }
    struct Partial {
        int64_t step;
        double hz, amp, cosPhase, sinPhase;
    };
    std::vector<Partial> partials;
    for (const Osc &o : oscs) {
        for (size_t k = 0; k < o.amp.size(); ++k) {
            const int64_t step = int64_t(k + 1) * o.cycles;
            // A partial's frequency is its cycles over the loop scaled by rate / loopLength.
            const double hz = double(step) * rate / loopLength;
            // Partials above 0.45 × rate are dropped, and so are zero-amplitude harmonics.
            if (hz > rate * 0.45 || o.amp[k] == 0.0)
                continue;
            // Harmonics with no phase given start at phase 0.
            const double ph = k < o.phase.size() ? o.phase[k] : 0.0;
            partials.push_back({step, hz, o.amp[k] * o.gain, std::cos(ph), std::sin(ph)});
        }
    }
    Tone tone;
    tone.samples.assign(size_t(frames), 0.0f);
    constexpr int Block = 32;
    std::vector<double> ws(partials.size()), wc(partials.size());
    for (int start = 0, end = 0; start < frames; start = end) {
        // Weights are computed once per block of up to 32 samples from the shape at the block's
        // start. Time is capped at settleFrames, so every block from there on gets the same
        // weights.
        const double t = std::min(double(start) / rate, double(settleFrames) / rate);
        const double cutoff = shape.cutoff(t);
        const double amp = shape.amp(t);
        for (size_t p = 0; p < partials.size(); ++p) {
            const double w =
                partials[p].amp * amp * lowpassGain(partials[p].hz, cutoff, shape.resonance);
            ws[p] = w * partials[p].cosPhase; // sin(x + ph) = sin x cos ph + cos x sin ph
            wc[p] = w * partials[p].sinPhase;
        }
        // Blocks never straddle the settling point, so the loop sees still values only.
        end = std::min({frames, start + Block, start < settleFrames ? settleFrames : frames});
        for (int n = start; n < end; ++n) {
            double y = 0.0;
            for (size_t p = 0; p < partials.size(); ++p) {
                // step × n is computed in 64 bits before the modulo.
                const size_t idx = size_t((partials[p].step * n) % loopLength);
                y += ws[p] * sinTable[idx] + wc[p] * cosTable[idx];
            }
            tone.samples[size_t(n)] = float(y);
        }
    }
    // The loop spans [settleFrames, frames), exactly shape.loops loop lengths.
    tone.loopStart = uint32_t(settleFrames);
    tone.loopEnd = uint32_t(frames);
    return tone;
}

// Harmonics (amplitude, phase) of one period of an arbitrary waveform.
void spectrumOf(const std::function<double(double)> &wave, int harmonics, std::vector<double> &amp,
                std::vector<double> &phase) {
    // This is a direct DFT over 8192 points per period, costing harmonics × M complex products.
    constexpr int M = 8192;
    std::vector<double> x(M);
    for (int n = 0; n < M; ++n)
        x[size_t(n)] = wave(double(n) / M);
    amp.assign(size_t(harmonics), 0.0);
    phase.assign(size_t(harmonics), 0.0);
    for (int k = 1; k <= harmonics; ++k) {
        std::complex<double> acc = 0.0;
        for (int n = 0; n < M; ++n)
            acc += x[size_t(n)] * std::polar(1.0, -2.0 * Pi * k * n / M);
        // Scaling by 2/M gives each sinusoid's amplitude. Adding π/2 turns the DFT's cosine phase
        // into the sine phase that renderAdditive uses as sin(x + ph).
        acc *= 2.0 / M;
        amp[size_t(k - 1)] = std::abs(acc);
        phase[size_t(k - 1)] = std::arg(acc) + Pi / 2.0; // as a sine
    }
}

// `level` is the peak of the stored wave: the instruments' balance in the mix.
s3m::Sample toSample(const char *name, Signal s, uint32_t c2spd, double level) {
    // A level of 1.0 therefore peaks at 0.97 of full scale, just inside toPcm16's clamp.
    normalise(s, 0.97 * level);
    s3m::Sample out;
    out.name = name;
    out.data = toPcm16(s);
    out.c2spd = c2spd;
    out.volume = 64;
    return out;
}

s3m::Sample toLoopedSample(const char *name, Tone tone, int period, double level) {
    s3m::Sample out =
        toSample(name, std::move(tone.samples), uint32_t(std::lround(MiddleC * period)), level);
    out.loop = true;
    out.loopStart = tone.loopStart;
    out.loopEnd = tone.loopEnd;
    return out;
}

// For example, the bass cutoff from 2600 to 420 with tau 0.09 is about 1222 Hz at t = 0.09.
std::function<double(double)> expDecay(double from, double to, double tau) {
    return [=](double t) { return to + (from - to) * std::exp(-t / tau); };
}

// The envelope rises linearly to 1 over attack, then decays exponentially toward sustain.
std::function<double(double)> attackHold(double attack, double sustain, double decayTau) {
    return [=](double t) {
        if (t < attack)
            return t / attack;
        return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decayTau);
    };
}

// Drums --------------------------------------------------------------------

Signal kick() {
    Signal s = silence(0.5, DrumRate);
    XorShift32 rng(1001);
    Svf click;
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / DrumRate;
        // Pitch falls from 166 Hz toward 46 Hz with a 30 ms time constant. Phase is accumulated
        // rather than computed from t, so the sweep has no jumps.
        const double hz = 46.0 + 120.0 * std::exp(-t / 0.03);
        phase += hz / DrumRate;
        double y = std::sin(2.0 * Pi * phase) * std::exp(-t / 0.22) * std::min(1.0, t / 0.001);
        // The click is high-passed noise that dies within a few milliseconds. tanh(1.8y) then
        // saturates the sum.
        y += 0.5 * click.high(rng.bipolar(), 3000.0, 0.7, DrumRate) * std::exp(-t / 0.004);
        s[i] = float(std::tanh(1.8 * y));
    }
    // The last 400 samples (about 9 ms at 44100) are faded to zero.
    fadeEdges(s, 0, 400);
    return s;
}

Signal snare() {
    Signal s = silence(0.35, DrumRate);
    XorShift32 rng(1002);
    Svf hp, lp, bp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / DrumRate;
        const double n = rng.bipolar();
        double y = 0.7 * (std::sin(2.0 * Pi * 185.0 * t) + 0.6 * std::sin(2.0 * Pi * 330.0 * t)) *
                   decay60(t, 0.13);
        // Chaining a high-pass and a low-pass leaves noise between 1200 and 7500 Hz, and that band
        // is the wires.
        const double wires = lp.low(hp.high(n, 1200.0, 0.7, DrumRate), 7500.0, 0.7, DrumRate);
        y += 0.8 * wires * decay60(t, 0.2);
        y += 0.4 * bp.band(n, 3200.0, 1.5, DrumRate) * decay60(t, 0.12);
        y *= std::min(1.0, t / 0.0008);
        s[i] = float(std::tanh(1.5 * y));
    }
    fadeEdges(s, 0, 400);
    return s;
}

// A ring of detuned square waves: the metal of hats and cymbals.
Signal metal(double seconds, int rate, double t60, double highpass, uint32_t seed,
             double noiseShare, double ratio) {
    // These base frequencies are scaled by ratio (1.37 for the crash). Each square contributes ±1,
    // and the sum is divided by 6.
    static const double base[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    Signal s = silence(seconds, rate);
    XorShift32 rng(seed);
    Svf hp1, hp2, body;
    double phases[6] = {0, 0.13, 0.41, 0.29, 0.77, 0.55};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        double m = 0.0;
        for (int k = 0; k < 6; ++k) {
            phases[k] += base[k] * ratio / rate;
            // Each phase is kept in [0, 1).
            phases[k] -= std::floor(phases[k]);
            m += phases[k] < 0.5 ? 1.0 : -1.0;
        }
        double y = (1.0 - noiseShare) * m / 6.0 + noiseShare * rng.bipolar();
        // Two high-passes in series make the cut below highpass steeper than one would.
        y = hp2.high(hp1.high(y, highpass, 0.7, rate), highpass, 0.7, rate);
        y += 0.3 * body.band(y, 9000.0, 1.0, rate);
        s[i] = float(y * decay60(t, t60) * std::min(1.0, t / 0.0005));
    }
    // The fade-out is the shorter of a quarter of the sound and 20 ms. For the closed hat, 5292
    // samples / 4 = 1323 against 882, so 882 is used.
    fadeEdges(s, 0, std::min(int(s.size() / 4), rate / 50));
    return s;
}

Signal tom() {
    Signal s = silence(0.5, DrumRate);
    XorShift32 rng(1006);
    Svf skin;
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / DrumRate;
        phase += (130.0 + 90.0 * std::exp(-t / 0.06)) / DrumRate;
        double y = std::sin(2.0 * Pi * phase) * decay60(t, 0.45);
        y += 0.25 * skin.band(rng.bipolar(), 900.0, 2.0, DrumRate) * decay60(t, 0.08);
        s[i] = float(std::tanh(1.4 * y * std::min(1.0, t / 0.001)));
    }
    fadeEdges(s, 0, 400);
    return s;
}

// Noise swelling up through a rising band-pass: the build before a section.
Signal riser(int rate) {
    const double seconds = 1.6;
    Signal s = silence(seconds, rate);
    XorShift32 rng(1007);
    Svf bp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double x = t / seconds;
        // The band centre sweeps exponentially from 300 Hz to 8000 Hz over 1.6 s, while the gain
        // x² swells from silence.
        const double hz = 300.0 * std::pow(8000.0 / 300.0, x);
        s[i] = float(bp.band(rng.bipolar(), hz, 3.0, rate) * x * x);
    }
    fadeEdges(s, 0, rate / 50);
    return s;
}

// Pitched tones ------------------------------------------------------------

// Bass: saw with a square an octave below, the filter snapping shut after the pluck.
// Period 240 samples at its natural note E-2.
s3m::Sample bass() {
    constexpr int Period = 240;
    const double rate = 82.4069 * Period;
    // The loop is 480 samples. The saw makes 2 cycles over it (period 240, E-2), and the square
    // makes 1 cycle, an octave below.
    std::vector<Osc> oscs = {{2, sawSpectrum(120), {}, 1.0}, {1, squareSpectrum(240), {}, 0.45}};
    ToneShape shape;
    shape.cutoff = expDecay(2600.0, 420.0, 0.09);
    shape.resonance = 2.2;
    shape.amp = attackHold(0.003, 0.75, 0.15);
    shape.settle = 0.45;
    shape.loops = 4;
    return toLoopedSample("Bass", renderAdditive(2 * Period, rate, oscs, shape), Period, 0.56);
}

// Lead: a narrow pulse thickened by two detuned saws. Natural note E-5.
s3m::Sample lead() {
    constexpr int Period = 64;
    constexpr int Cycles = 96;
    const double rate = 659.2551 * Period;
    std::vector<Osc> oscs = {{Cycles, pulseSpectrum(40, 0.3), {}, 1.0},
                             {Cycles + 1, sawSpectrum(40), {}, 0.5},
                             {Cycles - 1, sawSpectrum(40), {}, 0.35}};
    ToneShape shape;
    shape.cutoff = expDecay(7000.0, 3800.0, 0.08);
    shape.resonance = 1.2;
    shape.amp = attackHold(0.006, 0.85, 0.1);
    shape.settle = 0.25;
    // The loop is 96 × 64 = 6144 samples, the shortest length in which all three oscillators make
    // whole cycles.
    return toLoopedSample("Lead", renderAdditive(Cycles * Period, rate, oscs, shape), Period, 0.71);
}

// Pad: five saws spread around the note, slow to open. Natural note E-4.
s3m::Sample pad() {
    constexpr int Period = 128;
    constexpr int Cycles = 120;
    const double rate = 329.6276 * Period;
    XorShift32 rng(1010);
    // Phases come from the seeded rng, so they are random but the same on every run.
    auto randomPhases = [&rng](int n) {
        std::vector<double> p(static_cast<size_t>(n));
        for (double &v : p)
            v = rng.uniform() * 2.0 * Pi;
        return p;
    };
    // The Cycles / 2 oscillator sits an octave below the note, and the Cycles × 2 + 1 one sits a
    // slightly detuned octave above.
    std::vector<Osc> oscs = {{Cycles, sawSpectrum(60), randomPhases(60), 1.0},
                             {Cycles + 1, sawSpectrum(60), randomPhases(60), 0.8},
                             {Cycles - 1, sawSpectrum(60), randomPhases(60), 0.8},
                             {Cycles / 2, sawSpectrum(120), randomPhases(120), 0.45},
                             {Cycles * 2 + 1, sawSpectrum(30), randomPhases(30), 0.2}};
    ToneShape shape;
    // The cutoff ramps from 900 Hz to 2000 Hz over 0.35 s, the same as settle, so the loop begins
    // after the ramp has ended.
    shape.cutoff = [](double t) { return 900.0 + 1100.0 * std::min(1.0, t / 0.35); };
    shape.resonance = 0.9;
    shape.amp = [](double t) { return std::pow(std::min(1.0, t / 0.3), 1.5); };
    shape.settle = 0.35;
    shape.loops = 2;
    return toLoopedSample("Pad", renderAdditive(Cycles * Period, rate, oscs, shape), Period, 0.32);
}

// Pluck: a short bright blip for arpeggios. Natural note E-5, no loop.
s3m::Sample pluck() {
    constexpr int Period = 64;
    const double rate = 659.2551 * Period;
    std::vector<Osc> oscs = {{1, sawSpectrum(32), {}, 0.7}, {1, pulseSpectrum(32, 0.25), {}, 0.7}};
    ToneShape shape;
    shape.cutoff = expDecay(8000.0, 700.0, 0.06);
    shape.resonance = 1.5;
    shape.amp = [](double t) { return std::min(1.0, t / 0.002) * decay60(t, 0.45); };
    shape.settle = 0.45;
    Tone tone = renderAdditive(Period, rate, oscs, shape);
    // The loop is discarded and only the part before settling is kept. For example, 0.45 ×
    // 42192.33 ≈ 18986.5 samples rounds up to 297 periods of 64, which is 19008 samples.
    tone.samples.resize(tone.loopStart);
    fadeEdges(tone.samples, 0, 200);
    return toSample("Pluck", std::move(tone.samples), uint32_t(std::lround(MiddleC * Period)), 0.5);
}

// Power chord: root, fifth and octave driven hard, as a guitar amplifier would.
// Natural note E-3: the root's period is 240 samples, the chord's 480.
s3m::Sample power() {
    constexpr int Period = 240;
    const double rate = 164.8138 * Period;
    // bandSaw is a saw limited to 24 harmonics, with one cycle per unit of x.
    auto bandSaw = [](double x) {
        double v = 0.0;
        for (int k = 1; k <= 24; ++k)
            v += std::sin(2.0 * Pi * k * x) / k;
        return v;
    };
    auto wave = [&](double x) {
        // Over one 480-sample period, the root makes 2 cycles (240 samples, E-3), the fifth 3 and
        // the octave 4. tanh then adds harmonics, which spectrumOf measures up to the 160th.
        const double clean = bandSaw(2.0 * x) + 0.8 * bandSaw(3.0 * x) + 0.5 * bandSaw(4.0 * x);
        return std::tanh(2.2 * clean);
    };
    Osc chord;
    chord.cycles = 1;
    spectrumOf(wave, 160, chord.amp, chord.phase);
    ToneShape shape;
    shape.cutoff = expDecay(5200.0, 2600.0, 0.15);
    shape.resonance = 1.1;
    shape.amp = attackHold(0.003, 0.7, 0.25);
    shape.settle = 0.5;
    shape.loops = 4;
    // cycles is 1, so the loop of 2 × Period is exactly one period of the whole chord.
    return toLoopedSample("Power", renderAdditive(2 * Period, rate, {chord}, shape), Period, 0.25);
}

} // namespace

// Drums get their render rate as c2spd, so at C-4 they play as rendered. The last argument is each
// sound's peak level in the mix. A value outside the cases returns an empty default Sample.
s3m::Sample makeInstrument(Instrument which) {
    switch (which) {
    case Kick:
        return toSample("Kick", kick(), DrumRate, 0.32);
    case Snare:
        return toSample("Snare", snare(), DrumRate, 0.85);
    case ClosedHat:
        return toSample("Closed hat", metal(0.12, DrumRate, 0.06, 6000.0, 1003, 0.35, 1.0),
                        DrumRate, 1.0);
    case OpenHat:
        return toSample("Open hat", metal(0.5, DrumRate, 0.42, 5500.0, 1004, 0.35, 1.0), DrumRate,
                        1.0);
    case Crash:
        return toSample("Crash", metal(1.9, 32000, 1.7, 3500.0, 1005, 0.55, 1.37), 32000, 0.8);
    case Tom:
        return toSample("Tom", tom(), DrumRate, 0.5);
    case Riser:
        return toSample("Riser", riser(32000), 32000, 0.7);
    case Bass:
        return bass();
    case Lead:
        return lead();
    case Pad:
        return pad();
    case Pluck:
        return pluck();
    case Power:
        return power();
    }
    return {};
}

} // namespace assetgen::audio
