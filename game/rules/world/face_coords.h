// The game's clock of the face animations and its sine tables; the face
// geometry itself is the map format's (mapformat/facecoords.h).
#pragma once
#include "mapformat/facecoords.h"
#include "rules/world/map.h"

extern AnimationClock animationClock;

// The game's own clock: one step a frame; the M key turns the rotation on by one.
void advanceAnimationClock();
void advanceRotation();

// The game's own tables, filled once by buildSineTables at launch.
extern float sinTable[SineTableSize];
extern float cosTable[SineTableSize];
void buildSineTables();
