#include "net/client/client_state.h"

#include "rules/actors/actors.h"
#include "rules/actors/level_start.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/session/session.h"

#include <algorithm>
#include <cmath>

namespace net {

namespace {

// A fighter that moved further than this between two snapshots came back
// somewhere else: it is shown there at once, not sliding across the map.
constexpr double JumpDistance = 2.0;

double towards(double from, double to, double t) {
    return from + (to - from) * t;
}

// The shorter way round, so a turn through 0° does not spin the other way.
double angleTowards(double from, double to, double t) {
    const double d = std::remainder(to - from, 360.0);
    return from + d * t;
}

// Where between the previous and the latest snapshot to show, 0..1: each
// snapshot is reached one snapshot period after it arrived.
double shownPart(const NetClient &c, uint32_t nowMs) {
    if (c.snapshots < 2 || c.latestAt == c.previousAt)
        return 1.0;
    const double period = double(c.latestAt - c.previousAt);
    return std::clamp(double(int32_t(nowMs - c.latestAt)) / period, 0.0, 1.0);
}

// The own fighter where the prediction has it: place, look, weapon and zoom;
// the rest (health, energy, frags) as the server says.
void showOwn(const Actor &predicted, Actor &a) {
    a.x = predicted.x;
    a.y = predicted.y;
    a.z = predicted.z;
    a.yaw = predicted.yaw;
    a.pitch = predicted.pitch;
    a.roll = predicted.roll;
    a.weapon = predicted.weapon;
    a.fov = predicted.fov;
}

// The own shots in flight, in the slots the server's shots leave free.
void addOwnShots(const Prediction &own, MatchState &m) {
    int slot = MaxShots - 1;
    for (const Shot &shot : own.shots) {
        if (!shot.active)
            continue;
        while (slot >= 0 && m.shots[slot].active)
            --slot;
        if (slot < 0)
            return;
        m.shots[slot] = shot;
    }
}

} // namespace

void loadClientLevel(const NetClient &c, ShownMatch &shown) {
    const LevelInfo &l = c.loadable;
    LevelEntry row{};
    row.gravity = l.gravity;
    row.teamPlay = l.teamPlay ? 1 : 0;
    row.fog = l.fog ? 1 : 0;
    settings.gameSpeed = l.gameSpeed;
    settings.hitEffects = l.hitEffects;
    settings.currentLevel = l.index;
    std::string paths[LevelFileCount];
    for (int f = 0; f < LevelFileCount; ++f)
        paths[f] = c.folder == "." ? c.loadablePaths[f] : c.folder + "/" + c.loadablePaths[f];
    loadLevel(row, paths[0].c_str(), paths[1].c_str(), paths[2].c_str());
    std::copy(std::begin(match.characterKinds), std::end(match.characterKinds),
              std::begin(shown.match.characterKinds));
    for (Explosion &e : shown.effects.explosions)
        e.active = false;
}

void showSnapshot(const NetClient &c, const Prediction &own, uint32_t nowMs, ShownMatch &shown) {
    if (!c.snapshots)
        return;
    MatchState &m = shown.match;
    const Snapshot &s = c.latest;
    const Snapshot &p = c.previous;
    const double t = shownPart(c, nowMs);
    const int seat = clientSeat(c);
    m.actorCount = s.actorCount;
    for (int i = 0; i < s.actorCount; ++i) {
        Actor &a = m.actors[i];
        const NetActor &now = s.actors[i];
        actorFromNet(now, a);
        if (i == seat) {
            if (own.known && own.seat == seat)
                showOwn(shownOwn(own, nowMs), a);
            continue;
        }
        if (c.snapshots < 2 || i >= p.actorCount)
            continue;
        const NetActor &was = p.actors[i];
        const double dx = now.x - was.x, dy = now.y - was.y, dz = now.z - was.z;
        if (dx * dx + dy * dy + dz * dz > JumpDistance * JumpDistance)
            continue;
        a.x = towards(was.x, now.x, t);
        a.y = towards(was.y, now.y, t);
        a.z = towards(was.z, now.z, t);
        a.yaw = angleTowards(was.yaw, now.yaw, t);
        a.pitch = towards(was.pitch, now.pitch, t);
    }
    for (Shot &shot : m.shots)
        shot.active = false;
    const bool ownShots = own.known && own.seat == seat;
    for (int i = 0; i < s.shotCount; ++i) {
        const NetShot &n = s.shots[i];
        if (ownShots && n.owner == seat)
            continue; // it flies from the prediction
        Shot &shot = m.shots[n.slot];
        shot = Shot{};
        shot.x = n.x;
        shot.y = n.y;
        shot.z = n.z;
        shot.yaw = n.yaw;
        shot.pitch = n.pitch;
        shot.weapon = n.weapon;
        shot.owner = -1;
        shot.active = true;
    }
    if (ownShots)
        addOwnShots(own, m);
    for (int team = 0; team < TeamCount; ++team)
        m.teamFrags[team] = s.teamFrags[team];
    m.winner = s.winner;
    m.viewActor = seat >= 0 ? seat : CameraActor;
    // A host still on its title has a level but no play: the joiner waits.
    shown.gameState = s.gameState == Title ? int(Waiting) : int(s.gameState);
    shown.playTick = s.playTick;
    shown.frameTick = s.frameTick;
}

void startClientEffects(const NetClient &c, ShownMatch &shown) {
    for (int i = 0; i < c.eventCount; ++i) {
        const NetEvent &e = c.events[i];
        if (e.kind == EventKind::Explosion)
            startExplosion(shown.effects, e.x, e.y, e.z, e.vx);
        else if (e.kind == EventKind::Particle)
            startParticle(shown.effects, e.x, e.y, e.z, e.vx, e.vy, e.vz, e.particleKind);
    }
}

void markShownFrame(NetClient &c, uint32_t nowMs) {
    Controls &k = c.controls;
    if (!c.snapshots) {
        k.viewFrame = 0;
        k.viewFraction = 0;
        return;
    }
    // As showSnapshot draws the others: part of the way from the previous snapshot.
    const double from = c.snapshots < 2 ? c.latest.frame : c.previous.frame;
    const double shown = from + shownPart(c, nowMs) * (c.latest.frame - from);
    k.viewFrame = uint32_t(shown);
    k.viewFraction = uint8_t(std::min(255.0, (shown - std::floor(shown)) * 256));
}

} // namespace net
