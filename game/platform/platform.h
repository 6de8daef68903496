// The thin layer that stands in for the desktop services every layer needs.
// Every service is a function pointer so tests can replace it; the desktop
// ones (SDL, the widget toolkit) are put in by shell/sdl_desktop.cpp.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

enum class Icon { None, Stop };

// Message box owned by no window (or the game window when it exists).
using MessageBoxFn = void (*)(const std::string &text, const std::string &caption, Icon icon);
extern MessageBoxFn showMessage;

// Milliseconds since start, wrapping at 32 bits.
using TicksFn = uint32_t (*)();
extern TicksFn ticks;

// Ends the process with a code; tests replace it to catch the exit.
using ExitFn = void (*)(int code);
extern ExitFn exitProcess;

// Joystick position query: axes 0..65535, buttons as mask bits 1, 2, 4, 8.
struct JoyState {
    uint32_t x = 32767;
    uint32_t y = 32767;
    uint32_t buttons = 0;
};
using JoystickFn = bool (*)(JoyState &out);
extern JoystickFn queryJoystick;

// Mouse look: the cursor position relative to the window, as if it had been
// put back at (cx, cy) after the last read.
using CursorReadFn = void (*)(int cx, int cy, int &x, int &y);
extern CursorReadFn readCursorAndCenter;

// Sleeps for a number of milliseconds; tests replace it along with ticks.
using DelayFn = void (*)(uint32_t ms);
extern DelayFn delay;

// The quit message: once posted, the event loop ends.
extern bool quitRequested;
void postQuit();

} // namespace platform
