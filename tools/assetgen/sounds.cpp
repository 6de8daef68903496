// The sound effects: seven pain cries (one per character kind), two shots and
// the explosion, all synthesised here.
#include "assetgen.h"
#include "audio_dsp.h"
#include "audio_sounds.h"
#include "audio_voice.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace audio {

namespace {

constexpr int Rate = SoundRate;

// Every effect peaks just under full scale; the game sets the mix's level.
constexpr double EffectPeak = 0.95;
// An effect's loudest 50 ms stay within this many dB of its peak, so a shot
// or a cry stands well above the music at the same peak level.
constexpr double MaxCrestDb = 4.5;

double loudest50ms(const Signal &s) {
    const size_t n = size_t(0.05 * Rate), step = n / 4;
    double loudest = 0.0;
    for (size_t at = 0; at + n <= s.size() || at == 0; at += step) {
        double sum = 0.0;
        const size_t end = std::min(s.size(), at + n);
        for (size_t i = at; i < end; ++i)
            sum += double(s[i]) * s[i];
        loudest = std::max(loudest, std::sqrt(sum / double(n)));
        if (end == s.size())
            break;
    }
    return loudest;
}

double crestDb(const Signal &s) {
    const double body = loudest50ms(s);
    return body > 0.0 ? 20.0 * std::log10(peakOf(s) / body) : 0.0;
}

// A soft saturation driven just hard enough to bring the crest within
// MaxCrestDb: the peaks round off, the body of the sound comes up.
Signal denser(const Signal &s) {
    Signal out = s;
    for (double drive = 1.0; crestDb(out) > MaxCrestDb && drive < 64.0; drive *= 1.15) {
        const double p = peakOf(s), norm = std::tanh(drive);
        for (size_t i = 0; i < s.size(); ++i)
            out[i] = float(std::tanh(drive * s[i] / p) / norm);
    }
    return out;
}

// Every effect ends the same way: no DC, dense, soft edges, a common peak level.
Signal finish(Signal s, double fadeOutSeconds = 0.03) {
    dcBlock(s, 30.0, Rate);
    s = denser(s);
    fadeEdges(s, int(0.003 * Rate), int(fadeOutSeconds * Rate));
    normalise(s, EffectPeak);
    return s;
}

double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Band-limited sawtooth in [-1, 1] for a phase in [0, 1).
double saw(double phase, double dt) {
    return 2.0 * phase - 1.0 - polyBlep(phase, dt);
}

// A noise burst that rings at one pitch: the click of bone, wood or metal.
Signal knock(XorShift32 &rng, double hz, double q, double t60) {
    Signal s = silence(t60, Rate);
    Svf bp;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        const double excite = t < 0.002 ? rng.bipolar() : 0.0;
        s[i] = float(bp.band(excite, hz, q, Rate) * decay60(t, t60));
    }
    return s;
}

// Kind 0: a soldier taking a hit, a short chest grunt "uh-ahh".
Signal soldierGrunt() {
    VoiceSpec v;
    v.seconds = 0.5;
    v.seed = 101;
    v.pitch = {{0.0, 118}, {0.05, 168}, {0.14, 152}, {0.5, 88}};
    v.vowels = {vowels::UH, vowels::A, vowels::O};
    v.mouth = {{0.0, 0.0}, {0.08, 1.0}, {0.3, 1.3}, {0.5, 2.0}};
    v.amp = {{0.0, 0.0}, {0.02, 1.0}, {0.2, 0.8}, {0.42, 0.25}, {0.5, 0.0}};
    v.breath = 0.25;
    v.jitter = 0.03;
    v.subharmonic = 0.15;
    v.drive = 2.0;
    return finish(synthVoice(v, Rate));
}

// Kind 1: another fighter, higher and sharper: "agh!".
Signal fighterShout() {
    VoiceSpec v;
    v.seconds = 0.38;
    v.seed = 202;
    v.pitch = {{0.0, 188}, {0.04, 252}, {0.12, 232}, {0.38, 140}};
    v.vowels = {vowels::AE, vowels::A, vowels::UH};
    v.mouth = {{0.0, 0.0}, {0.06, 1.0}, {0.38, 2.0}};
    v.amp = {{0.0, 0.0}, {0.012, 1.0}, {0.15, 0.9}, {0.32, 0.3}, {0.38, 0.0}};
    v.formantScale = 1.06;
    v.breath = 0.3;
    v.jitter = 0.04;
    v.subharmonic = 0.3;
    v.drive = 2.5;
    return finish(synthVoice(v, Rate));
}

