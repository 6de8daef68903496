// Walking, sliding, corners, gravity, jumps and the carried actor.
#include "playworld.h"

#include "glcontext.h"
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/command.h"
#include "rules/actors/movement.h"
#include "rules/config/config.h"
#include "rules/world/collision.h"
#include "shell/controls.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class Movement : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        resetPlay();
        addRoom({-10, -5, -10, 10, 0.5, 10});
    }
    // Actor 1 is a plain actor: no mouse look.
    Actor &walker(double x, double y, double z) {
        placeActor(50, 0, 50); // actor 0, out of the way
        placeActor(x, y, z);
        return match.actors[1];
    }
};

TEST_F(Movement, LastSetDirectionFlagWins) {
    struct Case {
        bool fwd, back, left, right;
        double dx, dz;
    } cases[] = {
        {true, false, false, false, 0, 0.05}, {false, true, false, false, 0, -0.05},
        {false, false, true, false, 0.05, 0}, {false, false, false, true, -0.05, 0},
        {true, false, true, false, 0.05, 0},  {true, true, false, true, -0.05, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        Actor &a = walker(0, 0, 0);
        a.anim = 1;
        EXPECT_TRUE(movementStep(1, {c.fwd, c.back, c.left, c.right}));
        EXPECT_NEAR(a.x, c.dx, 1e-3);
        EXPECT_NEAR(a.z, c.dz, 1e-3);
        EXPECT_EQ(a.anim, 2);
        EXPECT_EQ(a.nextAnim, 2);
    }
}

TEST_F(Movement, SlidingAlongAWallReportsFalse) {
    Actor &a = walker(9.69, 0, 0);
    a.yaw = -45; // forward is +x and +z
    EXPECT_FALSE(movementStep(1, {true, false, false, false}));
    EXPECT_DOUBLE_EQ(a.x, 9.69);
    EXPECT_GT(a.z, 0.03);
}

TEST_F(Movement, OutsideCornerSetsBackOnBothAxes) {
    addSolid({9.8, -5, 1.0, 10, 0.5, 2.0});
    Actor &a = walker(9.69, 0, 0.7);
    a.yaw = -45;
    EXPECT_TRUE(movementStep(1, {true, false, false, false}));
    const double step = 0.05 * std::sqrt(0.5);
    EXPECT_NEAR(a.x, 9.69 - step, 1e-3); // pushed back on the blocked axis
    EXPECT_NEAR(a.z, 0.7, 1e-9);
}

// A room with corners of both kinds: the room's own (inside), a side room
// whose opening makes an outside corner, a pillar's four outside corners, and
// a thin solid wall's ends.
void cornerRooms() {
    clearWorld();
    addRoom({-6, -5, -6, 6, 0.5, 6});
    addRoom({6, -5, -6, 12, 0.5, 0});
    addSolid({-2, -5, -2, -1, 0.5, -1});
    addSolid({2, -5, 2, 2.2, 0.5, 4});
}

struct Spot {
    double x, z;
};
const Spot corners[] = {{6, 6},   {-6, -6}, {12, -6}, {6, 0},   {-1, -1}, {-2, -2},
                        {-1, -2}, {-2, -1}, {2.1, 2}, {2.1, 4}, {12, 0}};

// The points a fighter feels walls with: its axes' ends and its footprint's corners.
bool probesOpen(const Actor &a) {
    const double r = kindOf(a).halfWidth;
    for (int i = -1; i <= 1; ++i)
        for (int k = -1; k <= 1; ++k)
            if ((i || k) && !walkable(a.x + i * r, a.y, a.z + k * r))
                return false;
    return true;
}

// Fighters walked into every corner from every direction, straight or
// sweeping their heading as bots do, at both game speeds and the frame times
// the game runs at: none ever feels a wall with a point that was in the open.
TEST_F(Movement, NoFighterPassesThroughACorner) {
    const double pi = 3.1415926535898;
    int driven = 0;
    for (double gameSpeed : {1.5, 3.0})
        for (double msPerFrame : {12.0, 16.7, 22.0, 33.0})
            for (int kind : {0, 2})
                for (const Spot &c : corners)
                    for (int heading = 0; heading < 360; heading += 10)
                        for (int sweep : {0, 1}) {
                            resetPlay();
                            cornerRooms();
                            settings.gameSpeed = static_cast<float>(gameSpeed);
                            thisLevel.gravity = 0.007f;
                            const double ux = std::cos(heading * pi / 180);
                            const double uz = std::sin(heading * pi / 180);
                            placeActor(50, 0, 50);
                            placeActor(c.x - 1.5 * ux, 0.02, c.z - 1.5 * uz, kind);
                            Actor &a = match.actors[1];
                            if (!probesOpen(a))
                                continue; // this way in starts in a wall
                            ++driven;
                            // Forward is (-sin yaw, cos yaw).
                            a.yaw = std::atan2(-ux, uz) * 180 / pi;
                            double clock = 1000;
                            for (int frame = 0; frame < 90; ++frame) {
                                setFakeTicks(static_cast<unsigned>(clock));
                                gravityStep(1);
                                const bool left = sweep && frame % 20 < 10;
                                const double turn = left ? -4 : sweep ? 4 : 0;
                                movementStep(1, {true, false, false, false}, turn);
                                clock += msPerFrame;
                                ASSERT_TRUE(probesOpen(a))
                                    << "kind " << kind << " into " << c.x << ", " << c.z
                                    << " heading " << heading << " sweep " << sweep << " speed "
                                    << gameSpeed << " frame " << frame << " at " << a.x << ", "
                                    << a.z;
                            }
                        }
    EXPECT_GT(driven, 1000);
}

TEST_F(Movement, TurnLookClampAndDeadActor) {
    Actor &a = walker(0, 0, 0);
    a.pitch = 88;
    movementStep(1, {}, 4, 4);
    EXPECT_DOUBLE_EQ(a.yaw, 4);
    EXPECT_DOUBLE_EQ(a.pitch, 90);
    movementStep(1, {}, -4, -4);
    EXPECT_DOUBLE_EQ(a.yaw, 0);
    EXPECT_DOUBLE_EQ(a.pitch, 86);
    a.health = 0;
    movementStep(1, {true, false, false, false}, -4);
    EXPECT_DOUBLE_EQ(a.z, 0);    // the dead do not walk
    EXPECT_DOUBLE_EQ(a.yaw, -4); // but still turn
}

int cursorX, cursorY;
void fakeCursor(int, int, int &x, int &y) {
    x = cursorX;
    y = cursorY;
}

TEST_F(Movement, TheMouseTurnsPlayerOneThroughItsCommand) {
    placeActor(0, 0, 0);
    platform::readCursorAndCenter = fakeCursor;
    cursorX = 400 + 10; // screen 800 x 600
    cursorY = 300 + 20;
    deskControls = DeskControls{};
    const PlayerCommand c = takeCommand(0);
    EXPECT_DOUBLE_EQ(c.yaw, 2);
    EXPECT_DOUBLE_EQ(c.pitch, 2);
    applyCommand(0, c);
    EXPECT_DOUBLE_EQ(match.actors[0].yaw, 2);
    EXPECT_DOUBLE_EQ(match.actors[0].pitch, 2);
}

// What a command does to its fighter, whichever seat it drives: the walk goes
// the old way before the look turns, a dead player's view tilts, the hand
// acts on a press and a firearm while held, a wanted weapon is taken first.
TEST_F(Movement, ACommandWalksTurnsTiltsAndFires) {
    const struct Case {
        const char *what;
        PlayerCommand command;
        int weaponBefore;
        double health;
        double x, z, yaw, pitch, roll;
        int weaponAfter;
        bool fired;
    } cases[] = {
        {"walks then turns",
         {.forward = true, .yaw = 90, .pitch = 100},
         3,
         100,
         0,
         0.05,
         90,
         90,
         0,
         3,
         false},
        {"the dead tilt and still turn",
         {.forward = true, .yaw = -10},
         3,
         -1,
         0,
         0,
         -10,
         0,
         45,
         3,
         false},
        {"the joystick player's view stays level",
         {.deadTilt = false},
         3,
         -1,
         0,
         0,
         0,
         0,
         0,
         3,
         false},
        {"a held firearm fires", {.fire = true}, 3, 100, 0, 0, 0, 0, 0, 3, true},
        {"a press alone fires no firearm", {.clicks = 1}, 3, 100, 0, 0, 0, 0, 0, 3, false},
        {"the hand acts on a press", {.clicks = 1}, 0, 100, 0, 0, 0, 0, 0, 0, true},
        {"the hand does not act held", {.fire = true}, 0, 100, 0, 0, 0, 0, 0, 0, false},
        {"the wanted weapon fires", {.fire = true, .weapon = 2}, 0, 100, 0, 0, 0, 0, 0, 2, true},
    };
    for (const Case &c : cases) {
        SetUp();
        thisLevel.weaponRows[2] = {3, 0.5f, 20, 0.0f, 0, 200.0f};
        thisLevel.weaponRows[3] = {1, 0.5f, 10, 0.0f, 0, 100.0f};
        setFakeTicks(10000);
        Actor &a = walker(0, 0, 0);
        placeActor(0.5, 0, 0, 5); // a skull within the hand's reach
        a.weapon = c.weaponBefore;
        a.health = c.health;
        a.energy = 100;
        applyCommand(1, c.command);
        EXPECT_NEAR(a.x, c.x, 1e-3) << c.what;
        EXPECT_NEAR(a.z, c.z, 1e-3) << c.what;
        EXPECT_DOUBLE_EQ(a.yaw, c.yaw) << c.what;
        EXPECT_DOUBLE_EQ(a.pitch, c.pitch) << c.what;
        EXPECT_DOUBLE_EQ(a.roll, c.roll) << c.what;
        EXPECT_EQ(a.weapon, c.weaponAfter) << c.what;
        const bool fired = a.energy != 100 || a.carried != -1;
        EXPECT_EQ(fired, c.fired) << c.what;
    }
}

TEST_F(Movement, CarriedActorIsHeldInFront) {
    Actor &a = walker(0, 0, 0);
    const int skull = placeActor(3, 0, 3, 5);
    a.carried = skull;
    a.yaw = 90;
    a.health = -1; // dragged even by the dead
    movementStep(1, {});
    EXPECT_NEAR(match.actors[skull].x, -0.4, 1e-9);
    EXPECT_NEAR(match.actors[skull].z, 0, 1e-9);
    EXPECT_DOUBLE_EQ(match.actors[skull].yaw, 90);
}

TEST_F(Movement, StandingOnAFloorKeepsOneGravityOfSpeed) {
    // Falling from high up, or set down at rest with the feet just above the floor (0.5).
    struct Case {
        float g, speed;
        double startY;
        double deepest; // how far the feet may end inside the floor
    } cases[] = {{0.01f, 3.0f, -2, 0.03},
                 {0.01f, 1.0f, -2, 0.01},
                 {0.002f, 3.0f, -2, 0.03},
                 {0.002f, 3.0f, 0.019, 0.006}};
    for (const Case &c : cases) {
        SetUp();
        thisLevel.gravity = c.g;
        settings.gameSpeed = c.speed;
        Actor &a = walker(0, c.startY, 0);
        for (int i = 0; i < 500; ++i)
            gravityStep(1);
        const double y = a.y;
        for (int i = 0; i < 10; ++i) {
            gravityStep(1);
            EXPECT_FLOAT_EQ(a.fallSpeed, c.g);
        }
        EXPECT_DOUBLE_EQ(a.y, y);
        const double feet = a.y + 0.48;
        EXPECT_LT(feet, 0.5 + c.deepest);
        EXPECT_GT(feet, 0.5 - c.speed * 0.1);
        // A gravity of 0.004 or less never looks ahead: the feet settle inside the floor.
        if (c.g <= 0.004f) {
            EXPECT_GT(feet, 0.5);
        }
    }
}

TEST_F(Movement, JumpOnlyFromTheGround) {
    Actor &a = walker(0, -2, 0); // feet at -1.52: in the air
    jump(1);
    EXPECT_FLOAT_EQ(a.fallSpeed, 0);
    a.y = 0.02 + 0.001; // feet just under the floor plane
    jump(1);
    EXPECT_FLOAT_EQ(a.fallSpeed, -0.1f);
    a.fallSpeed = 0;
    a.health = 0;
    jump(1);
    EXPECT_FLOAT_EQ(a.fallSpeed, 0);
}

TEST_F(Movement, CeilingStopsTheRise) {
    thisLevel.gravity = 0.01f;
    settings.gameSpeed = 3;
    Actor &a = walker(0, -4.4, 0); // head at -4.88, ceiling at -5
    a.fallSpeed = -0.1f;
    gravityStep(1);
    EXPECT_NEAR(a.y, -4.7, 1e-6);
    gravityStep(1); // head would be at -5.18
    EXPECT_NEAR(a.y, -4.7, 1e-6);
    EXPECT_FLOAT_EQ(a.fallSpeed, 0.01f);
    gravityStep(1);
    EXPECT_GT(a.y, -4.7); // falling back
}

TEST_F(Movement, GameSpeedZeroMovesNothingButSpeedGrows) {
    settings.gameSpeed = 0;
    thisLevel.gravity = 0.01f;
    Actor &a = walker(0, -2, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(movementStep(1, {true, false, false, false}));
        gravityStep(1);
    }
    EXPECT_DOUBLE_EQ(a.x, 0);
    EXPECT_DOUBLE_EQ(a.y, -2);
    EXPECT_DOUBLE_EQ(a.z, 0);
    EXPECT_NEAR(a.fallSpeed, 0.03f, 1e-6);
}

} // namespace
