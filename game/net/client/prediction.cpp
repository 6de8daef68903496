/*
 * Keeps the joiner's fighter ahead of the server: predict steps each command at once, numbers it
 * into the pending list and refills the Controls; reconcile restarts from each newer snapshot's
 * fighter, drops the commands it acknowledged and replays the rest, leaving a small jump as an
 * error that shownOwn fades. Own shots sit in a ring, fired by predict and moved by stepOwnShots.
 */
#include "net/client/prediction.h"

#include "rules/actors/movement.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/world/collision.h"

#include <algorithm>
#include <cmath>

namespace net {

namespace {

// Compacts in place and keeps the order, so pending numbers stay increasing.
void dropAcknowledged(Prediction &p, uint32_t acked) {
    int kept = 0;
    for (int i = 0; i < p.pendingCount; ++i) {
        if (p.pendingNumber[i] <= acked)
            continue;
        p.pending[kept] = p.pending[i];
        p.pendingNumber[kept++] = p.pendingNumber[i];
    }
    p.pendingCount = kept;
}

void keepPending(Prediction &p, const PlayerCommand &command) {
    // Numbers only grow, so this drops exactly one command, the oldest.
    if (p.pendingCount == MaxPendingCommands)
        dropAcknowledged(p, p.pendingNumber[0]); // the server is long silent: the oldest goes
    p.pending[p.pendingCount] = command;
    p.pendingNumber[p.pendingCount++] = ++p.lastNumber;
}

// The newest commands, the last one numbered, for the next Controls.
void fillControls(const Prediction &p, Controls &k) {
    // The last `count` pending commands go oldest first, so the final one carries `sequence`:
    // pending numbered 10 to 14 with a count of 3 sends 12, 13, 14 and sequence 14.
    const int count = std::min(p.pendingCount, MaxSentCommands);
    k.sequence = p.lastNumber;
    k.count = uint8_t(count);
    for (int i = 0; i < count; ++i)
        k.commands[i] = netCommandOf(p.pending[p.pendingCount - count + i]);
}

bool inBox(const Shot &s, const Actor &a) {
    const CharacterKind &k = kindOf(a);
    return std::fabs(s.x - a.x) < k.halfWidth && std::fabs(s.y - a.y) < k.footDepth &&
           std::fabs(s.z - a.z) < k.halfWidth;
}

} // namespace

void actorFromNet(const NetActor &n, Actor &a) {
    a.x = n.x;
    a.y = n.y;
    a.z = n.z;
    a.yaw = n.yaw;
    a.pitch = n.pitch;
    a.roll = n.health > 0 ? 0 : 45;
    a.health = n.health;
    a.kind = n.kind;
    a.weapon = n.weapon;
    a.team = n.team;
    a.frags = n.frags;
    a.anim = n.anim;
    a.nextAnim = n.nextAnim;
    a.frame = n.frame;
    a.dying = n.dying;
    a.deathRadius = n.deathRadius;
    a.energy = n.energy;
    a.fov = n.fov;
    a.carried = n.carried;
    a.control = n.human ? NoBotControl : BotControl;
}

void reconcile(const NetClient &c, Prediction &p, uint32_t nowMs) {
    const Snapshot &s = c.latest;
    const int seat = clientSeat(c);
    if (seat < 0 || seat >= s.actorCount) {
        p.known = false;
        return;
    }
    // Called every frame, this does nothing until a newer snapshot frame or another seat comes.
    if (p.known && p.seat == seat && s.frame == p.replayedFrame)
        return;
    dropAcknowledged(p, s.ackedControls);
    // Starting from the predicted fighter keeps the fields actorFromNet does not set, such as
    // lastShotTime; fallSpeed comes from the snapshot's ownFall.
    Actor a = p.own;
    actorFromNet(s.actors[seat], a);
    a.fallSpeed = s.ownFall;
    for (int i = 0; i < p.pendingCount; ++i)
        predictStep(a, p.pending[i]);
    if (p.known && p.seat == seat) {
        // What this snapshot changed of the prediction; what is left of the
        // last change fades on unchanged.
        const double fx = p.own.x - a.x, fy = p.own.y - a.y, fz = p.own.z - a.z;
        const double fresh = std::sqrt(fx * fx + fy * fy + fz * fz);
        const Actor before = shownOwn(p, nowMs);
        const double dx = before.x - a.x, dy = before.y - a.y, dz = before.z - a.z;
        // The gap is measured from where the fighter is shown now, fade included: shown at x 5.3
        // and replayed to 5.0, the 0.3 is under SnapDistance, so errorX becomes 0.3 and the view
        // slides to 5.0 over SmoothMs.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > SnapDistance) {
            p.errorX = p.errorY = p.errorZ = 0;
            ++p.snaps;
        } else if (fresh > 1e-6) {
            p.errorX = dx;
            p.errorY = dy;
            p.errorZ = dz;
            p.errorAt = nowMs;
            ++p.corrections;
        }
    } else {
        p.errorX = p.errorY = p.errorZ = 0;
    }
    p.own = a;
    p.known = true;
    p.seat = seat;
    p.replayedFrame = s.frame;
}

bool predict(NetClient &c, Prediction &p, const PlayerCommand &command, uint32_t nowMs) {
    if (!p.known)
        return false;
    // Stepped as the server will step it: as the wire carries it.
    PlayerCommand sent = playerCommandOf(netCommandOf(command));
    sent.deadTilt = command.deadTilt;
    predictStep(p.own, sent);
    keepPending(p, sent);
    fillControls(p, c.controls);
    Actor &a = p.own;
    const float now = float(nowMs);
    // Firing needs health, a weapon inside 1..MaxWeaponRows-1, fire held and a ready firearm.
    if (a.health <= 0 || a.weapon <= 0 || a.weapon >= MaxWeaponRows || !sent.fire ||
        !firearmReady(a, now))
        return false;
    a.energy -= thisLevel.weaponRows[a.weapon].energyCost;
    a.lastShotTime = now;
    Shot &shot = p.shots[p.nextShot];
    // A ring: the seventeenth shot overwrites the first, whether it still flies or not.
    p.nextShot = (p.nextShot + 1) % MaxOwnShots;
    shot = shotFrom(a);
    shot.owner = p.seat;
    return true;
}

Actor shownOwn(const Prediction &p, uint32_t nowMs) {
    Actor a = p.own;
    // Share of the error still shown: 1 at errorAt, 0.5 at 50 ms later, 0 from 100 ms on; a time
    // before errorAt clamps to the whole error.
    const double left = 1.0 - std::clamp(double(int32_t(nowMs - p.errorAt)) / SmoothMs, 0.0, 1.0);
    a.x += p.errorX * left;
    a.y += p.errorY * left;
    a.z += p.errorZ * left;
    return a;
}

void stepOwnShots(Prediction &p, const Actor *others, int count) {
    const double halfStep = settings.gameSpeed * 0.5;
    for (Shot &s : p.shots) {
        // Each half move is checked, the wall test looking one whole velocity ahead of the new
        // place; a shot that ended skips the rest.
        for (int half = 0; half < 2 && s.active; ++half) {
            s.x += halfStep * s.vx;
            s.y += halfStep * s.vy;
            s.z += halfStep * s.vz;
            if (!walkable(s.x + s.vx, s.y + s.vy, s.z + s.vz))
                s.active = false;
            for (int i = 0; i < count && s.active; ++i)
                if (i != p.seat && others[i].health > 0 && inBox(s, others[i]))
                    s.active = false;
        }
    }
}

} // namespace net
