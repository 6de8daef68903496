// Drawing of the world, the sky box, fog and one view.
#pragma once

extern double cameraX, cameraY, cameraZ;
extern float cameraYaw, cameraPitch, cameraRoll;
extern int projectionFov; // field of view of the projection in force

void drawWorld();
void advanceAnimationClock();
void advanceRotation(); // the M key
void drawSkyBox(float x, float y, float z, float width, float height, float depth);
void applyFog();
void drawView();
void loadProjection(double fovDegrees);
