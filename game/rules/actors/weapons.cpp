// The hand, the four firearms, energy, and the flight of shots.
#include "rules/actors/weapons.h"

#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/events/events.h"
#include "rules/session/session.h"
#include "rules/world/collision.h"

#include <cmath>

namespace {

const double pi = 3.1415926535898;
const double pickUpReach = 1.0;
const double blastRadius = 2.0;
const int normalFov = 65;
const int zoomFov = 15;
const int maxEnergy = 200;

// Picks up the nearest carryable actor within reach, or drops the one held.
void useHand(int actor) {
    Actor &a = match.actors[actor];
    a.fov = normalFov;
    if (a.carried == -1) {
        int best = -1;
        double bestDistance = pickUpReach;
        for (int j = 0; j < match.actorCount; ++j) {
            const Actor &o = match.actors[j];
            if (j == actor || !kindOf(o).carryable)
                continue;
            const double d = distance(a.x, a.y, a.z, o.x, o.y, o.z);
            if (d < bestDistance) {
                bestDistance = d;
                best = j;
            }
        }
        a.carried = best;
        return;
    }
    if (a.carried >= 0 && a.carried < MaxActors)
        match.actors[a.carried].fallSpeed = static_cast<float>(-1.0 / 30.0);
    a.carried = -1;
}

// Slots run 1..253 then 0; 254 is never written.
int takeShotSlot() {
    match.nextShot += 1;
    if (match.nextShot + 1 > MaxShots - 1 || match.nextShot < 0)
        match.nextShot = 0;
    return match.nextShot;
}

void fireFirearm(int actor) {
    Actor &a = match.actors[actor];
    if (a.weapon != ZoomWeapon)
        a.fov = normalFov;
    const WeaponRow &w = thisLevel.weaponRows[a.weapon];
    const float now = static_cast<float>(platform::ticks());
    if (!firearmReady(a, now))
        return;
    a.energy -= w.energyCost;
    events::announceShot(actor);
    a.lastShotTime = now;
    a.anim = a.nextAnim = AttackAnimation;
    Shot &s = match.shots[takeShotSlot()];
    s = shotFrom(a);
    s.owner = actor;
}

bool insideHitBox(const Shot &s, const Actor &a) {
    const CharacterKind &k = kindOf(a);
    return std::fabs(s.x - a.x) < k.halfWidth && std::fabs(s.y - a.y) < k.footDepth &&
           std::fabs(s.z - a.z) < k.halfWidth;
}

void endShot(int slot) {
    Shot &s = match.shots[slot];
    s.active = false;
    if (s.weapon == RocketWeapon)
        explodeShot(slot);
}

// The point reached after `t` of one velocity.
bool openAt(const Shot &s, double t) {
    return walkable(s.x + t * s.vx, s.y + t * s.vy, s.z + t * s.vz);
}

// How far, in velocities, the way ahead stays open when the wall is within one.
double openReach(const Shot &s) {
    const int marches = 16;
    double open = 0, blocked = 1;
    for (int i = 1; i <= marches; ++i) {
        const double t = static_cast<double>(i) / marches;
        if (!openAt(s, t)) {
            blocked = t;
            break;
        }
        open = t;
    }
    for (int i = 0; i < 12; ++i) {
        const double mid = (open + blocked) / 2;
        (openAt(s, mid) ? open : blocked) = mid;
    }
    return open;
}

// Whether the shot's path from `from` to `to` (in velocities from its point)
// enters the box of a, and where first.
bool pathEnters(const Shot &s, const Actor &a, double from, double to, double &entry) {
    if (from >= to) {
        entry = from;
        return insideHitBox(s, a);
    }
    const CharacterKind &k = kindOf(a);
    const double start[3] = {s.x - a.x, s.y - a.y, s.z - a.z};
    const double v[3] = {s.vx, s.vy, s.vz};
    const double half[3] = {k.halfWidth, k.footDepth, k.halfWidth};
    double enter = from, leave = to;
    for (int i = 0; i < 3; ++i) {
        if (v[i] == 0) {
            if (std::fabs(start[i]) >= half[i])
                return false;
            continue;
        }
        const double t1 = (-half[i] - start[i]) / v[i], t2 = (half[i] - start[i]) / v[i];
        enter = std::fmax(enter, std::fmin(t1, t2));
        leave = std::fmin(leave, std::fmax(t1, t2));
    }
    entry = enter;
    return enter < leave;
}

// The first fighter (not the owner) the path enters, nearest first, then in
// table order; the shot is moved to where the path enters it.
int fighterOnPath(int slot, double from, double to) {
    Shot &s = match.shots[slot];
    int best = -1;
    double bestEntry = 0;
    for (int j = 0; j < match.actorCount; ++j) {
        Actor a = match.actors[j];
        double entry = 0;
        if (j == s.owner || a.health <= 0 || (shotTarget && !shotTarget(slot, j, a.x, a.y, a.z)) ||
            !pathEnters(s, a, from, to, entry))
            continue;
        if (best < 0 || entry < bestEntry) {
            bestEntry = entry;
            best = j;
        }
    }
    if (best >= 0) {
        s.x += bestEntry * s.vx;
        s.y += bestEntry * s.vy;
        s.z += bestEntry * s.vz;
    }
    return best;
}

// One half-step of a shot; false once it has ended. Fighters are looked for
// along the whole half-step, so none is passed through, and, when the wall
// (looked for one whole velocity ahead) ends the shot, along the open stretch
// before it too: a fighter with its back to the wall is hit.
bool advanceShot(int slot, bool secondHalf) {
    Shot &s = match.shots[slot];
    const double halfStep = settings.gameSpeed * 0.5;
    s.x += halfStep * s.vx;
    s.y += halfStep * s.vy;
    s.z += halfStep * s.vz;
    const bool wallAhead = !walkable(s.x + s.vx, s.y + s.vy, s.z + s.vz);
    const int hit = fighterOnPath(slot, std::fmin(0.0, -halfStep), wallAhead ? openReach(s) : 0.0);
    if (hit >= 0)
        hurtActor(hit, thisLevel.weaponRows[s.weapon].damage, s.owner, true, secondHalf, s.vx, s.vy,
                  s.vz);
    if (hit >= 0 || wallAhead) {
        endShot(slot);
        return false;
    }
    return true;
}

} // namespace

