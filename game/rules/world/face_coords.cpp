// The game's own animation clock and sine tables.
#include "rules/world/face_coords.h"

AnimationClock animationClock;
float sinTable[SineTableSize];
float cosTable[SineTableSize];

void buildSineTables() {
    computeSineTables(sinTable, cosTable);
}

void advanceAnimationClock() {
    stepAnimationClock(animationClock);
}

void advanceRotation() {
    animationClock.rotation += 1;
}
