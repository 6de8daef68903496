// A joiner's own fighter predicted across a slow, lossy link: a dedicated
// server and one client through the test relay, in one process on the fake
// clock. The server steps the joiner's commands as the joiner did, so the two
// agree; a move shows in the frame of its key; a long correction snaps and a
// short one fades.
#include "netplay.h"

#include "net/client/client_state.h"
#include "net/client/prediction.h"
#include "rules/actors/actors.h"
#include "rules/session/session.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using net::NetClient;

double apart(const Actor &a, const Actor &b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// Walks, strafes, turns and jumps, changing every half second.
PlayerCommand walkingCommand(int n) {
    PlayerCommand c;
    switch ((n / 30) % 4) {
    case 0:
        c.forward = true;
        break;
    case 1:
        c.left = true;
        break;
    case 2:
        c.back = true;
        break;
    default:
        c.right = true;
        break;
    }
    c.yaw = (n / 45) % 2 ? 1.5 : -1.0;
    c.pitch = n % 40 < 20 ? 0.5 : -0.5;
    c.jumps = n % 50 == 7 ? 1 : 0;
    return c;
}

class Prediction : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("korvane_predict_" + std::to_string(getpid()));
        fs::create_directories(root_ / "server");
        netplay::writeLevel(root_ / "server", 3);
        // The joiner's fighter alone: nobody shoots it while it walks.
        std::ofstream(root_ / "server" / "Game.cfg")
            << "Mode 1 Frags 3 Regen 1 Desc Arene Acteurs 1\n"
               "x -6 y 0 z -6 v 100 k 0 w 0 c 2 t 1 e 0\n"
               "Spawn 1 x -6 y 0 z -6 h 0\n";
        fs::current_path(root_ / "server");
        port_ = netplay::startServer();
        ASSERT_NE(port_, 0);
    }
    void TearDown() override {
        net::clientClose(client_);
        netplay::stopServer();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    // Joined through a relay of `minMs`..`maxMs` each way losing `loss`, and
    // playing with a fighter predicted.
    void joinThrough(double loss, uint32_t minMs, uint32_t maxMs) {
        relay_ = std::make_unique<netplay::Relay>(port_, loss, minMs, maxMs, 7);
        client_.folder = root_.string();
        client_.name = "Zoe";
        ASSERT_TRUE(net::clientConnect(client_, "127.0.0.1", relay_->port(), netplay::now()));
        for (int i = 0; i < 1200 && !predicted_.known; ++i)
            frame(PlayerCommand{});
        ASSERT_TRUE(predicted_.known);
        ASSERT_EQ(session.gameState, Playing);
    }

    // One frame: the server's, then the joiner's (what came, its command
    // predicted and sent). The position the joiner predicted for each command
    // is kept, and the server's once it has stepped it.
    void frame(const PlayerCommand &command) {
        enet_time_set(netplay::now());
        relay_->pump(netplay::now());
        net::serverReceive(netplay::now());
        net::dedicatedFrame();
        const int seat = net::seatOfClient(0);
        if (seat >= 0)
            served_[net::server.clients[clientIndex()].lastStepped] = match.actors[seat];
        relay_->pump(netplay::now());
        net::clientReceive(client_, netplay::now());
        net::reconcile(client_, predicted_, netplay::now());
        if (predicted_.known && client_.latest.gameState == Playing &&
            net::predict(client_, predicted_, command, netplay::now()))
            ++shotsFired_;
        if (predicted_.known)
            predictedAt_[predicted_.lastNumber] = predicted_.own;
        net::clientSendControls(client_);
        netplay::advanceClock();
    }

    static int clientIndex() {
        for (int i = 0; i < net::MaxConnections; ++i)
            if (net::server.clients[i].peer && net::server.clients[i].greeted)
                return i;
        return 0;
    }

    fs::path previous_, root_;
    uint16_t port_ = 0;
    std::unique_ptr<netplay::Relay> relay_;
    NetClient client_;
    net::Prediction predicted_;
    std::map<uint32_t, Actor> predictedAt_, served_;
    int shotsFired_ = 0;
};