ShotTargetFn shotTarget = nullptr;
bool firearmReady(const Actor &a, float now) {
    const WeaponRow &w = thisLevel.weaponRows[a.weapon];
    return now - a.lastShotTime > w.reloadMs && a.energy >= w.energyCost;
}

Shot shotFrom(const Actor &a) {
    const WeaponRow &w = thisLevel.weaponRows[a.weapon];
    Shot s{};
    const double th = a.yaw * pi / 180.0;
    const double ph = a.pitch * pi / 180.0;
    s.x = a.x;
    s.y = a.y - w.muzzleDrop;
    s.z = a.z;
    s.owner = -1;
    s.vx = -std::sin(th) * w.speed;
    s.vy = std::sin(ph) * w.speed;
    s.vz = std::cos(th) * w.speed;
    s.yaw = a.yaw;
    s.pitch = a.pitch;
    s.active = true;
    s.weapon = a.weapon;
    return s;
}

void fireWeapon(int actor) {
    if (actor < 0 || actor >= MaxActors)
        return;
    Actor &a = match.actors[actor];
    if (a.health <= 0)
        return;
    if (a.weapon == 0)
        useHand(actor);
    else if (a.weapon > 0 && a.weapon < MaxWeaponRows)
        fireFirearm(actor);
}

void toggleZoom(int actor) {
    toggleZoom(match.actors[actor]);
}

void toggleZoom(Actor &a) {
    if (a.health > 0 && a.weapon == ZoomWeapon)
        a.fov = a.fov == normalFov ? zoomFov : normalFov;
}

void regenerateEnergy(int actor) {
    Actor &a = match.actors[actor];
    if (session.playTick == 0 && a.energy < maxEnergy)
        a.energy += 1;
}

void updateShots() {
    for (int i = 0; i < MaxShots; ++i) {
        if (!match.shots[i].active)
            continue;
        if (advanceShot(i, false))
            advanceShot(i, true);
    }
}

void explodeShot(int slot) {
    if (slot < 0 || slot >= MaxShots)
        return;
    const Shot &s = match.shots[slot];
    startExplosion(s.x, s.y, s.z, blastRadius);
    events::announceBlast(s.x, s.y, s.z);
    const int damage = thisLevel.weaponRows[s.weapon].damage;
    for (int j = 0; j < match.actorCount; ++j) {
        const Actor &a = match.actors[j];
        if (a.health > 0 && distance(s.x, s.y, s.z, a.x, a.y, a.z) < blastRadius)
            hurtActor(j, damage, s.owner, false, true, s.vx, s.vy, s.vz);
    }
}

void emitRocketTrails() {
    emitRocketTrails(match.shots, MaxShots, effects);
}

void emitRocketTrails(const Shot *shots, int count, Effects &into) {
    for (int i = 0; i < count; ++i)
        if (shots[i].active && shots[i].weapon == RocketWeapon)
            startParticle(into, shots[i].x, shots[i].y, shots[i].z, 0, 0, 0, 1);
}
