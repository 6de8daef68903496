// Where a block face's corners lie and which part of its texture each shows,
// as the game draws it and Mapper previews it.
#pragma once
#include "mapformat/mapformat.h"

// The clock that turns, pulses and scrolls the textures of full blocks.
struct AnimationClock {
    int rotation = 0;
    float pulse = 1.0f;
    float pulseStep = -0.01f;
    float scroll = 0.0f;
};

void stepAnimationClock(AnimationClock &clock);

// Sines and cosines of whole degrees 0..720.
constexpr int SineTableSize = 721;
void computeSineTables(float *sine, float *cosine);

// The four corners of face 1..6 in rendering coordinates (map Y negated).
void faceCorners(const Block &b, int face, double out[4][3]);

// The texture coordinate pairs of the four corners for a face's motion.
// Motions without a pattern of their own (1, above 7, negative) show the
// texture fixed, like motion 0.
void faceTexCoords(int motion, const AnimationClock &clock, const float *sine, const float *cosine,
                   float out[4][2]);

// Slot of the general texture table for a face texture number 1..12, or -1
// for a number that names no wall texture.
int wallTextureSlot(int texture);