// Kind 2: the goblin squeals, high and wobbling "reee-ek".
Signal goblinSqueal() {
    VoiceSpec v;
    v.seconds = 0.42;
    v.seed = 303;
    v.pitch = {{0.0, 480}, {0.05, 860}, {0.2, 780}, {0.34, 600}, {0.42, 420}};
    v.vowels = {vowels::I, vowels::E, vowels::I};
    v.mouth = {{0.0, 0.0}, {0.12, 1.0}, {0.42, 2.0}};
    v.amp = {{0.0, 0.0}, {0.015, 1.0}, {0.3, 0.7}, {0.42, 0.0}};
    v.formantScale = 1.45;
    v.formantQ = 1.3;
    v.vibratoHz = 13.0;
    v.vibratoDepth = 0.05;
    v.breath = 0.15;
    v.jitter = 0.03;
    v.subharmonic = 0.1;
    v.drive = 1.8;
    return finish(synthVoice(v, Rate));
}

// Kind 3: the robot's vocoder buzz breaking down: a stepped, ring-modulated,
// crushed square through a metal comb.
Signal robotBuzz() {
    const double seconds = 0.55;
    Signal s = silence(seconds, Rate);
    const Curve pitch = {{0.0, 190}, {0.06, 250}, {0.25, 210}, {0.55, 95}};
    const Curve amp = {{0.0, 0.0}, {0.01, 1.0}, {0.35, 0.85}, {0.55, 0.0}};
    Svf form1, form2, whineFilter;
    double phase = 0.0, ring = 0.0, whine = 0.0;
    double held = 0.0;
    const int crush = 3;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        // The pitch moves in steps of a semitone, 30 ms apart, like a cheap speech chip.
        const double tq = std::floor(t / 0.03) * 0.03;
        const double hz =
            440.0 * std::pow(2.0, std::round(12.0 * std::log2(curve(pitch, tq) / 440.0)) / 12.0);
        phase += hz / Rate;
        phase -= std::floor(phase);
        const double sq = saw(phase, hz / Rate) - saw(std::fmod(phase + 0.5, 1.0), hz / Rate);
        double y = 0.6 * form1.band(sq, lerp(700, 520, t / seconds), 4.0, Rate) +
                   0.5 * form2.band(sq, lerp(1200, 900, t / seconds), 5.0, Rate) + 0.25 * sq;
        ring += 1130.0 / Rate;
        y *= 0.45 + 0.55 * std::sin(2.0 * Pi * ring);
        // A servo whining down underneath.
        whine += lerp(2400.0, 700.0, t / seconds) / Rate;
        y += 0.12 * whineFilter.low(std::sin(2.0 * Pi * whine), 3000.0, 0.7, Rate);
        y *= curve(amp, t);
        if (i % crush == 0)
            held = std::round(y * 24.0) / 24.0;
        s[i] = float(held);
    }
    // Metallic ring: a short feedback comb.
    const size_t d = size_t(0.0027 * Rate);
    for (size_t i = d; i < s.size(); ++i)
        s[i] += float(0.55 * s[i - d]);
    // Smooth the crushed steps a little, then drive it to sit as loud as the other cries.
    Svf smooth;
    for (float &v : s)
        v = float(smooth.low(v, 7000.0, 0.7, Rate));
    normalise(s, 1.0);
    for (float &v : s)
        v = float(softClip(2.5 * v));
    return finish(s);
}

// Kind 4: the hell pig: a deep gurgling roar with a snort and a pig's squeal on top.
Signal hellpigRoar() {
    VoiceSpec roar;
    roar.seconds = 0.85;
    roar.seed = 404;
    roar.pitch = {{0.0, 70}, {0.08, 98}, {0.35, 86}, {0.85, 52}};
    roar.vowels = {vowels::O, vowels::A, vowels::U};
    roar.mouth = {{0.0, 0.0}, {0.2, 1.0}, {0.6, 1.4}, {0.85, 2.0}};
    roar.amp = {{0.0, 0.0}, {0.03, 1.0}, {0.5, 0.8}, {0.78, 0.3}, {0.85, 0.0}};
    roar.formantScale = 0.78;
    roar.breath = 0.35;
    roar.jitter = 0.05;
    roar.subharmonic = 0.55;
    roar.growlHz = 28.0;
    roar.growlDepth = 0.5;
    roar.drive = 3.5;
    Signal s = synthVoice(roar, Rate);

    VoiceSpec squeal;
    squeal.seconds = 0.45;
    squeal.seed = 405;
    squeal.pitch = {{0.0, 900}, {0.1, 1300}, {0.45, 700}};
    squeal.vowels = {vowels::I, vowels::E};
    squeal.mouth = {{0.0, 0.0}, {0.45, 1.0}};
    squeal.amp = {{0.0, 0.0}, {0.04, 1.0}, {0.3, 0.6}, {0.45, 0.0}};
    squeal.formantScale = 1.5;
    squeal.vibratoHz = 9.0;
    squeal.vibratoDepth = 0.03;
    squeal.subharmonic = 0.3;
    squeal.drive = 1.5;
    mixInto(s, synthVoice(squeal, Rate), 0.22, int(0.05 * Rate));

    // Snort: three puffs of low noise before the roar opens up.
    XorShift32 rng(406);
    Svf snortFilter;
    for (size_t i = 0; i < size_t(0.16 * Rate); ++i) {
        const double t = double(i) / Rate;
        const double puff = std::pow(std::sin(Pi * std::fmod(t, 0.055) / 0.055), 2.0);
        s[i] += float(0.6 * snortFilter.low(rng.bipolar(), 650.0, 2.0, Rate) * puff);
    }
    return finish(s, 0.05);
}

