// Keys and mouse buttons, turned into held flags and actions.
#include "shell/input.h"

#include "audio/sound.h"
#include "render/capture/screenshot.h"
#include "rules/actors/actors.h"
#include "rules/actors/movement.h"
#include "rules/actors/weapons.h"
#include "rules/world/face_coords.h"
#include "shell/netplay.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"

// The movement flag a key drives, or null.
static bool *movementFlag(int vk) {
    switch (vk) {
    case VkUp:
    case VkT:
        return &p1Forward;
    case VkDown:
    case VkG:
        return &p1Back;
    case VkLeft:
    case VkR:
        return &p1Left;
    case VkRight:
    case VkY:
        return &p1Right;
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

void keyDown(int vk) {
    if (bool *flag = movementFlag(vk)) {
        *flag = true;
        return;
    }
    if (joined() && joinedKeyDown(vk))
        return;
    Actor &p1 = match.actors[Player1Actor];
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
            jump(Player1Actor);
        } else if (session.gameState == Waiting) {
            startPlaying();
        } else if (session.gameState == MatchOver) {
            restartLevel();
            jump(Player1Actor);
        }
        break;
    case VkA:
        previousWeapon(p1);
        break;
    case VkQ:
        nextWeapon(p1);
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
        saveScreenshot("Capture.ppm");
        break;
    default:
        break;
    }
}

void keyUp(int vk) {
    if (vk == VkTab)
        session.scoreboardShown = false;
    if (bool *flag = movementFlag(vk))
        *flag = false;
}

void leftButtonDown() {
    p1Fire = true;
    if (joined())
        joinFire();
}
void leftButtonUp() {
    p1Fire = false;
}

void rightButtonDown() {
    if (joined()) {
        joinZoom();
        return;
    }
    switch (session.gameState) {
    case Playing:
        toggleZoom(Player1Actor);
        break;
    case Waiting:
        startPlaying();
        break;
    case MatchOver:
        restartLevel();
        toggleZoom(Player1Actor);
        break;
    case Title:
        session.gameState = Waiting;
        startMusic();
        break;
    default:
        break;
    }
}
