// Bots whose straight way is blocked: the walk graph, routes round pillars and
// out of dead ends, search of unseen places, turning timed by the clock.
#include "playworld.h"

#include "glcontext.h"
#include "rules/actors/actors.h"
#include "rules/actors/bots.h"
#include "rules/actors/movement.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "rules/world/map.h"
#include "rules/world/walkmap.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Floors of the rooms below are at y 0; a fighter of kind 0 stands at y -0.48.
constexpr double Standing = -0.48;

class Routes : public ::testing::Test {
  protected:
    void SetUp() override {
        resetPlayAsShipped();
        std::memset(thisLevel.weaponRows, 0, sizeof thisLevel.weaponRows);
    }
    // A fighter that stands still and is hunted: player 1's slot, never driven.
    int quarry(double x, double z) {
        const int q = placeActor(x, Standing, z);
        match.actors[q].health = 1e9;
        return q;
    }
    int bot(double x, double z, double yaw = 0) {
        const int b = placeActor(x, Standing, z, 0, BotControl);
        match.actors[b].yaw = yaw;
        match.actors[b].movedFreely = true;
        return b;
    }
    // Frames of the rules at a frame time, until `done` or the limit; the
    // frames it took, or -1.
    template <typename Done> int playUntil(double msPerFrame, int limit, Done done) {
        double clock = 10000;
        for (int frame = 0; frame < limit; ++frame) {
            clock += msPerFrame;
            setFakeTicks(unsigned(clock));
            thinkPass();
            if (done())
                return frame;
        }
        return -1;
    }
    bool near(int a, int b, double reach) {
        const Actor &p = match.actors[a], &q = match.actors[b];
        return std::hypot(p.x - q.x, p.z - q.z) < reach;
    }
};

TEST_F(Routes, GraphGoesRoundPillarsDropsOffLedgesAndClimbsOnlyWithinAJump) {
    addRoom({-10, -4, -10, 10, 0, 10});
    addSolid({-2, -4, -2, 2, 0, 2});     // a pillar in the middle
    addSolid({5, -3, -10, 10, 0, -5});   // a ledge 3 high in one corner
    addSolid({-10, -1, 5, -5, 0, 10});   // a crate 1 high in another
    addSolid({-10, -1, -10, -5, 0, -5}); // a low crate ...
    addSolid({-10, -2, -10, -8, 0, -8}); // ... with a step on it
    prepareBots();
    const WalkGraph &g = levelGraph;
    const auto at = [&](double x, double z, double feet) { return nodeAt(g, x, feet - 0.48, z); };
    const int west = at(0, -8, 0), east = at(0, 8, 0);
    ASSERT_GE(west, 0);
    ASSERT_GE(east, 0);
    const std::vector<int> route = findRoute(g, west, east);
    ASSERT_FALSE(route.empty());
    for (int n : route)
        EXPECT_FALSE(std::fabs(nodeX(g, n)) < 2.3 && std::fabs(nodeZ(g, n)) < 2.3)
            << "through the pillar at " << nodeX(g, n) << ", " << nodeZ(g, n);

    const int ledge = at(7.5, -7.5, -3), crate = at(-7.5, 7.5, -1), step = at(-9, -9, -2);
    ASSERT_GE(ledge, 0);
    ASSERT_GE(crate, 0);
    ASSERT_GE(step, 0);
    EXPECT_FLOAT_EQ(g.floorY[size_t(ledge)], -3);
    EXPECT_FLOAT_EQ(g.floorY[size_t(crate)], -1);
    EXPECT_FALSE(findRoute(g, ledge, west).empty()) << "a drop is always taken";
    EXPECT_TRUE(findRoute(g, west, ledge).empty()) << "3 high is beyond a jump";
    EXPECT_FALSE(findRoute(g, west, crate).empty()) << "1 high is a jump";
    EXPECT_FALSE(findRoute(g, west, step).empty()) << "two jumps of 1";
}

// A wall thinner than a column, between two columns' probes, still parts them.
TEST_F(Routes, AThinWallBetweenTwoColumnsParts) {
    addRoom({-10, -4, -10, 10, 0, 10});
    addSolid({-10, -4, -0.04, 10, 0, 0.04});
    prepareBots();
    const int a = nodeAt(levelGraph, 0, Standing, -3), b = nodeAt(levelGraph, 0, Standing, 3);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_TRUE(findRoute(levelGraph, a, b).empty());
}

