// The effect sounds as signals, before they are written as WAV files.
#pragma once
#include "audio_dsp.h"

#include <string>

namespace assetgen::audio {

constexpr int SoundRate = 44100;

struct SoundFile {
    std::string name; // path inside the run folder
    Signal (*make)(); // mono, within [-1, 1]
};

std::vector<SoundFile> soundFiles();

} // namespace assetgen::audio
