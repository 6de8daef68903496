// Drawing of the world, the sky box, fog and one view.
#pragma once

#include "render/camera/camera.h"
#include "render/scene/scene.h"

#include <array>
#include <vector>

// The sky box round the map, centred on its origin: width, height, depth.
constexpr float SkyBoxSize[3] = {400, 200, 400};

// Where the sky can show after the world is drawn: everywhere, or only in
// these boxes of window pixels (x, y, width, height), none when there are none.
struct WorldSight {
    bool wholeSky = true;
    std::vector<std::array<int, 4>> skyBoxes;
};

// The level's faces the view can see; with `fog` (the level's) none past
// what the fog lets through.
WorldSight drawWorld(bool fog);
void drawSkyBox(float x, float y, float z, float width, float height, float depth);
// The sky box where the world left it room to show.
void drawSkyWhereSeen(const WorldSight &sight);
// Fog in force for the level shown, or none.
void applyFog(bool fog);
// One view in three parts, between which the frame runs the rules' steps of
// what the next part shows: the weapon in view and the camera; the shots and
// the actors; the world, sky, effects and crosshair. The HUD comes after.
void beginView(const Scene &scene);
void drawViewBodies(const Scene &scene);
void drawViewSurroundings(const Scene &scene);
// The perspective of the views, kept until a view asks for another field of view.
void loadProjection(double fovDegrees, double aspect);
// Width over height of a part of the window; the window's own (square when
// it has no height) for an empty part.
double rectAspect(const ViewRect &rect, int windowWidth, int windowHeight);
int projectionFovInForce();
// The part of the window the next view draws into.
void useViewport(const ViewRect &rect);
