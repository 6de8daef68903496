// Movement, gravity and jumping for every actor.
#pragma once

// Where a walker's legs take it this step; of the four set, the last counts.
struct Steps {
    bool forward = false, back = false, left = false, right = false;
};

// Walks (the living only), then turns by the changes in degrees, holds the
// pitch to +-90 and drags the carried actor along. False when a wall stopped
// one axis and the actor slid along it.
bool movementStep(int actor, const Steps &steps, double yawChange = 0, double pitchChange = 0);
void gravityStep(int actor);
void jump(int actor);
