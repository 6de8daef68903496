// Drawing of the world, the sky box, fog and one view.
#pragma once

#include "render/camera/camera.h"

void drawWorld();
void drawSkyBox(float x, float y, float z, float width, float height, float depth);
void applyFog();
// One view in three parts, between which the frame runs the rules' steps of
// what the next part shows: the weapon in view and the camera; the shots and
// the actors; the world, sky, effects and crosshair. The HUD comes after.
void beginView(const View &view);
void drawViewBodies(const View &view);
void drawViewSurroundings(const View &view);
// The perspective of the views, kept until a view asks for another field of view.
void loadProjection(double fovDegrees, double aspect);
// Width over height of a part of the window; the window's own for an empty part.
double rectAspect(const ViewRect &rect);
int projectionFovInForce();
// The part of the window the next view draws into.
void useViewport(const ViewRect &rect);
