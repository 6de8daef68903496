// A small world for the rule tests: rooms and solids written straight into the
// block tables, in actor coordinates, and a clean actor table.
#pragma once

// Actor-space box: x in [x1, x2], y in [y1, y2] (y down), z in [z1, z2].
struct Box {
    double x1, y1, z1, x2, y2, z2;
};

void clearWorld();
void addRoom(const Box &b);
void addSolid(const Box &b);
// Empty table, kinds filled, level values for tests: speed 1, no gravity,
// teams off, mode 1, mouse centred, clock at 0, no shots.
void resetPlay();
// resetPlay with the world cleared and the game's own speed (3) and gravity
// (0.007), for fighters that jump and fall as in play.
void resetPlayAsShipped();
// Appends an alive actor and returns its index.
int placeActor(double x, double y, double z, int kind = 0, int control = 0, int team = 0);
