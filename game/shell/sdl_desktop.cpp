#include "shell/sdl_desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <unistd.h>

extern char **environ;

namespace platform {

void sdlMessageBox(const std::string &text, const std::string &caption, Icon icon) {
    // A stop box ends the game: the desktop comes back before it shows.
    if (icon == Icon::Stop)
        restoreDisplayMode();
    // SDL's own box needs a desktop helper that many systems lack; the widget
    // toolkit the launcher already runs on is always there.
    if (QApplication::instance()) {
        QMessageBox box(icon == Icon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                        QString::fromStdString(caption), QString::fromStdString(text),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    const Uint32 flags = icon == Icon::Stop ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

uint32_t sdlTicks() {
    return SDL_GetTicks();
}

static void stdExit(int code) {
    restoreDisplayMode();
    std::fflush(nullptr);
    std::_Exit(code);
}

static SDL_GameController *pad = nullptr;
static SDL_Joystick *stick = nullptr;

static uint32_t axisToUnsigned(Sint16 v) {
    return uint32_t(int(v) + 32768);
}

bool sdlQueryJoystick(JoyState &out) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    SDL_GameControllerUpdate();
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    if (stick && !SDL_JoystickGetAttached(stick)) {
        SDL_JoystickClose(stick);
        stick = nullptr;
    }
    if (!pad && !stick && SDL_NumJoysticks() > 0) {
        if (SDL_IsGameController(0))
            pad = SDL_GameControllerOpen(0);
        else
            stick = SDL_JoystickOpen(0);
    }
    if (pad) {
        out.x = axisToUnsigned(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        out.y = axisToUnsigned(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        const SDL_GameControllerButton b[4] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                               SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};
        out.buttons = 0;
        for (int i = 0; i < 4; ++i)
            if (SDL_GameControllerGetButton(pad, b[i]))
                out.buttons |= 1u << i;
        return true;
    }
    if (stick) {
        out.x = axisToUnsigned(SDL_JoystickGetAxis(stick, 0));
        out.y = axisToUnsigned(SDL_JoystickGetAxis(stick, 1));
        out.buttons = 0;
        for (int i = 0; i < 4 && i < SDL_JoystickNumButtons(stick); ++i)
            if (SDL_JoystickGetButton(stick, i))
                out.buttons |= 1u << i;
        return true;
    }
    return false;
}

bool joystickAttached() {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return false;
    SDL_JoystickUpdate(); // notices a pad plugged in since the last look
    return SDL_NumJoysticks() > 0;
}

static int counter = 0;

int showCursor(bool show) {
    counter += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
        // A hidden cursor is read as relative motion, which is what putting it
        // back at the centre every frame amounts to.
        SDL_SetRelativeMouseMode(counter >= 0 ? SDL_FALSE : SDL_TRUE);
    }
    return counter;
}
int cursorCounter() {
    return counter;
}

void sdlReadCursorAndCenter(int cx, int cy, int &x, int &y) {
    if (SDL_GetRelativeMouseMode()) {
        int dx = 0, dy = 0;
        SDL_GetRelativeMouseState(&dx, &dy);
        x = cx + dx;
        y = cy + dy;
        return;
    }
    SDL_Window *w = SDL_GetMouseFocus();
    SDL_GetMouseState(&x, &y);
    if (w)
        SDL_WarpMouseInWindow(w, cx, cy);
    else {
        x = cx;
        y = cy;
    }
}

// The window that covers the screen, until it is a window again.
static SDL_Window *switchedWindow = nullptr;

void restoreDisplayMode() {
    SDL_Window *window = switchedWindow;
    switchedWindow = nullptr;
    if (window)
        SDL_SetWindowFullscreen(window, 0);
}

static void restoreAtExit() {
    restoreDisplayMode();
}

bool changeDisplayMode(SDL_Window *window, int, int, bool restore) {
    if (restore) {
        restoreDisplayMode();
        return true;
    }
    if (!window)
        return true; // the window covers the screen once it exists
    // The desktop keeps its own mode (most cannot change it, none need to):
    // the window covers the whole screen and the frame is scaled into it.
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return false;
    static bool atExitSet = false;
    if (!atExitSet)
        atExitSet = std::atexit(restoreAtExit) == 0;
    switchedWindow = window;
    return true;
}

static bool onPath(const char *tool, std::string &full) {
    const char *path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos)
            end = p.size();
        std::string candidate = p.substr(start, end - start) + "/" + tool;
        if (access(candidate.c_str(), X_OK) == 0) {
            full = candidate;
            return true;
        }
        start = end + 1;
    }
    return false;
}

void runJoystickSettings() {
    // A fixed list of desktop tools, never a command built from input.
    static const char *const tools[] = {"jstest-gtk"};
    for (const char *tool : tools) {
        std::string full;
        if (!onPath(tool, full))
            continue;
        pid_t pid;
        char *argv[] = {const_cast<char *>(tool), nullptr};
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
        posix_spawn(&pid, full.c_str(), nullptr, &attr, argv, environ);
        posix_spawnattr_destroy(&attr);
        return;
    }
    showMessage("Aucun outil de réglage du joystick n'est installé (jstest-gtk).", "KORVANE",
                Icon::None);
}

bool paceSwaps = true;

static void sdlDelay(uint32_t ms) {
    SDL_Delay(ms);
}

static bool waitedThisFrame = false;

void beginFrame() {
    waitedThisFrame = false;
}

// The display's refresh rate, 60 Hz when it is not known.
static int refreshRate(SDL_Window *window) {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

// Holds presents to one per refresh period on the tick counter. Due times
// advance by whole periods (the fraction of a millisecond carried), so the
// rate is the display's even with a millisecond clock.
static void waitOutRefresh(int hz) {
    static bool scheduled = false;
    static uint32_t due = 0;
    static double carried = 0;
    const double period = 1000.0 / hz;
    uint32_t now = ticks();
    uint32_t from = now;
    if (scheduled) {
        const int32_t early = int32_t(due - now);
        if (early > 0) {
            delay(uint32_t(early));
            from = due;
        } else if (-early < period) {
            from = due; // a little late: keep the rhythm
        } else {
            carried = 0; // far behind (a long frame, a pause): start again from now
        }
    }
    carried += period;
    const uint32_t whole = uint32_t(carried);
    carried -= whole;
    due = from + whole;
    scheduled = true;
}

void swapBuffers(SDL_Window *window) {
    // Whether the driver waits for the display is known from the interval the
    // window was given when it was created.
    static int driverInterval = -1;
    if (driverInterval < 0)
        driverInterval = SDL_GL_GetSwapInterval() == 1 ? 1 : 0;
    const bool wait = paceSwaps && !waitedThisFrame;
    waitedThisFrame = true;
    if (driverInterval == 1) {
        static int interval = 1;
        const int wanted = wait ? 1 : 0;
        if (wanted != interval && SDL_GL_SetSwapInterval(wanted) == 0)
            interval = wanted;
        SDL_GL_SwapWindow(window);
        return;
    }
    SDL_GL_SwapWindow(window);
    if (wait)
        waitOutRefresh(refreshRate(window));
}

void useDesktopServices() {
    showMessage = sdlMessageBox;
    ticks = sdlTicks;
    exitProcess = stdExit;
    queryJoystick = sdlQueryJoystick;
    readCursorAndCenter = sdlReadCursorAndCenter;
    delay = sdlDelay;
}

} // namespace platform
