// Test helpers: a hidden window with a GL context, and captured boxes and exits.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Opens a hidden game window of w x h with its context current and the
// projection set, as the launch does; false when no display is available.
bool openTestGlWindow(int w, int h);
void closeTestGlWindow();
// True when a missing display must fail the test rather than skip it (CI=true).
bool displayRequired();
// For a test's set-up: skip without a display (fail under CI=true).
#define REQUIRE_DISPLAY(available)                                                                 \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (displayRequired())                                                                 \
                FAIL() << "no display, and CI=true needs one";                                     \
            GTEST_SKIP() << "no display";                                                          \
        }                                                                                          \
    } while (0)
#define OPEN_TEST_GL_WINDOW(w, h) REQUIRE_DISPLAY(openTestGlWindow(w, h))
// The GL state the launch and the title screen leave in force, and a match
// in play with neither HUD nor fog, as a drawing test starts from.
void startDrawingInPlay();
// The drawing area's pixels as RGB rows, bottom row first.
std::vector<unsigned char> readPixels(int w, int h);

// Replaces the message box and the process exit: boxes are recorded and an
// exit throws ExitCalled, so a test sees where the program would have ended.
struct ExitCalled {
    int code;
};
struct CapturedBox {
    std::string text, caption;
};
void captureBoxesAndExits();
std::vector<CapturedBox> &capturedBoxes();
// A fixed clock for the tick counter.
void setFakeTicks(unsigned int ms);
