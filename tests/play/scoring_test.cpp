// Hurting, frags per actor or team, the two game modes, death spheres and respawn.
#include "playworld.h"

#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "shell/shell.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class Scoring : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        resetPlay();
        // Three levels let the advance tests see both 0 to 1 and the wrap from 2 back to 0.
        settings.levelCount = 3;
        settings.currentLevel = 0;
        // No actor index or team is -5, so a winner check passes only if the match end really set
        // it.
        match.winner = -5;
    }
    // A bot that had a target at its last think.
    int hunter(int team = 0) {
        // Using actorCount as x gives each hunter its own spot; placeActor gives it 100 health.
        const int i = placeActor(match.actorCount, 0, 0, 2, 2, team);
        match.actors[i].aiState = 2;
        return i;
    }
    // A 1000 hit always kills a 100-health actor; the fourth argument true makes it a direct hit,
    // the only kind that records an attacker.
    void kill(int victim, int killer) { hurtActor(victim, 1000, killer, true, false, 0, 0, 0); }
};

TEST_F(Scoring, GameRandomIsTheSharedLinearGenerator) {
    resetGameRandom();
    // The first draws after a reset are fixed; the respawn tests rely on the first one being 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected)
        EXPECT_EQ(gameRandom(), e);
}

TEST_F(Scoring, HurtTakesHealthSetsPainAndRecordsDirectAttackers) {
    const int v = hunter();
    // A hit that is not direct leaves attacker at its default 0 but still sets avenge and the pain
    // animation 4.
    hurtActor(v, 30, 4, false, false, 0, 0, 0);
    EXPECT_DOUBLE_EQ(match.actors[v].health, 70);
    EXPECT_EQ(match.actors[v].attacker, 0);
    EXPECT_TRUE(match.actors[v].avenge);
    EXPECT_EQ(match.actors[v].anim, 4);
    EXPECT_EQ(match.actors[v].nextAnim, 4);
    hurtActor(v, 30, 4, true, false, 0, 0, 0);
    EXPECT_EQ(match.actors[v].attacker, 4);
    EXPECT_FALSE(match.actors[v].dying);
    // 100 - 30 - 30 - 40 leaves health at exactly 0, which is already enough to start dying with a
    // 0.4 sphere.
    hurtActor(v, 40, 4, true, false, 0, 0, 0);
    EXPECT_TRUE(match.actors[v].dying);
    EXPECT_FLOAT_EQ(match.actors[v].deathRadius, 0.4f);
}

// Mode 1: the fifth credited kill wins, for an actor or for its team.
TEST_F(Scoring, FragLimitPerActorOrPerTeam) {
    for (bool teams : {false, true}) {
        // SetUp runs again for each pass so the second pass starts from an empty actor table and
        // level 0.
        SetUp();
        thisLevel.teamPlay = teams;
        const int killer = hunter(1);
        const int mate = hunter(1);
        // With teams the two mates share the kills; without, the killer makes them all.
        for (int n = 1; n <= 5; ++n) {
            const int victim = hunter(2);
            // With teams the killer makes kills 1, 3 and 5 and the mate kills 2 and 4, so only the
            // team total reaches 5.
            kill(victim, teams && n % 2 == 0 ? mate : killer);
            if (n < 5) {
                // ASSERT stops the pass at once if any earlier kill ends the match.
                ASSERT_EQ(session.gameState, Playing) << "kill " << n;
            }
        }
        EXPECT_EQ(session.gameState, MatchOver);
        if (teams) {
            EXPECT_EQ(match.teamFrags[1], 5);
            EXPECT_EQ(match.winner, 1);
        } else {
            EXPECT_EQ(match.winner, killer);
            EXPECT_EQ(match.actors[killer].frags, 5);
        }
        // Ending the match moves settings.currentLevel from 0 to 1.
        EXPECT_EQ(settings.currentLevel, 1);
    }
}

TEST_F(Scoring, WanderingBotsAndHumansAreNotCredited) {
    thisLevel.MaxFrag = 1;
    const int player = placeActor(0, 0, 0);
    const int wanderer = hunter();
    // aiState 1 marks a bot with no target, so killing it is not credited.
    match.actors[wanderer].aiState = 1;
    kill(wanderer, player);
    // A human victim earns its killer nothing either; with MaxFrag 1 any credited kill would end
    // the match here.
    kill(player, hunter());
    EXPECT_EQ(match.actors[player].frags, 0);
    EXPECT_EQ(session.gameState, Playing);
    // Only a bot victim that had a target is credited, so this single frag wins for the human
    // player.
    kill(hunter(), player);
    EXPECT_EQ(session.gameState, MatchOver);
    EXPECT_EQ(match.winner, player);
}

