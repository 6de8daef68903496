/*
 * Test support built around one hidden SDL window with a GL context. The window is created on the
 * first open and only resized after that, and it is published through gameWindow and glContext so
 * game code draws into it. The rest points platform hooks at recorders: message boxes go into a
 * list, exits throw ExitCalled, and the tick clock reads a settable value.
 */
#include "glcontext.h"

#include "render/world/view.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/session/session.h"
#include "rules/world/face_coords.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

static SDL_Window *window = nullptr;

bool openTestGlWindow(int w, int h) {
    // Only the first call creates the window and context; later calls resize the same window.
    if (!window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("KORVANE", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Failing here returns false, which REQUIRE_DISPLAY turns into a skip, or into a failure
        // under CI=true.
        if (!window)
            return false;
        SDL_GLContext ctx = SDL_GL_CreateContext(window);
        if (!ctx)
            return false;
        glContext = ctx;
        gameWindow = window;
    } else {
        SDL_SetWindowSize(window, w, h);
    }
    // Made current on every call, followed by the projection for the new size.
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(glContext));
    platform::paceSwaps = false;
    resizeView(w, h);
    return true;
}

bool displayRequired() {
    const char *ci = std::getenv("CI");
    // Only the exact value "true" demands a display.
    return ci && std::strcmp(ci, "true") == 0;
}

void closeTestGlWindow() {
    if (!window)
        return;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
    SDL_DestroyWindow(window);
    // Cleared so the next open creates a new window and context.
    window = nullptr;
    gameWindow = nullptr;
    glContext = nullptr;
}

void startDrawingInPlay() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDepthFunc(GL_LEQUAL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    resetMatch();
    session.gameState = Playing;
    session.hudInPlay = false;
    thisLevel.fog = false;
    applyFog(thisLevel.fog);
    animationClock = AnimationClock{};
}

std::vector<unsigned char> readPixels(int w, int h) {
    std::vector<unsigned char> px(size_t(w) * h * 3);
    // An alignment of 1 keeps each row at exactly w * 3 bytes, matching the vector's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

static std::vector<CapturedBox> boxes;
std::vector<CapturedBox> &capturedBoxes() {
    return boxes;
}

static void recordBox(const std::string &text, const std::string &caption, platform::Icon) {
    boxes.push_back({text, caption});
}
// Throwing unwinds out of the code that asked to exit, so the test sees the exit code.
static void throwExit(int code) {
    throw ExitCalled{code};
}

void captureBoxesAndExits() {
    boxes.clear();
    platform::showMessage = recordBox;
    platform::exitProcess = throwExit;
}

static unsigned int fakeNow = 0;
static uint32_t fakeTicks() {
    return fakeNow;
}
void setFakeTicks(unsigned int ms) {
    fakeNow = ms;
    // Installs the hook each time; later calls just move the fixed time.
    platform::ticks = fakeTicks;
}
