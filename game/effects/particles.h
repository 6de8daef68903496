// Explosions and particles.
#pragma once

// In stubs.cpp every one of these has an empty body, so calls change nothing.
void startExplosion(double x, double y, double z, double maxRadius);
void startParticle(double x, double y, double z, double vx, double vy, double vz, int kind);
void updateExplosions();
void updateParticles();
void drawParticles();
void drawExplosions();
void fillParticleKinds();
void clearExplosions();
