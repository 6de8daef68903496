// A small source-filter voice: a glottal pulse train through moving formants,
// enough to make grunts, cries and squeals.
#pragma once
#include "audio_dsp.h"

#include <utility>

namespace assetgen::audio {

struct Vowel {
    double f1, f2, f3;
};

// Formants of a grown man's vowels; other voices scale them.
namespace vowels {
inline constexpr Vowel A{730, 1090, 2440};  // "ah"
inline constexpr Vowel O{570, 840, 2410};   // "oh"
inline constexpr Vowel U{300, 870, 2240};   // "oo"
inline constexpr Vowel E{530, 1840, 2480};  // "eh"
inline constexpr Vowel I{270, 2290, 3010};  // "ee"
inline constexpr Vowel AE{660, 1720, 2410}; // "a" as in "cat"
inline constexpr Vowel UH{520, 1190, 2390}; // "uh"
} // namespace vowels

using Curve = std::vector<std::pair<double, double>>;

struct VoiceSpec {
    double seconds = 0.5;
    uint32_t seed = 1;
    Curve pitch;               // fundamental in Hz over time
    std::vector<Vowel> vowels; // vowels the mouth moves through
    Curve mouth;               // position along `vowels` (0 .. n-1) over time
    Curve amp;                 // loudness of the source over time
    double formantScale = 1.0; // > 1 for smaller heads
    double formantQ = 1.0;     // sharper (> 1) or wider formants
    double breath = 0.1;       // aspiration noise
    double jitter = 0.01;      // slow random pitch wobble (fraction)
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0; // fraction of the pitch
    double subharmonic = 0.0;  // every other pulse weaker and later: rasp and growl
    double growlHz = 0.0;      // amplitude flutter of the throat
    double growlDepth = 0.0;
    double drive = 1.0;        // soft saturation of the result
    double openQuotient = 0.6; // share of a period the glottis is open
};

Signal synthVoice(const VoiceSpec &spec, int rate);

} // namespace assetgen::audio
