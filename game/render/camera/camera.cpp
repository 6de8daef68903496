#include "render/camera/camera.h"

double cameraX, cameraY, cameraZ;
float cameraYaw, cameraPitch, cameraRoll;
int projectionFov = 65;
