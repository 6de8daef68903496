/*
 * Checks how a block face becomes a textured quad. faceCorners gives the four corners of each of a
 * block's six faces. faceTexCoords gives their texture coordinates from a motion number, an
 * AnimationClock and a pair of sine and cosine tables. stepAnimationClock advances the clock once
 * per frame, wrapping rotation, swinging pulse between its limits and wrapping scroll.
 * wallTextureSlot maps a wall texture number to a general texture slot.
 */
#include "rules/world/face_coords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FaceCorners, EveryFaceInItsOrder) {
    const Block b{1, 2, 3, 4, 5, 6, {}};
    // Faces 1 and 2 lie in y = -y1 and y = -y2, faces 3 and 4 in x = x1 and x = x2, faces 5 and 6
    // in z = z1 and z = z2, with Y negated in every corner. Row 0 stays empty since faces count
    // from 1.
    const double expected[7][4][3] = {
        {},
        {{1, -2, 3}, {1, -2, 6}, {4, -2, 6}, {4, -2, 3}},
        {{1, -5, 3}, {1, -5, 6}, {4, -5, 6}, {4, -5, 3}},
        {{1, -2, 3}, {1, -2, 6}, {1, -5, 6}, {1, -5, 3}},
        {{4, -2, 3}, {4, -2, 6}, {4, -5, 6}, {4, -5, 3}},
        {{1, -2, 3}, {4, -2, 3}, {4, -5, 3}, {1, -5, 3}},
        {{1, -2, 6}, {4, -2, 6}, {4, -5, 6}, {1, -5, 6}},
    };
    for (int face = 1; face <= 6; ++face) {
        double got[4][3];
        faceCorners(b, face, got);
        for (int k = 0; k < 4; ++k)
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(got[k][axis], expected[face][k][axis])
                    << "face " << face << " corner " << k + 1 << " axis " << axis;
    }
}

class TexCoords : public ::testing::Test {
  protected:
    // Each fixture fills its own sine and cosine tables, which faceTexCoords is handed in place of
    // any shared ones.
    void SetUp() override { computeSineTables(sine, cosine); }
    void expectPairs(int motion, const AnimationClock &clock, const float (&want)[4][2]) {
        float got[4][2];
        faceTexCoords(motion, clock, sine, cosine, got);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(got[k][0], want[k][0], 1e-5) << "motion " << motion << " corner " << k;
            EXPECT_NEAR(got[k][1], want[k][1], 1e-5) << "motion " << motion << " corner " << k;
        }
    }
    float sine[SineTableSize], cosine[SineTableSize];
};

