// Explosions and particles drawn as camera-facing additive squares.
#pragma once

void drawParticles();
void drawExplosions();
