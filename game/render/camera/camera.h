// Where the view being drawn looks from: set as a view begins, read by
// everything drawn in it.
#pragma once

extern double cameraX, cameraY, cameraZ;
extern float cameraYaw, cameraPitch, cameraRoll;
extern int projectionFov; // field of view of the projection in force
