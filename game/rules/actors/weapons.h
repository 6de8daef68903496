// Weapons and the shot ring.
#pragma once

constexpr int MaxShots = 255;
constexpr int RocketWeapon = 1;
constexpr int ZoomWeapon = 4;

struct Shot {
    double x, y, z;
    double vx, vy, vz;
    int owner;
    bool active;
    int weapon;
    double yaw, pitch;
};

extern Shot shots[MaxShots];
extern int nextShot;

void fireWeapon(int actor);
void toggleZoom(int actor);
void regenerateEnergy(int actor);
void updateShots();
void explodeShot(int slot);
// Every rocket in flight leaves one trail particle where it is; the frame
// runs this right before the shots are drawn.
void emitRocketTrails();
void clearShots();