// Kind 5: the skull: a rattle of bone and a hollow ghostly moan.
Signal skullMoan() {
    Signal s = silence(0.7, Rate);
    XorShift32 rng(505);
    double t = 0.0;
    while (t < 0.3) {
        const double gain = 1.0 - t / 0.35;
        mixInto(s, knock(rng, 1800.0 + 1400.0 * rng.uniform(), 9.0, 0.03), gain, int(t * Rate));
        t += 0.022 + 0.018 * rng.uniform();
    }
    normalise(s, 0.5);
    VoiceSpec moan;
    moan.seconds = 0.62;
    moan.seed = 506;
    moan.pitch = {{0.0, 380}, {0.12, 520}, {0.62, 290}};
    moan.vowels = {vowels::U, vowels::O, vowels::U};
    moan.mouth = {{0.0, 0.0}, {0.25, 1.0}, {0.62, 2.0}};
    moan.amp = {{0.0, 0.0}, {0.08, 1.0}, {0.45, 0.7}, {0.62, 0.0}};
    moan.formantScale = 1.2;
    moan.formantQ = 1.6;
    moan.vibratoHz = 5.5;
    moan.vibratoDepth = 0.045;
    moan.breath = 0.6;
    moan.jitter = 0.02;
    mixInto(s, synthVoice(moan, Rate), 0.8, int(0.05 * Rate));
    return finish(s, 0.06);
}

// Kind 6: the ball: a rubbery "bwoing" after a dull thud.
Signal ballBoing() {
    Signal s = silence(0.65, Rate);
    XorShift32 rng(606);
    Svf thudFilter;
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        const double wobble = 1.0 + 0.3 * std::exp(-t / 0.18) * std::sin(2.0 * Pi * 11.0 * t);
        const double hz = lerp(260.0, 150.0, std::min(1.0, t / 0.5)) * wobble;
        phase += hz / Rate;
        const double p = 2.0 * Pi * phase;
        const double tone = std::sin(p) + 0.3 * std::sin(2.0 * p) + 0.12 * std::sin(3.0 * p);
        double y = tone * decay60(t, 0.6) * std::min(1.0, t / 0.004);
        const double thud =
            thudFilter.low(rng.bipolar(), 300.0, 1.2, Rate) * 1.5 + std::sin(2.0 * Pi * 70.0 * t);
        y += thud * decay60(t, 0.09);
        s[i] = float(y);
    }
    return finish(s, 0.05);
}

// Weapon 1: the rocket leaves the tube: a thump and a roaring whoosh moving away.
Signal rocketLaunch() {
    Signal s = silence(1.1, Rate);
    XorShift32 rng(707);
    Wander flutter(708, Rate / 60);
    Svf whoosh, rumble, crack;
    double phase = 0.0;
    const Curve centre = {{0.0, 300}, {0.08, 1800}, {0.35, 2600}, {1.1, 800}};
    const Curve body = {{0.0, 0.0}, {0.03, 1.0}, {0.25, 0.75}, {1.1, 0.0}};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        const double hz = lerp(95.0, 38.0, std::min(1.0, t / 0.15));
        phase += hz / Rate;
        double y = 0.9 * std::sin(2.0 * Pi * phase) * decay60(t, 0.3);
        y += 0.8 * crack.high(rng.bipolar(), 2000.0, 0.7, Rate) * decay60(t, 0.03);
        const double n = rng.bipolar();
        const double rough = 0.75 + 0.25 * flutter.next();
        y += 0.9 * whoosh.band(n, curve(centre, t), 1.3, Rate) * curve(body, t) * rough;
        y += 0.6 * rumble.low(n, 260.0, 0.8, Rate) * curve(body, t) * rough;
        s[i] = float(softClip(1.4 * y));
    }
    return finish(s, 0.12);
}

