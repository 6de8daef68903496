// The sound layer: which buffer, source, gain and position each effect uses,
// its start-up failures, a machine without audio, and a recording that is heard.
#include "audio/sound.h"
#include "glcontext.h"
#include "rules/actors/actors.h"
#include "rules/events/events.h"
#include "shell/shell.h"

#include <AL/al.h>
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

void put16(std::vector<uint8_t> &v, uint16_t x) {
    v.push_back(uint8_t(x & 0xFF));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t> &v, uint32_t x) {
    put16(v, uint16_t(x & 0xFFFF));
    put16(v, uint16_t(x >> 16));
}
void write(const fs::path &p, const std::vector<uint8_t> &bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// A short 16-bit mono tone.
std::vector<uint8_t> toneWav(double hz) {
    const int rate = 22050, count = rate / 5;
    std::vector<uint8_t> v;
    for (char c : std::string("RIFF"))
        v.push_back(uint8_t(c));
    put32(v, 36 + count * 2);
    for (char c : std::string("WAVEfmt "))
        v.push_back(uint8_t(c));
    put32(v, 16);
    put16(v, 1);
    put16(v, 1);
    put32(v, rate);
    put32(v, rate * 2);
    put16(v, 2);
    put16(v, 16);
    for (char c : std::string("data"))
        v.push_back(uint8_t(c));
    put32(v, count * 2);
    for (int i = 0; i < count; ++i)
        put16(v, uint16_t(int16_t(20000 * std::sin(2 * M_PI * hz * i / rate))));
    return v;
}

// A ScreamTracker 3 module: one looped square-wave instrument holding one
// note through one pattern of 64 rows at speed 1, 1.28 s, so a recording of a
// few seconds hears it end (and start again, if the player loops it).
std::vector<uint8_t> tinyModule() {
    std::vector<uint8_t> v(0x60, 0);
    std::memcpy(v.data(), "fixture", 7);
    v[0x1C] = 0x1A;
    v[0x1D] = 16;
    auto at16 = [&](size_t off, uint16_t x) {
        v[off] = uint8_t(x & 0xFF);
        v[off + 1] = uint8_t(x >> 8);
    };
    at16(0x20, 2);      // orders
    at16(0x22, 1);      // instruments
    at16(0x24, 1);      // patterns
    at16(0x28, 0x1320); // tracker version
    at16(0x2A, 2);      // unsigned samples
    std::memcpy(&v[0x2C], "SCRM", 4);
    v[0x30] = 64;   // global volume
    v[0x31] = 1;    // speed
    v[0x32] = 125;  // tempo
    v[0x33] = 0xB0; // stereo, master volume 48
    for (int c = 0; c < 32; ++c)
        v[0x40 + c] = c == 0 ? 0 : 255;
    v.push_back(0);      // order 0: pattern 0
    v.push_back(0xFF);   // end
    put16(v, 0x70 / 16); // instrument parapointer
    put16(v, 0xC0 / 16); // pattern parapointer
    v.resize(0x70, 0);
    // Instrument at 0x70, sample data at 0x110.
    std::vector<uint8_t> ins(0x50, 0);
    ins[0] = 1;
    ins[0x0D] = 0;
    ins[0x0E] = 0x110 / 16;
    ins[0x0F] = 0;
    const int length = 64;
    ins[0x10] = length;
    ins[0x14] = 0;
    ins[0x18] = length;
    ins[0x1C] = 64;
    ins[0x1F] = 1; // looped
    ins[0x20] = 8363 & 0xFF;
    ins[0x21] = 8363 >> 8;
    std::memcpy(&ins[0x4C], "SCRS", 4);
    v.insert(v.end(), ins.begin(), ins.end());
    // Pattern at 0xC0: row 0 plays C-5 with instrument 1 on channel 0.
    std::vector<uint8_t> pat = {0, 0, 0x20, 0x50, 1, 0};
    for (int row = 1; row < 64; ++row)
        pat.push_back(0);
    pat[0] = uint8_t(pat.size());
    pat[1] = 0;
    v.insert(v.end(), pat.begin(), pat.end());
    v.resize(0x110, 0);
    for (int i = 0; i < length; ++i)
        v.push_back(i < length / 2 ? 220 : 36);
    return v;
}

// A fresh folder holding Sounds/ with every file the game loads.
fs::path soundFolder(const char *name) {
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "Sounds");
    for (int i = 0; i < 7; ++i)
        write(dir / ("Sounds/pain0" + std::to_string(i) + ".wav"), toneWav(300 + 50 * i));
    write(dir / "Sounds/fire01.wav", toneWav(880));
    write(dir / "Sounds/fire02.wav", toneWav(660));
    write(dir / "Sounds/explosion.wav", toneWav(110));
    write(dir / "Sounds/music.s3m", tinyModule());
    return dir;
}

