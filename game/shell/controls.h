// What the players hold down, read by the frame: set by the key dispatch
// and by the joystick poll.
#pragma once

extern bool p1Forward, p1Back, p1Left, p1Right, p1Fire;
extern bool p2Forward, p2Back, p2Left, p2Right, p2Fire;

struct Actor;

void pollJoystick(int actor);
// The five weapon slots in turn, wrapping at each end.
void previousWeapon(Actor &a);
void nextWeapon(Actor &a);
