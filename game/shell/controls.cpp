// The held flags the frame reads, and the second player's joystick.
#include "shell/controls.h"

#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/movement.h"

bool p1Forward, p1Back, p1Left, p1Right, p1Fire;
bool p2Forward, p2Back, p2Left, p2Right, p2Fire;

void previousWeapon(Actor &a) {
    a.weapon = a.weapon > 0 ? a.weapon - 1 : 4;
}
void nextWeapon(Actor &a) {
    a.weapon = a.weapon < 4 ? a.weapon + 1 : 0;
}

void pollJoystick(int actor) {
    platform::JoyState js;
    if (!platform::queryJoystick || !platform::queryJoystick(js))
        return;
    Actor &a = match.actors[actor];
    p2Fire = js.buttons == 1;
    if (js.buttons == 2)
        jump(actor);
    if (js.buttons == 4)
        nextWeapon(a);
    const bool look = js.buttons == 8;
    if (look) {
        if (js.y < 22000)
            a.pitch -= 3;
        if (js.y > 42000)
            a.pitch += 3;
    } else {
        p2Forward = js.y < 22000;
        p2Back = js.y > 42000;
    }
    if (js.x < 22000) {
        a.yaw -= 3;
        if (!look)
            a.yaw -= 3;
    }
    if (js.x > 42000) {
        a.yaw += 3;
        if (!look)
            a.yaw += 3;
    }
}
