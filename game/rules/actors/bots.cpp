// Computer-driven fighters: weapon choice, hunting, revenge, wandering, attack.
#include "rules/actors/bots.h"

#include "rules/actors/actors.h"
#include "rules/actors/movement.h"
#include "rules/actors/scoring.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/world/collision.h"

namespace {

const double sightRangeSquared = 160000.0;
const double aimDeadZone = 4.0;
const double closeRange = 3.0;

struct Flags {
    bool forward = false, back = false, left = false, right = false;
    bool turnLeft = false, turnRight = false;
};

double fireTolerance(int weapon) {
    switch (weapon) {
    case 1:
        return 5;
    case 2:
        return 10;
    case 3:
        return 20;
    default:
        return 0;
    }
}

bool alive(int i) {
    return i >= 0 && i < MaxActors && match.actors[i].health > 0;
}

// Nearest living enemy within sight, walls or not.
void searchTarget(int bot) {
    Actor &a = match.actors[bot];
    a.aiState = AiSearching;
    int best = -1;
    double bestSquared = sightRangeSquared;
    for (int j = 0; j < match.actorCount; ++j) {
        const Actor &o = match.actors[j];
        if (j == bot || o.health <= 0 || !o.targetable || (thisLevel.teamPlay && o.team == a.team))
            continue;
        const double dx = o.x - a.x, dy = o.y - a.y, dz = o.z - a.z;
        const double squared = dx * dx + dy * dy + dz * dz;
        if (squared < bestSquared) {
            bestSquared = squared;
            best = j;
        }
    }
    if (best >= 0) {
        a.target = best;
        a.aiState = AiAttacking;
    } else {
        a.target = 0;
    }
}

// Whoever hurt the bot last is hunted until dead, whatever the distance.
void seekRevenge(Actor &a) {
    if (thisLevel.teamPlay || !a.avenge)
        return;
    if (!alive(a.attacker)) {
        a.avenge = false;
        a.aiState = AiSearching;
        return;
    }
    a.target = a.attacker;
    a.aiState = AiAttacking;
}

void attack(int bot, double h, double d, Flags &f) {
    Actor &a = match.actors[bot];
    if (!a.movedFreely)
        jump(bot);
    if (a.yaw > h + aimDeadZone)
        f.turnLeft = true;
    if (a.yaw < h - aimDeadZone)
        f.turnRight = true;
    // One-sided on purpose: any heading below the tolerance fires.
    if (a.yaw - h < fireTolerance(a.weapon))
        fireWeapon(bot);
    if (d > closeRange)
        f.forward = true;
    else
        f.right = true;
}

} // namespace

int chooseBotWeapon(int actor) {
    const Actor &a = match.actors[actor];
    if (a.energy > 20)
        return 1;
    const int r = gameRandom();
    return (a.energy > 5 || r < 0.9) ? 2 : 3;
}

void botThink(int actor) {
    Actor &a = match.actors[actor];
    a.weapon = chooseBotWeapon(actor);
    // Aim follows the target of the previous think.
    const int t = a.target >= 0 && a.target < MaxActors ? a.target : 0;
    const Actor &target = match.actors[t];
    const double h = heading(a.x, a.z, target.x, target.z) - 90;
    const double d = distance(a.x, a.y, a.z, target.x, target.y, target.z);
    searchTarget(actor);
    seekRevenge(a);
    Flags f;
    if (a.aiState == AiSearching) {
        if (a.movedFreely) {
            f.forward = true;
        } else {
            f.back = true;
            f.turnLeft = true;
        }
    } else if (a.aiState == AiAttacking) {
        attack(actor, h, d, f);
    }
    a.movedFreely = movementStep(actor, f.forward, f.back, f.left, f.right, f.turnLeft, f.turnRight,
                                 false, false);
}

void thinkPass() {
    for (int i = 0; i < match.actorCount; ++i) {
        gravityStep(i);
        regenerateEnergy(i);
        const Actor &a = match.actors[i];
        if (a.health > 0 && i != match.viewActor && a.control == BotControl)
            botThink(i);
    }
}
