// The music's instruments: drum hits and pitched tones, synthesised as
// tracker samples that loop seamlessly where they sustain.
#pragma once
#include "audio_s3m.h"

namespace assetgen::audio {

// Instrument numbers as the patterns use them (1-based, like the tracker).
enum Instrument : uint8_t {
    Kick = 1,
    Snare,
    ClosedHat,
    OpenHat,
    Crash,
    Tom,
    Riser,
    Bass,
    Lead,
    Pad,
    Pluck,
    Power, // distorted power chord: root, fifth and octave in one sample
    InstrumentCount = Power
};

// Frequency of the note C-4 (middle C), where every pitched sample plays at its c2spd.
constexpr double MiddleC = 261.6255653;

s3m::Sample makeInstrument(Instrument which);

} // namespace assetgen::audio
