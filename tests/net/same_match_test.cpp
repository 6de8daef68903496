// One frame of play for everyone: the same commands given through the game's
// own frame (a player at the desk) and through a dedicated server's frame (a
// joiner in one seat) play the same match.
#include "glcontext.h"
#include "netplay.h"
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/level_start.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "rules/prefs/prefs.h"
#include "rules/session/session.h"
#include "shell/controls.h"
#include "shell/shell.h"

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the player does on frame n, the same for both: walks a square, turns
// and looks about, jumps now and then, fires the machine gun held, then
// rockets, then the hand once.
struct Step {
    bool forward, left, back, fire;
    int weapon; // wanted from this frame on
    bool jump, click;
    int yawPixels, pitchPixels; // mouse motion: 5 pixels a degree across, 10 up and down
};

Step scripted(int n) {
    Step s{};
    const int leg = (n / 50) % 4;
    s.forward = leg == 0;
    s.left = leg == 1;
    s.back = leg == 2;
    s.fire = n % 70 < 40;
    s.weapon = n < 200 ? 3 : n < 400 ? 1 : 0;
    s.jump = n % 90 == 10;
    s.click = n == 450 || n == 470;
    s.yawPixels = n % 60 < 30 ? 10 : -5;
    s.pitchPixels = n % 40 < 10 ? 20 : n % 40 < 20 ? -20 : 0;
    return s;
}

int cursorDx = 0, cursorDy = 0;
void scriptedCursor(int cx, int cy, int &x, int &y) {
    x = cx + cursorDx;
    y = cy + cursorDy;
}

uint32_t clockNow = 0;
uint32_t fakeTicks() {
    return clockNow;
}

struct Fighter {
    double x, y, z, yaw, pitch, health;
    int frags, weapon;
};

struct Outcome {
    std::vector<Fighter> fighters;
    int state = 0, winner = -1, frames = 0;
};

Outcome outcome(int frames) {
    Outcome o;
    o.frames = frames;
    o.state = session.gameState;
    o.winner = session.gameState == MatchOver ? match.winner : -1;
    for (int i = 0; i < match.actorCount; ++i) {
        const Actor &a = match.actors[i];
        o.fighters.push_back({a.x, a.y, a.z, a.yaw, a.pitch, a.health, a.frags, a.weapon});
    }
    return o;
}

constexpr int FrameLimit = 1500;

void freshStart() {
    match = MatchState{};
    resetGameRandom();
    settings.currentLevel = 0;
    session.playerCount = 1;
    session.playTick = 0;
    session.frameTick = 0;
    clockNow = 100000;
    deskControls = DeskControls{};
}

// The desk: keys, buttons and the mouse into player 1's controls, the game's frame.
Outcome playAtTheDesk() {
    freshStart();
    restartLevel();
    session.gameState = Playing;
    int n = 0;
    for (; n < FrameLimit && session.gameState == Playing; ++n) {
        const Step s = scripted(n);
        PlayerCommand &p1 = deskControls.players[0];
        p1.forward = s.forward;
        p1.left = s.left;
        p1.back = s.back;
        p1.fire = s.fire;
        if (n == 0 || s.weapon != scripted(n - 1).weapon)
            p1.weapon = s.weapon;
        p1.jumps += s.jump;
        p1.clicks += s.click;
        cursorDx = s.yawPixels;
        cursorDy = s.pitchPixels;
        clockNow += 16;
        frameDispatch();
    }
    return outcome(n);
}

// A dedicated server with one joiner seated on the player's fighter, its
// commands as its client sends them: one a frame, the look's change in it.
Outcome playOnTheServer() {
    freshStart();
    net::server = net::ServerState{};
    net::server.dedicated = true;
    net::server.log = [](const std::string &) {};
    session.gameState = Waiting;
    loadLevel();
    net::serverLevelLoaded();
    // Seated and ready, as its Ready makes it; no host, so nothing is sent.
    static ENetPeer peer{};
    net::ServerClient &c = net::server.clients[0];
    c.peer = &peer;
    c.seat = 0;
    c.ready = true;
    c.credit = net::MaxCommandCredit;
    c.creditAt = clockNow;
    match.actors[0].control = RemoteControl;
    match.actors[0].aiState = 0;
    session.gameState = Playing;
    int n = 0;
    for (; n < FrameLimit && session.gameState == Playing; ++n) {
        const Step s = scripted(n);
        PlayerCommand command;
        command.forward = s.forward;
        command.left = s.left;
        command.back = s.back;
        command.fire = s.fire;
        if (n == 0 || s.weapon != scripted(n - 1).weapon)
            command.weapon = s.weapon;
        command.jumps = s.jump;
        command.clicks = s.click;
        command.yaw = yawTurn(s.yawPixels, prefs);
        command.pitch = pitchTurn(s.pitchPixels, prefs);
        // One command a frame, as the joiner's client sends it.
        c.queued[0] = net::netCommandOf(command);
        c.queuedNumber[0] = uint32_t(n + 1);
        c.queuedCount = 1;
        clockNow += 16;
        net::dedicatedFrame();
    }
    net::server = net::ServerState{};
    return outcome(n);
}

class SameMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        OPEN_TEST_GL_WINDOW(320, 240);
        captureBoxesAndExits();
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("korvane_same_" + std::to_string(getpid()));
        netplay::writeLevel(dir_, 4);
        fs::current_path(dir_);
        readSettingsFile("Config.cfg");
        prefs = PlayerPrefs{};
        platform::ticks = fakeTicks;
        platform::queryJoystick = nullptr;
        platform::readCursorAndCenter = scriptedCursor;
    }
    void TearDown() override {
        if (!previous_.empty())
            fs::current_path(previous_);
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    fs::path previous_, dir_;
};

TEST_F(SameMatch, TheDeskAndTheServerPlayTheSameCommandsAlike) {
    const Outcome desk = playAtTheDesk();
    const Outcome served = playOnTheServer();
    // The script's match is decided, and the player took part in it.
    EXPECT_EQ(desk.state, MatchOver);
    ASSERT_FALSE(desk.fighters.empty());
    EXPECT_EQ(desk.frames, served.frames);
    EXPECT_EQ(desk.state, served.state);
    EXPECT_EQ(desk.winner, served.winner);
    ASSERT_EQ(desk.fighters.size(), served.fighters.size());
    for (size_t i = 0; i < desk.fighters.size(); ++i) {
        const Fighter &d = desk.fighters[i], &s = served.fighters[i];
        EXPECT_DOUBLE_EQ(d.x, s.x) << "fighter " << i;
        EXPECT_DOUBLE_EQ(d.y, s.y) << "fighter " << i;
        EXPECT_DOUBLE_EQ(d.z, s.z) << "fighter " << i;
        EXPECT_DOUBLE_EQ(d.yaw, s.yaw) << "fighter " << i;
        EXPECT_DOUBLE_EQ(d.pitch, s.pitch) << "fighter " << i;
        EXPECT_DOUBLE_EQ(d.health, s.health) << "fighter " << i;
        EXPECT_EQ(d.frags, s.frags) << "fighter " << i;
        EXPECT_EQ(d.weapon, s.weapon) << "fighter " << i;
    }
}

} // namespace
