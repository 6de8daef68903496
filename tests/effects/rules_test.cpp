// Effect rings, lifetimes and the HUD texts, without a display.
#include "glcontext.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/hud/hudtext.h"
#include "rules/hud/scoreboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class Rings : public ::testing::Test {
  protected:
    void SetUp() override {
        effects = Effects{};
        fillParticleKinds();
        thisLevel.gravity = 0.01f;
        setFakeTicks(1000);
    }
};

TEST_F(Rings, NinthExplosionReusesSlotZeroAndSlotsEightNineStayUnused) {
    for (int i = 0; i < 9; ++i)
        startExplosion(i, 0, 0, 2.0);
    EXPECT_EQ(effects.explosions[0].x, 8.0);
    EXPECT_EQ(effects.nextExplosion, 1);
    EXPECT_FALSE(effects.explosions[8].active);
    EXPECT_FALSE(effects.explosions[9].active);
}

TEST_F(Rings, ExplosionGrowsToItsRadiusThenEnds) {
    startExplosion(1, 2, 3, 2.0);
    int drawn = 0;
    while (effects.explosions[0].active && drawn < 100) {
        updateExplosions();
        if (effects.explosions[0].active)
            ++drawn;
    }
    EXPECT_EQ(drawn, 10); // half-sizes 0.2 .. 2.0 (float steps land a hair under 2.0)
    EXPECT_GT(effects.explosions[0].radius, 2.0);
    startExplosion(0, 0, 0, 2.0);
    resetEffects();
    for (const Explosion &e : effects.explosions)
        EXPECT_FALSE(e.active);
}

TEST_F(Rings, TwoPlayerTrailRecyclesTheRingAfterTwentyFiveFrames) {
    // One trail particle per view per frame: two per frame with two players.
    for (int frame = 0; frame < 25; ++frame) {
        startParticle(frame, 0, 0, 0, 0, 0, 1);
        startParticle(frame, 0, 0, 0, 0, 0, 1);
    }
    EXPECT_EQ(effects.nextParticle, 1);         // 50 starts over slots 0..48
    EXPECT_EQ(effects.particles[0].x, 24.0);    // the 50th start overwrote slot 0
    EXPECT_FALSE(effects.particles[49].active); // slot 49 is never written
}

TEST_F(Rings, TrailLivesHalfASecondOfRealTime) {
    startParticle(0, 0, 0, 0, 0, 0, 1);
    setFakeTicks(1500);
    updateParticles();
    EXPECT_TRUE(effects.particles[0].active); // 1000 + 500 is not below 1500
    setFakeTicks(1501);
    updateParticles();
    EXPECT_FALSE(effects.particles[0].active);
}

TEST_F(Rings, LifetimeComparesTheUnsignedTickCounter) {
    setFakeTicks(0xFFFFF000u); // late in the counter's range: no sign trouble
    startParticle(0, 0, 0, 0, 0, 0, 1);
    setFakeTicks(0xFFFFF1F4u);
    updateParticles();
    EXPECT_TRUE(effects.particles[0].active);
    setFakeTicks(0xFFFFF1F5u);
    updateParticles();
    EXPECT_FALSE(effects.particles[0].active);
    // Born in the last half second before the counter wraps, birth + 500
    // wraps too and the trail ends at its first update.
    setFakeTicks(0xFFFFFF00u);
    startParticle(0, 0, 0, 0, 0, 0, 1);
    setFakeTicks(0xFFFFFF10u);
    updateParticles();
    EXPECT_FALSE(effects.particles[1].active);
}

