// The generated sounds and music, checked the way the game uses them: WAVs
// through ALUT, the module through libopenmpt.
#include "assetgen.h"
#include "audio_dsp.h"
#include "audio_instruments.h"
#include "audio_s3m.h"
#include "image.h"

#include <AL/alut.h>
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Ten effects: seven pain cries numbered 00 to 06, which the cry test reads by index, one per
// character kind, then two firing sounds and one explosion.
const char *const EffectFiles[] = {"Sounds/pain00.wav",   "Sounds/pain01.wav", "Sounds/pain02.wav",
                                   "Sounds/pain03.wav",   "Sounds/pain04.wav", "Sounds/pain05.wav",
                                   "Sounds/pain06.wav",   "Sounds/fire01.wav", "Sounds/fire02.wav",
                                   "Sounds/explosion.wav"};
const char *const MusicFile = "Sounds/music.s3m";

// mkdtemp fills in the trailing XXXXXX inside the string's buffer and creates the directory; when
// it fails, an empty path comes back.
fs::path makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "korvane_audio_XXXXXX").string();
    const char *dir = mkdtemp(pattern.data());
    return dir ? fs::path(dir) : fs::path();
}

std::vector<uint8_t> readBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Pcm {
    ALenum format = 0;
    ALfloat frequency = 0;
    std::vector<int16_t> samples;
};

// Reads a WAV exactly as the game does, through ALUT.
Pcm loadWithAlut(const fs::path &p) {
    Pcm pcm;
    ALsizei size = 0;
    // ALUT reports the size in bytes; halving it counts 16-bit samples, so the copy assumes 16-bit
    // data. On failure the samples stay empty and the format stays 0.
    void *data = alutLoadMemoryFromFile(p.c_str(), &pcm.format, &size, &pcm.frequency);
    if (!data)
        return pcm;
    const auto *v = static_cast<const int16_t *>(data);
    pcm.samples.assign(v, v + size / 2);
    std::free(data);
    return pcm;
}

// Pulls mono frames in chunks of at most 4096 until the requested length is filled or the module
// stops producing; e.g. 3 s at 44100 Hz asks for 132300 frames, and the vector is cut to what was
// read.
std::vector<float> render(openmpt::module &m, double seconds, int rate = 44100) {
    std::vector<float> out(size_t(seconds * rate));
    size_t done = 0;
    while (done < out.size()) {
        const size_t n = m.read(rate, std::min<size_t>(4096, out.size() - done), out.data() + done);
        if (n == 0)
            break;
        done += n;
    }
    out.resize(done);
    return out;
}

double rms(const std::vector<float> &x) {
    double s = 0.0;
    for (float v : x)
        s += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(s / double(x.size()));
}

// Fundamental by autocorrelation, between 40 Hz and 2 kHz.
double pitchOf(const std::vector<float> &x, int rate) {
    // At 48000 Hz the lags run from 24 to 1200 samples; r gets a slot past maxLag so the peak
    // check below can read l + 1.
    const int minLag = rate / 2000, maxLag = rate / 40;
    std::vector<double> r(size_t(maxLag) + 2, 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double s = 0.0;
        for (size_t i = 0; i + size_t(lag) < x.size(); ++i)
            s += double(x[i]) * x[i + size_t(lag)];
        // Dividing by the overlap count keeps long lags, which sum fewer products, comparable with
        // short ones.
        r[size_t(lag)] = s / double(x.size() - size_t(lag));
    }
    // The threshold comes from the largest value over lags minLag+1 to maxLag, leaving out the end
    // slots that cannot be tested as peaks.
    const double top = *std::max_element(r.begin() + minLag + 1, r.end() - 1);
    for (int l = minLag + 1; l <= maxLag; ++l) {
        const double a = r[size_t(l - 1)], b = r[size_t(l)], c = r[size_t(l + 1)];
        // The first local maximum above 85% of the top is taken, so the shortest strong period
        // wins over its multiples; the parabola through a, b and c then refines the lag to a
        // fraction of a sample before it becomes Hz.
        if (b > a && b >= c && b > 0.85 * top)
            return rate / (l + 0.5 * (a - c) / (a - 2.0 * b + c));
    }
    return 0.0;
}

