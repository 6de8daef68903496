// Test helpers: a hidden window with a GL context, and captured boxes and exits.
#pragma once
#include <string>
#include <vector>

// Opens a hidden game window of w x h with its context current and the
// projection set, as the launch does; false when no display is available.
bool openTestGlWindow(int w, int h);
void closeTestGlWindow();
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
