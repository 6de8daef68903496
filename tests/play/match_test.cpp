// Whole matches on a small fixture level, frames driven with a fake clock:
// bots fight to a decided match and the next level loads; two players in split screen.
#include "arena_map.h"
#include "glcontext.h"
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "shell/input.h"
#include "shell/shell.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path &p, const std::string &text) {
    std::ofstream(p) << text;
}

// A square room of 20 x 20 with a pillar in the middle; two levels.
fs::path writeFixture() {
    const fs::path dir = fs::temp_directory_path() / ("korvane_match_" + std::to_string(getpid()));
    fs::create_directories(dir / "map");
    writeArenaMap(dir / "map" / "arena.map");
    writeText(dir / "Config.cfg",
              "Vitesse 3.0 Effets 1 Libre 0 Niveaux 2\n"
              "Carte map/arena.map Match first.cfg Armes wearpon.cfg Gravite 0.01 "
              "Equipe 0 Brouillard 0\n"
              "Carte map/arena.map Match second.cfg Armes wearpon.cfg Gravite 0.01 "
              "Equipe 1 Brouillard 0\n");
    writeText(dir / "wearpon.cfg", "Armes 4\n"
                                   "v 0.5 d 40 h 0.1 r 600 f 0 e 15\n"
                                   "v 0.6 d 20 h 0.1 r 250 f 0 e 3\n"
                                   "v 0.6 d 12 h 0.1 r 120 f 0 e 1\n"
                                   "v 1.0 d 100 h 0.1 r 1000 f 0 e 30\n");
    const std::string player = "x -8 y 0 z -8 v 100 k 0 w 0 c 0 t 0 e 0\n";
    writeText(dir / "first.cfg", "Mode 1 Frags 3 Regen 1 Desc Arene Acteurs 4\n" + player +
                                     "x 6 y 0 z 6 v 100 k 2 w 3 c 2 t 1 e 1\n"
                                     "x -6 y 0 z 6 v 100 k 3 w 3 c 2 t 1 e 2\n"
                                     "x 6 y 0 z -6 v 100 k 2 w 3 c 2 t 1 e 3\n"
                                     "Spawn 4 x 7 y 0 z 7 h 0 x -7 y 0 z 7 h 90 x 7 y 0 z -7 h 180 "
                                     "x -7 y 0 z -7 h 270\n");
    writeText(dir / "second.cfg", "Mode 2 Frags 5 Regen 0 Desc Equipes Acteurs 4\n" + player +
                                      "x 6 y 0 z 6 v 100 k 2 w 3 c 2 t 1 e 1\n"
                                      "x -6 y 0 z 6 v 100 k 2 w 3 c 2 t 1 e 1\n"
                                      "x 6 y 0 z -6 v 100 k 4 w 3 c 2 t 1 e 2\n"
                                      "Spawn 1 x 7 y 0 z 7 h 0\n");
    return dir;
}

