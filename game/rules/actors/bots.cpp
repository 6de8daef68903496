// Computer-driven fighters: weapon choice, hunting, revenge, wandering, attack.
#include "rules/actors/bots.h"

#include "rules/actors/actors.h"
#include "rules/actors/movement.h"
#include "rules/actors/scoring.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/world/collision.h"
#include "rules/world/walkmap.h"

#include "platform/platform.h"

#include <algorithm>
#include <cmath>

BotMemory botMemory;

namespace {

const double sightRangeSquared = 160000.0;
const double aimDeadZone = 4.0;
const double closeRange = 3.0;
const double turnStep = 4.0;
// The turn step is the specified one at 60 frames a second.
const double referenceFrameMs = 1000.0 / 60.0;
const double longestFrameMs = 50.0;
const uint32_t stuckMs = 1000;
const double stuckRadius = 0.5;
const uint32_t detourMs = 2000;
const uint32_t searchMs = 20000;
const uint32_t seenLongAgoMs = 15000;
const int seenRadius = 3; // columns around a bot it sees as visited
const double waypointReach = 0.4;

struct Flags {
    bool forward = false, back = false, left = false, right = false;
    double turn = 0;      // degrees, positive to the right
    bool steered = false; // turned towards a point of its own, not by the aim rule
};

uint32_t nowTicks() {
    return platform::ticks ? platform::ticks() : 0;
}

// This think's share of a frame at 60 a second: 1 there, 2 at 30.
double frameScale(BotWay &w, uint32_t now) {
    const double ms =
        w.thought ? std::min(double(now - w.lastThink), longestFrameMs) : referenceFrameMs;
    w.thought = true;
    w.lastThink = now;
    return ms / referenceFrameMs;
}

int botRandom(int below) {
    botMemory.random = botMemory.random * 214013u + 2531011u;
    return below > 0 ? int((botMemory.random >> 16) % uint32_t(below)) : 0;
}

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

void attack(int bot, double h, double d, double scale, Flags &f) {
    Actor &a = match.actors[bot];
    if (!a.movedFreely)
        jump(bot);
    // Never past the heading, which a long frame's step could overshoot.
    const double step = turnStep * scale;
    if (a.yaw > h + aimDeadZone)
        f.turn = -std::min(step, a.yaw - h);
    if (a.yaw < h - aimDeadZone)
        f.turn = std::min(step, h - a.yaw);
    // One-sided on purpose: any heading below the tolerance fires.
    if (a.yaw - h < fireTolerance(a.weapon))
        fireWeapon(bot);
    if (d > closeRange)
        f.forward = true;
    else
        f.right = true;
}

// Walls are felt at the fighter's own height: the way is straight when its
// body's middle and sides meet none on the line there.
bool clearLine(const Actor &a, double x, double z) {
    const double dx = x - a.x, dz = z - a.z;
    const double length = std::sqrt(dx * dx + dz * dz);
    if (length < 1e-9)
        return true;
    const double r = kindOf(a).halfWidth;
    const double sx = -dz / length * r, sz = dx / length * r;
    const int samples = int(length / 0.25) + 1;
    for (int n = 1; n <= samples; ++n) {
        const double along = length * n / samples;
        const double px = a.x + dx * n / samples, pz = a.z + dz * n / samples;
        if (!walkable(px, a.y, pz))
            return false;
        // At the far end the body stops short: a target against a wall is in reach.
        if (along < length - r &&
            (!walkable(px + sx, a.y, pz + sz) || !walkable(px - sx, a.y, pz - sz)))
            return false;
    }
    return true;
}

// Floors more than a jump apart are not one straight walk, even over open air.
bool sameFloor(int from, int to) {
    return from < 0 || to < 0 ||
           std::fabs(levelGraph.floorY[size_t(from)] - levelGraph.floorY[size_t(to)]) <= MaxClimb;
}

bool straightWay(const Actor &a, int fromNode, double x, double z, int toNode) {
    return sameFloor(fromNode, toNode) && clearLine(a, x, z);
}

double wrapAngle(double degrees) {
    return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0);
}

// Turns towards a point and walks when roughly facing it.
void steerTo(Actor &a, double x, double z, double scale, Flags &f) {
    const double diff = wrapAngle(heading(a.x, a.z, x, z) - 90 - a.yaw);
    const double step = turnStep * scale;
    if (std::fabs(diff) > 1.0)
        f.turn = std::clamp(diff, -step, step);
    f.forward = std::fabs(diff) < 60.0;
    f.steered = true;
}

