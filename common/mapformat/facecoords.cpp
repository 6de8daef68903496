// Face corners, texture coordinates and the step of the animation clock.
#include "mapformat/facecoords.h"

#include <cmath>

void stepAnimationClock(AnimationClock &clock) {
    clock.rotation += 1;
    if (clock.rotation > 360)
        clock.rotation = 0;
    clock.pulse += clock.pulseStep;
    if (clock.pulse < 0.1f || clock.pulse > 1.0f)
        clock.pulseStep = -clock.pulseStep;
    clock.scroll += 0.01f;
    if (clock.scroll > 1.0f)
        clock.scroll -= 1.0f;
}

void computeSineTables(float *sine, float *cosine) {
    for (int k = 0; k < SineTableSize; ++k) {
        sine[k] = float(std::sin(k * 0.01745329));
        cosine[k] = float(std::cos(k * 0.01745329));
    }
}

// Which of the block's two values each corner takes on the three axes:
// 0 for the first corner's value, 1 for the second's.
struct CornerPick {
    int x, y, z;
};
static const CornerPick corners[7][4] = {
    {},
    {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, // Y1
    {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, // Y2
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, // X1
    {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}}, // X2
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, // Z1
    {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, // Z2
};

void faceCorners(const Block &b, int face, double out[4][3]) {
    if (face < 1 || face > 6)
        face = 1;
    for (int k = 0; k < 4; ++k) {
        const CornerPick &c = corners[face][k];
        out[k][0] = c.x ? b.X2 : b.X1;
        out[k][1] = -(c.y ? b.Y2 : b.Y1);
        out[k][2] = c.z ? b.Z2 : b.Z1;
    }
}

static void setPairs(float out[4][2], float s0, float t0, float s1, float t1, float s2, float t2,
                     float s3, float t3) {
    out[0][0] = s0, out[0][1] = t0;
    out[1][0] = s1, out[1][1] = t1;
    out[2][0] = s2, out[2][1] = t2;
    out[3][0] = s3, out[3][1] = t3;
}

// Table index of angle + offset; an angle pushed past its wrap by the M key
// between two frames folds back by whole turns instead of reading past the table.
static int sineIndex(int angle, int offset) {
    int k = angle + offset;
    if (k < 0 || k >= SineTableSize)
        k = ((k % 360) + 360) % 360;
    return k;
}

void faceTexCoords(int motion, const AnimationClock &clock, const float *sine, const float *cosine,
                   float out[4][2]) {
    const float p = clock.pulse, t = clock.scroll;
    switch (motion) {
    case 2: {
        static const int offsets[4] = {315, 45, 135, 225};
        for (int k = 0; k < 4; ++k) {
            const int i = sineIndex(clock.rotation, offsets[k]);
            out[k][0] = 0.5f + 0.5f * sine[i];
            out[k][1] = 0.5f + 0.5f * cosine[i];
        }
        break;
    }
    case 3:
        setPairs(out, 0.5f - 0.5f * p, 0.5f - 0.5f * p, 0.5f + 0.5f * p, 0.5f - 0.5f * p,
                 0.5f + 0.5f * p, 0.5f + 0.5f * p, 0.5f - 0.5f * p, 0.5f + 0.5f * p);
        break;
    case 4:
        setPairs(out, t, 0, t + 1, 0, t + 1, 1, t, 1);
        break;
    case 5:
        setPairs(out, -t, 0, 1 - t, 0, 1 - t, 1, -t, 1);
        break;
    case 6:
        setPairs(out, 0, t, 1, t, 1, t + 1, 0, t + 1);
        break;
    case 7:
        setPairs(out, 0, -t, 1, -t, 1, 1 - t, 0, 1 - t);
        break;
    default:
        setPairs(out, 0, 0, 1, 0, 1, 1, 0, 1);
        break;
    }
}

int wallTextureSlot(int texture) {
    return texture >= 1 && texture <= 12 ? 4 + texture : -1;
}