class Match : public ::testing::Test {
  protected:
    void SetUp() override {
        OPEN_TEST_GL_WINDOW(320, 240);
        captureBoxesAndExits();
        previous_ = fs::current_path();
        dir_ = writeFixture();
        fs::current_path(dir_);
        readSettingsFile("Config.cfg");
        settings.currentLevel = 0;
        // The bots' choices follow the game's random numbers: each test starts
        // them afresh, so no test plays out differently for the ones before it.
        resetGameRandom();
        now_ = 100000;
        setFakeTicks(now_);
        platform::queryJoystick = noJoystick;
        platform::readCursorAndCenter = centredCursor;
    }
    void TearDown() override {
        session.playerCount = 1;
        if (!previous_.empty())
            fs::current_path(previous_);
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    // Frames at 60 per second until the match is decided; the number of frames run.
    int playUntilDecided(int limit) {
        int frames = 0;
        while (session.gameState == Playing && frames < limit) {
            now_ += 16;
            setFakeTicks(now_);
            gameFrame();
            ++frames;
        }
        return frames;
    }
    static bool noJoystick(platform::JoyState &) { return false; }
    static void centredCursor(int cx, int cy, int &x, int &y) {
        x = cx;
        y = cy;
    }
    fs::path previous_, dir_;
    unsigned now_ = 0;
};

TEST_F(Match, BotsDecideTheMatchAndTheNextLevelLoads) {
    session.playerCount = 1;
    restartLevel();
    ASSERT_EQ(match.actorCount, 4);
    EXPECT_STREQ(thisLevel.Description, "Arene");
    EXPECT_EQ(session.gameState, Waiting);
    keyDown(VkSpace); // "Sauter pour commencer"
    ASSERT_EQ(session.gameState, Playing);

    playUntilDecided(200000);
    ASSERT_EQ(session.gameState, MatchOver);
    ASSERT_GE(match.winner, 1);
    ASSERT_LE(match.winner, 3);
    EXPECT_GE(match.actors[match.winner].frags, 3);
    EXPECT_EQ(match.actors[0].frags, 0); // the player did nothing
    EXPECT_EQ(settings.currentLevel, 1);
    EXPECT_TRUE(capturedBoxes().empty());

    keyDown(VkSpace); // restart on the next level
    EXPECT_EQ(session.gameState, Waiting);
    EXPECT_STREQ(thisLevel.Description, "Equipes");
    EXPECT_TRUE(thisLevel.teamPlay);
    for (int i = 1; i < match.actorCount; ++i)
        EXPECT_DOUBLE_EQ(match.actors[i].health, 100);
    for (int t = 0; t < TeamCount; ++t)
        EXPECT_EQ(match.teamFrags[t], 0);

    keyDown(VkSpace);
    playUntilDecided(200000);
    ASSERT_EQ(session.gameState, MatchOver);
    EXPECT_TRUE(match.winner == 1 || match.winner == 2) << match.winner;
    EXPECT_EQ(settings.currentLevel, 0); // wrapped to the first level
    // Last team standing: every bot still alive is on the winning team.
    for (int i = 1; i < match.actorCount; ++i) {
        if (match.actors[i].health > 0 && match.actors[i].aiState == 2) {
            EXPECT_EQ(match.actors[i].team, match.winner);
        }
    }
}

platform::JoyState pad;
bool fakePad(platform::JoyState &out) {
    out = pad;
    return true;
}

TEST_F(Match, SecondPlayerPlaysWithTheJoystickInSplitScreen) {
    session.playerCount = 2;
    platform::queryJoystick = fakePad;
    // A fresh table, as after launch: a death sphere left growing by the match
    // of the test before would respawn player 2 in the middle of this one.
    match = MatchState{};
    restartLevel();
    EXPECT_EQ(match.actors[Player2Actor].control, -1); // its line says 2: never a bot here
    session.gameState = Playing;
    Actor &p2 = match.actors[Player2Actor];
    p2.energy = 100;
    p2.lastShotTime = 0; // the slot keeps its last occupant's time across levels
    const int aiState = p2.aiState;
    const double x0 = p2.x, z0 = p2.z;

    pad = {32767, 0, 0}; // stick forward
    for (int i = 0; i < 10; ++i)
        gameFrame();
    EXPECT_TRUE(deskControls.players[1].forward);
    EXPECT_GT(std::hypot(p2.x - x0, p2.z - z0), 0.5);
    EXPECT_EQ(p2.aiState, aiState); // no bot thinks for it

    pad = {60000, 32767, 8}; // look mode: turns 3 degrees, no walking change
    const double yaw = p2.yaw;
    gameFrame();
    EXPECT_DOUBLE_EQ(p2.yaw, yaw + 3);

    pad = {32767, 32767, 4}; // next weapon on every poll
    const int weapon = p2.weapon;
    gameFrame();
    EXPECT_EQ(p2.weapon, (weapon + 1) % 5);
    p2.weapon = 3;

    pad = {32767, 32767, 1}; // fire
    const int energy = p2.energy;
    now_ += 1000;
    setFakeTicks(now_);
    session.playTick = 1; // no energy comes back in this frame
    gameFrame();
    EXPECT_TRUE(deskControls.players[1].fire);
    EXPECT_EQ(p2.energy, energy - 1);
    EXPECT_EQ(match.shots[match.nextShot].owner, Player2Actor);

    // Energy comes back twice as fast: the think pass runs once per view.
    pad = {32767, 32767, 0};
    p2.energy = 10;
    session.playTick = 5;
    gameFrame();
    EXPECT_EQ(p2.energy, 12);

    // Jump from the floor with button 2.
    for (int i = 0; i < 60; ++i)
        gameFrame();
    pad = {32767, 32767, 2};
    gameFrame();
    EXPECT_LT(p2.fallSpeed, 0);
}

} // namespace
