// What a player asks of its fighter for one step, whoever builds it: the
// game's keys, mouse and joystick, a joiner's controls, or nothing at all.
#pragma once

struct PlayerCommand {
    // Held moves; the last set of the four counts, as for every walker.
    bool forward = false, back = false, left = false, right = false;
    bool fire = false;         // fire held: a firearm fires every step while it is
    int clicks = 0;            // fire presses since the last step: the hand acts once for them
    int jumps = 0;             // jump presses since the last step
    int zooms = 0;             // zoom presses since the last step: each one toggles
    int weapon = -1;           // the weapon wanted in hand, 0..4; -1 keeps the one held
    double yaw = 0, pitch = 0; // the look's change, in degrees
    // A dead player's view leans over: the mouse player's and a joiner's do,
    // the joystick player's stays level.
    bool deadTilt = true;
};

// The player's step of `actor`: weapon, zoom and jump, then the walk and the
// look (a dead player's view tilted, where it does), then the shot.
void applyCommand(int actor, const PlayerCommand &command);

struct Actor;
// What of that step touches the fighter alone (all but the shot and the
// carried actor): a joiner predicts its own fighter with it.
void moveByCommand(Actor &a, const PlayerCommand &command);

// A joiner's fighter falls with its commands, not with the server's frames,
// so that the joiner's prediction and the server step it alike: each command
// is the fall, then the command. The server's step of a seat (a frame's
// first command falls in the frame's pass, as a fighter at the desk does):
void remoteStep(int actor, const PlayerCommand &command);
// The joiner's own prediction of the same step.
void predictStep(Actor &a, const PlayerCommand &command);