TEST_F(Rings, HitSprayRisesSlowsAndFallsForThreeSeconds) {
    startParticle(0, 0, 0, 0.1, -0.2, 0, 2);
    double highest = 0;
    int frames = 0;
    for (unsigned t = 1000; effects.particles[0].active; t += 10, ++frames) {
        setFakeTicks(t);
        updateParticles();
        highest = std::min(highest, effects.particles[0].y);
    }
    EXPECT_EQ(frames, 302);   // updates at 0, 10, ... 3010 ms: cleared at the first past 3000
    EXPECT_LT(highest, -1.0); // it rose (y points down)...
    EXPECT_GT(effects.particles[0].y, 0.0); // ...and came back down past its start
    EXPECT_NEAR(effects.particles[0].x, 0.1 * frames, 1e-9);
}

TEST_F(Rings, WithoutGravityFallingParticlesFlyStraight) {
    thisLevel.gravity = 0;
    startParticle(0, 0, 0, 0.1, -0.2, 0.3, 2);
    for (int i = 0; i < 10; ++i)
        updateParticles();
    EXPECT_NEAR(effects.particles[0].x, 1.0, 1e-9);
    EXPECT_NEAR(effects.particles[0].y, -2.0, 1e-9);
    EXPECT_NEAR(effects.particles[0].z, 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(effects.particles[0].vy, -0.2);
}

TEST_F(Rings, TrailDoesNotFallAndUnknownKindsExpireAtOnce) {
    startParticle(0, 0, 0, 0, 0, 0, 1);
    startParticle(0, 0, 0, 0, 0, 0, 77);
    setFakeTicks(1001);
    updateParticles();
    EXPECT_EQ(effects.particles[0].vy, 0.0);
    EXPECT_TRUE(effects.particles[0].active);
    EXPECT_FALSE(effects.particles[1].active);
}

TEST(HudText, StatusLines) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {healthLine(100.0), "VIE :     100"}, {healthLine(-1.0), "VIE :      -1"},
        {healthLine(99.6), "VIE :     100"},  {energyLine(0), "Cretoenergy :  "},
        {energyLine(37), "Cretoenergy : 37"}, {fragLine(0), "FRAG : 0"},
        {fragLine(12), "FRAG : 12"},          {fragLine(-1), "FRAG : -1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(HudText, TeamsShareTheirCounter) {
    Actor a{}, b{};
    a.team = b.team = 2;
    a.frags = 3;
    b.frags = 0;
    const int counters[4] = {0, 0, 5, 0};
    EXPECT_EQ(hudFragCount(a, true, counters, 4), 5);
    EXPECT_EQ(hudFragCount(b, true, counters, 4), 5);
    EXPECT_EQ(hudFragCount(a, false, counters, 4), 3);
    a.team = 7; // no counter for it
    EXPECT_EQ(hudFragCount(a, true, counters, 4), 0);
}

TEST(HudText, GlyphListsAndWindows) {
    EXPECT_EQ(glyphList('A', 1), 161);
    EXPECT_EQ(glyphList('A', 0), 33);
    EXPECT_EQ(glyphList('A', 5), 161); // sets above 1 are set 1
    EXPECT_EQ(glyphList(' ', 0), 0);
    // List 161 reads row 10 of the grid, which the repeating texture shows as row 2.
    const GlyphWindow g = glyphWindow(161);
    EXPECT_DOUBLE_EQ(g.left, 1.0 / 16);
    EXPECT_DOUBLE_EQ(g.top, 1.0 - 10.0 / 8);
    EXPECT_DOUBLE_EQ(g.top + 1.0, glyphWindow(33).top);
    EXPECT_DOUBLE_EQ(g.width, 1.0 / 16); // its own cell: no neighbour's ink shows
    EXPECT_DOUBLE_EQ(g.height, 0.12);
}

static bool formatInto(char (&buffer)[TextBufferSize], const char *format, ...) {
    va_list args;
    va_start(args, format);
    const bool whole = formatText(buffer, format, args);
    va_end(args);
    return whole;
}

TEST(HudText, LongTextIsCutAtTheBuffer) {
    char buffer[TextBufferSize];
    const std::string fits(1023, 'x');
    EXPECT_TRUE(formatInto(buffer, "%s", fits.c_str()));
    EXPECT_EQ(std::string(buffer), fits);
    const std::string tooLong(1500, 'y');
    EXPECT_FALSE(formatInto(buffer, "%s", tooLong.c_str()));
    EXPECT_EQ(std::string(buffer), std::string(1023, 'y'));
}

TEST(EndScreen, WinnerLineCountsFromOne) {
    EXPECT_EQ(winnerLine(false, 0), "Le joueur 1 Gagne !!");
    EXPECT_EQ(winnerLine(true, 2), "L'equipe 3 Gagne !!");
}

TEST(EndScreen, WinnerModelIsTheWinnerOrAFighterOfTheWinningTeam) {
    Actor table[MaxActors]{};
    for (int i = 0; i < 5; ++i) {
        table[i].team = i % 2;
        table[i].health = 100;
    }
    EXPECT_EQ(winnerModelActor(false, 3, table, 5), 3);
    EXPECT_EQ(winnerModelActor(true, 1, table, 5), 1);
    table[1].health = -1; // dead: a living team mate stands for the team
    EXPECT_EQ(winnerModelActor(true, 1, table, 5), 3);
    table[3].health = -1;
    EXPECT_EQ(winnerModelActor(true, 1, table, 5), 1);
    EXPECT_EQ(winnerModelActor(true, 3, table, 5), 3); // no such team: actor 3
    EXPECT_EQ(winnerModelActor(false, 42, table, 5), 0);
}

TEST(EndScreen, StandAdvancesEverySixthFrameWithinItsRange) {
    EXPECT_EQ(stepStandFrame(5, 0, 0, 39), 6);
    EXPECT_EQ(stepStandFrame(5, 3, 0, 39), 5);
    EXPECT_EQ(stepStandFrame(39, 0, 0, 39), 0);
    EXPECT_EQ(stepStandFrame(52, 2, 32, 100), 52); // in range, no tick: kept
    EXPECT_EQ(stepStandFrame(10, 0, 32, 100), 32); // coming from another animation
}

// The Tab scoreboard: fighters only, most frags first, the team's counter
// with teams on, names from the network or the local defaults.
TEST(Scoreboard, FightersByFragsWithTheirNames) {
    MatchState m;
    resetMatch();
    m.characterKinds[0] = match.characterKinds[0];
    m.characterKinds[2] = match.characterKinds[2];
    m.characterKinds[5] = match.characterKinds[5];
    const struct {
        int kind, team, frags;
    } table[] = {{0, 0, 1}, {2, 1, 3}, {5, 0, 9}, {2, 2, 3}, {0, 1, 0}};
    m.actorCount = 5;
    for (int i = 0; i < 5; ++i) {
        m.actors[i].kind = table[i].kind;
        m.actors[i].team = table[i].team;
        m.actors[i].frags = table[i].frags;
    }
    fighterNames[4] = "Zoe";
    std::vector<ScoreRow> rows = scoreboardRows(m, false, 1);
    fighterNames[4].clear();
    ASSERT_EQ(rows.size(), 4u) << "the skull (kind 5) is no fighter";
    EXPECT_EQ(rows[0].name, "Ordinateur 1");
    EXPECT_EQ(rows[1].name, "Ordinateur 3");
    EXPECT_EQ(rows[2].name, "Joueur 1");
    EXPECT_EQ(rows[3].name, "Zoe");
    EXPECT_EQ(scoreboardLine(rows[0]), "Ordinateur 1         Equipe 1  Frags 3");

    m.teamFrags[1] = 7;
    m.teamFrags[2] = 2;
    rows = scoreboardRows(m, true, 2);
    EXPECT_EQ(rows[0].frags, 7);
    EXPECT_EQ(rows[0].team, 1);
    EXPECT_EQ(rows[1].team, 1);
    EXPECT_EQ(rows[2].frags, 2);
    EXPECT_EQ(rows[3].name, "Joueur 1");
}

} // namespace
