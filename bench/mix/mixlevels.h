// Levels of a recorded mix: RMS and peaks in dBFS (a full-scale square wave
// is 0 dBFS), over the whole or over sliding windows, and the measures the
// game's mix is held to. Shared by the mix measure and its test.
#pragma once
#include <string>
#include <vector>

namespace mixlevels {

constexpr int Rate = 44100;

// Interleaved stereo frames, as OpenAL Soft renders them.
using Stereo = std::vector<float>;

double dbfs(double linear);
double rms(const Stereo &x, size_t firstFrame = 0, size_t frames = SIZE_MAX);
double peak(const Stereo &x);
size_t clippedSamples(const Stereo &x); // |sample| >= 1
// RMS of the loudest window of `seconds`, stepping a quarter window.
double loudestWindow(const Stereo &x, double seconds);
// RMS of each whole window of `seconds`, back to back.
std::vector<double> windows(const Stereo &x, double seconds);

// A 32-bit float or 16-bit WAV as OpenAL Soft's wave output writes it, as stereo
// (a mono file is doubled); false when it is not one.
bool readFloatWav(const std::string &path, Stereo &out);

// Renders the game's own mix through a loopback device: the sound started
// from the run folder, then music or effects rendered on demand.
bool startLoopbackMix();
// Renders `seconds` of music, keeping the game's stream thread ahead of it.
Stereo renderMusic(double seconds);
// Renders until every source has stopped (at most `seconds`).
Stereo renderUntilQuiet(double seconds);

} // namespace mixlevels
