// The sound layer: which buffer, source, gain and position each effect uses,
// its start-up failures, a machine without audio, and a recording that is heard.
#include "actors/actors.h"
#include "glcontext.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

void put16(std::vector<uint8_t> &v, uint16_t x) {
    v.push_back(x & 0xFF);
    v.push_back(x >> 8);
}
void put32(std::vector<uint8_t> &v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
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

// A ScreamTracker 3 module: one looped square-wave instrument holding one note.
std::vector<uint8_t> tinyModule() {
    std::vector<uint8_t> v(0x60, 0);
    std::memcpy(v.data(), "fixture", 7);
    v[0x1C] = 0x1A;
    v[0x1D] = 16;
    auto at16 = [&](size_t off, uint16_t x) {
        v[off] = x & 0xFF;
        v[off + 1] = x >> 8;
    };
    at16(0x20, 2);      // orders
    at16(0x22, 1);      // instruments
    at16(0x24, 1);      // patterns
    at16(0x28, 0x1320); // tracker version
    at16(0x2A, 2);      // unsigned samples
    std::memcpy(&v[0x2C], "SCRM", 4);
    v[0x30] = 64;   // global volume
    v[0x31] = 6;    // speed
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
    actors[i] = Actor{};
    actors[i].x = x;
    actors[i].y = y;
    actors[i].z = z;
    actors[i].kind = kind;
    actors[i].weapon = weapon;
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

// Peak level of a recording made by OpenAL Soft's wave writer.
float recordingPeak(const char *path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    size_t pos = 12;
    int bits = 0;
    float peak = 0;
    while (pos + 8 <= b.size()) {
        const uint32_t size =
            b[pos + 4] | b[pos + 5] << 8 | b[pos + 6] << 16 | uint32_t(b[pos + 7]) << 24;
        const size_t body = pos + 8;
        if (std::memcmp(&b[pos], "fmt ", 4) == 0)
            bits = b[body + 14] | b[body + 15] << 8;
        if (std::memcmp(&b[pos], "data", 4) == 0) {
            for (size_t i = body; i + 4 <= b.size() && bits == 32; i += 4) {
                float s;
                std::memcpy(&s, &b[i], 4);
                peak = std::max(peak, std::fabs(s));
            }
            for (size_t i = body; i + 2 <= b.size() && bits == 16; i += 2)
                peak = std::max(peak, std::fabs(int16_t(b[i] | b[i + 1] << 8) / 32768.0f));
            break;
        }
        pos = body + size + (size & 1);
    }
    return peak;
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
        EXPECT_TRUE(waitFor([] { return musicFramesQueued() >= 6 * 4096; }));
    });
    EXPECT_GT(music, 0.05f);
}
#endif

} // namespace
