// Plays bot matches through the levels in the game's own frame loop, the
// player idle, Space pressed whenever a match is over. Once a minute it prints
// the frames run, the matches decided and the resident memory; it fails when
// the memory has grown by more than a tenth since the end of the first minute.
// Usage: soak_driver RUN_FOLDER MINUTES
#include "audio/sound.h"
#include "shell/input.h"
#include "shell/launch.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

static long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

static void reportBox(const std::string &text, const std::string &caption, platform::Icon) {
    std::fprintf(stderr, "soak: message box \"%s\": %s\n", caption.c_str(), text.c_str());
}

static void failOnExit(int code) {
    std::fprintf(stderr, "soak: the game ended itself with code %d\n", code);
    std::exit(2);
}

int main(int argc, char **argv) {
    if (argc != 3 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: soak_driver RUN_FOLDER MINUTES\n");
        return 2;
    }
    const int minutes = std::atoi(argv[2]);
    platform::useDesktopServices();
    listenToTheRules();
    platform::showMessage = reportBox;
    platform::exitProcess = failOnExit;
    platform::paceSwaps = false; // as many frames as the machine gives
    startGame(0, 2, 0, nullptr); // one player, 320 x 200 (the cheapest to draw), in a window

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long frames = 0, matches = 0, baseline = 0;
    int reported = 0, status = 0;
    bool wasOver = false;
    while (reported < minutes && !quitRequested) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        // What a player at the keyboard would press, and nothing else.
        if (session.gameState == Title) {
            rightButtonDown();
        } else if (session.gameState == Waiting || session.gameState == MatchOver) {
            keyDown(VkSpace);
            keyUp(VkSpace);
        }
        gameFrame();
        ++frames;
        const bool over = session.gameState == MatchOver;
        if (over && !wasOver)
            ++matches;
        wasOver = over;
        if (Clock::now() - start >= std::chrono::minutes(reported + 1)) {
            ++reported;
            const long rss = residentKb();
            if (reported == 1)
                baseline = rss;
            const bool grew = reported > 1 && rss * 10 > baseline * 11;
            std::printf("soak: minute %d: %ld frames, %ld matches decided, resident %ld kB%s\n",
                        reported, frames, matches, rss, grew ? " (grew more than 10 %)" : "");
            std::fflush(stdout);
            if (grew)
                status = 1;
        }
    }
    // The display and sound libraries stay loaded, so that what they keep
    // until exit is told apart from the game's own leaks.
    closeSound();
    return status;
}
