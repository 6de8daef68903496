// Firing, reload, energy, the shot ring, flight, impact, rockets, zoom and the hand.
#include "playworld.h"

#include "glcontext.h"
#include "rules/actors/actors.h"
#include "rules/actors/movement.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "shell/shell.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

class Weapons : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        resetPlay();
        addRoom({-50, -5, -50, 50, 5, 50});
        std::memset(thisLevel.weaponRows, 0, sizeof thisLevel.weaponRows);
        thisLevel.weaponRows[1] = {10, 0.5f, 30, 0.1f, 0, 500.0f};
        thisLevel.weaponRows[2] = {3, 0.5f, 20, 0.0f, 0, 200.0f};
        thisLevel.weaponRows[3] = {1, 0.5f, 10, 0.0f, 0, 100.0f};
        thisLevel.weaponRows[4] = {30, 1.0f, 100, 0.0f, 0, 1000.0f};
        setFakeTicks(10000);
    }
    int shooter(int weapon, int energy) {
        const int i = placeActor(0, 0, 0);
        match.actors[i].weapon = weapon;
        match.actors[i].energy = energy;
        return i;
    }
    static int activeShots() {
        int n = 0;
        for (const Shot &s : match.shots)
            n += s.active;
        return n;
    }
};

TEST_F(Weapons, EnergyEqualToCostFiresAndLeavesZero) {
    const int a = shooter(2, 3);
    fireWeapon(a);
    EXPECT_EQ(match.actors[a].energy, 0);
    EXPECT_EQ(activeShots(), 1);
    EXPECT_EQ(match.actors[a].anim, 3);
    EXPECT_EQ(match.actors[a].nextAnim, 3);
    setFakeTicks(20000);
    fireWeapon(a); // no energy left
    EXPECT_EQ(activeShots(), 1);
}

TEST_F(Weapons, ReloadTimeIsStrict) {
    const int a = shooter(1, 200);
    match.actors[a].lastShotTime = 10000;
    const struct {
        unsigned now;
        bool fires;
    } cases[] = {{10500, false}, {10501, true}};
    for (const auto &c : cases) {
        match.actors[a].lastShotTime = 10000;
        const int before = match.actors[a].energy;
        setFakeTicks(c.now);
        fireWeapon(a);
        EXPECT_EQ(match.actors[a].energy < before, c.fires) << c.now;
    }
}

TEST_F(Weapons, ShotSlotsRunOneTo253ThenZero) {
    thisLevel.weaponRows[3].reloadMs = 0;
    thisLevel.weaponRows[3].energyCost = 0;
    const int a = shooter(3, 0);
    for (int n = 1; n <= 256; ++n) {
        setFakeTicks(20000 + n);
        fireWeapon(a);
        const int expected = n <= 253 ? n : (n == 254 ? 0 : n - 254);
        ASSERT_EQ(match.nextShot, expected) << "shot " << n;
    }
    EXPECT_FALSE(match.shots[254].active);
}

TEST_F(Weapons, ShotStartsAtTheMuzzleWithTheShootersAngles) {
    const int a = shooter(1, 50);
    match.actors[a].yaw = 90;
    fireWeapon(a);
    const Shot &s = match.shots[match.nextShot];
    EXPECT_NEAR(s.y, -0.1, 1e-6);
    EXPECT_NEAR(s.vx, -0.5, 1e-9);
    EXPECT_NEAR(s.vz, 0, 1e-9);
    EXPECT_EQ(s.owner, a);
    EXPECT_EQ(s.weapon, 1);
    EXPECT_DOUBLE_EQ(s.yaw, 90);
}

TEST_F(Weapons, StraightDownShotKeepsItsHorizontalSpeed) {
    settings.gameSpeed = 3;
    const int a = shooter(3, 10);
    match.actors[a].pitch = 90;
    match.actors[a].y = -4;
    fireWeapon(a);
    const Shot &s = match.shots[match.nextShot];
    EXPECT_NEAR(s.vy, 0.5, 1e-9);
    EXPECT_NEAR(s.vz, 0.5, 1e-9);
    updateShots();
    EXPECT_NEAR(s.y, -4 + 1.5, 1e-9);
    EXPECT_NEAR(s.z, 1.5, 1e-9);
}

TEST_F(Weapons, WallIsLookedForOneWholeVelocityAheadWhateverTheSpeed) {
    settings.gameSpeed = 3; // half-steps of 0.75 for a speed of 0.5
    const int a = shooter(2, 10);
    addSolid({-50, -5, 10, 50, 5, 11});
    fireWeapon(a);
    const Shot &s = match.shots[match.nextShot];
    for (int i = 0; i < 20 && s.active; ++i)
        updateShots();
    EXPECT_FALSE(s.active);
    // At 9.0 the point 0.5 ahead is still open; at 9.75 it lies in the wall.
    EXPECT_DOUBLE_EQ(s.z, 9.75);
}