void placeActor(int i, double x, double y, double z, int kind, int weapon) {
    match.actors[i] = Actor{};
    match.actors[i].x = x;
    match.actors[i].y = y;
    match.actors[i].z = z;
    match.actors[i].kind = kind;
    match.actors[i].weapon = weapon;
}

ALint sourceBuffer(unsigned int source) {
    ALint b = 0;
    alGetSourcei(source, AL_BUFFER, &b);
    return b;
}

class Routing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fs::current_path(soundFolder("korvane-sound-routing"));
        captureBoxesAndExits();
        startSound();
    }
    void SetUp() override {
        ASSERT_TRUE(soundDeviceOpen());
        placeActor(0, 10, 2, -4, 0, 1);
    }
};

TEST_F(Routing, BanksAndSourcesAreDistinct) {
    std::vector<unsigned> ids;
    for (int k = 0; k < PainBankSize; ++k)
        ids.push_back(painBuffer(k));
    ids.push_back(shotBuffer(1));
    ids.push_back(shotBuffer(2));
    ids.push_back(explosionBuffer());
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_TRUE(alIsBuffer(ids[i]));
        for (size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    for (int a = 0; a < ActorSourceCount; ++a)
        EXPECT_TRUE(alIsSource(actorSource(a)));
    EXPECT_TRUE(alIsSource(explosionSource()));
    EXPECT_TRUE(capturedBoxes().empty());
}

TEST_F(Routing, ShotsUseTheActorsSourceAndWeaponSound) {
    struct Case {
        int weapon;
        int bank;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}};
    for (const Case &c : cases) {
        placeActor(3, 13, 1, -2, 2, c.weapon);
        playShotSound(3);
        const SoundPlay &p = lastSoundPlay();
        EXPECT_EQ(p.buffer, shotBuffer(c.bank)) << "weapon " << c.weapon;
        EXPECT_EQ(p.source, actorSource(3));
        EXPECT_EQ(sourceBuffer(actorSource(3)), ALint(shotBuffer(c.bank)));
    }
    EXPECT_NE(shotBuffer(1), shotBuffer(2));
}

// The rules' events sound only once the program has asked for it, as the game does first.
TEST_F(Routing, TheRulesEventsSoundOnceListenedTo) {
    placeActor(3, 13, 1, -2, 2, 1);
    events::shotFired = nullptr;
    playExplosionSound(0, 0, 0);
    events::announceShot(3);
    EXPECT_EQ(lastSoundPlay().source, explosionSource());
    listenToTheRules();
    events::announceShot(3);
    EXPECT_EQ(lastSoundPlay().source, actorSource(3));
    EXPECT_EQ(lastSoundPlay().buffer, shotBuffer(1));
    events::announceHurt(3);
    EXPECT_EQ(lastSoundPlay().source, actorSource(3));
    EXPECT_NE(lastSoundPlay().buffer, shotBuffer(1));
    events::shotFired = nullptr;
    events::actorHurt = nullptr;
    events::shotExploded = nullptr;
}

