// The game window, its OpenGL context and the event loop on SDL.
#include "shell/shell.h"
#include "shell/window_icon.h"

#include "audio/sound.h"
#include "platform/launchsteps.h"
#include "render/assets/catalogue.h"
#include "render/hud/font.h"
#include "render/world/view.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "shell/input.h"
#include "shell/sdl_desktop.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>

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
    const int pos = session.fullScreen ? 0 : SDL_WINDOWPOS_UNDEFINED;
    return SDL_CreateWindow("KORVANE", pos, pos, w, h, flags);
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

bool createGameWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        platform::exitProcess(1);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    // Full screen is a borderless window of the chosen size; the display takes
    // that size too when it offers it, else the desktop stays as it is.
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
    int w = session.screenWidth, h = session.screenHeight;
    if (!session.fullScreen)
        SDL_GL_GetDrawableSize(gameWindow, &w, &h);
    resizeView(w, h);
    gameFrame();
    return true;
}

void resizeView(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A minimised window has no height; keep the last aspect rather than divide by zero.
    const double aspect = height > 0
                              ? double(width) / double(height)
                              : double(session.screenWidth) /
                                    double(session.screenHeight > 0 ? session.screenHeight : 1);
    gluPerspective(65.0, aspect, 0.1, 500.0);
    glMatrixMode(GL_MODELVIEW);
    projectionFov = 65;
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
    applyFog();
}

void onClose() {
    platform::restoreDisplayMode();
    if (gameWindow)
        SDL_GL_MakeCurrent(gameWindow, nullptr);
    if (glContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
    glContext = nullptr;
    platform::showCursor(true);
    postQuit();
}

void presentFrame() {
    if (gameWindow && glContext)
        platform::swapBuffers(gameWindow);
}

static int translateKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return 0x41 + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9)
        return 0x30 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return 0x70 + (k - SDLK_F1);
    switch (k) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VkControl;
    case SDLK_ESCAPE:
        return VkEscape;
    case SDLK_SPACE:
        return VkSpace;
    case SDLK_LEFT:
        return VkLeft;
    case SDLK_UP:
        return VkUp;
    case SDLK_RIGHT:
        return VkRight;
    case SDLK_DOWN:
        return VkDown;
    case SDLK_RETURN:
        return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 0x10;
    case SDLK_TAB:
        return 0x09;
    default:
        return 0;
    }
}

// One handled event; true when it runs a frame.
bool handleEvent(const SDL_Event &e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        keyDown(translateKey(e.key.keysym.sym));
        return true;
    case SDL_KEYUP:
        keyUp(translateKey(e.key.keysym.sym));
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            leftButtonDown();
        else if (e.button.button == SDL_BUTTON_RIGHT)
            rightButtonDown();
        else
            return false;
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT)
            return false;
        leftButtonUp();
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Full screen keeps drawing at the chosen size whatever a window
            // manager does to the window.
            int w = session.screenWidth, h = session.screenHeight;
            if (!session.fullScreen)
                SDL_GL_GetDrawableSize(gameWindow, &w, &h);
            if (glContext)
                resizeView(w, h);
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            onClose();
            return true;
        }
        return false;
    case SDL_QUIT:
        onClose();
        return true;
    default:
        return false;
    }
}

void runGameLoop() {
    while (!quitRequested) {
        SDL_Event e;
        if (SDL_PollEvent(&e)) {
            if (handleEvent(e) && !quitRequested)
                gameFrame();
        } else if (glContext) {
            gameFrame(); // an empty queue is the never-validated paint event
        }
    }
}

void startGame(int playersIndex, int resolutionIndex, int displayIndex,
               const std::function<void()> &hideLauncher) {
    readSettingsFile("Config.cfg");
    // The pictures and models are read and decoded on other threads while
    // the sound starts and the window opens; the loading steps below upload.
    startReadingAhead();
    platform::markLaunchStep("settings");
    session.gameState = Title;
    if (hideLauncher)
        hideLauncher();
    session.playerCount = playersIndex + 1;
    if (session.playerCount != 1 && session.playerCount != 2)
        session.playerCount = 1;
    static const int sizes[4][2] = {{1024, 768}, {1152, 864}, {320, 200}, {800, 600}};
    if (resolutionIndex >= 0 && resolutionIndex < 4) {
        session.screenWidth = sizes[resolutionIndex][0];
        session.screenHeight = sizes[resolutionIndex][1];
    }
    session.fullScreen = displayIndex == 1;
    if (session.fullScreen)
        platform::changeDisplayMode(nullptr, session.screenWidth, session.screenHeight, false);
    startSound();
    platform::markLaunchStep("sound");
    createGameWindow();
    if (gameWindow) {
        SDL_RaiseWindow(gameWindow);
        SDL_SetWindowInputFocus(gameWindow);
    }
    platform::markLaunchStep("window");
    settings.currentLevel = 0;
    loadLevel();
    platform::markLaunchStep("level");
    loadAssets();
    loadCharacterModels();
    initGlState();
    fillParticleKinds();
    session.assetsReady = true;
    platform::markLaunchStep("gl state");
}
