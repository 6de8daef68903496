// Drawing of the fighters, the items and the shots in flight; the rules have
// stepped their animations and effects before any of this is drawn.
#pragma once
#include "render/actors/md2draw.h"
#include "render/camera/camera.h"
#include "render/scene/scene.h"

// Every actor but the viewer at its frame, each with its death sphere.
void drawActors(const Scene &scene);
void drawShots(const Scene &scene);
// The sphere of a dying actor at the current transform, at its radius now.
void drawDeathSphere(const Actor &a);
