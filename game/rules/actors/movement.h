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

// The same on a fighter held anywhere (a joiner's own, predicted): the walk
// and the look without dragging the carried actor, which is the table's.
struct Actor;
bool movementStep(Actor &a, const Steps &steps, double yawChange, double pitchChange);
void gravityStep(Actor &a);
void jump(Actor &a);
// The carried actor of the table, put in front of its carrier.
void dragCarried(const Actor &a);
