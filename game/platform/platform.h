// The thin layer that stands in for the desktop services the game needs.
// Every service is a function pointer so tests can replace it.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;

namespace platform {

enum class Icon { None, Stop };

// Message box owned by no window (or the game window when it exists).
using MessageBoxFn = void (*)(const std::string &text, const std::string &caption, Icon icon);
extern MessageBoxFn showMessage;
void sdlMessageBox(const std::string &text, const std::string &caption, Icon icon);

// Milliseconds since start, wrapping at 32 bits.
using TicksFn = uint32_t (*)();
extern TicksFn ticks;
uint32_t sdlTicks();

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
bool sdlQueryJoystick(JoyState &out);

// Cursor with counting show/hide semantics: visible while the counter is >= 0.
int showCursor(bool show);
int cursorCounter();
// Mouse look: the cursor position relative to the window, as if it had been
// put back at (cx, cy) after the last read.
using CursorReadFn = void (*)(int cx, int cy, int &x, int &y);
extern CursorReadFn readCursorAndCenter;
void sdlReadCursorAndCenter(int cx, int cy, int &x, int &y);

// Full-screen display mode: switches only to a mode of exactly the given size,
// through the window (without one it has nothing to do yet). Restore returns
// to the desktop mode; so do exiting, a stop message box and closing.
bool changeDisplayMode(SDL_Window *window, int width, int height, bool restore);
void restoreDisplayMode();

// Runs the desktop's joystick settings tool, detached; tells the user when none exists.
void runJoystickSettings();

// Sleeps for a number of milliseconds; tests replace it along with ticks.
using DelayFn = void (*)(uint32_t ms);
extern DelayFn delay;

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