// The wall is looked for one velocity ahead; a fighter with its back to the
// wall, within that stretch, is still hit directly by every firearm, at both
// game speeds and wherever the shot's half-steps happen to fall. One just
// behind the wall is not hit directly.
TEST_F(Weapons, FighterWithItsBackToTheWallIsHit) {
    const float speeds[] = {0, 0.15f, 0.3f, 0.4f, 0.5f}; // the shipped arsenal's
    const double wall = 10;
    addSolid({-50, -5, wall, 50, 5, wall + 1});
    for (int weapon = 1; weapon <= 4; ++weapon)
        for (double gameSpeed : {1.5, 3.0})
            for (double gap : {0.1, 0.5, 0.9, -1.0}) // -1: just behind the wall
                for (int phase = 0; phase < 8; ++phase) {
                    SetUp();
                    addSolid({-50, -5, wall, 50, 5, wall + 1});
                    settings.gameSpeed = static_cast<float>(gameSpeed);
                    WeaponRow &row = thisLevel.weaponRows[weapon];
                    row.speed = speeds[weapon];
                    const double halfStep = gameSpeed * row.speed / 2;
                    placeActor(40, 0, -40); // slot 0, so no one's attacker is the shooter yet
                    const int a = shooter(weapon, 200);
                    match.actors[a].z = phase * halfStep / 8;
                    const double half = 0.3; // kind 0
                    const double z =
                        gap >= 0 ? wall - gap * row.speed - half : wall + 1 + half + 0.01;
                    const int victim = placeActor(0, 0, z);
                    fireWeapon(a);
                    for (int i = 0; i < 400 && activeShots(); ++i)
                        updateShots();
                    const Actor &v = match.actors[victim];
                    const std::string where =
                        "weapon " + std::to_string(weapon) + " speed " + std::to_string(gameSpeed) +
                        " gap " + std::to_string(gap) + " phase " + std::to_string(phase);
                    EXPECT_EQ(activeShots(), 0) << where;
                    // A blast reaches through walls; only a direct hit names the attacker.
                    if (gap >= 0)
                        EXPECT_EQ(v.attacker, a) << where;
                    else
                        EXPECT_NE(v.attacker, a) << where;
                }
}

// A half-step longer than a fighter's box does not pass over it, in the open
// or where the wall ahead ends the shot; the shot stops where it enters the
// box, so a rocket bursts at the fighter.
TEST_F(Weapons, ShotStopsWhereItEntersAFighterItWouldStepOver) {
    const struct {
        const char *where;
        double start, victim, entry;
    } cases[] = {
        {"in the open", 0, 4.85, 4.55},        // half-steps reach 4.5 then 5.25
        {"before the wall", 0.25, 9.65, 9.35}, // 9.25 then 10.0, where the wall is ahead
    };
    for (const auto &c : cases) {
        SetUp();
        settings.gameSpeed = 3; // half-steps of 0.75 past boxes 0.6 deep
        addSolid({-50, -5, 10, 50, 5, 11});
        const int a = shooter(2, 10);
        match.actors[a].z = c.start;
        const int victim = placeActor(0, 0, c.victim);
        fireWeapon(a);
        const Shot &s = match.shots[match.nextShot];
        for (int i = 0; i < 20 && s.active; ++i)
            updateShots();
        EXPECT_DOUBLE_EQ(match.actors[victim].health, 80) << c.where;
        EXPECT_NEAR(s.z, c.entry, 1e-6) << c.where;
    }
}

TEST_F(Weapons, HitEffectsOnlyInTheSecondHalfStep) {
    settings.hitEffects = true;
    const int a = shooter(2, 100);
    const int victim = placeActor(0, 0, 0);
    // Half-steps of 0.25 against a box 0.3 wide: a victim at 1.0 is reached in
    // the first half of a frame, one at 1.25 in the second.
    const struct {
        double z;
        bool effects;
    } cases[] = {{1.0, false}, {1.25, true}};
    for (const auto &c : cases) {
        effects = Effects{};
        match.actors[victim].z = c.z;
        match.actors[victim].health = 100;
        match.actors[a].lastShotTime = 0;
        fireWeapon(a);
        for (int i = 0; i < 10 && match.shots[match.nextShot].active; ++i)
            updateShots();
        EXPECT_DOUBLE_EQ(match.actors[victim].health, 80) << c.z;
        EXPECT_EQ(effects.particles[0].active, c.effects) << c.z;
    }
}

TEST_F(Weapons, BlastReachesOnlyBelowTwo) {
    const int owner = placeActor(0, 0, 10);
    const int edge = placeActor(2, 0, 0);
    const int inside = placeActor(0, 0, -1.999);
    Shot &s = match.shots[7];
    s = Shot{};
    s.owner = owner;
    s.weapon = 1;
    explodeShot(7);
    EXPECT_DOUBLE_EQ(match.actors[edge].health, 100);
    EXPECT_DOUBLE_EQ(match.actors[inside].health, 70);
}