class AudioAssets : public ::testing::Test {
  protected:
    // Sounds and music are generated once for the whole suite into a fresh temporary directory,
    // and ALUT stays initialised so every test can load WAVs and create buffers.
    static void SetUpTestSuite() {
        alutInit(nullptr, nullptr);
        dir_ = makeTempDir();
        makeSounds(dir_.string());
        makeMusic(dir_.string());
    }
    static void TearDownTestSuite() {
        alutExit();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static openmpt::module loadMusic() {
        const std::vector<uint8_t> bytes = readBytes(dir_ / MusicFile);
        return openmpt::module(bytes);
    }
    static fs::path dir_;
};

fs::path AudioAssets::dir_;

TEST_F(AudioAssets, EveryEffectIsAShortCleanMono16Wav) {
    for (const char *name : EffectFiles) {
        SCOPED_TRACE(name);
        const Pcm pcm = loadWithAlut(dir_ / name);
        ASSERT_FALSE(pcm.samples.empty()) << alutGetErrorString(alutGetError());
        EXPECT_EQ(pcm.format, AL_FORMAT_MONO16);
        EXPECT_TRUE(pcm.frequency == 22050.0f || pcm.frequency == 44100.0f);
        const double seconds = double(pcm.samples.size()) / pcm.frequency;
        EXPECT_GE(seconds, 0.2);
        EXPECT_LE(seconds, 1.5);

        double sum = 0.0;
        int peak = 0;
        for (int16_t v : pcm.samples) {
            sum += double(v) * v;
            peak = std::max(peak, std::abs(int(v)));
        }
        // RMS must exceed 3% of full scale, about 983, and the peak must lie between 16000 and
        // 32767, both exclusive.
        EXPECT_GT(std::sqrt(sum / double(pcm.samples.size())), 0.03 * 32767) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        EXPECT_GT(peak, 16000) << "not normalised";
        // Starting or stopping away from zero clicks.
        EXPECT_LT(std::abs(int(pcm.samples.front())), 200);
        EXPECT_LT(std::abs(int(pcm.samples.back())), 200);

        // Also goes through ALUT's buffer path, which needs the OpenAL context that alutInit made
        // in the suite setup.
        const ALuint buffer = alutCreateBufferFromFile((dir_ / name).c_str());
        EXPECT_NE(buffer, 0u);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

TEST_F(AudioAssets, EachCharacterKindCriesDifferently) {
    // The set keeps one copy of identical sample vectors, so seven entries mean every cry differs
    // from every other.
    std::set<std::vector<int16_t>> cries;
    for (int kind = 0; kind < 7; ++kind)
        cries.insert(loadWithAlut(dir_ / ("Sounds/pain0" + std::to_string(kind) + ".wav")).samples);
    EXPECT_EQ(cries.size(), 7u);
}

TEST(WavEncoder, AlutReadsBackTheExactSamples) {
    alutInit(nullptr, nullptr);
    // Scaling by 32767 and rounding gives the expected values: 0.5 becomes 16384 and 0.25 becomes
    // 8192, while 1.0 and 1.7 end at 32767 and -1.0 and -2.0 at -32767.
    const audio::Signal signal = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -2.0f, 0.25f, 0.0f};
    const fs::path dir = makeTempDir();
    ASSERT_TRUE(writeFile((dir / "t.wav").string(), audio::encodeWav16(signal, 22050)));
    const Pcm pcm = loadWithAlut(dir / "t.wav");
    alutExit();
    fs::remove_all(dir);
    EXPECT_EQ(pcm.format, AL_FORMAT_MONO16);
    EXPECT_EQ(pcm.frequency, 22050.0f);
    // Out-of-range values saturate rather than wrap.
    const std::vector<int16_t> expected = {0, 16384, -16384, 32767, -32767, 32767, -32767, 8192, 0};
    EXPECT_EQ(pcm.samples, expected);
}

TEST_F(AudioAssets, MusicIsALongArrangedPiece) {
    openmpt::module m = loadMusic();
    // At least 90 seconds, four samples and eight orders; the orders must also reach six distinct
    // patterns.
    EXPECT_GE(m.get_duration_seconds(), 90.0);
    EXPECT_GE(m.get_num_samples(), 4);
    EXPECT_GE(m.get_num_orders(), 8);
    std::set<int> patterns;
    for (int o = 0; o < m.get_num_orders(); ++o)
        patterns.insert(m.get_order_pattern(o));
    EXPECT_GE(patterns.size(), 6u) << "sections need their own patterns";
}

TEST_F(AudioAssets, MusicPlaysAudiblyWithoutClipping) {
    openmpt::module m = loadMusic();
    // Three seconds are rendered from 0 s, 40 s and 80 s; more than two must come back, so the
    // piece is still playing at each point.
    for (double at : {0.0, 40.0, 80.0}) {
        SCOPED_TRACE(at);
        m.set_position_seconds(at);
        const std::vector<float> x = render(m, 3.0);
        ASSERT_GT(x.size(), 44100u * 2);
        EXPECT_GT(rms(x), 0.02);
        float peak = 0.0f;
        for (float v : x) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LT(peak, 1.0f);
    }
}

TEST_F(AudioAssets, MusicLoopsBackPastTheIntro) {
    openmpt::module m = loadMusic();
    // A repeat count of -1 loops without end; starting half a second before the end and rendering
    // 1.5 s lands about a second past the wrap, where the position must be order 2, after the
    // first two orders.
    m.set_repeat_count(-1);
    m.set_position_seconds(m.get_duration_seconds() - 0.5);
    render(m, 1.5);
    EXPECT_EQ(m.get_current_order(), 2);
}

TEST_F(AudioAssets, GenerationIsDeterministic) {
    // A second generation into another directory must match the first byte for byte, the music
    // included.
    const fs::path again = makeTempDir();
    makeSounds(again.string());
    makeMusic(again.string());
    std::vector<std::string> names(std::begin(EffectFiles), std::end(EffectFiles));
    names.push_back(MusicFile);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> first = readBytes(dir_ / name);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, readBytes(again / name));
    }
    fs::remove_all(again);
}

