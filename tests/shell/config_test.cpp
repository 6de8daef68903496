/*
 * Tests WordReader, which skips a label word and parses the value after it, and the three readers
 * of config files that fill the shared settings, thisLevel and match tables from it. Labels are
 * never checked, so values are taken by position, and once a read fails every later read leaves
 * its value unchanged, which explains how actor, spawn and level counts degrade. The ConfigFiles
 * fixture writes each file into a folder of its own. captureBoxesAndExits turns a reader's error
 * box into a record and its exit into an ExitCalled exception that the tests can check.
 */
#include "glcontext.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// before is the value placed in the int ahead of the read, so a case can tell a value left
// unchanged from one set to the same number.
struct IntCase {
    const char *text;
    int before;
    int expected;
    bool failed;
};

// The cases show C's integer prefixes: a leading 0 is octal and 0x or 0X is hexadecimal. A word
// that is not a number sets 0 and fails, end of input leaves the value and fails, and overflow
// clamps to INT_MAX or INT_MIN without failing.
TEST(WordReader, IntegersFollowTheLexicalRules) {
    const IntCase cases[] = {
        {"L 42", 7, 42, false},
        {"L -17", 7, -17, false},
        {"L +5", 7, 5, false},
        {"L 010", 7, 8, false},   // octal
        {"L 0x10", 7, 16, false}, // hexadecimal
        {"L 0X1f", 7, 31, false},
        {"L 0", 7, 0, false},
        {"L abc", 7, 0, true}, // not a number: 0 and the reading stops
        {"L", 7, 7, true},     // end of file: unchanged
        {"", 7, 7, true},
        {"L 99999999999", 7, INT_MAX, false}, // clamped
        {"L -99999999999", 7, INT_MIN, false},
    };
    for (const IntCase &c : cases) {
        WordReader r(c.text);
        int v = c.before;
        r.skipLabel();
        r.readInt(v);
        EXPECT_EQ(v, c.expected) << c.text;
        EXPECT_EQ(r.failed(), c.failed) << c.text;
    }
}

TEST(WordReader, RealsAndStickyFailure) {
    // Each read consumes a label and then a value, so "c x" gives the label c and the bad value x,
    // and the failure stays set from then on.
    WordReader r("a 1.5 b -2e2 c x d 3.0");
    float f = 9;
    double d = 9;
    r.skipLabel();
    r.readFloat(f);
    EXPECT_FLOAT_EQ(f, 1.5f);
    r.skipLabel();
    r.readDouble(d);
    EXPECT_DOUBLE_EQ(d, -200.0);
    r.skipLabel();
    r.readDouble(d); // "x" is no real: the value stays, the reading stops
    EXPECT_DOUBLE_EQ(d, -200.0);
    EXPECT_TRUE(r.failed());
    r.skipLabel();
    r.readFloat(f); // every later read leaves its value unchanged
    EXPECT_FLOAT_EQ(f, 1.5f);
    int i = 4;
    r.readInt(i);
    EXPECT_EQ(i, 4);
}

