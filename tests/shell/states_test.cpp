/*
 * Checks the shell's game states and input mapping through the shared globals session, match,
 * settings, effects and deskControls. It covers split-screen view rectangles, the tick counter's
 * wrap, which key or button moves which state, what a restart or level load resets, what a frame
 * does in each state, and how keys and joystick polls set player commands. The States fixture runs
 * each test in its own temporary folder, holding a one-level setup whose files restarts reload,
 * with message boxes and exits captured. The globals persist between tests, so tests that leave
 * commands or effects behind reset them at their end.
 */
#include "glcontext.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "shell/input.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"
#include "state_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A 1024 x 768 window gives rectangles of 612 x 384 at x 204, the upper one starting at y 384,
// half the height. An extra pixel each way (801 x 601) gives the same as 800 x 600, and a 4 x 1
// window gives empty rectangles.
TEST(SplitScreen, ViewRectangles) {
    struct Case {
        int w, h;
        ViewRect lower, upper;
    } cases[] = {
        {1024, 768, {204, 0, 612, 384}, {204, 384, 612, 384}},
        {800, 600, {160, 0, 480, 300}, {160, 300, 480, 300}},
        {801, 601, {160, 0, 480, 300}, {160, 300, 480, 300}},
        {4, 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        ViewRect l = lowerViewRect(c.w, c.h), u = upperViewRect(c.w, c.h);
        EXPECT_EQ(l.x, c.lower.x);
        EXPECT_EQ(l.y, c.lower.y);
        EXPECT_EQ(l.width, c.lower.width) << c.w;
        EXPECT_EQ(l.height, c.lower.height);
        EXPECT_EQ(u.x, c.upper.x);
        EXPECT_EQ(u.y, c.upper.y);
        EXPECT_EQ(u.width, c.upper.width) << c.w;
        EXPECT_EQ(u.height, c.upper.height) << c.h;
    }
}

// advanceTick counts 1 to 5 and wraps to 0, so thirteen steps from 0 give the digits
// 1234501234501.
TEST(Ticks, RunZeroToFive) {
    int t = 0;
    std::string seen;
    for (int i = 0; i < 13; ++i) {
        advanceTick(t);
        seen += char('0' + t);
    }
    EXPECT_EQ(seen, "1234501234501");
}

// Installed as platform::readCursorAndCenter: it reports the cursor at the very centre it is
// given, so the cursor reads as not moved.
void centred(int cx, int cy, int &x, int &y) {
    x = cx;
    y = cy;
}

// A level of its own in a temporary folder, so restarts find their files.
class States : public ::testing::Test {
  protected:
    // The working directory is saved so TearDown can return to it. The level files are written by
    // relative path after the change of directory, matching the relative names put into
    // settings.levels[0].
    void SetUp() override {
        old = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / "korvane_states";
        std::filesystem::create_directories(dir / "map");
        std::filesystem::current_path(dir);
        std::ofstream("Game.cfg") << "m 1 f 5 r 1 d Test n 2 x 0 y 0 z 0 h 100 k 0 w 4 c 0 t 1 "
                                     "e 0 x 1 y 0 z 1 h 100 k 2 w 2 c 2 t 1 e 1 s 0";
        std::ofstream("wearpon.cfg") << "n 0";
        // A map of four zero bytes, loaded by every restart that doesn't point level 0 at another
        // map.
        std::ofstream("map/t.map", std::ios::binary).write("\0\0\0\0", 4);
        // Set before any load, so a failing load records a box or throws ExitCalled rather than
        // ending the test run.
        captureBoxesAndExits();
        platform::queryJoystick = nullptr;
        settings.levelCount = 1;
        settings.currentLevel = 0;
        std::strcpy(settings.levels[0].mapFile, "map/t.map");
        std::strcpy(settings.levels[0].matchFile, "Game.cfg");
        std::strcpy(settings.levels[0].weaponsFile, "wearpon.cfg");
        session.playerCount = 1;
    }
    void TearDown() override {
        // Leaves the folder before removing it.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path old, dir;
};

// Each case sets the state directly, sends one event, then checks the new state and the change of
// the cursor counter.
TEST_F(States, Transitions) {
    // cursor: the change of the show/hide counter (P shows it to pause, hides it to play).
    struct Case {
        int from;
        Event event;
        int to;
        int cursor;
    } cases[] = {
        {Title, Right, Waiting, 0},  {Title, F1, Waiting, 0},        {Title, P, Playing, -1},
        {Title, Space, Title, 0},    {Waiting, Space, Playing, 0},   {Waiting, Right, Playing, 0},
        {Waiting, P, Playing, -1},   {Waiting, F1, Waiting, 0},      {Playing, P, Waiting, 1},
        {Playing, F1, Waiting, 0},   {MatchOver, Space, Waiting, 0}, {MatchOver, Right, Waiting, 0},
        {MatchOver, F1, Waiting, 0}, {MatchOver, P, Playing, -1},
    };
    for (const Case &c : cases) {
        session.gameState = c.from;
        // Read before the event because the counter carries over from case to case; only the
        // difference is checked, e.g. Playing with P gives Waiting and +1.
        const int cursor = platform::cursorCounter();
        sendEvent(c.event);
        EXPECT_EQ(session.gameState, c.to) << "from " << c.from << " event " << c.event;
        EXPECT_EQ(platform::cursorCounter() - cursor, c.cursor)
            << "from " << c.from << " event " << c.event;
    }
}

TEST_F(States, MatchOverRestartsThenJumpsOrZooms) {
    // One room, away from player 1's start: a jump takes at the start (no
    // floor is open there) but not in the room's open air.
    std::vector<uint8_t> map = {0, 1};
    // Each coordinate c is stored as the 16-bit value c * 100 + 30000, high byte first: 5.0
    // becomes 30500, the bytes 0x77 and 0x24, and -10.0 becomes 29000.
    for (double c : {5.0, -10.0, 5.0, 15.0, 10.0, 15.0}) {
        const int w = int(c * 100 + 30000);
        map.push_back(uint8_t(w >> 8));
        map.push_back(uint8_t(w & 0xff));
    }
    map.resize(map.size() + 18, 0);
    map.insert(map.end(), {0, 0});
    std::ofstream("map/room.map", std::ios::binary)
        .write(reinterpret_cast<const char *>(map.data()), std::streamsize(map.size()));
    std::strcpy(settings.levels[0].mapFile, "map/room.map");
    // Loads room.map now, so player 1 exists in the room before being moved into its air.
    restartLevel();
    match.actors[Player1Actor].x = match.actors[Player1Actor].z = -10; // in the room's air
    // A falling speed of 0.5 that the jump must replace.
    match.actors[Player1Actor].fallSpeed = 0.5f;
    platform::readCursorAndCenter = centred;
    session.gameState = MatchOver;
    // Space at MatchOver restarts (state Waiting), and the press is kept as one pending jump in
    // player 1's command.
    keyDown(VkSpace);
    EXPECT_EQ(session.gameState, Waiting);
    // The jump is pressed after the reload, and taken by the first step of play.
    EXPECT_EQ(deskControls.players[0].jumps, 1);
    session.gameState = Playing;
    // The first frame in play takes the jump: the falling speed goes from 0.5 to -0.1.
    frameDispatch();
    EXPECT_FLOAT_EQ(match.actors[Player1Actor].fallSpeed, -0.1f);
    // The level's player 1 holds the zoom weapon.
    session.gameState = MatchOver;
    // Narrowed before the restart. The reload sets it back to 65, and the held right button zooms
    // it to 15 again on the first frame in play.
    match.actors[Player1Actor].fov = 15;
    rightButtonDown();
    EXPECT_EQ(session.gameState, Waiting);
    EXPECT_EQ(match.actors[Player1Actor].fov, 65); // the reload's
    session.gameState = Playing;
    frameDispatch();
    EXPECT_EQ(match.actors[Player1Actor].fov, 15); // zoomed after the reload
    // deskControls is global; clearing it keeps the pending inputs out of later tests.
    deskControls = DeskControls{};
}

// Only a setting of exactly 1 turns team play and fog on; 2, -1 and 0 all leave them off.
TEST_F(States, LevelFlagsNeedExactlyOne) {
    const struct {
        int value;
        bool on;
    } cases[] = {{1, true}, {2, false}, {-1, false}, {0, false}};
    for (const auto &c : cases) {
        settings.levels[0].teamPlay = c.value;
        settings.levels[0].fog = c.value;
        loadLevel();
        EXPECT_EQ(thisLevel.teamPlay, c.on) << c.value;
        EXPECT_EQ(thisLevel.fog, c.on) << c.value;
    }
}

// For one and two players, frameDispatch in any state moves frameTick from 2 to 3, but moves
// playTick only in Playing.
TEST_F(States, PlayTickRunsOnlyInPlayFrameTickInEveryState) {
    platform::readCursorAndCenter = centred;
    for (int players : {1, 2}) {
        session.playerCount = players;
        for (int state : {Title, Waiting, MatchOver, Playing}) {
            session.gameState = state;
            session.playTick = 2;
            session.frameTick = 2;
            frameDispatch();
            EXPECT_EQ(session.playTick, state == Playing ? 3 : 2) << state << " with " << players;
            EXPECT_EQ(session.frameTick, 3) << state << " with " << players;
        }
    }
}

// What the hand and the firearms do with a press is the command's; the desk
// hands a press over once and keeps the button held until it is let go.
TEST_F(States, APressIsTakenOnceTheButtonStaysHeld) {
    platform::readCursorAndCenter = centred;
    session.playerCount = 2;
    restartLevel();
    session.gameState = Playing;
    // The frame takes the press: fire stays true while held, and the click count is back at 0.
    pressFire(0);
    frameDispatch();
    EXPECT_TRUE(deskControls.players[0].fire);
    EXPECT_EQ(deskControls.players[0].clicks, 0);
    releaseFire(0);
    EXPECT_FALSE(deskControls.players[0].fire);
    // A press let go before play acts on nothing once play starts.
    session.gameState = Waiting;
    pressFire(0);
    releaseFire(0);
    EXPECT_EQ(deskControls.players[0].clicks, 0);
    // A restart drops what was pressed for the level before.
    keyDown(VkQ);
    ++deskControls.players[0].jumps;
    restartLevel();
    EXPECT_EQ(deskControls.players[0].weapon, -1);
    EXPECT_EQ(deskControls.players[0].jumps, 0);
    deskControls = DeskControls{};
}

TEST_F(States, RestartLoadsTheLevelAndResetsTheCamera) {
    // The camera is set to x 3 and y 99 before the restart: y comes back as -8 while x is kept.
    match.actors[CameraActor].x = 3;
    match.actors[CameraActor].y = 99;
    session.playerCount = 2;
    session.gameState = MatchOver;
    keyDown(VkF1);
    EXPECT_EQ(session.gameState, Waiting);
    EXPECT_EQ(match.actorCount, 2);
    EXPECT_EQ(match.actors[Player2Actor].control, -1); // never bot-driven with two players
    EXPECT_DOUBLE_EQ(match.actors[CameraActor].y, -8.0);
    EXPECT_DOUBLE_EQ(match.actors[CameraActor].pitch, 45.0);
    EXPECT_DOUBLE_EQ(match.actors[CameraActor].x, 3);
    EXPECT_EQ(match.actors[CameraActor].fov, 65);
    // The reload raised no message box.
    EXPECT_TRUE(capturedBoxes().empty());
}

// What a level change clears and what it carries over, as the resets say.
TEST_F(States, LoadLevelClearsTheMatchAndCarriesTheRestOver) {
    // resetMatch comes first, then the fields are marked. After loadLevel the first group must
    // hold the level's values, and the second group must be left as it was.
    resetMatch();
    match.teamFrags[2] = 4;
    match.winner = 3;
    match.viewActor = 1;
    match.nextShot = 7;
    match.shots[6].active = true;
    match.characterKinds[0].walkSpeed = 9;
    match.actors[5].health = 42; // a slot past the new table
    effects.explosions[1].active = true;
    effects.nextExplosion = 2;
    effects.particles[4].active = true;
    effects.nextParticle = 5;
    thisLevel.weaponRows[3] = {1, 2.0f, 3, 0.0f, 0, 4.0f}; // the file has no rows
    settings.gameSpeed = 2.0f;
    session.frameTick = 4;
    session.titleAngle = 33;
    // Gravity and team play go from the level's settings into thisLevel on load.
    settings.levels[0].gravity = 0.02f;
    settings.levels[0].teamPlay = 1;
    loadLevel();
    EXPECT_EQ(match.actorCount, 2);
    EXPECT_EQ(match.teamFrags[2], 0);
    EXPECT_FALSE(match.shots[6].active);
    EXPECT_EQ(match.characterKinds[0].walkSpeed, characterKindRows[0].walkSpeed);
    EXPECT_FALSE(effects.explosions[1].active);
    EXPECT_FLOAT_EQ(thisLevel.gravity, 0.02f);
    EXPECT_TRUE(thisLevel.teamPlay);
    EXPECT_EQ(thisLevel.spawnCount, 0);

    EXPECT_EQ(match.winner, 3);
    EXPECT_EQ(match.viewActor, 1);
    EXPECT_EQ(match.nextShot, 7);
    EXPECT_DOUBLE_EQ(match.actors[5].health, 42);
    EXPECT_EQ(effects.nextExplosion, 2);
    EXPECT_TRUE(effects.particles[4].active); // particles live out their time
    EXPECT_EQ(effects.nextParticle, 5);
    EXPECT_EQ(thisLevel.weaponRows[3].damage, 3);
    EXPECT_FLOAT_EQ(settings.gameSpeed, 2.0f);
    EXPECT_EQ(session.frameTick, 4);
    EXPECT_FLOAT_EQ(session.titleAngle, 33);
    // Settings and effects are global, so they are put back for the tests that follow.
    settings.levels[0].gravity = 0;
    settings.levels[0].teamPlay = 0;
    effects = Effects{};
}

// Outside play the frame views through the camera and turns it one degree: 359.5 passes 360 and
// reads 0, not 0.5, and the next frame gives 1.
TEST_F(States, CameraTurnsOutsidePlay) {
    session.gameState = Waiting;
    match.actors[CameraActor].yaw = 359.5;
    frameDispatch();
    EXPECT_DOUBLE_EQ(match.actors[CameraActor].yaw, 0);
    EXPECT_EQ(match.viewActor, CameraActor);
    frameDispatch();
    EXPECT_DOUBLE_EQ(match.actors[CameraActor].yaw, 1);
}

// Arrows and T, G, R, Y map two keys to each of forward, back, left and right. Each press must set
// only its own flag, and the release must clear it.
TEST_F(States, EveryMovementKeyDrivesItsFlag) {
    PlayerCommand &p1 = deskControls.players[0];
    bool *const flags[4] = {&p1.forward, &p1.back, &p1.left, &p1.right};
    const struct {
        int vk, flag;
    } keys[] = {{VkUp, 0},   {VkT, 0}, {VkDown, 1},  {VkG, 1},
                {VkLeft, 2}, {VkR, 2}, {VkRight, 3}, {VkY, 3}};
    for (const auto &k : keys) {
        // Cleared before each key, so a flag left by the last key can't pass the check.
        for (bool *f : flags)
            *f = false;
        keyDown(k.vk);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(*flags[i], i == k.flag) << "key " << k.vk << " flag " << i;
        keyUp(k.vk);
        EXPECT_FALSE(*flags[k.flag]) << "key " << k.vk;
    }
}

TEST_F(States, FlagsFollowBothBindings) {
    PlayerCommand &p1 = deskControls.players[0];
    p1.forward = false;
    keyDown(VkUp);
    keyDown(VkT);
    keyUp(VkT); // one flag for both keys: releasing either stops
    EXPECT_FALSE(p1.forward);
    keyDown(VkLeft);
    EXPECT_TRUE(p1.left);
    // Released by the other key of the pair: R lets go of what Left pressed.
    keyUp(VkR);
    EXPECT_FALSE(p1.left);
    // The wanted weapon steps from the one held, then from the one wanted.
    match.actors[0].weapon = 0;
    p1.weapon = -1;
    keyDown(VkA);
    EXPECT_EQ(p1.weapon, 4);
    keyDown(VkQ);
    EXPECT_EQ(p1.weapon, 0);
    keyDown(VkQ);
    EXPECT_EQ(p1.weapon, 1);
    p1.weapon = -1;
    // Control toggles the HUD in play; the second press puts it back for later tests.
    bool hud = session.hudInPlay;
    keyDown(VkControl);
    EXPECT_NE(hud, session.hudInPlay);
    keyDown(VkControl);
}

// One joystick reading: the state and success fakeJoy returns, and the flags and turn pollJoystick
// should leave in player 2's command.
struct JoyCase {
    platform::JoyState state;
    bool ok;
    bool forward, back, fire;
    double yaw, pitch;
};
// Read by fakeJoy once it is installed as platform::queryJoystick.
static platform::JoyState currentJoy;
static bool joyOk;
static bool fakeJoy(platform::JoyState &s) {
    s = currentJoy;
    return joyOk;
}

TEST_F(States, JoystickPoll) {
    // A second value below 22000 means forward and one above 42000 means back; a first value off
    // centre turns, so 21999 gives yaw -6. Button value 1 fires, 2 jumps and 4 picks a weapon.
    // Value 8 makes the values a look that gives yaw 3 and pitch -3.
    const JoyCase cases[] = {
        {{32767, 21999, 0}, true, true, false, false, 0, 0},
        {{32767, 22000, 0}, true, false, false, false, 0, 0}, // bounds are strict
        {{32767, 42001, 1}, true, false, true, true, 0, 0},
        {{21999, 32767, 0}, true, false, false, false, -6, 0},
        {{42001, 10000, 8}, true, true, false, false, 3, -3}, // look mode keeps the flags
        {{42001, 50000, 3}, true, false, true, false, 6, 0},  // two buttons: nothing special
        {{0, 0, 1}, false, true, true, true, 0, 0},           // failed query changes nothing
    };
    platform::queryJoystick = fakeJoy;
    PlayerCommand &p2 = deskControls.players[1];
    for (const JoyCase &c : cases) {
        currentJoy = c.state;
        joyOk = c.ok;
        // The flags are preset to the opposite of success. A failed query must leave the true ones
        // true, and a successful one must clear whatever it doesn't set.
        p2.forward = !c.ok;
        p2.back = !c.ok;
        p2.fire = !c.ok;
        // Look mode must keep the flags as they were, so forward true and back false are preset to
        // show it.
        if (c.state.buttons == 8) {
            p2.forward = true;
            p2.back = false;
        }
        p2.yaw = p2.pitch = 0;
        pollJoystick();
        EXPECT_EQ(p2.forward, c.forward);
        EXPECT_EQ(p2.back, c.back);
        EXPECT_EQ(p2.fire, c.fire);
        EXPECT_DOUBLE_EQ(p2.yaw, c.yaw);
        EXPECT_DOUBLE_EQ(p2.pitch, c.pitch);
        EXPECT_EQ(p2.jumps, 0);
    }
    currentJoy = {32767, 32767, 4};
    joyOk = true;
    // Player 2 holds weapon 4, and button value 4 makes the wanted weapon 0.
    match.actors[1].weapon = 4;
    pollJoystick();
    EXPECT_EQ(p2.weapon, 0);
    currentJoy = {32767, 32767, 2};
    pollJoystick();
    EXPECT_EQ(p2.jumps, 1);
    EXPECT_EQ(p2.weapon, -1); // each poll says what is held now
    // The hook and the commands are global, so they are cleared for later tests.
    platform::queryJoystick = nullptr;
    deskControls = DeskControls{};
}

} // namespace
