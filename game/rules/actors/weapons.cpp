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
    if (!(now - a.lastShotTime > w.reloadMs && a.energy >= w.energyCost))
        return;
    a.energy -= w.energyCost;
    events::announceShot(actor);
    a.lastShotTime = now;
    a.anim = a.nextAnim = 3;
    Shot &s = match.shots[takeShotSlot()];
    const double th = a.yaw * pi / 180.0;
    const double ph = a.pitch * pi / 180.0;
    s.x = a.x;
    s.y = a.y - w.muzzleDrop;
    s.z = a.z;
    s.owner = actor;
    s.vx = -std::sin(th) * w.speed;
    s.vy = std::sin(ph) * w.speed;
    s.vz = std::cos(th) * w.speed;
    s.yaw = a.yaw;
    s.pitch = a.pitch;
    s.active = true;
    s.weapon = a.weapon;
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

// One half-step of a shot; false once it has ended.
bool advanceShot(int slot, bool secondHalf) {
    Shot &s = match.shots[slot];
    s.x += settings.gameSpeed * s.vx * 0.5;
    s.y += settings.gameSpeed * s.vy * 0.5;
    s.z += settings.gameSpeed * s.vz * 0.5;
    if (!walkable(s.x + s.vx, s.y + s.vy, s.z + s.vz)) {
        endShot(slot);
        return false;
    }
    for (int j = 0; j < match.actorCount; ++j) {
        const Actor &a = match.actors[j];
        if (j == s.owner || a.health <= 0 || !insideHitBox(s, a))
            continue;
        hurtActor(j, thisLevel.weaponRows[s.weapon].damage, s.owner, true, secondHalf, s.vx, s.vy,
                  s.vz);
        endShot(slot);
        return false;
    }
    return true;
}

} // namespace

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
    Actor &a = match.actors[actor];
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
    for (const Shot &s : match.shots)
        if (s.active && s.weapon == RocketWeapon)
            startParticle(s.x, s.y, s.z, 0, 0, 0, 1);
}
