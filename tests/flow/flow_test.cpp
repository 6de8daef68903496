#include "playworld.h"

#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/movement.h"
#include "rules/actors/scoring.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "shell/input.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

namespace {

class WinOnce : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        resetPlay();
        addRoom({-20, -5, -20, 20, 5, 20});
        settings.levelCount = 3;
        settings.currentLevel = 0;
        match.winner = -5;
    }
    int hunter(double x, int team) {
        const int i = placeActor(x, 0, 0, 2, 2, team);
        match.actors[i].aiState = 2;
        return i;
    }
    void kill(int victim, int killer) { hurtActor(victim, 1000, killer, true, false, 0, 0, 0); }
};

// The reported case: one rocket blast kills two bots while its shooter needs one more frag.
TEST_F(WinOnce, OneBlastKillingTwoAtTheLimitAdvancesOneLevel) {
    for (bool teams : {false, true}) {
        SetUp();
        thisLevel.teamPlay = teams;
        thisLevel.MaxFrag = 3;
        const int killer = hunter(-10, 0);
        hunter(5, 1);
        hunter(5.2, 2);
        match.actors[killer].frags = 2;
        match.teamFrags[0] = 2;
        thisLevel.weaponRows[RocketWeapon].damage = 1000;
        match.shots[0] = Shot{};
        match.shots[0].x = 5.1;
        match.shots[0].owner = killer;
        match.shots[0].weapon = RocketWeapon;
        explodeShot(0);
        EXPECT_EQ(session.gameState, MatchOver) << teams;
        EXPECT_EQ(match.winner, teams ? 0 : killer) << teams;
        EXPECT_EQ(settings.currentLevel, 1) << teams;
    }
}

// After a win, a credited kill in the same step that would win for another
// changes neither the winner nor the level order, in both modes, with and
// without teams.
TEST_F(WinOnce, AKillAfterTheWinChangesNothing) {
    for (int mode : {1, 2})
        for (bool teams : {false, true}) {
            SetUp();
            thisLevel.GameMode = mode;
            thisLevel.teamPlay = teams;
            thisLevel.MaxFrag = 1;
            const int first = hunter(-10, 0);
            const int firstVictim = hunter(-8, 1);
            const int second = hunter(8, 2);
            const int secondVictim = hunter(10, 3);
            // In mode 2 the second pair joins the count only after the first win.
            match.actors[second].aiState = match.actors[secondVictim].aiState = mode == 2 ? 0 : 2;
            kill(firstVictim, first);
            ASSERT_EQ(session.gameState, MatchOver) << mode << teams;
            const int firstWinner = match.winner;
            EXPECT_EQ(firstWinner, teams ? 0 : first);
            if (mode == 2) {
                match.actors[second].aiState = match.actors[secondVictim].aiState = 2;
                match.actors[first].health = -1; // gone without a credited kill
            }
            kill(secondVictim, second); // would make the second one win
            EXPECT_EQ(match.winner, firstWinner) << mode << teams;
            EXPECT_EQ(settings.currentLevel, 1) << mode << teams;
        }
}

// A killer without a team counter scores for nobody, yet the last team standing wins.
TEST_F(WinOnce, LastTeamStandingAfterAKillerWithoutATeam) {
    thisLevel.GameMode = 2;
    thisLevel.teamPlay = true;
    const int outsider = hunter(-10, 7);
    const int victim = hunter(-8, 1);
    hunter(8, 0);
    kill(victim, outsider);
    EXPECT_EQ(session.gameState, MatchOver);
    EXPECT_EQ(match.winner, 0);
    EXPECT_EQ(match.teamFrags[0] + match.teamFrags[1] + match.teamFrags[2] + match.teamFrags[3], 0);
}

// A hidden cursor as the platform reads it: motion gathers until it is read.
int gatheredX = 0, gatheredY = 0;
void gatheringCursor(int cx, int cy, int &x, int &y) {
    x = cx + gatheredX;
    y = cy + gatheredY;
    gatheredX = gatheredY = 0;
}

// Motion made before play starts or resumes does not turn the view.
TEST(MouseLook, MotionOutsidePlayIsDropped) {
    const struct {
        const char *how;
        void (*start)();
    } ways[] = {
        {"Space",
         [] {
             keyDown(VkSpace);
             keyUp(VkSpace);
         }},
        {"right button", [] { rightButtonDown(); }},
        {"P",
         [] {
             keyDown(VkP);
             keyUp(VkP);
         }},
    };
    for (const auto &way : ways) {
        clearWorld();
        resetPlay();
        addRoom({-20, -5, -20, 20, 5, 20});
        placeActor(0, 0, 0);
        platform::readCursorAndCenter = gatheringCursor;
        session.gameState = Waiting;
        gatheredX = 500; // the mouse moved on the waiting screen
        gatheredY = -300;
        way.start();
        ASSERT_EQ(session.gameState, Playing) << way.how;
        applyCommand(0, takeCommand(0));
        EXPECT_DOUBLE_EQ(match.actors[0].yaw, 0) << way.how;
        EXPECT_DOUBLE_EQ(match.actors[0].pitch, 0) << way.how;
        gatheredX = 10; // and in play it turns the view again
        applyCommand(0, takeCommand(0));
        EXPECT_DOUBLE_EQ(match.actors[0].yaw, 2) << way.how;
    }
}

} // namespace