// Weapons 2 to 4: a sharp gunshot with a short slap back from the walls.
Signal gunshot() {
    Signal dry = silence(0.4, Rate);
    XorShift32 rng(808);
    Svf crackFilter, bodyFilter;
    for (size_t i = 0; i < dry.size(); ++i) {
        const double t = double(i) / Rate;
        const double n = rng.bipolar();
        double y = 2.2 * crackFilter.high(n, 1500.0, 0.7, Rate) * decay60(t, 0.06);
        y += 0.7 * bodyFilter.low(n, 1100.0, 1.0, Rate) * decay60(t, 0.12);
        y += 0.45 * std::sin(2.0 * Pi * 150.0 * t) * decay60(t, 0.09);
        if (i < size_t(0.0008 * Rate))
            y += 1.5; // the pressure front
        dry[i] = float(y);
    }
    Signal s = dry;
    const double echoes[][2] = {{0.041, 0.35}, {0.073, 0.25}, {0.112, 0.16}, {0.167, 0.1}};
    for (const auto &e : echoes) {
        Signal copy = dry;
        Svf damp;
        for (float &v : copy)
            v = float(damp.low(v, 2500.0, 0.7, Rate));
        mixInto(s, copy, e[1], int(e[0] * Rate));
    }
    s.resize(dry.size());
    for (float &v : s)
        v = float(softClip(2.0 * v));
    return finish(s, 0.08);
}

// The rocket's explosion: a blast, a deep boom, crackling debris and a long rumble.
Signal explosion() {
    const double seconds = 1.5;
    Signal s = silence(seconds, Rate);
    XorShift32 rng(909);
    Wander swell(910, Rate / 8);
    Svf bodyFilter, blastFilter, tailFilter;
    double phase = 0.0, brown = 0.0;
    const Curve cutoff = {{0.0, 6000}, {0.15, 2500}, {0.6, 800}, {1.5, 200}};
    const Curve body = {{0.0, 0.0}, {0.004, 1.0}, {0.3, 0.7}, {0.9, 0.3}, {1.5, 0.0}};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        const double n = rng.bipolar();
        brown = 0.995 * brown + 0.08 * n;
        const double hz = lerp(58.0, 27.0, std::min(1.0, t / 0.6));
        phase += hz / Rate;
        double y = 1.0 * std::sin(2.0 * Pi * phase) * decay60(t, 1.1) * std::min(1.0, t / 0.003);
        y += 1.2 * blastFilter.high(n, 800.0, 0.7, Rate) * decay60(t, 0.06);
        y += 1.4 * bodyFilter.low(n + 2.0 * brown, curve(cutoff, t), 0.9, Rate) * curve(body, t);
        y += 0.9 * tailFilter.low(brown, 120.0, 0.8, Rate) * curve(body, t) *
             (0.7 + 0.3 * swell.next());
        s[i] = float(y);
    }
    // Debris: sparse cracks, thinning out.
    double t = 0.02;
    while (t < 0.9) {
        mixInto(s, knock(rng, 900.0 + 3200.0 * rng.uniform(), 3.0, 0.025),
                0.9 * (1.0 - t / 0.9) * (0.3 + 0.7 * rng.uniform()), int(t * Rate));
        t += 0.008 + 0.05 * rng.uniform() * (0.3 + t);
    }
    for (float &v : s)
        v = float(softClip(1.6 * v));
    return finish(s, 0.2);
}

} // namespace

std::vector<SoundFile> soundFiles() {
    return {
        {"Sounds/pain00.wav", soldierGrunt}, {"Sounds/pain01.wav", fighterShout},
        {"Sounds/pain02.wav", goblinSqueal}, {"Sounds/pain03.wav", robotBuzz},
        {"Sounds/pain04.wav", hellpigRoar},  {"Sounds/pain05.wav", skullMoan},
        {"Sounds/pain06.wav", ballBoing},    {"Sounds/fire01.wav", rocketLaunch},
        {"Sounds/fire02.wav", gunshot},      {"Sounds/explosion.wav", explosion},
    };
}

} // namespace audio

AssetList soundAssets() {
    AssetList files;
    for (const audio::SoundFile &f : audio::soundFiles())
        files.push_back(
            {f.name, [make = f.make] { return audio::encodeWav16(make(), audio::SoundRate); }});
    return files;
}

} // namespace assetgen
