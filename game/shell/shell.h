// Game shell: states, the frame, level loading and the game window.
#pragma once
#include <functional>

struct SDL_Window;
union SDL_Event;

enum GameState { Launcher = 1, Playing = 2, Waiting = 3, MatchOver = 4, Title = 5 };

extern int gameState;
extern int playerCount;
extern int screenWidth;
extern int screenHeight;
extern bool fullScreen;
extern bool assetsReady;
extern int playTick;
extern int frameTick;
extern bool quitRequested; // the quit message has been posted

extern SDL_Window *gameWindow;
extern void *glContext;

// Frame and level flow.
void gameFrame();
void frameDispatch();
void loadLevel();
void restartLevel();
void shutdownGame();
void postQuit();
void presentFrame(); // swaps the game window's buffers

struct ViewRect {
    int x, y, width, height;
};
ViewRect lowerViewRect(int w, int h);
ViewRect upperViewRect(int w, int h);
void advanceTick(int &tick); // 0..5 then back to 0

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
