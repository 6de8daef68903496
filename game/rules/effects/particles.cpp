// The explosion and particle rings: starting, ageing and moving effects.
#include "rules/effects/particles.h"

#include "platform/platform.h"
#include "rules/config/config.h"

Effects effects;
ParticleKind particleKinds[ParticleKindCount];

const ParticleKind &particleKindOf(int kind) {
    // Row 0 is never filled by fillParticleKinds, so an unknown kind has lifetime 0 and does not
    // fall.
    if (kind < 0 || kind >= ParticleKindCount)
        return particleKinds[0];
    return particleKinds[kind];
}

void fillParticleKinds() {
    // Fields are lifetime in ms, whether it falls, then red, green, blue and alpha.
    particleKinds[1] = {500, false, 0.8f, 0.8f, 1.0f, 0.9f}; // rocket trail
    particleKinds[2] = {3000, true, 1.0f, 0.1f, 0.1f, 0.5f}; // hit spray
    particleKinds[3] = {3000, true, 0.1f, 0.1f, 1.0f, 0.8f};
}

void startExplosion(double x, double y, double z, double maxRadius) {
    startExplosion(effects, x, y, z, maxRadius);
}

void startExplosion(Effects &rings, double x, double y, double z, double maxRadius) {
    // The next slot is overwritten even if its explosion is still active.
    Explosion &e = rings.explosions[rings.nextExplosion];
    e.x = x;
    e.y = y;
    e.z = z;
    e.maxRadius = maxRadius;
    e.radius = 0;
    e.active = true;
    rings.nextExplosion += 1;
    // The ring wraps at 8, so only slots 0..7 are used.
    if (rings.nextExplosion >= ExplosionRing)
        rings.nextExplosion = 0;
}

void updateExplosions() {
    updateExplosions(effects);
}

void updateExplosions(Effects &rings) {
    for (Explosion &e : rings.explosions) {
        if (!e.active)
            continue;
        // Growth is per update, not per time: a blast of radius 2.0 goes out after about ten
        // updates.
        e.radius += 0.2;
        if (e.radius > e.maxRadius)
            e.active = false;
    }
}

void resetEffects() {
    // Only explosions are put out; particles and both write positions carry over.
    for (Explosion &e : effects.explosions)
        e.active = false;
}

void startParticle(double x, double y, double z, double vx, double vy, double vz, int kind) {
    startParticle(effects, x, y, z, vx, vy, vz, kind);
}

void startParticle(Effects &rings, double x, double y, double z, double vx, double vy, double vz,
                   int kind) {
    Particle &p = rings.particles[rings.nextParticle];
    p.x = x;
    p.y = y;
    p.z = z;
    p.vx = vx;
    p.vy = vy;
    p.vz = vz;
    p.kind = kind;
    p.active = true;
    p.birthTime = platform::ticks();
    rings.nextParticle += 1;
    // The index wraps after slot 48, so slots 0..48 are used.
    if (rings.nextParticle > LastParticleSlot)
        rings.nextParticle = 0;
}

void updateParticles() {
    updateParticles(effects);
}

void updateParticles(Effects &rings) {
    const uint32_t now = platform::ticks();
    for (Particle &p : rings.particles) {
        if (!p.active)
            continue;
        const ParticleKind &kind = particleKindOf(p.kind);
        // Lifetimes are real time and compared as the unsigned tick counter.
        if (uint32_t(p.birthTime + uint32_t(kind.lifetime)) < now)
            p.active = false;
        if (kind.falls)
            p.vy += thisLevel.gravity;
        p.x += p.vx;
        p.y += p.vy;
        p.z += p.vz;
    }
}
