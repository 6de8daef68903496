// The match file and the level list as Mapper writes them, judged by the
// game's own readers.
#include "levellist.h"
#include "mapcheck.h"
#include "matchdata.h"

#include "rules/actors/actors.h"
#include "rules/config/config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mapper;

namespace {

// A match file in the game's own layout: header values, three actors, two spawns, with each value
// after its label.
const char *const ShippedMatch = R"(GameMode 1
MaxFrag 10
Regeneration 1
Description Arene
Actors 3
X -8.50 Y -0.48 Z -7.50 Health 100.0 Kind 0 Weapon 2 Control 1 Targetable 1 Team 0
X 0.00 Y -0.48 Z 7.00 Health 100.0 Kind 0 Weapon 1 Control 2 Targetable 1 Team 1
X 3.00 Y -0.01 Z -3.00 Health 1000.0 Kind 5 Weapon 0 Control 0 Targetable 0 Team 0
Spawns 2
X 8.00 Y -0.50 Z 3.00 Heading 111.0
X -8.50 Y -0.50 Z -10.50 Heading 39.0
)";

// A settings file with two levels, each block after a blank line, ending with a newline after its
// last row.
const char *const ShippedConfig = R"(GameSpeed 1.50
HitEffects 1
Spare 0
Levels 2

Map map/base1.map
Match Game.cfg
Weapons wearpon.cfg
Gravity 0.0070
TeamPlay 0
Fog 0

Map map/base2.map
Match Game2.cfg
Weapons wearpon2.cfg
Gravity 0.0070
TeamPlay 1
Fog 0
)";

// An unreadable file gives an empty string, so comparing it with the expected text fails instead
// of stopping the test.
std::string fileText(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// As with any ASSERT in a void helper, a failed open returns from here and the test goes on.
void writeText(const QString &path, const std::string &text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qsizetype(text.size()));
}

// What the game itself makes of a match file, from a fresh start.
MatchData gameReads(const QString &path) {
    // readMatchFile fills the game's globals thisLevel and match; both are reset first so nothing
    // from an earlier case remains, and only the actors and spawns the game counted are copied
    // out.
    thisLevel = Level{};
    match = MatchState{};
    resetMatch();
    readMatchFile(path.toLocal8Bit().constData());
    MatchData m;
    m.gameMode = thisLevel.GameMode;
    m.maxFrag = thisLevel.MaxFrag;
    m.regeneration = thisLevel.Regeneration ? 1 : 0;
    m.description = thisLevel.Description;
    for (int i = 0; i < match.actorCount; ++i) {
        const Actor &a = match.actors[i];
        m.fighters.push_back(
            {a.x, a.y, a.z, a.health, a.kind, a.weapon, a.control, a.targetable, a.team});
    }
    for (int i = 0; i < thisLevel.spawnCount; ++i) {
        const SpawnPoint &s = thisLevel.spawnPoints[i];
        m.starts.push_back({s.x, s.y, s.z, s.heading});
    }
    return m;
}

// Each text is read by the editor's reader from memory and by the game's reader from a file; both
// must give the same data.
TEST(MatchData, ReadsWhatTheGameReads) {
    struct Case {
        const char *name;
        std::string text;
    };
    // 11 actors and 12 spawns with one-letter labels and a z written 2e1: more than the game keeps
    // (10 fighters are already refused below), so the editor's reader must stop where the game's
    // tables do.
    std::string tenActors = "M 2 F 3 R 0 D Duel A 11\n";
    for (int i = 0; i < 11; ++i)
        tenActors += "a " + std::to_string(i) + " b 0 c 1 d 50 e 1 f 2 g 2 h 1 i 3\n";
    tenActors += "S 12\n";
    for (int i = 0; i < 12; ++i)
        tenActors += "a " + std::to_string(i) + " b -0.5 c 2e1 d 90\n";
    // The second case has only L labels and values such as 0x10, 010 and a word, and the last
    // stops after A 0 with no spawn line; whatever the game makes of each, the editor must make
    // the same.
    const std::vector<Case> cases = {
        {"shipped", ShippedMatch},
        {"labels never compared", "L 2 L 0x10 L 010 L Mot L 1 L 1 L 2 L 3 L 4 L 5 L 6 L 2 L 1 L "
                                  "3 L 1 L 4 L 5 L 6 L 7"},
        {"past the tables", tenActors},
        {"no spawn count", "M 1 F 5 R 1 D Vide A 0"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("m.cfg"));
        writeText(path, c.text);
        MatchData read = readMatchData(c.text).data;
        read.regeneration = read.regeneration != 0; // the game keeps only on or off
        EXPECT_EQ(read, gameReads(path));
    }
}