// Real numbers as the C library reads them in the "C" locale, read straight
// into the field's own precision; "rest" is the word the next read meets.
TEST(WordReader, RealNumbersFollowTheLexicalRules) {
    // The long decimal lies just above 1 + 2^-24, the midpoint between 1 and this float. Read
    // through a double, it lands exactly on the midpoint and ties to even at 1; rounded once from
    // the text, it goes up to nextAfterOne.
    const float nextAfterOne = std::nextafter(1.0f, 2.0f);
    const struct {
        const char *text;
        float expected;
        bool failed;
        const char *rest;
    } cases[] = {
        {"L .5 z", 0.5f, false, "z"},
        {"L 5. z", 5.0f, false, "z"},
        {"L -0.25 z", -0.25f, false, "z"},
        {"L +.5 z", 0.5f, false, "z"},
        {"L 2E-1 z", 0.2f, false, "z"},
        {"L 1,5 z", 1.0f, false, ",5"}, // a comma ends the number whatever the locale
        {"L 1.5.3 z", 1.5f, false, ".3"},
        {"L 1e z", 7.0f, true, ""}, // an exponent mark with no digits: malformed
        {"L 1e+ z", 7.0f, true, ""},
        {"L 1e40 z", 7.0f, true, ""}, // beyond a float: a failure, never infinity
        {"L -1e40 z", 7.0f, true, ""},
        {"L 1e-50 z", 0.0f, false, "z"}, // below a float's smallest: its nearest value
        {"L inf z", 7.0f, true, ""},
        {"L nan z", 7.0f, true, ""},
        {"L . z", 7.0f, true, ""},
        {"L - z", 7.0f, true, ""},
        {"L 0x1p3 z", 0.0f, false, "x1p3"}, // no hexadecimal reals
        // Rounded once, from the text: a double first would land on 1.
        {"L 1.00000005960464477539062500001 z", nextAfterOne, false, "z"},
    };
    // f starts at 7, so a failed read shows as 7; the word read afterwards shows where parsing
    // stopped, and it is empty after a failure because failure is sticky.
    for (const auto &c : cases) {
        WordReader r(c.text);
        float f = 7.0f;
        r.skipLabel();
        r.readFloat(f);
        EXPECT_EQ(f, c.expected) << c.text;
        EXPECT_EQ(r.failed(), c.failed) << c.text;
        std::string rest;
        r.word(rest, 255);
        EXPECT_EQ(rest, c.rest) << c.text;
    }
    // The same text in double precision.
    const struct {
        const char *text;
        double expected;
        bool failed;
    } doubles[] = {
        {"L 1e40", 1e40, false},
        {"L 1e400", 7.0, true},
        {"L -1e-400", -0.0, false},
        {"L 1.00000005960464477539062500001", 1.0000000596046448, false},
        {"L +.5", 0.5, false},
        {"L 1e", 7.0, true},
    };
    for (const auto &c : doubles) {
        WordReader r(c.text);
        double d = 7.0;
        r.skipLabel();
        r.readDouble(d);
        EXPECT_EQ(d, c.expected) << c.text;
        EXPECT_EQ(r.failed(), c.failed) << c.text;
    }
}

TEST(WordReader, StrictIntegerFailsOutsideThirtyTwoBits) {
    // 4294967296 is 2^32. readIntStrict keeps the old value and fails here, where readInt would
    // clamp it.
    WordReader r("L 4294967296 L 3");
    int v = 5;
    r.skipLabel();
    r.readIntStrict(v);
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(r.failed());
}

TEST(WordReader, LongWordsAreCutToTheirBuffer) {
    std::string longWord(60, 'm');
    WordReader r("label " + longWord + " next");
    char name[NameSize];
    r.skipLabel();
    r.readWord(name, sizeof name);
    // The rest of the long word is dropped rather than left for the next read, which meets "next".
    EXPECT_EQ(std::string(name), std::string(39, 'm'));
    std::string w;
    r.word(w, 255);
    EXPECT_EQ(w, "next");
}

class ConfigFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test name make the folder differ between tests and between runs.
        dir = std::filesystem::temp_directory_path() /
              ("korvane_cfg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // The readers write shared tables, so each test resets them and captures boxes and exits
        // anew.
        captureBoxesAndExits();
        resetMatch();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string &name, const std::string &text) {
        std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(ConfigFiles, SettingsFileWithLevels) {
    // The label words are free text: only position counts, giving speed, hit, spare, the level
    // count, then seven values per level.
    std::string p = write("Config.cfg", "speed 2.5 hit 1 spare 2 levels 3\n"
                                        "map map/a.map match Game.cfg arms wearpon.cfg grav 0.01 "
                                        "team 1 fog 2\n"
                                        "map map/b.map match G2.cfg arms w2.cfg grav 0.02 team -1 "
                                        "fog 1\n"
                                        "map map/c.map match G3.cfg arms w3.cfg grav 0.03 team 0 "
                                        "fog 0\n");
    readSettingsFile(p.c_str());
    EXPECT_FLOAT_EQ(settings.gameSpeed, 2.5f);
    EXPECT_TRUE(settings.hitEffects);
    EXPECT_FALSE(settings.spareSwitch);
    ASSERT_EQ(settings.levelCount, 3);
    EXPECT_STREQ(settings.levels[0].mapFile, "map/a.map");
    EXPECT_STREQ(settings.levels[1].matchFile, "G2.cfg");
    EXPECT_STREQ(settings.levels[2].weaponsFile, "w3.cfg");
    EXPECT_FLOAT_EQ(settings.levels[1].gravity, 0.02f);
    EXPECT_EQ(settings.levels[0].teamPlay, 1);
    EXPECT_EQ(settings.levels[0].fog, 2);

    // With three levels, advanceLevel steps 0 to 1 to 2 and then back to 0.
    settings.currentLevel = 0;
    advanceLevel();
    EXPECT_EQ(settings.currentLevel, 1);
    advanceLevel();
    advanceLevel();
    EXPECT_EQ(settings.currentLevel, 0); // wraps after the last level
}

// Twelve levels are announced; reading stops at the list's capacity, and levels[9] still holds
// map9.
TEST_F(ConfigFiles, MoreLevelsThanTheListHoldsAreNotRead) {
    std::string text = "s 3 h 0 x 0 n 12\n";
    for (int i = 0; i < 12; ++i)
        text += "m map" + std::to_string(i) + " g G w W gr 0 t 0 f 0\n";
    readSettingsFile(write("Config.cfg", text).c_str());
    EXPECT_EQ(settings.levelCount, MaxLevels);
    EXPECT_STREQ(settings.levels[9].mapFile, "map9");
}

TEST_F(ConfigFiles, MissingFilesEndWithTheirMessageAndCodeOne) {
    // The message names the reader's usual file, whatever path it was given.
    struct Case {
        void (*reader)(const char *);
        const char *text;
    } cases[] = {{readSettingsFile, "Could not find Config.cfg file!"},
                 {readMatchFile, "Could not find Game.cfg file!"},
                 {readWeaponsFile, "Could not find wearpon.cfg file!"}};
    for (const Case &c : cases) {
        // Boxes from earlier cases are cleared so that each case counts only its own.
        capturedBoxes().clear();
        std::string missing = (dir / "nothing-here.cfg").string();
        try {
            c.reader(missing.c_str());
            FAIL() << "no exit for " << c.text;
        } catch (const ExitCalled &e) {
            EXPECT_EQ(e.code, 1);
        }
        ASSERT_EQ(capturedBoxes().size(), 1u);
        EXPECT_EQ(capturedBoxes()[0].text, c.text);
        EXPECT_EQ(capturedBoxes()[0].caption, "Error");
    }
}

TEST_F(ConfigFiles, MatchFileAddsActorsAndSpawnPoints) {
    // Misspelt labels still read, since labels are skipped, and MaxFrag's "010" is octal, giving
    // 8.
    std::string p = write("Game.cfg", "GameMode: 2 MaxFrag: 010 Regeneration: 0 "
                                      "Descritpion: Arene Acteurs 2\n"
                                      "x 1 y -2 z 3 h 100 k 2 w 1 c 2 t 1 e 3\n"
                                      "x 4 y 5 z 6 h 50 k 4 w 3 c 0 t 0 e 1\n"
                                      "Spawn 1 x 7 y 8 z 9 a 90\n");
    readMatchFile(p.c_str());
    EXPECT_EQ(thisLevel.GameMode, 2);
    EXPECT_EQ(thisLevel.MaxFrag, 8);
    EXPECT_FALSE(thisLevel.Regeneration);
    EXPECT_STREQ(thisLevel.Description, "Arene");
    ASSERT_EQ(match.actorCount, 2);
    EXPECT_DOUBLE_EQ(match.actors[0].y, -2);
    EXPECT_EQ(match.actors[0].kind, 2);
    EXPECT_EQ(match.actors[0].control, 2);
    EXPECT_EQ(match.actors[0].team, 3);
    EXPECT_EQ(match.actors[1].weapon, 3);
    // A new actor's fixed starting values.
    EXPECT_EQ(match.actors[1].energy, 1);
    EXPECT_EQ(match.actors[1].fov, 65);
    EXPECT_EQ(match.actors[1].carried, -1);
    EXPECT_EQ(match.actors[1].anim, 2);
    EXPECT_EQ(match.actors[1].nextAnim, 2);
    EXPECT_EQ(match.actors[1].frags, 0);
    ASSERT_EQ(thisLevel.spawnCount, 1);
    EXPECT_DOUBLE_EQ(thisLevel.spawnPoints[0].heading, 90);
}

TEST_F(ConfigFiles, TwoWordDescriptionShiftsTheRest) {
    // "Grande" is the description; "Arene" becomes the label of the count,
    // "Acteurs" is read as the count and fails: no actors, spawns kept.
    thisLevel.spawnCount = 1;
    // The spawn point is preset so that one kept unchanged can be told apart from one read.
    thisLevel.spawnPoints[0] = {1, 2, 3, 4};
    readMatchFile(write("Game.cfg", "m 1 f 5 r 1 d Grande Arene Acteurs 1 "
                                    "x 1 y 1 z 1 h 1 k 1 w 1 c 1 t 1 e 1 s 0")
                      .c_str());
    EXPECT_STREQ(thisLevel.Description, "Grande");
    EXPECT_EQ(match.actorCount, 0);
    EXPECT_EQ(thisLevel.spawnCount, 1);
    EXPECT_DOUBLE_EQ(thisLevel.spawnPoints[0].x, 1);
}

TEST_F(ConfigFiles, SpawnCountFailures) {
    // A count that is no number reads as 0; one never reached keeps the old points.
    const struct {
        const char *tail;
        int count;
    } cases[] = {
        {"s none x 7 y 8 z 9 a 0", 0},
        {"s", 1},
        {"", 1},
        {"s 1 x 7 y 8 z 9 a 0", 1},
    };
    for (const auto &c : cases) {
        // "s none" reads as 0 like a non-numeric integer, giving no spawns; "s" and "" end the
        // input before the count, so the preset count of 1 stays.
        thisLevel.spawnCount = 1;
        thisLevel.spawnPoints[0] = {1, 2, 3, 4};
        readMatchFile(write("Game.cfg", std::string("m 1 f 5 r 1 d D n 0 ") + c.tail).c_str());
        EXPECT_EQ(thisLevel.spawnCount, c.count) << c.tail;
    }
}

TEST_F(ConfigFiles, MaxFragOutOfRangeStopsTheReading) {
    thisLevel.GameMode = 1;
    thisLevel.Regeneration = true;
    // 3000000000 does not fit 32 bits, so MaxFrag's read fails: GameMode, read before it, is set,
    // while Regeneration and the actors after it are never reached.
    readMatchFile(write("Game.cfg", "m 2 f 3000000000 r 0 d D n 1 x 1 y 1 z 1 h 1 k 1 w 1 c 1 "
                                    "t 1 e 1 s 0")
                      .c_str());
    EXPECT_EQ(thisLevel.GameMode, 2);
    EXPECT_TRUE(thisLevel.Regeneration); // not reached
    EXPECT_EQ(match.actorCount, 0);
}

TEST_F(ConfigFiles, ActorAndSpawnCapacities) {
    // Eleven actors and twelve spawns are announced; actors stop at 9 because the next slot is the
    // camera's, and spawns stop at MaxSpawnPoints.
    std::string text = "m 1 f 5 r 1 d D n 11\n";
    for (int i = 0; i < 11; ++i)
        text += "x " + std::to_string(i) + " y 0 z 0 h 100 k 0 w 0 c 2 t 1 e 0\n";
    text += "s 12\n";
    for (int i = 0; i < 12; ++i)
        text += "x " + std::to_string(i) + " y 0 z 0 a 0\n";
    // A marker on the camera slot shows whether the actor list overwrote it.
    match.actors[CameraActor].x = 123;
    readMatchFile(write("Game.cfg", text).c_str());
    EXPECT_EQ(match.actorCount, 9); // slot 9 stays the camera
    EXPECT_DOUBLE_EQ(match.actors[8].x, 8);
    EXPECT_DOUBLE_EQ(match.actors[CameraActor].x, 123);
    EXPECT_EQ(thisLevel.spawnCount, MaxSpawnPoints);
    EXPECT_DOUBLE_EQ(thisLevel.spawnPoints[9].x, 9);
}

TEST_F(ConfigFiles, FailureMidActorsRepeatsTheLastValues) {
    // The count of 3 stands as announced; actor 1 gets x 9, then its failed y and every later
    // field keep actor 0's values, and actor 2 is a full copy of actor 0, health 40.
    readMatchFile(write("Game.cfg", "m 1 f 5 r 1 d D n 3 x 1 y 2 z 3 h 40 k 2 w 1 c 2 t 1 e 0 "
                                    "x 9 y oops")
                      .c_str());
    ASSERT_EQ(match.actorCount, 3);
    EXPECT_DOUBLE_EQ(match.actors[1].x, 9);
    EXPECT_DOUBLE_EQ(match.actors[1].y, 2);
    EXPECT_DOUBLE_EQ(match.actors[2].health, 40);
}

TEST_F(ConfigFiles, WeaponsFileFillsRowsInPlace) {
    // Rows are filled from 1 upward, because row 0 is the hand and is never written.
    readWeaponsFile(write("wearpon.cfg", "n 2 s 1.5 d 30 m 0.1 r 800 v 3 e 10 "
                                         "s 4 d 5 m 0.2 r 100 v 1 e 2")
                        .c_str());
    EXPECT_FLOAT_EQ(thisLevel.weaponRows[1].speed, 1.5f);
    EXPECT_EQ(thisLevel.weaponRows[1].damage, 30);
    EXPECT_FLOAT_EQ(thisLevel.weaponRows[1].reloadMs, 800);
    EXPECT_EQ(thisLevel.weaponRows[1].viewFrame, 3);
    EXPECT_EQ(thisLevel.weaponRows[1].energyCost, 10);
    // A second file with one row leaves row 2 as it was; row 0 is the hand.
    readWeaponsFile(write("w2.cfg", "n 1 s 9 d 9 m 9 r 9 v 9 e 9").c_str());
    EXPECT_FLOAT_EQ(thisLevel.weaponRows[1].speed, 9);
    EXPECT_EQ(thisLevel.weaponRows[2].damage, 5);
    EXPECT_EQ(thisLevel.weaponRows[0].damage, 0);
    EXPECT_EQ(thisLevel.weaponRows[0].energyCost, 0);
}

TEST_F(ConfigFiles, WeaponRowsPastTheTableAreNotRead) {
    // Row i gets speed i, so weaponRows[9].speed == 9 shows the rows up to 9 were read, and row 0
    // stays untouched.
    std::string text = "n 12 ";
    for (int i = 1; i <= 12; ++i)
        text += "s " + std::to_string(i) + " d 1 m 0 r 0 v 0 e 1 ";
    readWeaponsFile(write("wearpon.cfg", text).c_str());
    EXPECT_FLOAT_EQ(thisLevel.weaponRows[9].speed, 9);
    EXPECT_FLOAT_EQ(thisLevel.weaponRows[0].speed, 0);
}

} // namespace
