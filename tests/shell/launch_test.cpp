// The launch of "&GO" in the run folder, one launch per process as in the
// game: the resolution a launcher index gives the window, and which state
// change starts the music.
#include "audio/sound.h"
#include "glcontext.h"
#include "render/capture/screenshot.h"
#include "render/hud/hud.h"
#include "rules/actors/actors.h"
#include "shell/event_loop.h"
#include "shell/input.h"
#include "shell/launch.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"
#include "shell/window.h"
#include "state_events.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void centred(int cx, int cy, int &x, int &y) {
    x = cx;
    y = cy;
}

// "&GO" with one player at the launcher's resolution index, windowed or full screen.
void launch(int resolutionIndex, int displayIndex = 0) {
    captureBoxesAndExits();
    platform::queryJoystick = nullptr;
    platform::readCursorAndCenter = centred;
    setFakeTicks(1000);
    try {
        startGame(0, resolutionIndex, displayIndex, nullptr);
    } catch (const ExitCalled &e) {
        FAIL() << "the launch ended with code " << e.code
               << (capturedBoxes().empty() ? "" : ": " + capturedBoxes()[0].text);
    }
    platform::paceSwaps = false;
}

bool videoAvailable() {
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

class Resolution : public ::testing::TestWithParam<int> {};

TEST_P(Resolution, WindowTakesTheChosenSize) {
    REQUIRE_DISPLAY(videoAvailable());
    // The launcher's sorted list: "1024x768", "1152x864", "320x200", "800x600".
    const int sizes[4][2] = {{1024, 768}, {1152, 864}, {320, 200}, {800, 600}};
    const int index = GetParam();
    launch(index);
    ASSERT_NE(gameWindow, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(gameWindow, &w, &h);
    EXPECT_EQ(w, sizes[index][0]);
    EXPECT_EQ(h, sizes[index][1]);
    EXPECT_EQ(session.screenWidth, sizes[index][0]);
    EXPECT_EQ(session.screenHeight, sizes[index][1]);
    EXPECT_EQ(session.gameState, Title);
    closeSound();
}

INSTANTIATE_TEST_SUITE_P(Indices, Resolution, ::testing::Values(0, 1, 2, 3));

TEST(Launch, OnlyTheTitlesRightClickStartsTheMusic) {
    REQUIRE_DISPLAY(videoAvailable());
    launch(2);
    ASSERT_TRUE(soundDeviceOpen()) << "no audio device, not even the null one";
    const struct {
        int state;
        Event event;
    } silent[] = {{Title, F1},      {Title, P},       {Title, Space},
                  {Waiting, Right}, {Playing, Right}, {MatchOver, Right}};
    for (const auto &c : silent) {
        session.gameState = c.state;
        sendEvent(c.event);
        EXPECT_FALSE(musicPlaying()) << "state " << c.state << " event " << c.event;
    }
    session.gameState = Title;
    rightButtonDown();
    EXPECT_EQ(session.gameState, Waiting);
    EXPECT_TRUE(musicPlaying());
    closeSound();
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // inclusive; empty when x1 < x0
};

// Where anything was drawn on a black drawing area, in GL's bottom-up rows.
Box drawnBox(int w, int h) {
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    Box b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char *p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            if (p[0] + p[1] + p[2] > 60) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        }
    return b;
}

// Full screen at 1024 x 768 on a larger desktop that has no such mode (the
// virtual display offers one mode): the desktop stays, and the game draws in a
// borderless 1024 x 768 window in its corner, exactly as the windowed game.
TEST(FullScreen, RefusedSwitchDrawsAtTheChosenSize) {
    REQUIRE_DISPLAY(videoAvailable());
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    if (desktop.w <= 1024 || desktop.h <= 768 || SDL_GetNumDisplayModes(0) != 1)
        GTEST_SKIP() << "needs a one-mode display larger than 1024 x 768";
    launch(0, 1);
    ASSERT_NE(gameWindow, nullptr);
    constexpr int W = 1024, H = 768;
    int w = 0, h = 0, x = -1, y = -1;
    SDL_GetWindowSize(gameWindow, &w, &h);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    SDL_GL_GetDrawableSize(gameWindow, &w, &h);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    SDL_GetWindowPosition(gameWindow, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(SDL_GetWindowFlags(gameWindow) & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(SDL_GetWindowFlags(gameWindow) & SDL_WINDOW_FULLSCREEN);
    SDL_DisplayMode now;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &now), 0);
    EXPECT_EQ(now.w, desktop.w);
    EXPECT_EQ(now.h, desktop.h);
    EXPECT_EQ(session.screenWidth, W);
    EXPECT_EQ(session.screenHeight, H);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], W);
    EXPECT_EQ(viewport[3], H);

    // A resize from outside (a window manager) does not change the drawing size.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = SDL_GetWindowID(gameWindow);
    resized.window.data1 = desktop.w;
    resized.window.data2 = desktop.h;
    handleEvent(resized);
    EXPECT_EQ(session.screenWidth, W);
    EXPECT_EQ(session.screenHeight, H);

    // The capture is the chosen size.
    const std::string shot = "fullscreen_capture_" + std::to_string(getpid()) + ".ppm";
    gameFrame();
    saveScreenshot(shot.c_str());
    std::ifstream in(shot, std::ios::binary);
    std::string magic;
    int cw = 0, ch = 0;
    in >> magic >> cw >> ch;
    in.close();
    std::remove(shot.c_str());
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(cw, W);
    EXPECT_EQ(ch, H);

    // The crosshair sits at the centre of the drawing area, and the waiting
    // lines stay inside it (the cropped view put them at its right edge).
    session.gameState = Playing;
    // The projection and culling a view pass leaves for its crosshair and HUD.
    resizeView(session.screenWidth, session.screenHeight);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawCrosshair();
    const Box cross = drawnBox(W, H);
    ASSERT_GE(cross.x1, cross.x0) << "no crosshair drawn";
    EXPECT_NEAR((cross.x0 + cross.x1) / 2.0, W / 2.0, 2.0);
    EXPECT_NEAR((cross.y0 + cross.y1) / 2.0, H / 2.0, 2.0);
    session.gameState = Waiting;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawHud();
    const Box hud = drawnBox(W, H);
    ASSERT_GE(hud.x1, hud.x0) << "no HUD drawn";
    EXPECT_GT(hud.x0, 0);
    EXPECT_LT(hud.x1, W - 1);
    EXPECT_GT(hud.y0, 0);
    EXPECT_LT(hud.y1, H - 1);
    platform::changeDisplayMode(gameWindow, 0, 0, true);
    closeSound();
}

} // namespace
