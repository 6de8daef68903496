// Frame pacing on the platform layer's clock: one refresh wait per frame,
// however many views the frame presents.
#include "glcontext.h"
#include "rules/actors/actors.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A clock that only the refresh wait (and the test, for the frame's own work) moves.
uint32_t now = 0;
uint32_t fakeNow() {
    return now;
}
void fakeDelay(uint32_t ms) {
    now += ms;
}

// Milliseconds the clock moves over a run of frames, each taking work ms.
uint32_t runFrames(int players, int frames, uint32_t work) {
    session.playerCount = players;
    frameDispatch(); // the rhythm starts from a present already made
    const uint32_t start = now;
    for (int i = 0; i < frames; ++i) {
        now += work;
        frameDispatch();
    }
    return now - start;
}

TEST(Pacing, TwoViewsTakeTheTimeOfOne) {
    if (!openTestGlWindow(320, 240))
        GTEST_SKIP() << "no display";
    SDL_GL_SetSwapInterval(0); // the wait is ours, as where the driver refuses one
    platform::ticks = fakeNow;
    platform::delay = fakeDelay;
    platform::paceSwaps = true;
    session.gameState = Waiting; // both views drawn and presented, nothing simulated
    match.actors[CameraActor].health = 100;
    match.actors[Player2Actor].health = 100;

    SDL_DisplayMode mode;
    const int hz =
        SDL_GetWindowDisplayMode(SDL_GL_GetCurrentWindow(), &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;
    const int frames = 120;
    const double period = 1000.0 / hz;
    struct Case {
        int players;
        uint32_t work; // ms of the frame's own drawing
        double perFrame;
    } cases[] = {
        {1, 0, period}, {2, 0, period},              // drawing is free: the display sets the pace
        {1, 5, period}, {2, 5, period}, {2, 40, 40}, // a slow machine is not slowed further
    };
    for (const Case &c : cases) {
        const uint32_t ms = runFrames(c.players, frames, c.work);
        EXPECT_NEAR(ms, frames * c.perFrame, 1.0)
            << c.players << " players, " << c.work << " ms of work a frame";
    }
    platform::paceSwaps = false;
}

} // namespace
