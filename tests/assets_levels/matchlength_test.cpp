// The shipped levels, as the build left them in the run folder, played by the
// bots alone with player 1 standing still: every match is decided within
// 10,800 frames (3 minutes at 60 a second) at every frame time, and no bot is
// ever pushed out of the map. A map edit that traps the bots fails here.
#include "rules/matchplay/matchplay.h"

#include "rules/config/config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int FrameBound = 10800;
const double FrameTimes[] = {12.0, 16.7, 22.0, 33.0};
constexpr int StartsPerFrameTime = 4;

class ShippedLevels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(KORVANE_RUN_DIR);
    }
    static void TearDownTestSuite() { std::filesystem::current_path(home_); }
    static std::filesystem::path home_;
};
std::filesystem::path ShippedLevels::home_;

std::string describe(int level, const matchplay::Start &s) {
    return std::string(settings.levels[level].mapFile) + " at " + std::to_string(s.msPerFrame) +
           " ms a frame, player heading " + std::to_string(s.playerYaw) + ", start tick " +
           std::to_string(s.startTick);
}

TEST_F(ShippedLevels, EveryMatchIsDecidedWithinTheBound) {
    ASSERT_GE(matchplay::levelCount(), 3);
    for (int level = 0; level < matchplay::levelCount(); ++level)
        for (double ms : FrameTimes)
            for (const matchplay::Start &s : matchplay::startsFor(ms, StartsPerFrameTime)) {
                SCOPED_TRACE(describe(level, s));
                const matchplay::Outcome o = matchplay::play(level, s, FrameBound);
                EXPECT_TRUE(o.decided) << "still open after " << o.frames << " frames; bot "
                                       << o.stillActor << " stood " << o.longestStillFrames
                                       << " frames at map " << o.stillX << ", " << o.stillZ;
                EXPECT_EQ(o.escapedBots, 0)
                    << "a bot left the map near " << o.escapeX << ", " << o.escapeZ;
            }
}

// Only bots count as standing when the last one wins: a player who stays
// alive and out of the fight must not keep the match open.
TEST_F(ShippedLevels, LastOneStandingEndsWithThePlayerAliveAndIdle) {
    int lastStandingLevels = 0;
    for (int level = 0; level < matchplay::levelCount(); ++level) {
        matchplay::play(level, matchplay::startsFor(16.7, 1)[0], 1);
        if (thisLevel.GameMode != 2)
            continue;
        ++lastStandingLevels;
        for (double ms : FrameTimes) {
            const matchplay::Start s = matchplay::startsFor(ms, 1)[0];
            SCOPED_TRACE(describe(level, s));
            const matchplay::Outcome o = matchplay::play(level, s, FrameBound, true);
            EXPECT_TRUE(o.decided);
            EXPECT_TRUE(o.playerAlive);
            if (!thisLevel.teamPlay) {
                EXPECT_GE(o.winner, 1) << "a bot wins, never the player";
            }
        }
    }
    EXPECT_GE(lastStandingLevels, 1);
}

} // namespace
