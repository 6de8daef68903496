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

// The others are drawn as they were this long ago on the server's clock:
// at least one snapshot period, more as the snapshots come less evenly (the
// spread of their lateness), at most four periods.
double interpolationDelay(const NetClient &c) {
    double period = 1000.0 / 30;
    if (c.timelineCount >= 2) {
        const Snapshot &first = c.timeline[0], &last = c.timeline[c.timelineCount - 1];
        const double span = double(int32_t(last.time - first.time));
        const double frames = double(last.frame - first.frame);
        // Per snapshot sent, not per snapshot kept: a lost one leaves a gap.
        const double sentEvery = c.timelineCount > 1 ? frames / (c.timelineCount - 1) : 1;
        if (span > 0 && frames > 0)
            period = std::clamp(span / frames * std::max(1.0, std::round(sentEvery)), 1.0, 250.0);
    }
    int32_t least = 0, most = 0;
    for (int i = 0; i < c.latenessCount; ++i) {
        least = i ? std::min(least, c.lateness[i]) : c.lateness[i];
        most = i ? std::max(most, c.lateness[i]) : c.lateness[i];
    }
    return std::clamp(double(most - least) + period, period, 4 * period);
}

int32_t leastLateness(const NetClient &c) {
    int32_t least = 0;
    for (int i = 0; i < c.latenessCount; ++i)
        least = i ? std::min(least, c.lateness[i]) : c.lateness[i];
    return least;
}

// The two snapshots of the timeline the others are drawn between at nowMs,
// and how far from the first (the newest held when none is newer).
struct Between {
    const Snapshot *from = nullptr, *to = nullptr;
    double part = 0;
};

Between shownBetween(const NetClient &c, uint32_t nowMs) {
    Between b;
    if (!c.timelineCount) {
        b.from = b.to = &c.latest;
        return b;
    }
    const Snapshot &newest = c.timeline[c.timelineCount - 1];
    // The server's time drawn, counted from the newest snapshot's.
    const double shown =
        double(int32_t(nowMs - newest.time)) - leastLateness(c) - interpolationDelay(c);
    int i = c.timelineCount - 1;
    while (i > 0 && double(int32_t(c.timeline[i].time - newest.time)) > shown)
        --i;
    b.from = b.to = &c.timeline[i];
    if (i == c.timelineCount - 1)
        return b;
    b.to = &c.timeline[i + 1];
    const double at = double(int32_t(b.from->time - newest.time));
    const double span = double(int32_t(b.to->time - b.from->time));
    b.part = span > 0 ? std::clamp((shown - at) / span, 0.0, 1.0) : 1.0;
    return b;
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
    const Between between = shownBetween(c, nowMs);
    const Snapshot &p = *between.from, &q = *between.to;
    const double t = between.part;
    const int seat = clientSeat(c);
    m.actorCount = s.actorCount;
    for (int i = 0; i < s.actorCount; ++i) {
        Actor &a = m.actors[i];
        if (i == seat) {
            actorFromNet(s.actors[i], a);
            if (own.known && own.seat == seat)
                showOwn(shownOwn(own, nowMs), a);
            continue;
        }
        if (i >= q.actorCount) {
            actorFromNet(s.actors[i], a);
            continue;
        }
        const NetActor &now = q.actors[i];
        actorFromNet(now, a);
        if (i >= p.actorCount)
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
    for (int i = 0; i < q.shotCount; ++i) {
        const NetShot &n = q.shots[i];
        if (ownShots && n.owner == seat)
            continue; // it flies from the prediction
        Shot &shot = m.shots[n.slot];
        shot = Shot{};
        shot.x = n.x;
        shot.y = n.y;
        shot.z = n.z;
        // Part of the way from where the same shot was.
        for (int j = 0; j < p.shotCount && &p != &q; ++j) {
            const NetShot &w = p.shots[j];
            if (w.slot != n.slot || w.weapon != n.weapon || w.owner != n.owner)
                continue;
            shot.x = towards(w.x, n.x, t);
            shot.y = towards(w.y, n.y, t);
            shot.z = towards(w.z, n.z, t);
        }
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
    // As showSnapshot draws the others.
    const Between b = shownBetween(c, nowMs);
    const double shown = b.from->frame + b.part * (double(b.to->frame) - b.from->frame);
    k.viewFrame = uint32_t(shown);
    k.viewFraction = uint8_t(std::min(255.0, (shown - std::floor(shown)) * 256));
}

} // namespace net
