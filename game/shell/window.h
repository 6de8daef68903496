// The game window and its OpenGL context.
#pragma once

struct SDL_Window;

extern SDL_Window *gameWindow;
extern void *glContext;

// Opens the window at the session's size with its context and the view's
// projection; false when no pixel format is offered (after its message).
bool createGameWindow();
void resizeView(int width, int height);
void initGlState();
void onClose();
void setupPixelFormat(); // applied before the window exists; exits with its message on failure
void presentFrame();     // swaps the game window's buffers
