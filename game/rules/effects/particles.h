// Explosions and particles: fixed rings of camera-facing squares.
#pragma once
#include <cstdint>

constexpr int MaxExplosions = 10;
constexpr int ExplosionRing = 8; // slots 0..7 are written, 8 and 9 never
constexpr int MaxParticles = 50;
constexpr int LastParticleSlot = 48; // slot 49 is never written
constexpr int ParticleKindCount = 4;

struct Explosion {
    double x, y, z;
    double maxRadius;
    double radius;
    bool active;
};

struct Particle {
    double x, y, z;
    double vx, vy, vz;
    int kind;
    bool active;
    uint32_t birthTime;
};

struct ParticleKind {
    int32_t lifetime; // ms
    bool falls;
    float red, green, blue, alpha;
};

// The two rings and the slot each writes next.
struct Effects {
    Explosion explosions[MaxExplosions] = {};
    int nextExplosion = 0;
    Particle particles[MaxParticles] = {};
    int nextParticle = 0;
};

extern Effects effects;
// Filled once at launch by fillParticleKinds.
extern ParticleKind particleKinds[ParticleKindCount];

// A level's start puts the explosions out. Carried over: the particles, which
// live out their time, and where each ring writes next.
void resetEffects();

// On the rules' rings; a joined game keeps rings of its own.
void startExplosion(double x, double y, double z, double maxRadius);
void startParticle(double x, double y, double z, double vx, double vy, double vz, int kind);
void updateExplosions();
void updateParticles();
void startExplosion(Effects &into, double x, double y, double z, double maxRadius);
void startParticle(Effects &into, double x, double y, double z, double vx, double vy, double vz,
                   int kind);
void updateExplosions(Effects &rings);
void updateParticles(Effects &rings);
void fillParticleKinds();
// The kind row of a particle; kinds outside the table read as the empty row 0.
const ParticleKind &particleKindOf(int kind);
