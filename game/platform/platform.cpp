// The services' plain stand-ins, for programs that link no desktop (the rules
// alone). The desktop (shell/sdl_desktop.cpp) puts its own in as it starts.
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {

static void printMessage(const std::string &text, const std::string &caption, Icon) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}
MessageBoxFn showMessage = printMessage;

static uint32_t clockTicks() {
    static const auto start = std::chrono::steady_clock::now();
    const auto since = std::chrono::steady_clock::now() - start;
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
TicksFn ticks = clockTicks;

static void plainExit(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}
ExitFn exitProcess = plainExit;

static bool noJoystick(JoyState &) {
    return false;
}
JoystickFn queryJoystick = noJoystick;

static void cursorStill(int cx, int cy, int &x, int &y) {
    x = cx;
    y = cy;
}
CursorReadFn readCursorAndCenter = cursorStill;

static void sleepFor(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
DelayFn delay = sleepFor;

bool quitRequested = false;
void postQuit() {
    quitRequested = true;
}

} // namespace platform
