/*
 * Synthesises one voice sample by sample. Each sample advances a glottal pulse train whose pitch
 * comes from the pitch curve, bent by random jitter, vibrato and an optional weak-and-late
 * alternate pulse. The pulse is shaped by breath noise and the amplitude curve, then filtered by
 * formant resonators whose frequencies follow the mouth curve through the vowel list. The finished
 * signal has its DC removed, is normalised, and may be soft-saturated.
 */
#include "audio_voice.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

// Glottal flow over one period (Rosenberg shape): rises, falls sharply, rests.
static double glottalFlow(double phase, double openQuotient) {
    // The rise takes 66% of the open phase and the fall takes the rest. For example, openQuotient
    // 0.6 gives rise 0.396 and fall 0.204. The flow peaks at 1 where phase equals rise, and the
    // cosine carries it back to 0 by openQuotient.
    const double rise = openQuotient * 0.66;
    const double fall = openQuotient - rise;
    if (phase < rise)
        return 0.5 * (1.0 - std::cos(Pi * phase / rise));
    if (phase < openQuotient)
        return std::cos(0.5 * Pi * (phase - rise) / fall);
    return 0.0;
}

static Vowel vowelAt(const std::vector<Vowel> &list, double pos) {
    if (list.empty())
        return vowels::UH;
    // With 3 vowels, pos 1.25 gives i=1, j=2, t=0.25. A pos of 2 or more gives i=j=2 and t=0, so
    // the last vowel is held.
    pos = std::clamp(pos, 0.0, double(list.size() - 1));
    const size_t i = std::min(size_t(pos), list.size() - 1);
    const size_t j = std::min(i + 1, list.size() - 1);
    const double t = pos - double(i);
    return {lerp(list[i].f1, list[j].f1, t), lerp(list[i].f2, list[j].f2, t),
            lerp(list[i].f3, list[j].f3, t)};
}

Signal synthVoice(const VoiceSpec &spec, int rate) {
    const size_t n = size_t(spec.seconds * rate);
    Signal out(n, 0.0f);
    XorShift32 noise(spec.seed);
    // The seed is derived from spec.seed so that it differs from the noise generator's seed.
    Wander wobble(spec.seed * 7919u + 13u, std::max(1, rate / 25));
    Svf f1, f2, f3, f4, p1, p2, p3, breathTone;
    double phase = 0.0, lastFlow = 0.0;
    int pulse = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        double hz = curve(spec.pitch, t);
        hz *= 1.0 + spec.jitter * wobble.next();
        hz *= 1.0 + spec.vibratoDepth * std::sin(2.0 * Pi * spec.vibratoHz * t);
        // Only pulses with an odd count are weak. Lowering hz stretches that period; for example,
        // subharmonic 0.4 divides hz by 1.1.
        const bool weakPulse = spec.subharmonic > 0.0 && (pulse & 1);
        if (weakPulse)
            hz /= 1.0 + 0.25 * spec.subharmonic; // the weak pulse also comes late
        phase += hz / rate;
        // The phase wraps at 1 and pulse counts completed periods, which is what alternates
        // weakPulse.
        if (phase >= 1.0) {
            phase -= 1.0;
            ++pulse;
        }
        const double flow = glottalFlow(phase, spec.openQuotient);
        // The source is the flow's derivative (change per sample times rate), divided by the pitch
        // so its level does not grow with hz. The 20 Hz floor keeps a near-zero pitch from blowing
        // it up.
        double source = (flow - lastFlow) * rate / std::max(hz, 20.0) * 0.25;
        lastFlow = flow;
        if (weakPulse)
            source *= 1.0 - spec.subharmonic;
        // Breath rides on the airflow, louder while the glottis is open.
        const double hiss = breathTone.high(noise.bipolar(), 400.0, 0.7, rate);
        source += spec.breath * hiss * (0.35 + flow);
        double a = curve(spec.amp, t);
        if (spec.growlDepth > 0.0)
            a *= 1.0 - spec.growlDepth * (0.5 + 0.5 * std::sin(2.0 * Pi * spec.growlHz * t));
        source *= a;

        const Vowel v = vowelAt(spec.vowels, curve(spec.mouth, t));
        const double s = spec.formantScale;
        const double q = spec.formantQ;
        // A cascade of resonators gives the body of the vowel, parallel
        // formants its presence; the source's own edge adds the rasp on top.
        double y = f1.low(source, v.f1 * s, 5.0 * q, rate);
        y = f2.low(y, v.f2 * s, 7.0 * q, rate);
        y = f3.low(y, v.f3 * s, 9.0 * q, rate);
        y = f4.low(y, 3500.0 * s, 6.0 * q, rate);
        // This scaling offsets the cascade's gain, which grows with the Q of its first stage.
        y *= 0.8 / (5.0 * q);
        y += 0.6 * p1.band(source, v.f1 * s, 4.0 * q, rate);
        y += 0.8 * p2.band(source, v.f2 * s, 6.0 * q, rate);
        y += 0.6 * p3.band(source, v.f3 * s, 8.0 * q, rate);
        y += 0.08 * source;
        out[i] = float(y);
    }
    dcBlock(out, 50.0, rate);
    normalise(out, 1.0);
    // The drive maps v to tanh(drive*v)/tanh(drive), so ±1 stays ±1. For example, drive 2 lifts
    // 0.5 to about 0.79.
    if (spec.drive > 1.0) {
        const double norm = 1.0 / std::tanh(spec.drive);
        for (float &v : out)
            v = float(std::tanh(spec.drive * v) * norm);
    }
    return out;
}

} // namespace assetgen::audio
