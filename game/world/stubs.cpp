// Placeholders until the world is built.
#include "assets/texture.h"
#include "shell/screenshot.h"
#include "world/collision.h"
#include "world/map.h"
#include "world/view.h"
#include <cmath>

// As globals the two tables start zeroed, so each count is 0 and every slot is empty, and loadMap
// leaves them that way.
BlockTable emptyBlocks;
BlockTable fullBlocks;
double cameraX, cameraY, cameraZ;
float cameraYaw, cameraPitch, cameraRoll;
int projectionFov = 65;

void loadMap(const char *) {}
bool walkable(double, double, double) { return false; }
// The one real computation here, the Euclidean distance; e.g. (0,0,0) to (3,4,0) gives 5.
double distance(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}
bool overlap(double, double, double, double, double, double, double, double, double) {
    return false;
}
// -3 gives 3; -0.0 is not below zero, so it comes back unchanged.
double absValue(double v) { return v < 0 ? -v : v; }
double heading(double, double, double, double) { return 0; }
void drawWorld() {}
void advanceAnimationClock() {}
void advanceRotation() {}
void drawSkyBox(float, float, float, float, float, float) {}
void applyFog() {}
void drawView() {}
void loadProjection(double) {}
void saveScreenshot(const char *) {}
// Zeroes every size and nulls every pointer, and the destructor frees nothing; readPcxSkin fails
// for every file, so a skin keeps these values.
SkinImage::SkinImage() : fileName{}, width(0), height(0), indices(nullptr), palette(nullptr),
    rgba(nullptr), paddedWidth(0), paddedHeight(0) {}
SkinImage::~SkinImage() {}
void loadTexture(unsigned int *, const char *, int) {}
bool readPcxSkin(SkinImage &, const char *) { return false; }
void expandSkin(SkinImage &) {}