// An actor line cut short: the game stops reading there, so the editor's reader gives no fighters,
// marks the read as not whole and warns with s'arrête.
TEST(MatchData, ReadingSaysWhatTheGameLeavesOut) {
    const MatchRead broken = readMatchData("M 1 F 5 R 1 D Duel A 2 x 1 y 2 z 3 h 100 k 0 w 1");
    EXPECT_FALSE(broken.whole);
    EXPECT_TRUE(broken.data.fighters.empty());
    EXPECT_NE(broken.warning.indexOf(QStringLiteral("s'arrête")), -1);

    // Ten complete actors: the read is whole, but it keeps only MatchMaxFighters of them and says
    // 10 personnages in its warning.
    std::string many = "M 1 F 5 R 1 D Duel A 10\n";
    for (int i = 0; i < 10; ++i)
        many += "x 0 y 0 z 0 h 1 k 0 w 0 c 2 t 1 e 0\n";
    many += "S 0\n";
    const MatchRead read = readMatchData(many);
    EXPECT_TRUE(read.whole);
    EXPECT_EQ(read.data.fighters.size(), size_t(MatchMaxFighters));
    EXPECT_NE(read.warning.indexOf(QStringLiteral("10 personnages")), -1);
}

// Values with no short decimal form must survive writing and reading exactly, and writing what was
// read must give the same text byte for byte.
TEST(MatchData, ReadThenWrittenKeepsEveryValue) {
    MatchData odd = readMatchData(ShippedMatch).data;
    odd.fighters[0].x = 0.1 + 0.2; // no short decimal form
    odd.fighters[1].health = 1e-7;
    odd.starts[1].heading = -1234.5678901234567;
    odd.regeneration = 7; // any number but 0 is on; written back as it was
    // The shipped data and the odd copy both make the same round trip.
    for (const MatchData &m : {readMatchData(ShippedMatch).data, odd}) {
        EXPECT_EQ(checkMatchWritable(m), std::nullopt);
        const std::string text = encodeMatch(m);
        EXPECT_EQ(readMatchData(text).data, m);
        EXPECT_EQ(encodeMatch(readMatchData(text).data), text);
    }
}

// Each edit gives a value the game could not read; checkMatchWritable must name it, and saveMatch
// must return that same message and leave the file as it was.
TEST(MatchData, RefusesWhatTheGameCouldNotReadNamingTheValue) {
    const MatchData shipped = readMatchData(ShippedMatch).data;
    struct Case {
        const char *name;
        std::function<void(MatchData &)> edit;
        const char *named; // in the message
    };
    // By these cases, a description with a blank, an empty one and one of 256 characters are all
    // refused, as are out-of-range codes, a NaN or infinite number, 10 fighters and 11 starts,
    // each named with its place.
    const std::vector<Case> cases = {
        {"two words", [](MatchData &m) { m.description = "Grande arene"; }, "Grande arene"},
        {"no word", [](MatchData &m) { m.description.clear(); }, "description"},
        {"too long", [](MatchData &m) { m.description.assign(256, 'a'); }, "256"},
        {"mode", [](MatchData &m) { m.gameMode = 3; }, "mode de jeu = 3"},
        {"kind", [](MatchData &m) { m.fighters[2].kind = 7; }, "Personnage 3 : type = 7"},
        {"weapon", [](MatchData &m) { m.fighters[0].weapon = -1; }, "arme = -1"},
        {"team", [](MatchData &m) { m.fighters[1].team = 4; }, "équipe = 4"},
        {"nan", [](MatchData &m) { m.starts[1].y = std::nan(""); }, "Point de réapparition 2 : y"},
        {"infinite health", [](MatchData &m) { m.fighters[0].health = HUGE_VAL; }, "santé"},
        {"ten fighters", [](MatchData &m) { m.fighters.resize(10); }, "10 personnages"},
        {"eleven starts", [](MatchData &m) { m.starts.resize(11); }, "11 points"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Game.cfg"));
    // The file holds the shipped text before each case, so an untouched file reads back as exactly
    // that.
    writeText(path, ShippedMatch);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MatchData m = shipped;
        c.edit(m);
        const auto message = checkMatchWritable(m);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->indexOf(QString::fromUtf8(c.named)), -1) << message->toStdString();
        EXPECT_EQ(saveMatch(m, path), message);
        EXPECT_EQ(fileText(path), ShippedMatch);
    }
}