TEST_F(Scoring, OwnRocketCountsForTheBotOnlyWithoutTeams) {
    for (bool teams : {false, true}) {
        SetUp();
        thisLevel.teamPlay = teams;
        thisLevel.MaxFrag = 1;
        const int bot = hunter(2);
        // A bot killing itself is credited only without teams; with teams nothing is added, and
        // the team 2 counter stays 0 in both passes.
        kill(bot, bot);
        EXPECT_EQ(session.gameState, teams ? Playing : MatchOver);
        EXPECT_EQ(match.teamFrags[2], 0);
    }
}

// Mode 2: the kill that leaves one bot (or one team) with a target standing.
TEST_F(Scoring, LastStanding) {
    for (bool teams : {false, true}) {
        SetUp();
        thisLevel.GameMode = 2;
        thisLevel.teamPlay = teams;
        // With teams a and c share team 0 and b stands alone on team 1; without teams all three
        // differ.
        const int a = hunter(0), b = hunter(1), c = hunter(teams ? 0 : 2);
        const int human = placeActor(9, 0, 9, 0, 0, 3); // standing, but not a bot with a target
        (void)human;
        // With teams b's death leaves only team 0 standing, so the match ends at once with team 0
        // as winner.
        kill(b, a);
        if (teams) {
            EXPECT_EQ(session.gameState, MatchOver);
            EXPECT_EQ(match.winner, 0);
            continue;
        }
        EXPECT_EQ(session.gameState, Playing);
        // Without teams a and c still stood after b; c's death leaves a alone.
        kill(c, a);
        EXPECT_EQ(session.gameState, MatchOver);
        EXPECT_EQ(match.winner, a);
    }
}

// Mode 2: any death that leaves one bot (or one team) with a target standing
// ends the match, whoever caused it and whether or not it was credited.
TEST_F(Scoring, EveryDeathCanLeaveTheLastOneStanding) {
    enum Killer { DeadMate, Itself, Survivor, Nobody, SphereFromTheLevelBefore };
    const struct {
        const char *how;
        bool teams;
        Killer killer;
        bool victimHadTarget;
    } cases[] = {
        {"a team-mate's late shot", true, DeadMate, true},
        {"its own rocket, teams", true, Itself, true},
        {"its own rocket, no teams", false, Itself, true},
        {"a victim that had lost its target", false, Survivor, false},
        {"a victim that had lost its target, teams", true, Survivor, false},
        {"no known killer", false, Nobody, true},
        {"no known killer, teams", true, Nobody, true},
        // The slot's last occupant was dying when its level ended.
        {"a death sphere carried over", false, SphereFromTheLevelBefore, true},
        {"a death sphere carried over, teams", true, SphereFromTheLevelBefore, true},
    };
    for (const auto &c : cases) {
        SetUp();
        thisLevel.GameMode = 2;
        thisLevel.teamPlay = c.teams;
        const int survivor = hunter(0);
        const int victim = hunter(1);
        const int mate = hunter(1);
        // Health -1 keeps the mate out of the count of those standing.
        match.actors[mate].health = -1; // already out, its shot still flying
        placeActor(9, 0, 9, 0, 0, 2);   // a human standing idle does not count
        match.actors[victim].aiState = c.victimHadTarget ? 2 : 1;
        // Instead of a kill, the victim is made dying with a grown sphere and one growth pass is
        // run, so the death comes with no killer passed in.
        if (c.killer == SphereFromTheLevelBefore) {
            match.actors[victim].dying = true;
            match.actors[victim].deathRadius = 1.48f;
            growDeathSphere(victim);
        } else {
            // Indexed by the Killer value; Nobody maps to -1, no known killer.
            const int killer[] = {mate, victim, survivor, -1};
            kill(victim, killer[c.killer]);
        }
        EXPECT_EQ(session.gameState, MatchOver) << c.how;
        // With teams survivor stands alone on team 0, so the winner is team 0; without, it is
        // survivor's index.
        EXPECT_EQ(match.winner, c.teams ? 0 : survivor) << c.how;
        EXPECT_EQ(settings.currentLevel, 1) << c.how;
    }
}