TEST_F(Weapons, ShotEndsAtAWallAndARocketExplodesThere) {
    const int a = shooter(1, 50);
    const int near = placeActor(1.0, 0, 9.5); // beside the path, within the blast
    addSolid({-50, -5, 10, 50, 5, 11});
    fireWeapon(a);
    for (int i = 0; i < 20 && activeShots(); ++i)
        updateShots();
    EXPECT_EQ(activeShots(), 0);
    EXPECT_DOUBLE_EQ(match.actors[near].health, 70); // the blast, not a hit
}

TEST_F(Weapons, DirectRocketHitHurtsTwiceUnlessTheHitKills) {
    const int a = shooter(1, 50);
    const int victim = placeActor(0, 0, 3);
    fireWeapon(a);
    for (int i = 0; i < 10 && activeShots(); ++i)
        updateShots();
    EXPECT_DOUBLE_EQ(match.actors[victim].health, 40);
    EXPECT_EQ(match.actors[victim].attacker, a);
    EXPECT_DOUBLE_EQ(match.actors[a].health, 100); // 3 away: outside the blast

    match.actors[victim].health = 20;
    setFakeTicks(20000);
    fireWeapon(a);
    for (int i = 0; i < 10 && activeShots(); ++i)
        updateShots();
    EXPECT_DOUBLE_EQ(match.actors[victim].health, -10);
}

TEST_F(Weapons, RocketNearItsOwnerHurtsTheOwner) {
    const int a = shooter(1, 50);
    addSolid({-50, -5, 1.2, 50, 5, 2});
    match.actors[a].attacker = 7;
    fireWeapon(a);
    for (int i = 0; i < 5 && activeShots(); ++i)
        updateShots();
    EXPECT_DOUBLE_EQ(match.actors[a].health, 70);
    EXPECT_EQ(match.actors[a].attacker, 7); // a blast records no attacker
}

TEST_F(Weapons, ZoomAlternatesAndResets) {
    const int a = shooter(4, 100);
    Actor &p = match.actors[a];
    toggleZoom(a);
    EXPECT_EQ(p.fov, 15);
    toggleZoom(a);
    EXPECT_EQ(p.fov, 65);
    toggleZoom(a);
    fireWeapon(a);
    EXPECT_EQ(p.fov, 15); // firing the zoom weapon keeps it
    p.weapon = 3;
    p.energy = 0;
    fireWeapon(a); // another weapon leaves the zoom, even without a shot
    EXPECT_EQ(p.fov, 65);
    toggleZoom(a);
    EXPECT_EQ(p.fov, 65); // no zoom on weapon 3
    p.weapon = 4;
    toggleZoom(a);
    p.weapon = 0;
    fireWeapon(a);
    EXPECT_EQ(p.fov, 65); // the hand too
    p.weapon = 4;
    p.health = 0;
    toggleZoom(a);
    EXPECT_EQ(p.fov, 65);
}

TEST_F(Weapons, HandPicksUpTheNearestCarryableAndDropsIt) {
    const int a = shooter(0, 0);
    const int fighter = placeActor(0.2, 0, 0, 2);
    const int ball = placeActor(0.9, 0, 0, 6);
    const int skull = placeActor(0, 0, 0.5, 5);
    match.actors[skull].health = -1; // dead or not, it can be carried
    (void)fighter;
    fireWeapon(a);
    EXPECT_EQ(match.actors[a].carried, skull);
    match.actors[a].yaw = 0;
    movementStep(a, {});
    EXPECT_NEAR(match.actors[skull].z, 0.4, 1e-9);
    fireWeapon(a);
    EXPECT_EQ(match.actors[a].carried, -1);
    EXPECT_FLOAT_EQ(match.actors[skull].fallSpeed, static_cast<float>(-1.0 / 30));
    match.actors[skull].x = 5;
    fireWeapon(a);
    EXPECT_EQ(match.actors[a].carried, ball);
    match.actors[a].carried = -1;
    match.actors[ball].x = 1.0; // exactly 1.0 is out of reach
    fireWeapon(a);
    EXPECT_EQ(match.actors[a].carried, -1);
}

TEST_F(Weapons, EnergyComesBackOnTickZeroUpTo200) {
    const int a = shooter(1, 199);
    session.playTick = 1;
    regenerateEnergy(a);
    EXPECT_EQ(match.actors[a].energy, 199);
    session.playTick = 0;
    regenerateEnergy(a);
    regenerateEnergy(a);
    EXPECT_EQ(match.actors[a].energy, 200);
}

TEST_F(Weapons, DeadActorsNeitherFireNorAreHit) {
    const int a = shooter(3, 10);
    const int dead = placeActor(0, 0, 1);
    match.actors[dead].health = 0;
    match.actors[a].health = -1;
    fireWeapon(a);
    EXPECT_EQ(activeShots(), 0);
    match.actors[a].health = 100;
    fireWeapon(a);
    for (int i = 0; i < 3; ++i)
        updateShots();
    EXPECT_DOUBLE_EQ(match.actors[dead].health, 0);
}

} // namespace