TEST(MatchData, SavedFileIsReadByTheGameAsMeant) {
    QTemporaryDir dir;
    MatchData m;
    m.gameMode = 2;
    m.maxFrag = 3;
    m.regeneration = 0;
    m.description = "Duel";
    // The fields go in the order gameReads fills them: x, y, z, health, kind, weapon, control,
    // targetable, team.
    m.fighters = {{-2.5, -0.48, 1.25, 100, 0, 2, 0, 1, 0}, {3, -0.48, -4, 80, 1, 3, 2, 1, 1}};
    m.starts = {{1, -0.5, 1, 90}};
    const QString path = dir.filePath(QStringLiteral("Duel.cfg"));
    EXPECT_EQ(saveMatch(m, path), std::nullopt);
    EXPECT_EQ(gameReads(path), m);
    // Only the file itself is left: the copy it was written to became the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Duel.cfg")});

    // A path whose folders do not exist gives a message saying so.
    const auto missing = saveMatch(m, dir.filePath(QStringLiteral("nulle/part/Duel.cfg")));
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->indexOf(QStringLiteral("n'existe pas")), -1);
}

TEST(MatchData, EditorPointIsTheActorMirrored) {
    // All three axes flip sign between the game's actor and the editor, so (2, -0.5, -3) becomes
    // (-2, 0.5, 3); setFromEditorPoint turns it back and leaves heading at 0.
    const EditorPoint p = editorPointOf(2, -0.5, -3);
    EXPECT_EQ(p.x, -2);
    EXPECT_EQ(p.y, 0.5); // above the floor reads positive
    EXPECT_EQ(p.z, 3);
    MatchStart s;
    setFromEditorPoint(s.x, s.y, s.z, p);
    EXPECT_EQ(s, (MatchStart{2, -0.5, -3, 0}));
}

// The row added to the game's list in the tests below; its gravity of 0.006 must be written as
// 0.006.
LevelRow arenaRow() {
    LevelRow row;
    row.mapFile = "map/salle.map";
    row.matchFile = "Salle.cfg";
    row.weaponsFile = "wearpon.cfg";
    row.gravity = 0.006f;
    row.teamPlay = 1;
    row.fog = 1;
    return row;
}

TEST(LevelList, AddedRowKeepsEverythingElseByte_ForByte) {
    const LevelAdded added = addLevelRow(ShippedConfig, arenaRow());
    ASSERT_TRUE(added.text.has_value()) << added.message.toStdString();
    std::string expected = ShippedConfig;
    // The eight characters "Levels 2" become "Levels 3"; nothing else in the old text changes.
    expected.replace(expected.find("Levels 2"), 8, "Levels 3");
    // The new row goes in before the file's last character, its closing newline, after a blank
    // line like the rows before it.
    expected.insert(expected.size() - 1, "\n\nMap map/salle.map\nMatch Salle.cfg\nWeapons "
                                         "wearpon.cfg\nGravity 0.006\nTeamPlay 1\nFog 1");
    EXPECT_EQ(*added.text, expected);

    // Text after the list, which the game never reads, stays after it.
    const LevelAdded withTail =
        addLevelRow(std::string(ShippedConfig) + "notes libres\n", arenaRow());
    ASSERT_TRUE(withTail.text.has_value());
    // The last 14 characters are the newline, the 12 characters of "notes libres" and the final
    // newline.
    EXPECT_EQ(withTail.text->substr(withTail.text->size() - 14), "\nnotes libres\n");
}

TEST(LevelList, TheGameReadsTheNewRow) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.cfg"));
    writeText(path, ShippedConfig);
    ASSERT_EQ(addLevelToFile(path, arenaRow()), std::nullopt);
    // Resetting first means the count and the rows come only from this file.
    resetSettings();
    readSettingsFile(path.toLocal8Bit().constData());
    // The two rows already in the file keep their values, the second still naming Game2.cfg, and
    // the new row comes third.
    ASSERT_EQ(settings.levelCount, 3);
    EXPECT_FLOAT_EQ(settings.gameSpeed, 1.5f);
    EXPECT_STREQ(settings.levels[1].matchFile, "Game2.cfg");
    const LevelEntry &e = settings.levels[2];
    EXPECT_STREQ(e.mapFile, "map/salle.map");
    EXPECT_STREQ(e.matchFile, "Salle.cfg");
    EXPECT_STREQ(e.weaponsFile, "wearpon.cfg");
    EXPECT_EQ(e.gravity, 0.006f);
    EXPECT_EQ(e.teamPlay, 1);
    EXPECT_EQ(e.fog, 1);
}