TEST_F(TexCoords, EveryMotionAtTwoClocks) {
    // lo and hi are the corners of the unit square turned 45 degrees about its centre: 0.5 ±
    // 0.5·sin 45°, about 0.146 and 0.854.
    const float lo = 0.5f - 0.5f * std::sin(45 * 0.01745329f);
    const float hi = 0.5f + 0.5f * std::sin(45 * 0.01745329f);
    AnimationClock start;
    AnimationClock later;
    later.rotation = 90;
    later.pulse = 0.5f;
    later.scroll = 0.25f;
    // Motion 2 turns the square by rotation degrees. Motion 3 scales it about the centre by pulse
    // (0.5 gives 0.25 to 0.75). Motions 4 and 5 add scroll to s and take it from s; 6 and 7 do the
    // same to t.
    struct Case {
        int motion;
        const AnimationClock &clock;
        float want[4][2];
    } cases[] = {
        {0, later, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {2, start, {{lo, hi}, {hi, hi}, {hi, lo}, {lo, lo}}},
        {2, later, {{hi, hi}, {hi, lo}, {lo, lo}, {lo, hi}}}, // a quarter turn on
        {3, start, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {3, later, {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}}},
        {4, start, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {4, later, {{0.25f, 0}, {1.25f, 0}, {1.25f, 1}, {0.25f, 1}}},
        {5, later, {{-0.25f, 0}, {0.75f, 0}, {0.75f, 1}, {-0.25f, 1}}},
        {6, later, {{0, 0.25f}, {1, 0.25f}, {1, 1.25f}, {0, 1.25f}}},
        {7, later, {{0, -0.25f}, {1, -0.25f}, {1, 0.75f}, {0, 0.75f}}},
        // No pattern of their own: shown fixed.
        {1, later, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {8, later, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {-1, later, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    };
    for (const Case &c : cases)
        expectPairs(c.motion, c.clock, c.want);
}

TEST_F(TexCoords, RotationPastItsWrapStaysInTheTable) {
    // The M key can push the angle past 360 before the next frame folds it.
    AnimationClock pushed, folded;
    // 500 and 140 differ by 360, as do -30 and 330, so each pair must give the same turned
    // coordinates.
    pushed.rotation = 500;
    folded.rotation = 140;
    float want[4][2];
    faceTexCoords(2, folded, sine, cosine, want);
    expectPairs(2, pushed, want);
    pushed.rotation = -30;
    folded.rotation = 330;
    faceTexCoords(2, folded, sine, cosine, want);
    expectPairs(2, pushed, want);
}

TEST(AnimationClockSteps, RotationPulseAndScrollWrap) {
    AnimationClock c;
    // Rotation gains one a frame and returns to 0 only once it would pass 360.
    for (int i = 1; i <= 360; ++i)
        stepAnimationClock(c);
    EXPECT_EQ(c.rotation, 360);
    stepAnimationClock(c);
    EXPECT_EQ(c.rotation, 0); // back at its start every 361 frames

    c = AnimationClock{};
    int wraps = 0, firstWrap = 0;
    float lowest = 1, highest = 0, previousScroll = 0;
    // The first scroll wrap near frame 100 means scroll gains about 0.01 a frame. Pulse must swing
    // between about 0.1 and 1.0 over the run.
    for (int i = 1; i <= 1000; ++i) {
        stepAnimationClock(c);
        lowest = std::min(lowest, c.pulse);
        highest = std::max(highest, c.pulse);
        if (c.scroll < previousScroll && ++wraps == 1)
            firstWrap = i;
        previousScroll = c.scroll;
        ASSERT_GE(c.scroll, 0.0f);
        ASSERT_LE(c.scroll, 1.0f);
    }
    EXPECT_GE(firstWrap, 100);
    EXPECT_LE(firstWrap, 101);
    EXPECT_GE(wraps, 9);
    EXPECT_NEAR(lowest, 0.1f, 0.011f);
    EXPECT_NEAR(highest, 1.0f, 0.011f);
}

// The turning points are checked on exact values. The pulse step flips only once the value is
// strictly past 0.1 or 1.0, and scroll drops by 1.0 only once strictly above it.
TEST(AnimationClockSteps, PulseAndScrollEdgesAreStrict) {
    AnimationClock c;
    c.pulse = 1.01f; // falls to exactly 1.0: not above it, the swing goes on
    stepAnimationClock(c);
    ASSERT_EQ(c.pulse, 1.0f);
    EXPECT_EQ(c.pulseStep, -0.01f);
    c.pulse = 0.11f; // falls to exactly 0.1: not below it
    stepAnimationClock(c);
    ASSERT_EQ(c.pulse, 0.1f);
    EXPECT_EQ(c.pulseStep, -0.01f);
    stepAnimationClock(c); // below it: the step turns, the value stays
    EXPECT_EQ(c.pulseStep, 0.01f);
    EXPECT_LT(c.pulse, 0.1f);

    c.pulse = 0.99f;
    c.pulseStep = 0.01f; // rises to exactly 1.0
    stepAnimationClock(c);
    ASSERT_EQ(c.pulse, 1.0f);
    EXPECT_EQ(c.pulseStep, 0.01f);

    c.scroll = 0.99f; // reaches exactly 1.0: kept
    stepAnimationClock(c);
    ASSERT_EQ(c.scroll, 1.0f);
    c.scroll = 0.995f; // passes it: 1.0 is taken off, the rest is kept
    stepAnimationClock(c);
    EXPECT_NEAR(c.scroll, 0.005f, 1e-6f);
}

TEST(WallTextures, NumbersOneToTwelveOnly) {
    // Wall texture numbers 1 to 12 map to general slots 5 to 16 by adding 4; any other number
    // gives -1.
    EXPECT_EQ(wallTextureSlot(1), 5);
    EXPECT_EQ(wallTextureSlot(12), 16);
    EXPECT_EQ(wallTextureSlot(0), -1);
    EXPECT_EQ(wallTextureSlot(13), -1);
    EXPECT_EQ(wallTextureSlot(255), -1);
    EXPECT_EQ(wallTextureSlot(-1), -1);
}

} // namespace
