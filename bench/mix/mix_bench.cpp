// The loudness of the game's mix, as a player hears it:
// 1. OpenAL Soft's wave output (16-bit, as a sound card takes it) records the title, the music
// alone once a
//    right click starts it, then 30 s of play (bots fighting round player 1);
// 2. a loopback device renders the music over a whole loop, every effect
//    played at player 1's own place, and every fighter firing at once.
// Prints the figures in dBFS (a full-scale square wave is 0 dBFS).
//
//   mix_bench [run-folder]
#include "mixlevels.h"
#include "rules/matchplay/matchplay.h"

#include "audio/sound.h"
#include "rules/actors/actors.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace mixlevels;

namespace {

constexpr double TitleSeconds = 2.0;
constexpr double MusicAloneSeconds = 10.0;
constexpr int PlayFrames = 30 * 60;

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The recorded run, in a process of its own: the wave output is chosen when
// OpenAL starts, and its file is complete once the device closes.
void recordRun(const fs::path &wav) {
    const fs::path conf = wav.parent_path() / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nfrequency = 44100\n"
                        << "sample-type = int16\n"
                        << "[wave]\nfile = " << wav.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    startSound();
    sleepFor(TitleSeconds); // the title is silent
    startMusic();
    sleepFor(MusicAloneSeconds);
    auto last = std::chrono::steady_clock::now();
    matchplay::play(0, matchplay::startsFor(16.7, 1)[0], PlayFrames, false, [&](int) {
        // Real time, so the sounds come as densely as in play.
        last += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(last);
    });
    releaseSoundDevice();
}

void line(const char *what, double linear, const char *note = "") {
    std::printf("  %-44s %7.1f dBFS %s\n", what, dbfs(linear), note);
}

int recorded(const fs::path &wav) {
    Stereo x;
    if (!readFloatWav(wav, x)) {
        std::printf("no recording at %s\n", wav.c_str());
        return 1;
    }
    size_t onset = 0; // the first sound over the 16-bit dither
    while (onset < x.size() / 2 && std::abs(x[onset * 2]) < 1e-3f &&
           std::abs(x[onset * 2 + 1]) < 1e-3f)
        ++onset;
    const size_t alone = size_t(MusicAloneSeconds * Rate);
    const Stereo music(x.begin() + long(onset * 2 + Rate), x.begin() + long((onset + alone) * 2));
    const Stereo play(x.begin() + long(std::min(x.size(), (onset + alone) * 2)), x.end());
    std::printf("Wave output: %.1f s recorded, the music starts at %.2f s\n",
                double(x.size()) / 2.0 / Rate, double(onset) / Rate);
    line("title, before the music (RMS)", rms(x, 0, onset ? onset - 1 : 0));
    line("music alone (RMS)", rms(music));
    line("music alone, loudest 50 ms (RMS)", loudestWindow(music, 0.05));
    line("30 s of play: peak", peak(play));
    for (double w : windows(play, 10.0))
        line("30 s of play: a 10 s window (RMS)", w);
    std::printf("  %-44s %7zu\n", "samples at or over full scale", clippedSamples(x));
    return 0;
}

void placeAll() {
    for (int a = 0; a < MaxActors; ++a) {
        Actor &actor = match.actors[a];
        actor.x = actor.y = actor.z = 0;
        actor.kind = a % 7;
        actor.weapon = a % 2 ? 2 : 1;
    }
}

int loopback() {
    if (!startLoopbackMix()) {
        std::printf("no loopback device\n");
        return 1;
    }
    std::printf("Loopback device (the same mixer, rendered on demand):\n");
    const Stereo music = renderMusic(120.0);
    double quietest = 1, loudest = 0;
    for (double w : windows(music, 10.0)) {
        quietest = std::min(quietest, w);
        loudest = std::max(loudest, w);
    }
    const double musicPeak50 = loudestWindow(music, 0.05);
    line("music over 120 s (RMS)", rms(music));
    line("music, quietest 10 s (RMS)", quietest);
    line("music, loudest 10 s (RMS)", loudest);
    line("music, loudest 50 ms (RMS)", musicPeak50);
    line("music: peak", peak(music));
    closeSound(); // the music stops; effects alone from here

    placeAll();
    const struct {
        const char *name;
        int actor; // -1: the explosion
        int weapon, kind;
    } effects[] = {{"fire01 (weapon 1)", 0, 1, 0},
                   {"fire02 (weapons 2-4)", 0, 2, 0},
                   {"explosion", -1, 0, 0},
                   {"pain00", 0, 0, 0},
                   {"pain01", 0, 0, 1},
                   {"pain02", 0, 0, 2},
                   {"pain03", 0, 0, 3},
                   {"pain04", 0, 0, 4},
                   {"pain05", 0, 0, 5},
                   {"pain06", 0, 0, 6}};
    std::printf("  %-24s %12s %16s %14s\n", "effect at player 1", "peak", "loudest 50 ms",
                "over music");
    double loudestShot = 0, leastOver = 1e9;
    for (const auto &e : effects) {
        placeAll();
        if (e.actor < 0) {
            playExplosionSound(0, 0, 0);
        } else if (e.weapon) {
            match.actors[0].weapon = e.weapon;
            playShotSound(0);
        } else {
            match.actors[0].kind = e.kind;
            playPainSound(0);
        }
        const Stereo x = renderUntilQuiet(3.0);
        const double over = dbfs(loudestWindow(x, 0.05)) - dbfs(musicPeak50);
        if (e.weapon)
            loudestShot = std::max(loudestShot, peak(x));
        leastOver = std::min(leastOver, over);
        std::printf("  %-24s %7.1f dBFS %11.1f dBFS %11.1f dB\n", e.name, dbfs(peak(x)),
                    dbfs(loudestWindow(x, 0.05)), over);
    }
    line("loudest shot: peak", loudestShot);
    std::printf("  %-44s %7.1f dB\n", "least effect over the music's loudest 50 ms", leastOver);

    placeAll();
    for (int a = 0; a < MaxActors; ++a)
        playShotSound(a);
    playExplosionSound(0, 0, 0);
    const Stereo all = renderUntilQuiet(3.0);
    line("every fighter firing at once + a blast: peak", peak(all));
    std::printf("  %-44s %7zu\n", "samples at or over full scale", clippedSamples(all));
    releaseSoundDevice();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const char *runDir = argc > 1 ? argv[1] : KORVANE_RUN_DIR;
    std::error_code ec;
    fs::current_path(runDir, ec);
    if (ec) {
        std::fprintf(stderr, "mix_bench: cannot enter %s\n", runDir);
        return 1;
    }
    const fs::path dir = fs::temp_directory_path() / ("korvane_mix_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path wav = dir / "mix.wav";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        recordRun(wav);
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    int failures = recorded(wav);
    failures += loopback();
    fs::remove_all(dir);
    return failures;
}