// Each refused row must leave the file byte for byte as it was written.
TEST(LevelList, RefusesAndLeavesTheFileAlone) {
    std::string full = "GameSpeed 1 HitEffects 0 Spare 0 Levels 10\n";
    for (int i = 0; i < 10; ++i)
        full += "Map a.map Match G.cfg Weapons w.cfg Gravity 0.007 TeamPlay 0 Fog 0\n";
    struct Case {
        const char *name;
        std::string config;
        std::function<void(LevelRow &)> edit;
        const char *named;
    };
    // The cases are a list already at 10 levels, a file that ends partway through a row, a map
    // name of 4 + 36 = 40 characters, a blank in a name, and no weapons file; each message must
    // contain the words given.
    const std::vector<Case> cases = {
        {"list full", full, [](LevelRow &) {}, "10 niveaux"},
        {"broken file", "GameSpeed 1 HitEffects 0 Spare 0 Levels 2 Map a.map", [](LevelRow &) {},
         "jusqu'au bout"},
        {"long name", ShippedConfig, [](LevelRow &r) { r.mapFile = "map/" + std::string(36, 'n'); },
         "40 caractères"},
        {"blank in name", ShippedConfig, [](LevelRow &r) { r.matchFile = "Mon match.cfg"; },
         "Mon match.cfg"},
        {"no weapons file", ShippedConfig, [](LevelRow &r) { r.weaponsFile.clear(); }, "armes"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.cfg"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeText(path, c.config);
        LevelRow row = arenaRow();
        c.edit(row);
        const auto message = addLevelToFile(path, row);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->indexOf(QString::fromUtf8(c.named)), -1) << message->toStdString();
        EXPECT_EQ(fileText(path), c.config);
    }
}

// A name inside the folder comes back relative to it; a name outside gives nullopt.
TEST(LevelList, NamesAreFoundFromTheGameFolder) {
    const QDir game(QStringLiteral("/jeu/korvane"));
    EXPECT_EQ(nameInGameFolder(game, QStringLiteral("/jeu/korvane/map/salle.map")),
              std::optional<std::string>("map/salle.map"));
    EXPECT_EQ(nameInGameFolder(game, QStringLiteral("/jeu/autre/salle.map")), std::nullopt);
}

// One room 12 x 4 x 12, floor at 0; a bot and player 1 apart, two start
// points apart, as placed in the editor's axes.
struct Level {
    // This Level, declared after gameReads, is not the Level that gameReads resets; it pairs an
    // editor document with its match.
    Document doc;
    MatchData match;
};

// Fighter 0, under control 0, stands still; fighter 1, on team 1, otherwise keeps the MatchFighter
// defaults. They stand 8 apart across the room's middle, and the starts are at (-3, -3) and (3,
// 3).
Level duelRoom() {
    Level l;
    // Incrementing count before at() puts the block at the new last index.
    Block &b = l.doc.empty().at(++l.doc.empty().count);
    b.x1 = -6, b.y1 = 4, b.z1 = -6, b.x2 = 6, b.y2 = 0, b.z2 = 6;
    l.match.fighters.resize(2);
    l.match.fighters[0].control = 0;
    l.match.fighters[1].team = 1;
    setFromEditorPoint(l.match.fighters[0].x, l.match.fighters[0].y, l.match.fighters[0].z,
                       {-4, 0.5, 0});
    setFromEditorPoint(l.match.fighters[1].x, l.match.fighters[1].y, l.match.fighters[1].z,
                       {4, 0.5, 0});
    l.match.starts.resize(2);
    setFromEditorPoint(l.match.starts[0].x, l.match.starts[0].y, l.match.starts[0].z,
                       {-3, 0.5, -3});
    setFromEditorPoint(l.match.starts[1].x, l.match.starts[1].y, l.match.starts[1].z, {3, 0.5, 3});
    return l;
}

