// The desk's controls: held keys, presses, the mouse and the joystick turned
// into each player's command.
#include "shell/controls.h"

#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/prefs/prefs.h"
#include "rules/session/session.h"

DeskControls deskControls;

namespace {

const int deskActors[DeskPlayers] = {Player1Actor, Player2Actor};

void clearPresses(PlayerCommand &c) {
    c.clicks = c.jumps = c.zooms = 0;
    c.weapon = -1;
    c.yaw = c.pitch = 0;
}

// The mouse's motion since the last look, with the player's settings; the
// cursor goes back to the middle of the game's resolution.
void mouseLook(PlayerCommand &c) {
    const int cx = session.screenWidth / 2;
    const int cy = session.screenHeight / 2;
    int mx = cx, my = cy;
    if (platform::readCursorAndCenter)
        platform::readCursorAndCenter(cx, cy, mx, my);
    c.yaw += yawTurn(mx - cx, prefs);
    c.pitch += pitchTurn(my - cy, prefs);
}

int heldWeapon(int player) {
    const PlayerCommand &c = deskControls.players[player];
    return c.weapon >= 0 ? c.weapon : match.actors[deskActors[player]].weapon;
}

} // namespace

PlayerCommand takeCommand(int player) {
    PlayerCommand &held = deskControls.players[player];
    if (player == 0)
        mouseLook(held);
    const PlayerCommand command = held;
    clearPresses(held);
    return command;
}

void dropPresses() {
    for (PlayerCommand &c : deskControls.players)
        clearPresses(c);
}

void pressFire(int player) {
    deskControls.players[player].fire = true;
    ++deskControls.players[player].clicks;
}

// A press let go before its step is not a shot.
void releaseFire(int player) {
    deskControls.players[player].fire = false;
    deskControls.players[player].clicks = 0;
}

void wantPreviousWeapon(int player) {
    const int w = heldWeapon(player);
    deskControls.players[player].weapon = w > 0 ? w - 1 : 4;
}

void wantNextWeapon(int player) {
    const int w = heldWeapon(player);
    deskControls.players[player].weapon = w < 4 ? w + 1 : 0;
}

void pollJoystick() {
    PlayerCommand &c = deskControls.players[1];
    platform::JoyState js;
    if (!platform::queryJoystick || !platform::queryJoystick(js))
        return;
    clearPresses(c);
    c.fire = js.buttons == 1;
    // The hand acts on every poll while its button is held.
    c.clicks = c.fire ? 1 : 0;
    if (js.buttons == 2)
        c.jumps = 1;
    if (js.buttons == 4)
        wantNextWeapon(1);
    const bool look = js.buttons == 8;
    if (look) {
        if (js.y < 22000)
            c.pitch -= 3;
        if (js.y > 42000)
            c.pitch += 3;
    } else {
        c.forward = js.y < 22000;
        c.back = js.y > 42000;
    }
    const double turn = look ? 3 : 6;
    if (js.x < 22000)
        c.yaw -= turn;
    if (js.x > 42000)
        c.yaw += turn;
}
