// Drawing of the world, the sky box, fog and one view.
#pragma once

#include "render/camera/camera.h"

void drawWorld();
void drawSkyBox(float x, float y, float z, float width, float height, float depth);
void applyFog();
// One view in three parts, between which the frame runs the rules' steps of
// what the next part shows: the weapon in view and the camera; the shots and
// the actors; the world, sky, effects and crosshair. The HUD comes after.
void beginView();
void drawViewBodies();
void drawViewSurroundings();
void loadProjection(double fovDegrees);
// The part of the window the next view draws into.
void useViewport(int x, int y, int width, int height);
