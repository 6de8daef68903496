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
// For a fixture's SetUp: open the window, or skip (fail under CI) without one.
#define OPEN_TEST_GL_WINDOW(w, h)                                                              \
    do {                                                                                       \
        if (!openTestGlWindow(w, h)) {                                                         \
            if (displayRequired())                                                             \
                FAIL() << "no display, and CI=true needs one";                                 \
            GTEST_SKIP() << "no display";                                                      \
        }                                                                                      \
    } while (0)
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
