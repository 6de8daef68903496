// Explosions and particles drawn as camera-facing additive squares.
#pragma once
#include "render/scene/scene.h"

void drawParticles(const Scene &scene);
void drawExplosions(const Scene &scene);
