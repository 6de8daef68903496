// The game window and its OpenGL context on SDL.
#include "shell/window.h"
#include "shell/window_icon.h"

#include "render/hud/font.h"
#include "render/world/view.h"
#include "rules/config/config.h"
#include "rules/session/session.h"
#include "shell/present.h"
#include "shell/sdl_desktop.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <utility>

SDL_Window *gameWindow = nullptr;
void *glContext = nullptr;

struct PixelFormat {
    int red, green, blue, depth;
};
// The requested format first, then the closest ones drivers commonly offer.
static const PixelFormat formats[] = {{5, 6, 5, 32}, {5, 6, 5, 24}, {5, 6, 5, 16},
                                      {8, 8, 8, 32}, {8, 8, 8, 24}, {8, 8, 8, 16}};

static void applyFormat(const PixelFormat &f) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, f.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, f.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, f.blue);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
}

static void pixelFormatFailure() {
    platform::showMessage("Mode graphique non supporté par le driver.", "Problème",
                          platform::Icon::Stop);
    platform::exitProcess(1);
}

void setupPixelFormat() {
    applyFormat(formats[0]);
}

static SDL_Window *openWindow(Uint32 flags, int w, int h) {
    if (!session.fullScreen)
        return SDL_CreateWindow("KORVANE", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                flags);
    // The screen's own size from the start: without a window manager, a
    // window made full screen later keeps its first size.
    SDL_Rect screen{0, 0, w, h};
    SDL_GetDisplayBounds(0, &screen);
    return SDL_CreateWindow("KORVANE", screen.x, screen.y, screen.w, screen.h, flags);
}

// Creates the window and its context, trying each pixel format in turn.
static bool createWithFormats(Uint32 flags) {
    for (const PixelFormat &f : formats) {
        applyFormat(f);
        SDL_Window *w = openWindow(flags, session.screenWidth, session.screenHeight);
        if (!w)
            continue;
        SDL_GLContext ctx = SDL_GL_CreateContext(w);
        if (ctx) {
            gameWindow = w;
            glContext = ctx;
            return true;
        }
        SDL_DestroyWindow(w);
    }
    return false;
}

// The size the game draws at. In full screen, the chosen size, off screen
// and scaled to the screen, where it is not the screen's own; without
// framebuffer objects, the screen's size.
static std::pair<int, int> drawingSize() {
    int w = session.screenWidth, h = session.screenHeight;
    int screenW = 0, screenH = 0;
    SDL_GL_GetDrawableSize(gameWindow, &screenW, &screenH);
    if (!session.fullScreen || ((screenW != w || screenH != h) && !startOffscreen(w, h)))
        return {screenW, screenH};
    return {w, h};
}

bool createGameWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        platform::exitProcess(1);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    // Full screen is a borderless window over the whole screen, whose mode
    // stays the desktop's; the window manager is then told it is full screen.
    flags |= session.fullScreen ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
    setupPixelFormat();
    if (!createWithFormats(flags)) {
        // Tell a missing window apart from a missing pixel format.
        SDL_Window *probe = openWindow(SDL_WINDOW_HIDDEN, 64, 64);
        if (!probe)
            platform::exitProcess(1);
        SDL_DestroyWindow(probe);
        pixelFormatFailure();
        return false;
    }
    setGameWindowIcon(gameWindow);
    if (session.fullScreen) {
        platform::changeDisplayMode(gameWindow, session.screenWidth, session.screenHeight, false);
    } else {
        // The chosen size is the outer size; the drawing area is what is left.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(gameWindow, &top, &left, &bottom, &right) == 0 &&
            (top || left || bottom || right))
            SDL_SetWindowSize(gameWindow, session.screenWidth - left - right,
                              session.screenHeight - top - bottom);
    }
    SDL_GL_MakeCurrent(gameWindow, glContext);
    SDL_GL_SetSwapInterval(1);
    SDL_WarpMouseInWindow(gameWindow, 400, 300);
    platform::showCursor(false);
    const std::pair<int, int> size = drawingSize();
    resizeView(size.first, size.second);
    return true;
}

void resizeView(int width, int height) {
    glViewport(0, 0, width, height);
    // A minimised window has no height; keep the last aspect rather than divide by zero.
    const double aspect = height > 0
                              ? double(width) / double(height)
                              : double(session.screenWidth) /
                                    double(session.screenHeight > 0 ? session.screenHeight : 1);
    loadProjection(65.0, aspect);
    session.screenWidth = width;
    session.screenHeight = height;
}

void initGlState() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    buildFont();
    glEnable(GL_CULL_FACE);
    applyFog(thisLevel.fog);
}

void onClose() {
    platform::restoreDisplayMode();
    if (gameWindow)
        SDL_GL_MakeCurrent(gameWindow, nullptr);
    if (glContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
    glContext = nullptr;
    platform::showCursor(true);
    platform::postQuit();
}

void presentFrame() {
    if (!gameWindow || !glContext)
        return;
    if (offscreenActive())
        presentOffscreen(gameWindow);
    else
        platform::swapBuffers(gameWindow);
}