// A one-note module of a single instrument, played at A-4.
openmpt::module singleNote(const s3m::Sample &sample, int note) {
    s3m::Module m;
    // One channel at pan 7 and one pattern of one channel; instrument 1 names the first and only
    // sample.
    m.channelPan = {7};
    m.samples = {sample};
    s3m::Pattern p(1);
    p.at(0, 0).note = s3m::noteFromIndex(note);
    p.at(0, 0).instrument = 1;
    m.patterns = {p};
    m.orders = {0};
    return openmpt::module(s3m::encode(m));
}

TEST(MusicInstruments, PitchedInstrumentsPlayInTune) {
    const audio::Instrument pitched[] = {audio::Bass, audio::Lead, audio::Pad, audio::Pluck,
                                         audio::Power};
    // Octave 4 times 12 plus A's index 9 above C gives note index 57.
    constexpr int A4 = 4 * 12 + 9;
    for (audio::Instrument which : pitched) {
        const s3m::Sample sample = audio::makeInstrument(which);
        SCOPED_TRACE(sample.name);
        openmpt::module m = singleNote(sample, A4);
        const int rate = 48000;
        std::vector<float> x = render(m, 0.5, rate);
        ASSERT_GE(x.size(), size_t(rate / 2));
        // The first quarter second, 12000 samples at 48000 Hz, is dropped so the attack does not
        // disturb the pitch estimate.
        x.erase(x.begin(), x.begin() + rate / 4);
        const double hz = pitchOf(x, rate);
        ASSERT_GT(hz, 0.0);
        // Sub-octave voices may make the period an octave longer; the note stays A.
        double cents = std::fmod(1200.0 * std::log2(hz / 440.0) + 1200.0 * 8, 1200.0);
        if (cents > 600.0)
            cents -= 1200.0;
        EXPECT_NEAR(cents, 0.0, 25.0) << hz << " Hz";
    }
}

TEST(S3mWriter, CellsReadBackThroughLibopenmpt) {
    s3m::Module m;
    m.channelPan = {3, 12};
    s3m::Sample tone;
    tone.name = "tone";
    // 256 samples of a sine with period 32 make eight whole cycles, so a loop over all of it joins
    // without a jump.
    for (int i = 0; i < 256; ++i)
        tone.data.push_back(int16_t(8000 * std::sin(2.0 * 3.14159265 * i / 32.0)));
    tone.loop = true;
    tone.loopStart = 0;
    tone.loopEnd = 256;
    m.samples = {tone, tone};
    s3m::Pattern p(2);
    p.at(0, 0).note = s3m::note(4, 0);
    p.at(0, 0).instrument = 1;
    // Octave 5 note 4 against octave 4 note 0 is 16 semitones apart, which the note difference
    // check reads back.
    p.at(5, 1).note = s3m::note(5, 4);
    p.at(5, 1).instrument = 2;
    p.at(5, 1).volume = 33;
    p.at(5, 1).command = s3m::effect('H');
    p.at(5, 1).info = 0x44;
    p.at(9, 1).note = s3m::NoteOff;
    // A cell holding only an effect, with no note or instrument, checks that such a cell survives
    // encoding.
    p.at(63, 0).command = s3m::effect('C');
    m.patterns = {p, s3m::Pattern(2)};
    m.orders = {0, 1, 0};

    openmpt::module mod(s3m::encode(m));
    using C = openmpt::module;
    ASSERT_EQ(mod.get_num_orders(), 3);
    EXPECT_EQ(mod.get_order_pattern(1), 1);
    EXPECT_EQ(mod.get_num_samples(), 2);
    EXPECT_EQ(mod.get_pattern_row_channel_command(0, 0, 0, C::command_instrument), 1);
    EXPECT_EQ(mod.get_pattern_row_channel_command(0, 5, 1, C::command_instrument), 2);
    EXPECT_EQ(mod.get_pattern_row_channel_command(0, 5, 1, C::command_note) -
                  mod.get_pattern_row_channel_command(0, 0, 0, C::command_note),
              16);
    EXPECT_EQ(mod.get_pattern_row_channel_command(0, 5, 1, C::command_volume), 33);
    EXPECT_EQ(mod.format_pattern_row_channel_command(0, 5, 1, C::command_effect), "H");
    EXPECT_EQ(mod.get_pattern_row_channel_command(0, 5, 1, C::command_parameter), 0x44);
    EXPECT_EQ(mod.format_pattern_row_channel_command(0, 9, 1, C::command_note), "^^^");
    EXPECT_EQ(mod.format_pattern_row_channel_command(0, 63, 0, C::command_effect), "C");
    // An untouched cell stays empty.
    EXPECT_EQ(mod.get_pattern_row_channel_command(0, 1, 0, C::command_note), 0);
    // Rendering half a second checks that the looped tone is heard, not just stored.
    const std::vector<float> x = render(mod, 0.5);
    EXPECT_GT(rms(x), 0.01);
}

} // namespace
