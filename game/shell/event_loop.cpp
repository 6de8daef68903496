// The game window's events: keys and buttons to the input dispatch, a size
// change to the view, and a frame for every handled event or idle turn.
#include "shell/event_loop.h"

#include "shell/input.h"
#include "shell/shell.h"
#include "shell/window.h"

#include <SDL2/SDL.h>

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
    case SDLK_KP_ENTER:
        return VkReturn;
    case SDLK_BACKSPACE:
        return VkBackspace;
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
    case SDL_TEXTINPUT:
        textTyped(e.text.text);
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