// Uncredited deaths: two left standing go on; the frag-limit mode ignores who stands.
TEST_F(Scoring, UncreditedDeathsEndOnlyALastStandingMatch) {
    for (int mode : {1, 2}) {
        SetUp();
        thisLevel.GameMode = mode;
        const int a = hunter(), b = hunter(), c = hunter();
        // A killer of -1 credits nobody; in both modes two hunters still stand, so play goes on.
        kill(c, -1);
        EXPECT_EQ(session.gameState, Playing) << mode;
        kill(b, -1);
        // With one hunter left, mode 2 ends with a as winner, while mode 1 only counts frags and
        // none were credited.
        EXPECT_EQ(session.gameState, mode == 2 ? MatchOver : Playing) << mode;
        if (mode == 2) {
            EXPECT_EQ(match.winner, a);
        }
    }
}

TEST_F(Scoring, OtherModesNeverEnd) {
    // Mode 3 has no end rule, so even a credited kill with MaxFrag 1 leaves play going.
    thisLevel.GameMode = 3;
    thisLevel.MaxFrag = 1;
    const int a = hunter();
    kill(hunter(), a);
    EXPECT_EQ(session.gameState, Playing);
}

TEST_F(Scoring, LevelAdvanceWrapsAfterTheLast) {
    thisLevel.MaxFrag = 1;
    settings.currentLevel = 2;
    // Level 2 is the last of three, so the advance wraps to 0.
    kill(hunter(), hunter());
    EXPECT_EQ(settings.currentLevel, 0);
}

TEST_F(Scoring, TeamOutsideTheCountersScoresForNobody) {
    thisLevel.teamPlay = true;
    thisLevel.MaxFrag = 1;
    const int killer = hunter(7);
    // Team 7 lies outside the team counters, so this kill adds to no counter and cannot end the
    // match.
    kill(hunter(0), killer);
    const int negative = hunter(-1);
    kill(hunter(0), negative);
    for (int t = 0; t < TeamCount; ++t)
        EXPECT_EQ(match.teamFrags[t], 0);
    EXPECT_EQ(session.gameState, Playing);
}

TEST_F(Scoring, DeathSphereGrowsThenRespawnsAtASpawnPoint) {
    thisLevel.spawnCount = 2;
    thisLevel.spawnPoints[0] = {1, 2, 3, 45};
    thisLevel.spawnPoints[1] = {-1, -2, -3, 90};
    const int v = placeActor(0, 0, 0);
    match.actors[v].energy = 17;
    match.actors[v].weapon = 3;
    // The respawn's draw of 41 picks spawn point 1, so x becomes -1 and yaw 90.
    resetGameRandom(); // the respawn draws 41: 41 % 2 = 1
    kill(v, v);
    int passes = 0;
    while (match.actors[v].dying && passes < 100) {
        growDeathSphere(v);
        ++passes;
    }
    // The sphere ends after 25 growth passes; the respawn restores 100 health but keeps energy 17
    // and weapon 3.
    EXPECT_EQ(passes, 25);
    EXPECT_DOUBLE_EQ(match.actors[v].health, 100);
    EXPECT_DOUBLE_EQ(match.actors[v].x, -1);
    EXPECT_DOUBLE_EQ(match.actors[v].yaw, 90);
    EXPECT_EQ(match.actors[v].energy, 17);
    EXPECT_EQ(match.actors[v].weapon, 3);
}

TEST_F(Scoring, NoRespawnWithoutRegenerationOrSpawnPoints) {
    for (bool regeneration : {false, true}) {
        SetUp();
        resetGameRandom();
        thisLevel.Regeneration = regeneration;
        // With no spawn points there is nowhere to respawn, whatever Regeneration says.
        thisLevel.spawnCount = 0;
        const int v = placeActor(0, 0, 0);
        kill(v, v);
        for (int i = 0; i < 30; ++i)
            growDeathSphere(v);
        EXPECT_FALSE(match.actors[v].dying);
        EXPECT_DOUBLE_EQ(match.actors[v].health, -1.0);
        // The first draw after the reset is still 41, so the finished sphere drew no spawn point.
        EXPECT_EQ(gameRandom(), 41); // nothing was drawn
    }
}

} // namespace