void markSeen(int node, uint32_t now) {
    if (node < 0 || botMemory.seenAt.size() != size_t(nodeCount(levelGraph)))
        return;
    const WalkGraph &g = levelGraph;
    const int c = g.nodeColumn[size_t(node)], i = c / g.nz, k = c % g.nz;
    for (int ci = std::max(0, i - seenRadius); ci <= std::min(g.nx - 1, i + seenRadius); ++ci)
        for (int ck = std::max(0, k - seenRadius); ck <= std::min(g.nz - 1, k + seenRadius); ++ck) {
            const int col = ci * g.nz + ck;
            for (int m = g.columnStart[size_t(col)]; m < g.columnStart[size_t(col) + 1]; ++m)
                botMemory.seenAt[size_t(m)] = now;
        }
}

// A route from where the bot stands, kept while its goal stays in one cell and
// the bot on it.
bool routeTo(BotWay &w, int from, int goal) {
    auto at = std::find(w.route.begin(), w.route.end(), from);
    if (w.routeGoal != goal || at == w.route.end()) {
        w.route = findRoute(levelGraph, from, goal);
        w.routeGoal = goal;
        at = w.route.begin();
    }
    w.route.erase(w.route.begin(), at);
    return !w.route.empty();
}

// Follows the route to the farthest of its next points in plain sight.
void followRoute(int bot, BotWay &w, double scale, Flags &f) {
    Actor &a = match.actors[bot];
    const WalkGraph &g = levelGraph;
    const int here = w.route.front();
    size_t next = std::min<size_t>(1, w.route.size() - 1);
    for (size_t n = std::min<size_t>(12, w.route.size() - 1); n > next; --n)
        if (straightWay(a, here, nodeX(g, w.route[n]), nodeZ(g, w.route[n]), w.route[n])) {
            next = n;
            break;
        }
    const int to = w.route[next];
    double x = nodeX(g, to), z = nodeZ(g, to);
    if (next == 0 && std::hypot(x - a.x, z - a.z) < waypointReach)
        return;
    steerTo(a, x, z, scale, f);
    const int step = w.route[std::min<size_t>(1, w.route.size() - 1)];
    if (!a.movedFreely || g.floorY[size_t(step)] < g.floorY[size_t(here)] - 0.1)
        jump(bot);
}

// Walks to a node: straight when nothing is in the way, else by the graph.
// False when the graph has no way there.
bool goToNode(int bot, BotWay &w, int from, int goal, double scale, Flags &f) {
    Actor &a = match.actors[bot];
    const double x = nodeX(levelGraph, goal), z = nodeZ(levelGraph, goal);
    if (straightWay(a, from, x, z, goal)) {
        steerTo(a, x, z, scale, f);
        return true;
    }
    if (!routeTo(w, from, goal))
        return false;
    followRoute(bot, w, scale, f);
    return true;
}

// A node it can walk to some steps away, for a bot that has stood still.
int detourNode(int from) {
    const std::vector<int> steps = stepsFrom(levelGraph, from);
    std::vector<int> ring;
    for (size_t n = 0; n < steps.size(); ++n)
        if (steps[n] >= 4 && steps[n] <= 12)
            ring.push_back(int(n));
    return ring.empty() ? -1 : ring[size_t(botRandom(int(ring.size())))];
}

// The far places it can walk to that no bot has seen for a while.
int searchNode(int from, uint32_t now) {
    const std::vector<int> steps = stepsFrom(levelGraph, from);
    int best = -1;
    double bestScore = -1;
    for (size_t n = 0; n < steps.size(); ++n) {
        if (steps[n] <= 0)
            continue;
        const uint32_t seen = botMemory.seenAt[n];
        const bool old = seen == 0 || now - seen >= seenLongAgoMs;
        const double score =
            (old ? 1e6 : double(now - seen)) + steps[n] * (1 + botRandom(50) / 100.0);
        if (score > bestScore)
            best = int(n), bestScore = score;
    }
    return best;
}

