// A Scream Tracker 3 module in memory and its byte-exact writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::s3m {

constexpr int Rows = 64;
constexpr int MaxChannels = 16;
constexpr uint8_t NoNote = 255;
constexpr uint8_t NoteOff = 254;
constexpr uint8_t NoVolume = 255;
constexpr uint8_t OrderEnd = 255;

// Effect letters as stored: A = 1 ... Z = 26.
constexpr uint8_t effect(char letter) {
    return uint8_t(letter - 'A' + 1);
}

// Note byte: octave in the high nibble, semitone (0 = C) in the low one.
constexpr uint8_t note(int octave, int semitone) {
    return uint8_t(octave * 16 + semitone);
}
// From a semitone count where 0 is C-0.
constexpr uint8_t noteFromIndex(int index) {
    return note(index / 12, index % 12);
}

struct Cell {
    uint8_t note = NoNote;
    uint8_t instrument = 0; // 1-based, 0 = none
    uint8_t volume = NoVolume;
    uint8_t command = 0;
    uint8_t info = 0;
    bool empty() const {
        return note == NoNote && instrument == 0 && volume == NoVolume && command == 0;
    }
};

struct Pattern {
    explicit Pattern(int channelCount)
        : channels(channelCount), cells(size_t(Rows) * channelCount) {}
    int channels;
    std::vector<Cell> cells;
    Cell &at(int row, int channel) { return cells[size_t(row) * channels + channel]; }
    const Cell &at(int row, int channel) const { return cells[size_t(row) * channels + channel]; }
};

struct Sample {
    std::string name;
    std::vector<int16_t> data; // 16-bit mono
    bool loop = false;
    uint32_t loopStart = 0, loopEnd = 0; // in sample frames
    uint8_t volume = 64;
    uint32_t c2spd = 8363; // playback rate of the note C-4
};

struct Module {
    std::string title;
    uint8_t globalVolume = 64;
    uint8_t initialSpeed = 6;
    uint8_t initialTempo = 125;
    uint8_t masterVolume = 48;       // the stereo bit is added by the writer
    std::vector<uint8_t> channelPan; // one per channel, 0 (left) .. 15 (right)
    std::vector<uint8_t> orders;     // pattern numbers
    std::vector<Sample> samples;
    std::vector<Pattern> patterns;
};

// Packs one pattern's rows (without the length word).
std::vector<uint8_t> packPattern(const Pattern &p);
std::vector<uint8_t> encode(const Module &m);

} // namespace assetgen::s3m
