// Walking, turning, gravity and jumping, felt through the walkable-point test.
#include "rules/actors/movement.h"

#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/world/collision.h"

#include <cmath>

namespace {

const double degToRad = 3.1415 / 180.0;
const double carryPi = 3.1415926535898;
const double carryDistance = 0.4;
const float jumpSpeed = -0.1f;
const float landingThreshold = 0.004f;

// True when all four footprint corners at height y are open.
bool cornersWalkable(double x, double y, double z, double r) {
    return walkable(x + r, y, z + r) && walkable(x - r, y, z - r) && walkable(x + r, y, z - r) &&
           walkable(x - r, y, z + r);
}

// The last set direction flag decides the step; walking starts the run animation.
void chooseStep(Actor &a, const Steps &steps, double &dx, double &dz) {
    const double v = kindOf(a).walkSpeed * settings.gameSpeed;
    const double th = a.yaw;
    const struct {
        bool set;
        double angle;
        double sign;
    } flags[4] = {{steps.forward, th + 90, 1},
                  {steps.back, th - 90, 1},
                  {steps.left, th, 1},
                  {steps.right, th, -1}};
    for (const auto &f : flags) {
        if (!f.set)
            continue;
        dx = f.sign * std::cos(f.angle * degToRad) * v;
        dz = f.sign * std::sin(f.angle * degToRad) * v;
        if (a.anim == StandAnimation)
            a.anim = RunAnimation;
        a.nextAnim = RunAnimation;
    }
}

// The points a fighter feels walls with: the ends of its two axes and the
// corners of its footprint.
constexpr int ProbeCount = 8;
constexpr int probeSides[ProbeCount][2] = {{1, 0}, {-1, 0},  {0, 1},  {0, -1},
                                           {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

void openProbes(double x, double y, double z, double r, bool open[ProbeCount]) {
    for (int i = 0; i < ProbeCount; ++i)
        open[i] = walkable(x + probeSides[i][0] * r, y, z + probeSides[i][1] * r);
}

// True when no probe that was open before is in a wall at (x, z).
bool keepsOpen(const bool before[ProbeCount], double x, double y, double z, double r) {
    for (int i = 0; i < ProbeCount; ++i)
        if (before[i] && !walkable(x + probeSides[i][0] * r, y, z + probeSides[i][1] * r))
            return false;
    return true;
}

// Per-axis moves; an outside corner left in a wall sets the actor back on both axes.
bool axisMoves(Actor &a, double dx, double dz) {
    const double r = kindOf(a).halfWidth;
    bool moved = true;
    if (walkable(a.x + r + dx, a.y, a.z) && walkable(a.x - r + dx, a.y, a.z))
        a.x += dx;
    else
        moved = false;
    if (walkable(a.x, a.y, a.z + r + dz) && walkable(a.x, a.y, a.z - r + dz))
        a.z += dz;
    else
        moved = false;
    if (!moved && !cornersWalkable(a.x, a.y, a.z, r)) {
        a.z -= dz;
        a.x -= dx;
        moved = true;
    }
    return moved;
}

// The per-axis moves alone can carry a probe into a wall at a corner (and the
// set-back can push one through the wall behind): the part of the step that
// would is refused, the rest kept.
bool walk(Actor &a, double dx, double dz) {
    if (dx == 0 && dz == 0)
        return axisMoves(a, dx, dz);
    const double r = kindOf(a).halfWidth, x0 = a.x, z0 = a.z;
    bool before[ProbeCount];
    openProbes(x0, a.y, z0, r, before);
    const bool moved = axisMoves(a, dx, dz);
    if (keepsOpen(before, a.x, a.y, a.z, r))
        return moved;
    const double x1 = a.x, z1 = a.z;
    // The longer part of the step is kept if it can be, else the other.
    const bool xLonger = std::fabs(x1 - x0) >= std::fabs(z1 - z0);
    const double tries[2][2] = {{xLonger ? x1 : x0, xLonger ? z0 : z1},
                                {xLonger ? x0 : x1, xLonger ? z1 : z0}};
    a.x = x0;
    a.z = z0;
    for (const auto &t : tries) {
        if (keepsOpen(before, t[0], a.y, t[1], r)) {
            a.x = t[0];
            a.z = t[1];
            break;
        }
    }
    return false;
}

// A solid thinner than a step, between a probe's level and where the step
// takes it, would be passed through whole: it stops the body as a thick one
// does.
bool crossesSolid(double x, double from, double to, double z, double r) {
    const int samples = int(std::fabs(to - from) / 0.05);
    for (int n = 1; n <= samples; ++n) {
        const double y = from + (to - from) * n / (samples + 1);
        if (!walkable(x, y, z) || !cornersWalkable(x, y, z, r))
            return true;
    }
    return false;
}

} // namespace

void dragCarried(const Actor &a) {
    if (a.carried < 0 || a.carried >= MaxActors)
        return;
    Actor &c = match.actors[a.carried];
    const double th = a.yaw * carryPi / 180.0;
    c.x = a.x - std::sin(th) * carryDistance;
    c.y = a.y;
    c.z = a.z + std::cos(th) * carryDistance;
    c.yaw = a.yaw;
}

bool movementStep(int actor, const Steps &steps, double yawChange, double pitchChange) {
    Actor &a = match.actors[actor];
    const bool moved = movementStep(a, steps, yawChange, pitchChange);
    dragCarried(a);
    return moved;
}

bool movementStep(Actor &a, const Steps &steps, double yawChange, double pitchChange) {
    bool moved = true;
    if (a.health > 0) {
        double dx = 0, dz = 0;
        chooseStep(a, steps, dx, dz);
        moved = walk(a, dx, dz);
    }
    a.yaw += yawChange;
    a.pitch += pitchChange;
    if (a.pitch < -90)
        a.pitch = -90;
    if (a.pitch > 90)
        a.pitch = 90;
    return moved;
}

void gravityStep(int actor) {
    gravityStep(match.actors[actor]);
}

void gravityStep(Actor &a) {
    const CharacterKind &k = kindOf(a);
    const double r = k.halfWidth;
    const double probe = a.fallSpeed > landingThreshold ? settings.gameSpeed * a.fallSpeed : 0.0;
    const double feet = a.y + k.footDepth + probe;
    const bool ground = !walkable(a.x, feet, a.z) || !cornersWalkable(a.x, feet, a.z, r) ||
                        crossesSolid(a.x, feet - probe, feet, a.z, r);
    if (ground && a.fallSpeed >= 0)
        a.fallSpeed = 0;
    const double head = a.y - k.headHeight;
    const double rise = a.fallSpeed < 0 ? settings.gameSpeed * a.fallSpeed : 0.0;
    const bool hit = (!walkable(a.x, head, a.z) && a.fallSpeed < 0) ||
                     !cornersWalkable(a.x, head, a.z, r) ||
                     (crossesSolid(a.x, head, head + rise, a.z, r) &&
                      walkable(a.x, head + rise, a.z) && cornersWalkable(a.x, head + rise, a.z, r));
    if (hit && a.fallSpeed < 0)
        a.fallSpeed = 0;
    a.y += settings.gameSpeed * a.fallSpeed;
    a.fallSpeed += thisLevel.gravity;
}

void jump(int actor) {
    jump(match.actors[actor]);
}

void jump(Actor &a) {
    if (a.health <= 0)
        return;
    const double feet = a.y + kindOf(a).footDepth + settings.gameSpeed * a.fallSpeed;
    if (!walkable(a.x, feet, a.z))
        a.fallSpeed = jumpSpeed;
}
