// Explosions and particles drawn as camera-facing additive squares.
#pragma once
#include "render/camera/camera.h"

void drawParticles(const View &view);
void drawExplosions(const View &view);
