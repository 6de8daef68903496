// The launch of "&GO" in the run folder, one launch per process as in the
// game: the resolution a launcher index gives the window, and which state
// change starts the music.
#include "actors/actors.h"
#include "control/input.h"
#include "glcontext.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

void centred(int cx, int cy, int &x, int &y) {
    x = cx;
    y = cy;
}

// "&GO" with one player, windowed, at the launcher's resolution index.
void launch(int resolutionIndex) {
    captureBoxesAndExits();
    platform::queryJoystick = nullptr;
    platform::readCursorAndCenter = centred;
    setFakeTicks(1000);
    try {
        startGame(0, resolutionIndex, 0, nullptr);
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
    EXPECT_EQ(screenWidth, sizes[index][0]);
    EXPECT_EQ(screenHeight, sizes[index][1]);
    EXPECT_EQ(gameState, Title);
    closeSound();
}

INSTANTIATE_TEST_SUITE_P(Indices, Resolution, ::testing::Values(0, 1, 2, 3));

TEST(Launch, OnlyTheTitlesRightClickStartsTheMusic) {
    REQUIRE_DISPLAY(videoAvailable());
    launch(2);
    ASSERT_TRUE(soundDeviceOpen()) << "no audio device, not even the null one";
    enum Event { Right, F1, P, Space };
    const struct {
        int state;
        Event event;
    } silent[] = {{Title, F1},      {Title, P},       {Title, Space},
                  {Waiting, Right}, {Playing, Right}, {MatchOver, Right}};
    for (const auto &c : silent) {
        gameState = c.state;
        switch (c.event) {
        case Right:
            rightButtonDown();
            break;
        case F1:
            keyDown(VkF1);
            break;
        case P:
            keyDown(VkP);
            break;
        case Space:
            keyDown(VkSpace);
            break;
        }
        EXPECT_FALSE(musicPlaying()) << "state " << c.state << " event " << c.event;
    }
    gameState = Title;
    rightButtonDown();
    EXPECT_EQ(gameState, Waiting);
    EXPECT_TRUE(musicPlaying());
    closeSound();
}

} // namespace
