// Keys and mouse buttons, turned into player 1's held moves, presses and the game's actions.
#include "shell/input.h"

#include "audio/sound.h"
#include "render/capture/screenshot.h"
#include "rules/world/face_coords.h"
#include "shell/chat.h"
#include "shell/netplay.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"

// The held move of player 1 a key drives, or null.
static bool *movementFlag(int vk) {
    PlayerCommand &p1 = deskControls.players[0];
    switch (vk) {
    case VkUp:
    case VkT:
        return &p1.forward;
    case VkDown:
    case VkG:
        return &p1.back;
    case VkLeft:
    case VkR:
        return &p1.left;
    case VkRight:
    case VkY:
        return &p1.right;
    default:
        return nullptr;
    }
}

// A joined game's keys that act through the server; the others (the
// scoreboard, the HUD, the capture, Esc) act as in local play.
static bool joinedKeyDown(int vk) {
    switch (vk) {
    case VkSpace:
        joinJump();
        return true;
    case VkA:
        joinWeapon(-1);
        return true;
    case VkQ:
        joinWeapon(1);
        return true;
    case VkP:
    case VkF1:
        return true; // the host's to decide
    default:
        return false;
    }
}

// The hidden cursor gathers motion in every state; only what comes after
// play starts turns the view.
static void startPlaying() {
    int x = 0, y = 0;
    if (platform::readCursorAndCenter)
        platform::readCursorAndCenter(session.screenWidth / 2, session.screenHeight / 2, x, y);
    session.gameState = Playing;
}

// The line said to the others takes every key while it is open.
static void chatKeyDown(int vk) {
    switch (vk) {
    case VkEscape:
        cancelChat();
        break;
    case VkReturn:
        chatEnter();
        break;
    case VkBackspace:
        chatErase();
        break;
    default:
        chatKey();
        break;
    }
}

// In a network game T opens the line; the fighter stops while it is typed.
// A host's title has no view to show it on; a joined game keeps no state of
// its own in the session.
static bool opensChat(int vk) {
    if (vk != VkT || !netPlay() || (!joined() && session.gameState == Title))
        return false;
    PlayerCommand &p1 = deskControls.players[0];
    p1.forward = p1.back = p1.left = p1.right = false;
    releaseFire(0);
    openChat();
    return true;
}

void keyDown(int vk) {
    if (chatOpen()) {
        chatKeyDown(vk);
        return;
    }
    if (opensChat(vk))
        return;
    if (bool *flag = movementFlag(vk)) {
        *flag = true;
        return;
    }
    if (joined() && joinedKeyDown(vk))
        return;
    PlayerCommand &p1 = deskControls.players[0];
    switch (vk) {
    case VkTab:
        session.scoreboardShown = true;
        break;
    case VkControl:
        session.hudInPlay = !session.hudInPlay;
        break;
    case VkEscape:
        shutdownGame();
        postQuit();
        platform::exitProcess(0);
        break;
    case VkSpace:
        if (session.gameState == Playing) {
            ++p1.jumps;
        } else if (session.gameState == Waiting) {
            startPlaying();
        } else if (session.gameState == MatchOver) {
            restartLevel();
            ++p1.jumps;
        }
        break;
    case VkA:
        wantPreviousWeapon(0);
        break;
    case VkQ:
        wantNextWeapon(0);
        break;
    case VkM:
        advanceRotation();
        break;
    case VkP:
        if (session.gameState == Playing) {
            session.gameState = Waiting;
            platform::showCursor(true);
        } else {
            platform::showCursor(false);
            startPlaying();
        }
        break;
    case VkF1:
        restartLevel();
        break;
    case VkF4:
        saveScreenshot("Capture.ppm", session.screenWidth, session.screenHeight);
        break;
    default:
        break;
    }
}

void textTyped(const char *utf8) {
    chatTyped(utf8);
}

void keyUp(int vk) {
    if (vk == VkTab)
        session.scoreboardShown = false;
    if (bool *flag = movementFlag(vk))
        *flag = false;
}

void leftButtonDown() {
    pressFire(0);
    if (joined())
        joinFire();
}
void leftButtonUp() {
    releaseFire(0);
}

void rightButtonDown() {
    if (joined()) {
        joinZoom();
        return;
    }
    switch (session.gameState) {
    case Playing:
        ++deskControls.players[0].zooms;
        break;
    case Waiting:
        startPlaying();
        break;
    case MatchOver:
        restartLevel();
        ++deskControls.players[0].zooms;
        break;
    case Title:
        session.gameState = Waiting;
        startMusic();
        break;
    default:
        break;
    }
}
