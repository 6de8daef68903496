// The launch of "&GO" in the run folder, one launch per process as in the
// game: the resolution a launcher index gives the window, and which state
// change starts the music.
#include "audio/sound.h"
#include "glcontext.h"
#include "render/capture/screenshot.h"
#include "render/hud/font.h"
#include "render/hud/hud.h"
#include "render/world/view.h"
#include "rules/actors/actors.h"
#include "shell/event_loop.h"
#include "shell/input.h"
#include "shell/launch.h"
#include "shell/scene.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"
#include "shell/window.h"
#include "state_events.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// The root window's pixels as RGB, top row first, as the screen shows them.
std::vector<unsigned char> rootPixels(int &w, int &h) {
    std::vector<unsigned char> out;
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return out;
    XWindowAttributes a;
    XGetWindowAttributes(d, DefaultRootWindow(d), &a);
    w = a.width;
    h = a.height;
    XImage *img =
        XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (img) {
        out.resize(size_t(w) * size_t(h) * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned long p = XGetPixel(img, x, y);
                unsigned char *o = &out[(size_t(y) * size_t(w) + size_t(x)) * 3];
                o[0] = (p >> 16) & 0xff;
                o[1] = (p >> 8) & 0xff;
                o[2] = p & 0xff;
            }
        XDestroyImage(img);
    }
    XCloseDisplay(d);
    return out;
}

// Where anything was drawn in a part of the drawing area (GL's bottom-up rows).
Box drawnBoxIn(const ViewRect &r, int w, int h) {
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    Box b;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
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

// Where anything was drawn on a black drawing area, in GL's bottom-up rows.
Box drawnBox(int w, int h) {
    return drawnBoxIn({0, 0, w, h}, w, h);
}

// Full screen at 1024 x 768 on a 1920 x 1080 display with that one mode:
// the window covers the screen, the desktop keeps its mode, the game draws
// 1024 x 768 off screen and the screen shows it as the centred 1440 x 1080
// area, black around it.
TEST(FullScreen, FillsTheScreenInProportion) {
    REQUIRE_DISPLAY(videoAvailable());
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    if (desktop.w != 1920 || desktop.h != 1080)
        GTEST_SKIP() << "needs a 1920 x 1080 display";
    launch(0, 1);
    ASSERT_NE(gameWindow, nullptr);
    constexpr int W = 1024, H = 768;
    int w = 0, h = 0, x = -1, y = -1;
    SDL_GetWindowSize(gameWindow, &w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    SDL_GetWindowPosition(gameWindow, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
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

    // The screen: black outside the centred 1440 x 1080, the title inside.
    gameFrame();
    gameFrame();
    glFinish();
    int rw = 0, rh = 0;
    const std::vector<unsigned char> root = rootPixels(rw, rh);
    ASSERT_EQ(rw, 1920);
    ASSERT_EQ(rh, 1080);
    int litOutside = 0, litInside = 0;
    for (int py = 0; py < rh; py += 3)
        for (int px = 0; px < rw; px += 3) {
            const unsigned char *p = &root[(size_t(py) * size_t(rw) + size_t(px)) * 3];
            const bool lit = p[0] + p[1] + p[2] > 0;
            if (px < 240 || px >= 1680)
                litOutside += lit;
            else
                litInside += lit;
        }
    EXPECT_EQ(litOutside, 0) << "the bars beside the picture are not black";
    EXPECT_GT(litInside, 1000) << "the game is not in the centre";

    // The capture is the game's own frame, at the chosen size.
    const std::string shot = "fullscreen_capture_" + std::to_string(getpid()) + ".ppm";
    saveScreenshot(shot.c_str(), session.screenWidth, session.screenHeight);
    std::ifstream in(shot, std::ios::binary);
    std::string magic;
    int cw = 0, ch = 0;
    in >> magic >> cw >> ch;
    in.close();
    std::remove(shot.c_str());
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(cw, W);
    EXPECT_EQ(ch, H);

    // The crosshair sits at the centre of the drawing area.
    session.gameState = Playing;
    resizeView(session.screenWidth, session.screenHeight);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawCrosshair();
    const Box cross = drawnBox(W, H);
    ASSERT_GE(cross.x1, cross.x0) << "no crosshair drawn";
    EXPECT_NEAR((cross.x0 + cross.x1) / 2.0, W / 2.0, 2.0);
    EXPECT_NEAR((cross.y0 + cross.y1) / 2.0, H / 2.0, 2.0);
    platform::changeDisplayMode(gameWindow, 0, 0, true);
    EXPECT_FALSE(SDL_GetWindowFlags(gameWindow) & SDL_WINDOW_FULLSCREEN);
    closeSound();
}

// The desktop's own size (the launcher's fifth item), one and two players:
// the HUD lines, the waiting texts and the end-of-match texts stay inside each
// view, and their letters keep the proportions they have in a 4:3 view.
TEST(Wide, ViewsKeepTheirProportions) {
    REQUIRE_DISPLAY(videoAvailable());
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    launch(4);
    ASSERT_NE(gameWindow, nullptr);
    const int W = session.screenWidth, H = session.screenHeight;
    EXPECT_EQ(W, desktop.w);
    EXPECT_EQ(H, desktop.h);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    match.viewActor = Player1Actor;
    match.actors[Player1Actor].health = 100;
    match.winner = Player1Actor;

    // Width over height of what a state's texts cover in a view.
    const auto textBox = [&](int state, const ViewRect &r) {
        session.gameState = state;
        glViewport(0, 0, W, H);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        useViewport(r);
        beginView(sceneOf(viewFrom(Player1Actor, r))); // the view's own projection
        glDisable(GL_CULL_FACE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (state == MatchOver) {
            // Only the texts: the end screen's picture fills its middle.
            glDisable(GL_DEPTH_TEST);
            printText(0, 0, 1, "Sauter pour recommencer");
            printText(0, 30, 1, "WWWWWWWW");
        } else {
            drawHud(sceneOf(viewFrom(match.viewActor, {})));
        }
        return drawnBoxIn(r, W, H);
    };
    const ViewRect square{0, 0, std::min(W, H * 4 / 3), std::min(H, W * 3 / 4)};
    for (int state : {Waiting, MatchOver}) {
        SCOPED_TRACE(state);
        const Box ref = textBox(state, square);
        ASSERT_GE(ref.x1, ref.x0) << "nothing drawn in a 4:3 view";
        const double refRatio = double(ref.x1 - ref.x0 + 1) / double(ref.y1 - ref.y0 + 1);
        const ViewRect views[] = {wholeViewRect(W, H), lowerViewRect(W, H), upperViewRect(W, H)};
        for (const ViewRect &r : views) {
            SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
            const Box b = textBox(state, r);
            ASSERT_GE(b.x1, b.x0) << "nothing drawn";
            EXPECT_GT(b.x0, r.x);
            EXPECT_LT(b.x1, r.x + r.width - 1);
            EXPECT_GT(b.y0, r.y);
            EXPECT_LT(b.y1, r.y + r.height - 1);
            const double ratio = double(b.x1 - b.x0 + 1) / double(b.y1 - b.y0 + 1);
            EXPECT_NEAR(ratio / refRatio, 1.0, 0.05) << "the letters are stretched";
        }
    }
    closeSound();
}

} // namespace