TEST_F(Routing, PositionsAreRelativeToPlayerOneAtFullGain) {
    placeActor(3, 13, 1, -2, 2, 1);
    playShotSound(3);
    ALfloat x, y, z, gain;
    alGetSource3f(actorSource(3), AL_POSITION, &x, &y, &z);
    alGetSourcef(actorSource(3), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, -1);
    EXPECT_FLOAT_EQ(z, 2);
    EXPECT_FLOAT_EQ(gain, 1.0f);
    playShotSound(0); // player 1's own shot is at the listener
    alGetSource3f(actorSource(0), AL_POSITION, &x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
}

// A joined game hears from its seat's fighter; back at the desk, player 1's.
TEST_F(Routing, AJoinedGameHearsFromItsSeat) {
    placeActor(3, 13, 1, -2, 2, 1);
    setHearingActor(3);
    playShotSound(3);
    ALfloat x, y, z;
    alGetSource3f(actorSource(3), AL_POSITION, &x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
    setHearingActor(MaxActors); // none: player 1's again
    playShotSound(3);
    alGetSource3f(actorSource(3), AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 3);
    setHearingActor(Player1Actor);
}

TEST_F(Routing, PainCryFollowsTheKindAndCutsOffTheShot) {
    placeActor(4, 0, 0, 0, 3, 2);
    playShotSound(4);
    playPainSound(4); // fired and hurt in the same frame: only the cry is heard
    EXPECT_EQ(sourceBuffer(actorSource(4)), ALint(painBuffer(3)));
    EXPECT_EQ(lastSoundPlay().source, actorSource(4));
    placeActor(5, 0, 0, 0, 6, 0);
    playPainSound(5);
    EXPECT_EQ(lastSoundPlay().buffer, painBuffer(6));
}

TEST_F(Routing, ExplosionsShareOneSourceAtSixTimesTheGain) {
    playExplosionSound(12, 2, -4);
    const SoundPlay first = lastSoundPlay();
    playExplosionSound(10, 2, -1);
    const SoundPlay &p = lastSoundPlay();
    EXPECT_EQ(first.source, p.source);
    EXPECT_EQ(p.source, explosionSource());
    EXPECT_EQ(p.buffer, explosionBuffer());
    EXPECT_FLOAT_EQ(p.gain, 6.0f);
    ALfloat x, y, z, gain;
    alGetSource3f(explosionSource(), AL_POSITION, &x, &y, &z);
    alGetSourcef(explosionSource(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 6.0f);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(z, 3);
    ALint state = 0;
    alGetSourcei(explosionSource(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
}

TEST_F(Routing, NoSoundForBareHandsOrUnknownActors) {
    playExplosionSound(0, 0, 0);
    const SoundPlay before = lastSoundPlay();
    placeActor(2, 0, 0, 0, 0, 0);
    playShotSound(2);
    placeActor(2, 0, 0, 0, 12, 1);
    playPainSound(2);
    playShotSound(-1);
    playPainSound(MaxActors);
    EXPECT_EQ(lastSoundPlay().source, before.source);
}

TEST_F(Routing, MusicStreamsUntilClosed) {
    startMusic();
    EXPECT_TRUE(musicPlaying());
    ALint queued = 0;
    alGetSourcei(musicSource(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_GT(queued, 0);
    closeSound();
    EXPECT_FALSE(musicPlaying());
}

// Each failure runs a fresh start in a folder missing one file.
class Failures : public ::testing::Test {
  protected:
    void SetUp() override {
        captureBoxesAndExits();
        quitRequested = false;
        fs::current_path(soundFolder("korvane-sound-failures"));
    }
    int startCode() {
        try {
            startSound();
        } catch (const ExitCalled &e) {
            return e.code;
        }
        return 0;
    }
};

TEST_F(Failures, MissingWaveShowsErrorSoundAndEndsWithMinusOne) {
    fs::remove("Sounds/pain04.wav");
    EXPECT_EQ(startCode(), -1);
    ASSERT_EQ(capturedBoxes().size(), 1u);
    EXPECT_EQ(capturedBoxes()[0].text, "Error sound");
    EXPECT_EQ(capturedBoxes()[0].caption, "Error");
    EXPECT_TRUE(quitRequested);
}

TEST_F(Failures, MissingOrBrokenMusicEndsWithOneAndNoMessage) {
    fs::remove("Sounds/music.s3m");
    EXPECT_EQ(startCode(), 1);
    std::ofstream("Sounds/music.s3m") << "not a module";
    EXPECT_EQ(startCode(), 1);
    EXPECT_TRUE(capturedBoxes().empty());
}

TEST_F(Failures, CompleteFolderStarts) {
    EXPECT_EQ(startCode(), 0);
}

// No audio device at all: the game runs silent.
TEST(Silent, StartsAndPlaysNothing) {
    fs::current_path(soundFolder("korvane-sound-silent"));
    captureBoxesAndExits();
    startSound();
    EXPECT_FALSE(soundDeviceOpen());
    EXPECT_TRUE(capturedBoxes().empty());
    placeActor(0, 0, 0, 0, 0, 1);
    playShotSound(0);
    playExplosionSound(1, 2, 3);
    startMusic();
    EXPECT_FALSE(musicPlaying());
    closeSound();
}

TEST(Silent, MissingFilesAreStillReported) {
    fs::current_path(soundFolder("korvane-sound-silent"));
    captureBoxesAndExits();
    fs::remove("Sounds/explosion.wav");
    int code = 0;
    try {
        startSound();
    } catch (const ExitCalled &e) {
        code = e.code;
    }
    EXPECT_EQ(code, -1);
    ASSERT_EQ(capturedBoxes().size(), 1u);
    EXPECT_EQ(capturedBoxes()[0].text, "Error sound");
}

// A recording made by OpenAL Soft's wave writer, as interleaved samples.
struct Recording {
    int rate = 0, channels = 0;
    std::vector<float> samples;
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

Recording readRecording(const char *path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    Recording r;
    size_t pos = 12;
    int bits = 0;
    while (pos + 8 <= b.size()) {
        const uint32_t size =
            b[pos + 4] | b[pos + 5] << 8 | b[pos + 6] << 16 | uint32_t(b[pos + 7]) << 24;
        const size_t body = pos + 8;
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            r.channels = b[body + 2];
            r.rate = b[body + 4] | b[body + 5] << 8 | b[body + 6] << 16;
            bits = b[body + 14] | b[body + 15] << 8;
        }
        if (std::memcmp(&b[pos], "data", 4) == 0) {
            // The writer may not have patched the size in: read to the end.
            for (size_t i = body; i + 4 <= b.size() && bits == 32; i += 4) {
                float v;
                std::memcpy(&v, &b[i], 4);
                r.samples.push_back(v);
            }
            for (size_t i = body; i + 2 <= b.size() && bits == 16; i += 2)
                r.samples.push_back(int16_t(b[i] | b[i + 1] << 8) / 32768.0f);
            break;
        }
        pos = body + size + (size & 1);
    }
    return r;
}

float recordingPeak(const char *path) {
    float peak = 0;
    for (float v : readRecording(path).samples)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// Level in dB of the loudest 50 ms window of any channel (windows overlapping by half).
double loudestWindowDb(const std::vector<float> &interleaved, int channels, int rate) {
    const size_t frames = interleaved.size() / size_t(channels), w = size_t(rate / 20);
    double loudest = 0;
    for (size_t start = 0; start + w <= frames; start += w / 2)
        for (int c = 0; c < channels; ++c) {
            double sum = 0;
            for (size_t i = start; i < start + w; ++i) {
                const double v = interleaved[i * size_t(channels) + size_t(c)];
                sum += v * v;
            }
            loudest = std::max(loudest, std::sqrt(sum / double(w)));
        }
    return 20 * std::log10(std::max(loudest, 1e-9));
}

// Waits for the audio to be mixed; the wave writer runs in real time.
template <class Done> bool waitFor(Done done) {
    for (int i = 0; i < 1000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

#ifdef RECORDING_FILE
// Records one start of the sound on a fresh device; returns the peak heard.
template <class Play> float recordPeak(Play play) {
    fs::remove(RECORDING_FILE);
    startSound();
    EXPECT_TRUE(soundDeviceOpen());
    play();
    releaseSoundDevice(); // the writer completes its file on closing
    return recordingPeak(RECORDING_FILE);
}

TEST(Recording, ShotAndMusicAreHeard) {
    fs::current_path(soundFolder("korvane-sound-recording"));
    captureBoxesAndExits();
    placeActor(0, 0, 0, 0, 0, 1);
    const float shot = recordPeak([] {
        playShotSound(0);
        EXPECT_TRUE(waitFor([] {
            ALint state = 0;
            alGetSourcei(actorSource(0), AL_SOURCE_STATE, &state);
            return state == AL_STOPPED;
        }));
    });
    EXPECT_GT(shot, 0.05f);
    const float music = recordPeak([] {
        startMusic();
        // The first buffers are queued at once; later ones only once these were heard.
        EXPECT_TRUE(waitFor([] { return musicFramesQueued() >= 20 * 4096; }));
    });
    EXPECT_GT(music, 0.005f);
}

// Keeps every core busy until destroyed.
class CpuLoad {
  public:
    CpuLoad() {
        const unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                volatile double x = 1;
                while (!stop_)
                    x = x * 1.0000001 + 1e-9;
            });
    }
    ~CpuLoad() {
        stop_ = true;
        for (std::thread &t : threads_)
            t.join();
    }
    CpuLoad(const CpuLoad &) = delete;
    CpuLoad &operator=(const CpuLoad &) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// The longest run of silent frames, from the first sound to the end.
size_t longestSilence(const Recording &r, size_t from, size_t to) {
    size_t longest = 0, run = 0;
    bool started = false;
    for (size_t f = from; f < to; ++f) {
        bool silent = true;
        for (int c = 0; c < r.channels; ++c)
            silent = silent && std::fabs(r.samples[f * size_t(r.channels) + size_t(c)]) < 1e-4f;
        started = started || !silent;
        run = started && silent ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Four seconds of a 1.28 s module on a machine with no core to spare: the
// stream must loop the module and keep refilling, or the music falls silent.
TEST(Recording, MusicNeverDropsOutUnderLoad) {
    fs::current_path(soundFolder("korvane-sound-load"));
    captureBoxesAndExits();
    fs::remove(RECORDING_FILE);
    startSound();
    ASSERT_TRUE(soundDeviceOpen());
    {
        const CpuLoad load;
        startMusic();
        const long long ahead = musicFramesQueued();
        EXPECT_GE(ahead, 44100) << "less than a second queued ahead";
        EXPECT_TRUE(waitFor([ahead] { return musicFramesQueued() >= ahead + 4 * 44100; }));
    }
    releaseSoundDevice();
    const Recording r = readRecording(RECORDING_FILE);
    ASSERT_EQ(r.channels, 2);
    // Stopping the stream may leave a last few silent milliseconds.
    const size_t end = r.frames() > size_t(r.rate / 10) ? r.frames() - size_t(r.rate / 10) : 0;
    ASSERT_GT(end, size_t(3 * r.rate)) << "recording too short";
    const size_t gap = longestSilence(r, 0, end);
    std::printf("music under load: %.1f s recorded, longest gap %.1f ms\n",
                double(r.frames()) / r.rate, 1000.0 * double(gap) / r.rate);
    EXPECT_LE(gap, size_t(r.rate / 50)) << "a gap of " << 1000.0 * double(gap) / r.rate << " ms";
}

#ifdef RUN_FOLDER
// The shipped music as the game plays it (whole module, at the music's gain).
std::vector<float> shippedMusic() {
    std::ifstream f(std::string(RUN_FOLDER) + "/Sounds/music.s3m", std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(f)), {});
    openmpt_module *m = openmpt_module_create_from_memory2(
        data.data(), data.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, nullptr, nullptr, nullptr);
    std::vector<float> out;
    if (!m)
        return out;
    const size_t total = size_t(openmpt_module_get_duration_seconds(m) * 44100);
    std::vector<float> chunk(2 * 4096);
    while (out.size() < 2 * total) {
        const size_t n = openmpt_module_read_interleaved_float_stereo(m, 44100, 4096, chunk.data());
        if (n == 0)
            break;
        out.insert(out.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(2 * n));
    }
    openmpt_module_destroy(m);
    for (float &v : out)
        v *= MusicGain * MixLevel;
    return out;
}

// The shipped sounds, each as heard from player 1's own place: every shot,
// pain and explosion stands at least 10 dB above the loudest moment of the
// music, and the player's shot, a cry and an explosion on top of the music
// clip no sample.
TEST(Recording, EffectsStandAboveTheMusic) {
    const std::vector<float> music = shippedMusic();
    ASSERT_GT(music.size(), size_t(2 * 44100 * 60));
    const double musicDb = loudestWindowDb(music, 2, 44100);
    fs::current_path(RUN_FOLDER);
    captureBoxesAndExits();
    for (int i = 0; i < MaxActors; ++i)
        placeActor(i, 0, 0, 0, 0, 0);
    struct Effect {
        const char *name;
        std::function<void()> play;
        unsigned (*source)();
    };
    std::vector<Effect> sounds;
    for (int kind = 0; kind < PainBankSize; ++kind)
        sounds.push_back({"pain",
                          [kind] {
                              match.actors[3].kind = kind;
                              playPainSound(3);
                          },
                          [] { return actorSource(3); }});
    for (int weapon : {1, 2})
        sounds.push_back({weapon == 1 ? "fire01" : "fire02",
                          [weapon] {
                              match.actors[0].weapon = weapon;
                              playShotSound(0);
                          },
                          [] { return actorSource(0); }});
    sounds.push_back({"explosion", [] { playExplosionSound(0, 0, 0); }, explosionSource});
    for (const Effect &e : sounds) {
        fs::remove(RECORDING_FILE);
        startSound();
        e.play();
        EXPECT_TRUE(waitFor([&e] {
            ALint state = 0;
            alGetSourcei(e.source(), AL_SOURCE_STATE, &state);
            return state == AL_STOPPED;
        }));
        releaseSoundDevice();
        const Recording r = readRecording(RECORDING_FILE);
        const double db = loudestWindowDb(r.samples, r.channels, r.rate);
        std::printf("%-10s %6.1f dB, music %6.1f dB: %+5.1f dB\n", e.name, db, musicDb,
                    db - musicDb);
        EXPECT_GE(db - musicDb, 10.0) << e.name;
    }

    // The loudest the player hears at once: music, the player's own shot or cry
    // (one source), a close explosion.
    fs::remove(RECORDING_FILE);
    startSound();
    startMusic();
    match.actors[0].weapon = 1;
    playShotSound(0);
    playExplosionSound(0, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    playPainSound(0); // the player's cry cuts off the player's shot
    EXPECT_TRUE(waitFor([] {
        ALint state = 0;
        alGetSourcei(explosionSource(), AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }));
    releaseSoundDevice();
    const Recording mix = readRecording(RECORDING_FILE);
    float peak = 0;
    for (float v : mix.samples)
        peak = std::max(peak, std::fabs(v));
    std::printf("mix peak %.3f\n", peak);
    // The device's limiter holds the sum at full scale, never past it.
    EXPECT_LE(peak, 1.0f);
}
#endif
#endif

} // namespace