// Not moved for a second: the bot takes a detour for a while.
void watchStillness(BotWay &w, const Actor &a, int here, uint32_t now) {
    if (!w.thought || std::hypot(a.x - w.anchorX, a.z - w.anchorZ) > stuckRadius ||
        now - w.anchorTick > 10 * stuckMs) {
        w.anchorX = a.x, w.anchorZ = a.z, w.anchorTick = now;
        return;
    }
    if (now - w.anchorTick < stuckMs || here < 0)
        return;
    w.detour = detourNode(here);
    w.detourUntil = now + detourMs;
    w.anchorX = a.x, w.anchorZ = a.z, w.anchorTick = now;
    w.route.clear();
    w.routeGoal = -1;
}

void wander(const Actor &a, double scale, Flags &f) {
    if (a.movedFreely) {
        f.forward = true;
    } else {
        f.back = true;
        f.turn = -turnStep * scale;
    }
}

void search(int bot, BotWay &w, int here, double scale, uint32_t now, Flags &f) {
    const Actor &a = match.actors[bot];
    if (here < 0) {
        wander(a, scale, f);
        return;
    }
    const bool arrived =
        w.searchGoal == here ||
        (w.searchGoal >= 0 && std::hypot(nodeX(levelGraph, w.searchGoal) - a.x,
                                         nodeZ(levelGraph, w.searchGoal) - a.z) < 1.0);
    if (w.searchGoal < 0 || arrived || now - w.searchUntil < 0x80000000u)
        w.searchGoal = searchNode(here, now), w.searchUntil = now + searchMs;
    if (w.searchGoal < 0 || !goToNode(bot, w, here, w.searchGoal, scale, f))
        wander(a, scale, f);
}

} // namespace

void prepareBots() {
    std::vector<int> kinds;
    for (int i = 0; i < match.actorCount; ++i)
        kinds.push_back(match.actors[i].kind);
    buildLevelGraph(biggestBody(kinds));
    botMemory = BotMemory{};
    botMemory.seenAt.assign(size_t(nodeCount(levelGraph)), 0);
}

int chooseBotWeapon(int actor) {
    const Actor &a = match.actors[actor];
    if (a.energy > 20)
        return 1;
    const int r = gameRandom();
    return (a.energy > 5 || r < 0.9) ? 2 : 3;
}

void botThink(int actor) {
    Actor &a = match.actors[actor];
    BotWay &w = botMemory.ways[actor];
    const uint32_t now = nowTicks();
    a.weapon = chooseBotWeapon(actor);
    // Aim follows the target of the previous think.
    const int t = a.target >= 0 && a.target < MaxActors ? a.target : 0;
    const Actor &target = match.actors[t];
    const double h = heading(a.x, a.z, target.x, target.z) - 90;
    const double d = distance(a.x, a.y, a.z, target.x, target.y, target.z);
    searchTarget(actor);
    seekRevenge(a);
    const int here = nodeAt(levelGraph, a.x, a.y, a.z);
    watchStillness(w, a, here, now);
    const double scale = frameScale(w, now);
    markSeen(here, now);
    Flags f;
    const bool detouring = w.detour >= 0 && now - w.detourUntil >= 0x80000000u &&
                           here != w.detour && goToNode(actor, w, here, w.detour, scale, f);
    if (!detouring) {
        w.detour = -1;
        if (a.aiState == AiSearching) {
            search(actor, w, here, scale, now, f);
        } else if (a.aiState == AiAttacking) {
            const Actor &goal = match.actors[a.target];
            const int there = nodeAt(levelGraph, goal.x, goal.y, goal.z);
            // Where the straight way is blocked the graph shows one round.
            const bool close = std::hypot(goal.x - a.x, goal.z - a.z) <= closeRange;
            if (here >= 0 && there >= 0 && !close && !straightWay(a, here, goal.x, goal.z, there) &&
                routeTo(w, here, there))
                followRoute(actor, w, scale, f);
            else
                attack(actor, h, d, scale, f);
        }
    }
    a.movedFreely = movementStep(actor, {f.forward, f.back, f.left, f.right}, f.turn);
    // The aim rule compares headings unwrapped, in the range it computes them in.
    if (f.steered)
        a.yaw -= 360.0 * std::floor((a.yaw + 90.0) / 360.0);
}

void thinkPass() {
    for (int i = 0; i < match.actorCount; ++i) {
        if (match.actors[i].control != RemoteControl)
            gravityStep(i);
        regenerateEnergy(i);
        const Actor &a = match.actors[i];
        if (a.health > 0 && i != match.viewActor && a.control == BotControl)
            botThink(i);
    }
}
