// Thin solids stop a body as thick ones do: a jump under a thin ceiling falls
// back instead of passing through and standing on top of it, high above the
// floor, and a fall onto a thin floor lands on it.
#include "playworld.h"

#include "rules/actors/actors.h"
#include "rules/actors/movement.h"
#include "rules/config/config.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class ThinSolids : public ::testing::Test {
  protected:
    void SetUp() override {
        resetPlayAsShipped();
        addRoom({-10, -8, -10, 10, 0, 10}); // the floor at y 0
    }
};

TEST_F(ThinSolids, AJumpStopsUnderACeilingOfAnyThickness) {
    for (double thickness : {0.05, 0.1, 0.15, 0.3}) {
        for (double bottom : {-1.7, -1.9, -2.1}) {
            SCOPED_TRACE(testing::Message() << thickness << " thick, bottom at " << bottom);
            clearWorld();
            addRoom({-10, -8, -10, 10, 0, 10});
            addSolid({-10, bottom - thickness, -10, 10, bottom, 10});
            match = MatchState{};
            resetMatch();
            const int a = placeActor(0, -0.48, 0);
            for (int f = 0; f < 10; ++f)
                gravityStep(a);
            jump(a);
            double highestHead = 0;
            for (int f = 0; f < 300; ++f) {
                gravityStep(a);
                highestHead = std::min(highestHead, match.actors[a].y - 0.48);
            }
            EXPECT_GT(highestHead, bottom - thickness) << "the head went through";
            EXPECT_NEAR(match.actors[a].y, -0.48, 0.03) << "back on the floor";
        }
    }
}

TEST_F(ThinSolids, AFallLandsOnAThinFloor) {
    addSolid({-10, -3.05, -10, 10, -3, 10}); // a floor 0.05 thick, 3 above the ground
    const int a = placeActor(0, -7, 0);
    for (int f = 0; f < 300; ++f)
        gravityStep(a);
    EXPECT_LT(match.actors[a].y + 0.48, -3.05 + 0.03); // feet on it, not through it
    EXPECT_GT(match.actors[a].y + 0.48, -3.05 - 0.35);
}

} // namespace
