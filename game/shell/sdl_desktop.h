// The desktop behind the platform services: SDL for the window, input and
// display, the widget toolkit for message boxes. Only the shell uses it.
#pragma once
#include "platform/platform.h"

#include <cstdint>
#include <string>

struct SDL_Window;

namespace platform {

// Puts the SDL and Qt versions of the services in; a program that runs on
// the desktop calls it first, before anything may use one.
void useDesktopServices();

void sdlMessageBox(const std::string &text, const std::string &caption, Icon icon);
uint32_t sdlTicks();
bool sdlQueryJoystick(JoyState &out);
void sdlReadCursorAndCenter(int cx, int cy, int &x, int &y);

// Cursor with counting show/hide semantics: visible while the counter is >= 0.
int showCursor(bool show);
int cursorCounter();

// Full screen: the window covers the whole screen, whose mode stays the
// desktop's (without a window there is nothing to do yet); the size is the
// caller's to draw at. Restore makes it a window again; so do exiting, a stop
// message box and closing.
bool changeDisplayMode(SDL_Window *window, int width, int height, bool restore);
void restoreDisplayMode();

// Whether a joystick is attached now, for the launcher's warning.
bool joystickAttached();

// Runs the desktop's joystick settings tool, detached; tells the user when none exists.
void runJoystickSettings();

// A frame may present more than once (one view each); only its first present
// waits for the display, so a frame takes one refresh period however many
// views it shows.
void beginFrame();
// Presents; the frame's first present waits one refresh period, through the
// driver where it accepts a swap interval, on the tick counter where it does not.
void swapBuffers(SDL_Window *window);
// Tests and benchmarks drive frames without the wait.
extern bool paceSwaps;

} // namespace platform
