// Weapon choice, target search, revenge, wandering and attack.
#include "playworld.h"

#include "glcontext.h"
#include "rules/actors/actors.h"
#include "rules/actors/bots.h"
#include "rules/actors/scoring.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "shell/shell.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class Bots : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        resetPlay();
        addRoom({-1000, -5, -1000, 1000, 5, 1000});
        std::memset(thisLevel.weaponRows, 0, sizeof thisLevel.weaponRows);
        thisLevel.weaponRows[1] = {10, 0.5f, 30, 0.0f, 0, 500.0f};
        thisLevel.weaponRows[2] = {3, 0.5f, 20, 0.0f, 0, 200.0f};
        thisLevel.weaponRows[3] = {1, 0.5f, 10, 0.0f, 0, 100.0f};
        setFakeTicks(10000);
        placeActor(900, 0, 900); // actor 0: the player, far away
        match.actors[0].targetable = 0;
    }
    int bot(double x, double z, int team = 0) {
        const int i = placeActor(x, 0, z, 0, 2, team);
        match.actors[i].energy = 30;
        return i;
    }
};

TEST_F(Bots, WeaponFollowsEnergy) {
    const int b = bot(0, 0);
    const struct {
        int energy, weapon;
        bool draws; // a random number is drawn only at 20 and below
    } cases[] = {{21, 1, false}, {20, 2, true}, {6, 2, true}, {5, 3, true}, {3, 3, true}};
    resetGameRandom();
    const int first = gameRandom(), second = gameRandom();
    for (const auto &c : cases) {
        match.actors[b].energy = c.energy;
        resetGameRandom(); // first draw 41: not 0
        EXPECT_EQ(chooseBotWeapon(b), c.weapon) << c.energy;
        EXPECT_EQ(gameRandom(), c.draws ? second : first) << c.energy;
    }
}

TEST_F(Bots, WithoutEnemiesWalksAheadAndBacksOffWalls) {
    const int b = bot(0, 0);
    Actor &a = match.actors[b];
    a.movedFreely = true;
    botThink(b);
    EXPECT_EQ(a.aiState, 1);
    EXPECT_EQ(a.target, 0);
    EXPECT_NEAR(a.z, 0.05, 1e-3); // forward at yaw 0 is +z
    EXPECT_TRUE(a.movedFreely);

    addSolid({-1000, -5, 0.38, 1000, 5, 1}); // a wall just ahead
    botThink(b);
    EXPECT_FALSE(a.movedFreely);
    const double z = a.z;
    botMemory = BotMemory{}; // turns are timed: a first think counts one frame at 60 a second
    botThink(b);
    EXPECT_LT(a.z, z);           // backs off
    EXPECT_DOUBLE_EQ(a.yaw, -4); // and turns left
}

TEST_F(Bots, TargetBehindTurnsRightAndFires) {
    const int b = bot(0, 0);
    const int enemy = bot(0, -5);
    Actor &a = match.actors[b];
    a.target = enemy; // chosen at the previous think
    a.movedFreely = true;
    botThink(b);
    EXPECT_EQ(a.weapon, 1);
    EXPECT_DOUBLE_EQ(a.yaw, 4);
    EXPECT_EQ(a.energy, 20);
    EXPECT_EQ(a.aiState, 2);
    EXPECT_EQ(a.target, enemy);
    EXPECT_EQ(match.shots[match.nextShot].owner, b);
}

TEST_F(Bots, NearestEnemyInRangeOnlyAndNeverATeammate) {
    thisLevel.teamPlay = true;
    const int b = bot(0, 0, 1);
    const int mate = bot(1, 0, 1);
    const int far = bot(0, 399.9, 2);
    const int out = bot(0, -401, 2);
    (void)mate;
    (void)out;
    match.actors[b].avenge = true;
    match.actors[b].attacker = mate; // ignored with teams on
    botThink(b);
    EXPECT_EQ(match.actors[b].target, far);
    EXPECT_EQ(match.actors[b].aiState, 2);
    EXPECT_TRUE(match.actors[b].avenge);
    match.actors[far].health = 0;
    botThink(b);
    EXPECT_EQ(match.actors[b].aiState, 1);
    EXPECT_EQ(match.actors[b].target, 0);
}