// Ten seconds of walking, strafing, turning and jumping at 100 +- 20 ms and
// 5 % loss each way: every command the server stepped left the fighter where
// the joiner had predicted it, and the last one too.
TEST_F(Prediction, TheServerStepsTheJoinersCommandsWhereItPredictedThem) {
    joinThrough(0.05, 80, 120);
    for (int n = 0; n < 600; ++n)
        frame(walkingCommand(n));
    const uint32_t last = predicted_.lastNumber;
    for (int n = 0; n < 60; ++n)
        frame(PlayerCommand{}); // still, while the last commands arrive
    ASSERT_GT(relay_->lost(), 0u) << "the link lost packets";
    double worst = 0;
    int compared = 0;
    for (const auto &[number, server] : served_) {
        const auto joiner = predictedAt_.find(number);
        if (number == 0 || joiner == predictedAt_.end() || number > last)
            continue;
        worst = std::max(worst, apart(joiner->second, server));
        ++compared;
    }
    EXPECT_GT(compared, 300); // a frame that steps several is seen at its last
    EXPECT_LT(worst, 0.1);
    ASSERT_TRUE(served_.count(last));
    EXPECT_LT(apart(predictedAt_[last], served_[last]), 0.1);
    EXPECT_EQ(predicted_.snaps, 0u);
    // The walk went somewhere: the agreement is not two fighters standing still.
    EXPECT_GT(apart(predictedAt_.begin()->second, served_[last]), 1.0);
}

// The key's frame shows the move, 100 ms from the server.
TEST_F(Prediction, AMoveShowsInTheFrameOfItsKey) {
    joinThrough(0.05, 80, 120);
    for (int n = 0; n < 30; ++n)
        frame(PlayerCommand{});
    net::ShownMatch shown;
    net::showSnapshot(client_, predicted_, netplay::now(), shown);
    const Actor before = shown.match.actors[predicted_.seat];
    PlayerCommand forward;
    forward.forward = true;
    frame(forward);
    net::showSnapshot(client_, predicted_, netplay::now(), shown);
    EXPECT_GT(apart(shown.match.actors[predicted_.seat], before), 0.01);
}

// The server puts the fighter elsewhere: a little (a push) fades in over
// about 100 ms; far (a respawn) is shown at once.
TEST_F(Prediction, ALongCorrectionSnapsAndAShortOneFades) {
    joinThrough(0, 40, 40);
    const struct {
        double push;
        bool snaps;
    } cases[] = {{0.3, false}, {4.0, true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.push);
        for (int n = 0; n < 30; ++n)
            frame(PlayerCommand{});
        const uint32_t snaps = predicted_.snaps;
        net::ShownMatch shown;
        net::showSnapshot(client_, predicted_, netplay::now(), shown);
        const double x0 = shown.match.actors[predicted_.seat].x;
        match.actors[net::seatOfClient(0)].x += k.push;
        // Frames until the joiner hears of it.
        for (int n = 0; n < 30 && predicted_.own.x < x0 + k.push / 2; ++n)
            frame(PlayerCommand{});
        net::showSnapshot(client_, predicted_, netplay::now(), shown);
        const double shownX = shown.match.actors[predicted_.seat].x;
        EXPECT_EQ(predicted_.snaps, snaps + (k.snaps ? 1 : 0));
        if (k.snaps)
            EXPECT_NEAR(shownX, x0 + k.push, 1e-3) << "there at once";
        else
            EXPECT_NEAR(shownX, x0, 0.1) << "still near where it was";
        for (int n = 0; n < 8; ++n)
            frame(PlayerCommand{});
        net::showSnapshot(client_, predicted_, netplay::now(), shown);
        EXPECT_NEAR(shown.match.actors[predicted_.seat].x, x0 + k.push, 1e-3) << "there at last";
    }
}

} // namespace
