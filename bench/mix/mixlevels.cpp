/*
 * Measures the loudness of interleaved stereo float samples (two per frame) and gets those samples
 * in two ways: from a wave file on disk, or rendered on demand from the game's sound through a
 * loopback device. The level functions take samples as linear full-scale values and report linear
 * results, which dbfs turns into decibels. startLoopbackMix must succeed before renderMusic or
 * renderUntilQuiet, since both pull blocks from that device.
 */
#include "mixlevels.h"

#include "audio/sound.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace mixlevels {

// Silence, or any value at or below zero, reads as -200 dB rather than minus infinity; 0.5 gives
// about -6.0.
double dbfs(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : -200.0;
}

// Frames are counted as sample pairs, so both channels go into one mean; the range is clamped to
// the buffer, and an empty range gives 0.
double rms(const Stereo &x, size_t firstFrame, size_t frames) {
    const size_t begin = std::min(x.size(), firstFrame * 2);
    const size_t end = frames == SIZE_MAX ? x.size() : std::min(x.size(), begin + frames * 2);
    if (end <= begin)
        return 0;
    double sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(end - begin));
}

double peak(const Stereo &x) {
    float p = 0;
    for (float v : x)
        p = std::max(p, std::fabs(v));
    return p;
}

size_t clippedSamples(const Stereo &x) {
    return size_t(std::count_if(x.begin(), x.end(), [](float v) { return std::fabs(v) >= 1.0f; }));
}

// Windows overlap, each starting a quarter window after the last, so a loud burst is not split
// between two windows; a buffer shorter than one window gives 0.
double loudestWindow(const Stereo &x, double seconds) {
    const size_t frames = size_t(seconds * Rate);
    const size_t step = std::max<size_t>(1, frames / 4);
    double loudest = 0;
    for (size_t f = 0; f + frames <= x.size() / 2; f += step)
        loudest = std::max(loudest, rms(x, f, frames));
    return loudest;
}

// Windows do not overlap and a short tail is dropped, so 35 s of samples with 10 s windows gives
// three values.
std::vector<double> windows(const Stereo &x, double seconds) {
    const size_t frames = size_t(seconds * Rate);
    std::vector<double> out;
    for (size_t f = 0; f + frames <= x.size() / 2; f += frames)
        out.push_back(rms(x, f, frames));
    return out;
}

namespace {

uint32_t le32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t *p) {
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

// Mono samples are written twice, so the result is always two samples per frame.
bool readFloatWav(const std::string &path, Stereo &out) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return false;
    int channels = 0, bits = 0;
    // Walks the RIFF chunks after the 12-byte header; the fmt chunk must come before data, or bits
    // and channels are still 0 and the read fails.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = le32(&b[at + 4]);
        const size_t body = at + 8;
        if (!std::memcmp(&b[at], "fmt ", 4) && body + 16 <= b.size()) {
            channels = le16(&b[body + 2]);
            bits = le16(&b[body + 14]);
        } else if (!std::memcmp(&b[at], "data", 4)) {
            if ((bits != 32 && bits != 16) || (channels != 1 && channels != 2))
                return false;
            // A recording cut short leaves the size unwritten: take what is there.
            const size_t end = size && body + size <= b.size() ? body + size : b.size();
            const size_t width = size_t(bits / 8);
            out.clear();
            for (size_t i = body; i + width <= end; i += width) {
                float v;
                if (bits == 32)
                    std::memcpy(&v, &b[i], 4);
                else
                    v = float(int16_t(le16(&b[i]))) / 32768.0f;
                out.push_back(v);
                if (channels == 1)
                    out.push_back(v);
            }
            return true;
        }
        // Chunks are padded to an even length, so an odd size skips one more byte.
        at = body + size + (size & 1);
    }
    return false;
}

bool startLoopbackMix() {
    if (!openLoopbackSound(Rate))
        return false;
    startSound();
    return true;
}

// The result is empty when the music does not start, and otherwise rounds up to a whole number of
// 1024-frame blocks.
Stereo renderMusic(double seconds) {
    constexpr int Block = 1024;
    Stereo out;
    const long long total = (long long)(seconds * Rate);
    long long done = 0;
    startMusic();
    if (!musicPlaying())
        return out;
    const long long ahead = musicFramesQueued();
    float block[Block * 2];
    while (done < total) {
        // The stream refills what has been heard on its own thread; render
        // only once it has, so the music never runs dry here.
        for (int i = 0; i < 5000 && musicFramesQueued() < ahead + done - 4096; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        renderLoopbackSound(block, Block);
        out.insert(out.end(), block, block + Block * 2);
        done += Block;
    }
    return out;
}

// Checks every actor source, then the explosion source.
static bool anySourcePlaying() {
    for (int a = 0; a < ActorSourceCount; ++a) {
        ALint state = 0;
        alGetSourcei(actorSource(a), AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return true;
    }
    ALint state = 0;
    alGetSourcei(explosionSource(), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Stops at the time limit or as soon as nothing plays, in whole blocks; if nothing is playing at
// the start, the result is empty.
Stereo renderUntilQuiet(double seconds) {
    constexpr int Block = 1024;
    Stereo out;
    float block[Block * 2];
    for (long long done = 0; done < (long long)(seconds * Rate) && anySourcePlaying();
         done += Block) {
        renderLoopbackSound(block, Block);
        out.insert(out.end(), block, block + Block * 2);
    }
    return out;
}

} // namespace mixlevels