TEST_F(Routes, ABotBehindAPillarReachesItsTarget) {
    addRoom({-10, -4, -10, 10, 0, 10});
    addSolid({-2, -4, -2, 2, 0, 2});
    const int q = quarry(0, 8);
    const int b = bot(0, -8); // facing the pillar, the target right behind it
    prepareBots();
    EXPECT_GE(playUntil(16.7, 3600, [&] { return near(b, q, 3.0); }), 0);
}

TEST_F(Routes, ABotInADeadEndTurnsBack) {
    addRoom({-10, -4, -10, 10, 0, 0}); // the room
    addRoom({-1, -4, -0.5, 1, 0, 12}); // a corridor off it that leads nowhere
    const int q = quarry(8, -8);
    const int b = bot(0, 11); // at its end, facing the end wall
    prepareBots();
    EXPECT_GE(playUntil(16.7, 3600, [&] { return near(b, q, 3.0); }), 0);
}

// With nobody to hunt, a bot walks through the places it has not seen, from
// the end of a corridor to the far corners of the room.
TEST_F(Routes, WithNobodyInSightABotSearchesTheFarPlaces) {
    addRoom({-10, -4, -10, 10, 0, 0});
    addRoom({-1, -4, -0.5, 1, 0, 12});
    match.actors[quarry(0, -9)].targetable = 0;
    const int b = bot(0, 11);
    prepareBots();
    bool corner[4] = {};
    playUntil(16.7, 60 * 60, [&] {
        const Actor &a = match.actors[b];
        if (std::fabs(a.x) > 6 && a.z < -6)
            corner[(a.x > 0) * 2] = true;
        if (std::fabs(a.x) > 6 && a.z > -4 && a.z < 0)
            corner[(a.x > 0) * 2 + 1] = true;
        return false;
    });
    int corners = 0;
    for (bool c : corner)
        corners += c;
    EXPECT_GE(corners, 3);
}

// Turning is timed: a bot faces a target behind it after the same time of
// play at every frame time, and never turns past it.
TEST_F(Routes, TurningTakesTheSameTimeAtEveryFrameTime) {
    addRoom({-100, -4, -100, 100, 0, 100});
    double seconds[4] = {};
    const double frameTimes[4] = {12, 16.7, 22, 33};
    for (int f = 0; f < 4; ++f) {
        match = MatchState{};
        resetMatch();
        const int q = quarry(0, -50);
        const int b = bot(0, 0, 0);
        (void)q;
        prepareBots();
        match.actors[b].target = q;
        const int frames = playUntil(frameTimes[f], 1000, [&] {
            return std::fabs(match.actors[b].yaw - 180) <= 4; // the aim's dead zone
        });
        ASSERT_GE(frames, 0) << frameTimes[f];
        seconds[f] = (frames + 1) * frameTimes[f] / 1000;
        EXPECT_LE(match.actors[b].yaw, 184) << frameTimes[f];
    }
    for (int f = 1; f < 4; ++f)
        EXPECT_NEAR(seconds[f], seconds[0], 0.034) << frameTimes[f];
    EXPECT_NEAR(seconds[0], 0.75, 0.05); // 180 degrees at 240 a second
}

// Where the way is straight the graph changes nothing: the same steps, turns
// and shots as a bot with no graph at all.
TEST_F(Routes, InPlainSightTheGraphChangesNothing) {
    addRoom({-20, -4, -20, 20, 0, 20});
    addSolid({-20, -4, 15, -15, 0, 20});
    thisLevel.weaponRows[1] = {10, 0.5f, 30, 0.0f, 0, 500.0f};
    const auto run = [&](bool graph) {
        match = MatchState{};
        resetMatch();
        resetGameRandom();
        quarry(6, 9);
        const int b = bot(-3, -4, 30);
        match.actors[b].energy = 100;
        prepareBots();
        if (!graph)
            levelGraph = WalkGraph{};
        std::vector<double> trace;
        playUntil(16.7, 300, [&] {
            const Actor &a = match.actors[b];
            trace.insert(trace.end(), {a.x, a.y, a.z, a.yaw, double(a.energy)});
            return false;
        });
        return trace;
    };
    EXPECT_EQ(run(true), run(false));
}

} // namespace