TEST_F(Bots, RevengeReachesOutOfRangeUntilTheAttackerDies) {
    const int b = bot(0, 0);
    const int near = bot(2, 0);
    const int shooter = placeActor(0, 0, 600);
    match.actors[shooter].targetable = 0;
    hurtActor(b, 10, shooter, true, false, 0, 0, 0);
    botThink(b);
    EXPECT_EQ(match.actors[b].target, shooter);
    EXPECT_EQ(match.actors[b].aiState, 2);
    match.actors[shooter].health = -1;
    botThink(b);
    EXPECT_FALSE(match.actors[b].avenge);
    EXPECT_EQ(match.actors[b].aiState, 1); // for this think, though a target is near
    EXPECT_EQ(match.actors[b].target, near);
    botThink(b);
    EXPECT_EQ(match.actors[b].aiState, 2);
}

TEST_F(Bots, AimDeadZoneAndOneSidedFireToleranceAtTheirBounds) {
    const int b = bot(0, 0);
    const int enemy = bot(0, 5); // straight ahead: the desired heading is 0
    const struct {
        double yaw;
        int energy; // 30: weapon 1 (5 degrees), 10: weapon 2 (10), 3: weapon 3 (20)
        double yawAfter;
        bool fires;
    } cases[] = {
        {4, 30, 4, true},      {5, 30, 1, false},  {-4, 30, -4, true},    {-4.5, 30, -0.5, true},
        {-100, 30, -96, true}, // one-sided: far right still fires
        {9.5, 10, 5.5, true},  {10, 10, 6, false}, {19.5, 3, 15.5, true}, {20, 3, 16, false},
    };
    for (const auto &c : cases) {
        Actor &a = match.actors[b];
        a.x = a.y = a.z = 0;
        a.yaw = c.yaw;
        a.energy = c.energy;
        a.target = enemy;
        a.movedFreely = true;
        a.lastShotTime = 0;
        botMemory = BotMemory{}; // a first think: one frame at 60 a second
        resetGameRandom();       // first draw 41: weapon 3 at energy 3
        botThink(b);
        EXPECT_DOUBLE_EQ(a.yaw, c.yawAfter) << c.yaw;
        EXPECT_EQ(a.energy < c.energy, c.fires) << c.yaw;
    }
}

TEST_F(Bots, TwoPlayersMakeBotsThinkAndFallTwicePerFrame) {
    thisLevel.gravity = 0.01f;
    const int p2 = placeActor(900, 0, -900);
    match.actors[p2].targetable = 0;
    match.actors[p2].control = -1;
    const int b = bot(0, 0); // in the air, nobody in sight: walks ahead
    for (int players : {1, 2}) {
        session.playerCount = players;
        Actor &a = match.actors[b];
        a.x = a.y = a.z = 0;
        a.yaw = 0;
        a.fallSpeed = 0;
        a.movedFreely = true;
        frameDispatch();
        EXPECT_NEAR(a.z, players * 0.05, 1e-6) << players;
        EXPECT_FLOAT_EQ(a.fallSpeed, float(players) * 0.01f) << players;
    }
    session.playerCount = 1;
}

TEST_F(Bots, CloseRangeStrafesAndBlockedJumps) {
    const int b = bot(0, 0);
    const int enemy = bot(0, 2);
    Actor &a = match.actors[b];
    a.target = enemy; // h = 0: facing it
    a.movedFreely = false;
    a.y = match.actors[enemy].y = 4.53; // feet in the floor: a jump takes
    botThink(b);
    EXPECT_FLOAT_EQ(a.fallSpeed, -0.1f);
    EXPECT_NEAR(a.x, -0.05, 1e-3); // strafe right at yaw 0 is -x
    EXPECT_NEAR(a.z, 0, 1e-9);
}

TEST_F(Bots, ThinkPassSkipsTheViewActorAndTheDead) {
    thisLevel.gravity = 0.01f;
    const int b = bot(0, 0);
    const int dead = bot(5, 5);
    match.actors[dead].health = 0;
    match.actors[b].movedFreely = true;
    match.viewActor = b;
    session.playTick = 0;
    thinkPass();
    EXPECT_EQ(match.actors[b].aiState, 0);
    EXPECT_EQ(match.actors[dead].aiState, 0);
    EXPECT_EQ(match.actors[dead].energy, 31); // energy and gravity still run for everyone
    EXPECT_FLOAT_EQ(match.actors[dead].fallSpeed, 0.01f);
    match.viewActor = 0;
    thinkPass();
    EXPECT_EQ(match.actors[b].aiState, 1);
}

} // namespace
