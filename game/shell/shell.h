// Game shell: states, the frame, level loading and the game window.
#pragma once
#include "platform/platform.h"
#include "rules/session/session.h"

#include <functional>

struct SDL_Window;
union SDL_Event;

using platform::postQuit;
using platform::quitRequested;

extern SDL_Window *gameWindow;
extern void *glContext;

// Frame and level flow.
void gameFrame();
void frameDispatch();
void loadLevel();
void restartLevel();
void shutdownGame();
void presentFrame(); // swaps the game window's buffers
// The frame's passes: the title screen, one view (rules steps, drawing, HUD,
// present), and the HUD with the end-of-match screen's step.
void titleScreenPass();
void viewPass();
void hudPass();

struct ViewRect {
    int x, y, width, height;
};
ViewRect lowerViewRect(int w, int h);
ViewRect upperViewRect(int w, int h);

// Game window and GL context.
bool createGameWindow();
void resizeView(int width, int height);
void initGlState();
void onClose();
void setupPixelFormat(); // applied before the window exists; exits with its message on failure

// Launch sequence of the launcher's "&GO".
void startGame(int playersIndex, int resolutionIndex, int displayIndex,
               const std::function<void()> &hideLauncher);
// One event of the game window; true when it asks for a frame.
bool handleEvent(const SDL_Event &e);
// Event loop of the game window; returns when the quit message arrives.
void runGameLoop();