// Each case edits the duel; an empty said means checkMap must say nothing at all, and otherwise
// the first line containing said must point at the given fighter or start, counted from 0, with -1
// for none.
TEST(MatchCheck, FightersAndStartsAreJudged) {
    struct Case {
        const char *name;
        std::function<void(MatchData &)> edit;
        int teamPlay;
        const char *said; // empty: nothing said about the match
        int fighter, start;
    };
    // Fighters and starts both have x, y and z, so one generic lambda moves either.
    const auto move = [](auto &who, EditorPoint p) { setFromEditorPoint(who.x, who.y, who.z, p); };
    // A crate of kind 5 or a bot left at control 0 leaves one fighter, and that line names fighter
    // 0; with teamPlay 1, putting both on team 0 makes a single team.
    const std::vector<Case> cases = {
        {"a fair duel", [](MatchData &) {}, 0, "", -1, -1},
        {"teams apart", [](MatchData &) {}, 1, "", -1, -1},
        {"in the wall",
         [&](MatchData &m) {
             // An x of 7 lies past the room's wall at 6.
             move(m.fighters[1], {7, 0.5, 0});
         },
         0, "n'est pas debout", 1, -1},
        {"start under the floor",
         [&](MatchData &m) {
             // A y of -1 is below the floor at 0.
             move(m.starts[1], {3, -1, 3});
         },
         0, "n'est pas debout", -1, 1},
        {"fighters in each other",
         [&](MatchData &m) {
             // This puts fighter 1 about 0.22 from fighter 0 at (-4, 0.5, 0).
             move(m.fighters[1], {-3.8, 0.5, 0.1});
         },
         0, "l'un dans l'autre", 1, -1},
        {"starts in each other",
         [&](MatchData &m) {
             // This puts start 1 at 0.2 from start 0 at (-3, 0.5, -3).
             move(m.starts[1], {-3, 0.5, -3.2});
         },
         0, "l'un dans l'autre", -1, 1},
        {"a fighter and a crate", [](MatchData &m) { m.fighters[1].kind = 5; }, 0, "1 combattant",
         0, -1},
        {"bot left idle", [](MatchData &m) { m.fighters[1].control = 0; }, 0, "1 combattant", 0,
         -1},
        {"one team", [](MatchData &m) { m.fighters[1].team = 0; }, 1, "même équipe", 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Level l = duelRoom();
        c.edit(l.match);
        const auto lines = checkMap(l.doc, &l.match, QStringLiteral("Duel.cfg"), c.teamPlay);
        if (!*c.said) {
            for (const CheckLine &line : lines)
                ADD_FAILURE() << line.text.toStdString();
            continue;
        }
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const CheckLine &line) {
            return line.text.contains(QString::fromUtf8(c.said));
        });
        ASSERT_NE(found, lines.end());
        EXPECT_EQ(found->fighter, c.fighter) << found->text.toStdString();
        EXPECT_EQ(found->start, c.start);
    }
}

// A wall across the duel room: each side says whom it cannot reach, on the
// game's own walk graph; teammates are not sought.
TEST(MatchCheck, FightersAndStartsThatCannotReachEachOtherAreNamed) {
    Level l = duelRoom();
    Block &wall = l.doc.full().at(++l.doc.full().count);
    // A full block from x -0.5 to 0.5, across all of z and the whole height, parts the fighters at
    // x -4 and 4 and parts the two starts.
    wall.x1 = -0.5, wall.y1 = 4, wall.z1 = -6, wall.x2 = 0.5, wall.y2 = 0, wall.z2 = 6;
    using Said = std::vector<std::pair<std::string, std::pair<int, int>>>;
    // Every line checkMap gives, in order, with its fighter and start indexes.
    const auto sayings = [&](int teamPlay) {
        Said said;
        for (const CheckLine &line :
             checkMap(l.doc, &l.match, QStringLiteral("Duel.cfg"), teamPlay))
            said.push_back({line.text.toStdString(), {line.fighter, line.start}});
        return said;
    };
    // The messages count from 1 and the pairs from 0; each start names only the fighter across the
    // wall from it.
    const Said want = {
        {"Le combattant 1 ne peut pas atteindre le combattant 2", {0, -1}},
        {"Le combattant 2 ne peut pas atteindre le combattant 1", {1, -1}},
        {"Le point de réapparition 1 ne peut pas atteindre le combattant 2", {-1, 0}},
        {"Le point de réapparition 2 ne peut pas atteindre le combattant 1", {-1, 1}},
    };
    EXPECT_EQ(sayings(0), want);

    l.match.fighters[1].team = 0; // teammates: nobody to reach across the wall
    // A copy of fighter 1 on team 1 becomes fighter 3, 2 from it along z, on the same side of the
    // wall.
    l.match.fighters.push_back(l.match.fighters[1]);
    l.match.fighters[2].team = 1;
    l.match.fighters[2].z = l.match.fighters[1].z - 2;
    // Fighters 1 and 2, now on one team, are not sought across the wall; the start lines stay as
    // they were.
    const Said teams = {
        {"Le combattant 1 ne peut pas atteindre le combattant 3", {0, -1}},
        {"Le combattant 3 ne peut pas atteindre le combattant 1", {2, -1}},
        {"Le point de réapparition 1 ne peut pas atteindre le combattant 2", {-1, 0}},
        {"Le point de réapparition 2 ne peut pas atteindre le combattant 1", {-1, 1}},
    };
    EXPECT_EQ(sayings(1), teams);
}

} // namespace
