// What the two players at the desk hold and have pressed since their last
// step: the key dispatch fills player 1's, the joystick poll player 2's. The
// frame takes each one's command in its player pass.
#pragma once
#include "rules/actors/command.h"

constexpr int DeskPlayers = 2;

struct DeskControls {
    PlayerCommand players[DeskPlayers] = {{}, {.deadTilt = false}};
};

extern DeskControls deskControls;

// The step's command of a player at the desk (0 or 1): player 1's look is the
// mouse's motion since the last step. The presses are handed over once.
PlayerCommand takeCommand(int player);
// Presses not yet taken are dropped: a new level starts without them.
void dropPresses();

// Left button: fire held, and one press for the hand.
void pressFire(int player);
void releaseFire(int player);
// The five weapon slots in turn from the one wanted (or held), wrapping at each end.
void wantPreviousWeapon(int player);
void wantNextWeapon(int player);

// Player 2's command from the joystick, once before every frame: what it
// holds now, not what it held before. A failed query changes nothing.
void pollJoystick();
