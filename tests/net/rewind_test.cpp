// A joiner's instant-hit shot is judged where that joiner saw the others:
// a fighter strafing across its aim, 150 ms of round trip away, is hit when
// the joiner's crosshair was on it and missed when it was not, wherever the
// fighter was on the server by then.
#include "netplay.h"

#include "net/client/client_state.h"
#include "net/client/prediction.h"
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/session/session.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const int Target = 1;
const double AimX = 5;      // the joiner stands here and looks straight along z
const double TargetZ = 2;   // six units in front of it, clear of the pillar
const double Stride = 0.25; // a run, a little faster than a walk at this level's speed

// The target walks to and fro across the joiner's line, 3 units either side.
double targetX(uint32_t frame) {
    const double leg = 6 / Stride;
    const double t = std::fmod(double(frame), 2 * leg);
    return AimX - 3 + Stride * (t < leg ? t : 2 * leg - t);
}

class Rewind : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("korvane_rewind_" + std::to_string(getpid()));
        netplay::writeDuelLevel(root_, AimX, TargetZ);
        fs::current_path(root_);
        port_ = netplay::startServer();
        ASSERT_NE(port_, 0);
    }
    void TearDown() override {
        net::clientClose(client_);
        netplay::stopServer();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    // One frame: the target walks on, the server plays, the joiner looks
    // along z, fires when `fire` holds for what it draws, and says what it drew.
    template <typename Fire> bool frame(netplay::Relay &relay, Fire fire) {
        return netplay::duelFrame(relay, client_, predicted_, targetX(net::server.frame), TargetZ,
                                  [&] { return ready() && fire(); });
    }
    bool frame(netplay::Relay &relay) {
        return frame(relay, [] { return false; });
    }
    // Where the joiner draws the target now, across its line of fire, counted
    // along the way it walks: short of the line below 0.
    double shownTargetOffset() {
        static net::ShownMatch shown;
        net::showSnapshot(client_, predicted_, netplay::now(), shown);
        const double way =
            client_.latest.actors[Target].x < client_.previous.actors[Target].x ? -1 : 1;
        return (shown.match.actors[Target].x - shown.match.actors[0].x) * way;
    }
    bool ready() {
        const Actor &a = match.actors[0];
        return a.health > 0 && a.energy >= 1 &&
               float(platform::ticks()) - a.lastShotTime > thisLevel.weaponRows[4].reloadMs &&
               std::fabs(a.yaw) < 1e-9 && std::fabs(a.x - AimX) < 1e-9;
    }
    // Fires once at the first frame `when` holds (once the rifle is ready),
    // then plays half a second on: true when the target was hurt.
    template <typename When> bool fireWhen(netplay::Relay &relay, When when) {
        match.actors[Target].health = 100;
        bool fired = false;
        for (int i = 0; i < 1200 && !fired; ++i)
            fired = frame(relay, when);
        EXPECT_TRUE(fired) << "the moment to fire never came";
        for (int i = 0; i < 30; ++i)
            frame(relay);
        return match.actors[Target].health < 100;
    }
    void joinThrough(netplay::Relay &relay) {
        client_.name = "Tireur";
        client_.folder = root_.string();
        ASSERT_TRUE(net::clientConnect(client_, "127.0.0.1", relay.port(), netplay::now()));
        for (int i = 0; i < 600 && !(client_.phase == net::ClientPhase::Playing &&
                                     client_.snapshots > 2 && session.gameState == Playing);
             ++i)
            frame(relay);
        ASSERT_EQ(net::clientSeat(client_), 0);
        ASSERT_EQ(session.gameState, Playing);
    }
    fs::path previous_, root_;
    uint16_t port_ = 0;
    net::NetClient client_;
    net::Prediction predicted_;
};

TEST_F(Rewind, AShotHitsWhereTheJoinerSawTheFighterAndNotWhereTheServerHadIt) {
    // 75 ms each way: the joiner sees the target about 200 ms late.
    netplay::Relay relay(port_, 0, 75, 75, 7);
    ASSERT_NO_FATAL_FAILURE(joinThrough(relay));
    const double halfWidth = kindOf(match.actors[Target]).halfWidth;
    // Just short of the crosshair as drawn, by less than a frame's step (it
    // steps into it as the shot flies), while on the server it is already
    // well past: hit.
    EXPECT_TRUE(fireWhen(relay, [&] {
        const double drawn = shownTargetOffset();
        return drawn > -0.28 && drawn <= 0 &&
               std::fabs(match.actors[Target].x - AimX) > 3 * halfWidth;
    }));
    // Drawn well short of the crosshair, while on the server it walks into
    // the line by the time the shot is judged (the controls take five frames
    // to get there, the shot is played the frame after and flies in the
    // next): missed.
    EXPECT_FALSE(fireWhen(relay, [&] {
        return std::fabs(shownTargetOffset()) > 3 * halfWidth &&
               std::fabs(targetX(net::server.frame + 7) - AimX) < Stride / 2;
    }));
}

// A joiner further away than the server looks back is judged a quarter of a
// second back, not where it saw the others: at 150 ms each way it sees them
// about a third of a second late, and a shot on the target as drawn misses.
TEST_F(Rewind, NoShotIsJudgedMoreThanAQuarterOfASecondBack) {
    netplay::Relay relay(port_, 0, 150, 150, 8);
    ASSERT_NO_FATAL_FAILURE(joinThrough(relay));
    const double halfWidth = kindOf(match.actors[Target]).halfWidth;
    EXPECT_FALSE(fireWhen(relay, [&] {
        const double drawn = shownTargetOffset();
        // A quarter of a second is 15 frames here: there, it was well away.
        return drawn > -0.28 && drawn <= 0 &&
               std::fabs(targetX(net::server.frame - 15) - AimX) > 3 * halfWidth;
    }));
}

} // namespace
