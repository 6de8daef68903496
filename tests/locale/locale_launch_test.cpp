// The launch on a French desktop: the launcher's QApplication switches the
// process to the user's locale, where the C library's numbers take a comma,
// before "&GO" reads the settings. Runs in the built run folder.
#include "glcontext.h"
#include "matchfile.h"
#include "rules/actors/actors.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/world/collision.h"
#include "shell/input.h"
#include "shell/launch.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> wordsOf(const char *fileName) {
    std::ifstream in(fileName);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// What the file says, read through the classic locale whatever the process's.
double classic(const std::vector<std::string> &words, size_t at) {
    if (at >= words.size())
        return NAN;
    std::istringstream in(words[at]);
    in.imbue(std::locale::classic());
    double v = NAN;
    in >> v;
    return v;
}

unsigned now = 1000;
void frame() {
    now += 16;
    setFakeTicks(now);
    gameFrame();
}

void centred(int cx, int cy, int &x, int &y) {
    x = cx;
    y = cy;
}

TEST(FrenchDesktop, LaunchReadsEveryNumberAndPlayWorks) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_NUMERIC");
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    static int argc = 1;
    static char name[] = "Korvane";
    static char *argv[] = {name, nullptr};
    // As in the game's main, never destroyed.
    static QApplication *app = new QApplication(argc, argv);
    (void)app;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",")
        << "the fr_FR.UTF-8 locale is missing; scripts/setup.sh makes it";

    captureBoxesAndExits();
    platform::readCursorAndCenter = centred;
    setFakeTicks(now);
    try {
        startGame(0, 0, 0, nullptr); // "&GO": one player, 1024x768, windowed
    } catch (const ExitCalled &e) {
        FAIL() << "the launch ended with code " << e.code;
    }
    ASSERT_TRUE(session.assetsReady);
    platform::paceSwaps = false;

    // Every number the three readers took, against the files read in "C".
    const auto config = wordsOf("Config.cfg");
    EXPECT_EQ(settings.gameSpeed, float(classic(config, 1)));
    ASSERT_GE(settings.levelCount, 1);
    for (int row = 0; row < settings.levelCount; ++row) {
        const double g = classic(config, 8 + 12 * size_t(row) + 7);
        EXPECT_GT(g, 0) << "level " << row;
        EXPECT_EQ(settings.levels[row].gravity, float(g)) << "level " << row;
    }
    const auto weapons = wordsOf(settings.levels[0].weaponsFile);
    for (int k = 1; k <= 4; ++k) {
        const size_t row = 2 + 12 * size_t(k - 1);
        EXPECT_EQ(thisLevel.weaponRows[k].speed, float(classic(weapons, row + 1)))
            << "weapon " << k;
        EXPECT_EQ(thisLevel.weaponRows[k].muzzleDrop, float(classic(weapons, row + 5)))
            << "weapon " << k;
        EXPECT_GT(thisLevel.weaponRows[k].speed, 0) << "weapon " << k;
    }
    const auto matchWords = wordsOf(settings.levels[0].matchFile);
    EXPECT_EQ(match.actors[Player1Actor].y, classic(matchWords, 13));
    EXPECT_NE(match.actors[Player1Actor].y, std::trunc(match.actors[Player1Actor].y));

    // Mapper reads the same match file the same way.
    std::ifstream matchIn(settings.levels[0].matchFile);
    const std::string matchText((std::istreambuf_iterator<char>(matchIn)),
                                std::istreambuf_iterator<char>());
    const mapper::MatchActors m = mapper::readMatchActors(matchText);
    ASSERT_GE(m.actorsRead, 1);
    EXPECT_EQ(m.actors[0].y, classic(matchWords, 13));

    // Play: the bots stand still so only the player's own physics count.
    for (int i = 1; i < match.actorCount; ++i)
        match.actors[i].control = 0;
    rightButtonDown(); // the title's right click: the match is shown
    keyDown(VkSpace);
    keyUp(VkSpace);
    ASSERT_EQ(session.gameState, Playing);
    keyDown(VkA); // the previous weapon of the start weapon 2: the rocket
    frame();      // the key's own frame takes it
    keyUp(VkA);
    ASSERT_EQ(match.actors[Player1Actor].weapon, RocketWeapon);

    // Two seconds: the player lands and the energy for a rocket comes back.
    for (int i = 0; i < 120; ++i)
        frame();
    const Actor &p = match.actors[Player1Actor];
    const double footDepth = kindOf(p).footDepth;
    EXPECT_TRUE(walkable(p.x, p.y, p.z));
    EXPECT_FALSE(walkable(p.x, p.y + footDepth + 0.05, p.z)) << "the player is not on the floor";
    const double landed = p.y;
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_NEAR(p.y, landed, 1e-9) << "the player is still falling";

    ASSERT_GE(p.energy, thisLevel.weaponRows[RocketWeapon].energyCost);
    leftButtonDown();
    frame();
    leftButtonUp();
    int slot = -1;
    for (int i = 0; i < MaxShots; ++i)
        if (match.shots[i].active && match.shots[i].owner == Player1Actor &&
            match.shots[i].weapon == RocketWeapon)
            slot = i;
    ASSERT_GE(slot, 0) << "no rocket was fired";
    const double x0 = match.shots[slot].x, y0 = match.shots[slot].y, z0 = match.shots[slot].z;
    double travelled = 0;
    for (int i = 0; i < 60 && match.shots[slot].active; ++i) {
        frame();
        const Shot &s = match.shots[slot];
        travelled = std::max(travelled, std::hypot(s.x - x0, s.y - y0, s.z - z0));
    }
    EXPECT_GT(travelled, 1.0) << "the rocket never left the gun";
}

} // namespace
