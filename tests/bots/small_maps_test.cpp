// Every small level of the table is decided by the bots alone (player 1 out of
// the fight) within three minutes of play at every frame time, and no fighter
// leaves the map.
#include "small_levels.h"

#include "rules/matchplay/matchplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const double FrameTimes[] = {12.0, 16.7, 22.0, 33.0};
constexpr double BoundSeconds = 180;
// Starts as after earlier play, as the shipped levels' test takes them.
constexpr int StartsPerFrameTime = 4;

TEST(SmallLevels, BotsDecideEveryMatchWithinThreeMinutesAtEveryFrameTime) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("korvane_small_" + std::to_string(getpid()));
    for (const SmallLevel &level : smallLevels()) {
        const SmallLevelFiles files = writeSmallLevel(level, dir);
        matchplay::LevelFiles lf{files.map, files.match, files.weapons};
        for (double ms : FrameTimes)
            for (const matchplay::Start &s : matchplay::startsFor(ms, StartsPerFrameTime)) {
                SCOPED_TRACE(level.name + " at " + std::to_string(ms) + " ms a frame, start " +
                             std::to_string(s.startTick));
                const int frames = int(BoundSeconds * 1000 / ms);
                const matchplay::Outcome o = matchplay::play(lf, s, frames, true);
                EXPECT_EQ(o.loadMessage, "");
                EXPECT_TRUE(o.decided)
                    << "bot " << o.stillActor << " stood " << o.longestStillFrames * ms / 1000
                    << " s at map " << o.stillX << ", " << o.stillZ;
                EXPECT_EQ(o.escapedBots, 0) << "near " << o.escapeX << ", " << o.escapeZ;
            }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
