// A level made with Mapper's commands played by the game's own rules.
#include "document.h"
#include "levellist.h"
#include "mapfile.h"
#include "matchdata.h"
#include "playlevel.h"

#include "rules/matchplay/matchplay.h"
#include "small_levels.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace mapper;

namespace {

const char *const Weapons = R"(Weapons 4
Speed 0.150 Damage 50 MuzzleDrop 0.02 ReloadMs 800 ViewFrame 0 EnergyCost 12
Speed 0.300 Damage 20 MuzzleDrop 0.02 ReloadMs 400 ViewFrame 0 EnergyCost 4
Speed 0.400 Damage 6 MuzzleDrop 0.02 ReloadMs 100 ViewFrame 0 EnergyCost 1
Speed 0.500 Damage 60 MuzzleDrop 0.02 ReloadMs 1500 ViewFrame 0 EnergyCost 25
)";

const char *const Settings = R"(GameSpeed 1.50
HitEffects 1
Spare 0
Levels 1

Map map/base1.map
Match Game.cfg
Weapons wearpon.cfg
Gravity 0.0070
TeamPlay 0
Fog 0
)";

void writeText(const QString &path, const char *text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// One room 12 x 4 x 12 with its floor at 0, made as the editor makes blocks.
Document room() {
    Document doc;
    EXPECT_TRUE(newBlock(doc, EmptyList));
    mapper::Block &b = doc.empty().at(1);
    b.x1 = -6, b.y1 = 4, b.z1 = -6;
    b.x2 = 6, b.y2 = 0, b.z2 = 6;
    selectNone(doc);
    return doc;
}

// Player 1, who stands still in these plays, and two bots, two start points;
// the first kill wins. With player 1 never firing, the bots decide the match.
MatchData duel() {
    MatchData m;
    m.gameMode = 1;
    m.maxFrag = 1;
    m.regeneration = 1;
    m.description = "Duel";
    MatchFighter player;
    player.control = 0;
    player.weapon = 0;
    MatchFighter bot;
    bot.weapon = 2;
    bot.team = 1;
    setFromEditorPoint(player.x, player.y, player.z, {-4, 0.5, 0});
    setFromEditorPoint(bot.x, bot.y, bot.z, {4, 0.5, 0});
    MatchFighter other = bot;
    other.team = 2;
    setFromEditorPoint(other.x, other.y, other.z, {0, 0.5, 4});
    m.fighters = {player, bot, other};
    MatchStart a, b;
    setFromEditorPoint(a.x, a.y, a.z, {-3, 0.5, -3});
    setFromEditorPoint(b.x, b.y, b.z, {3, 0.5, 3});
    b.heading = 180;
    m.starts = {a, b};
    return m;
}

class GameFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = QDir::currentPath();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("map")));
        writeText(dir_.filePath(QStringLiteral("wearpon.cfg")), Weapons);
        writeText(dir_.filePath(QStringLiteral("Config.cfg")), Settings);
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override { QDir::setCurrent(home_); }
    QTemporaryDir dir_;
    QString home_;
};

TEST_F(GameFolder, LevelMadeInMapperIsPlayedToADecidedMatch) {
    // "Enregister", "Enregistrer le match", then "Ajouter au jeu".
    const QString mapPath = dir_.filePath(QStringLiteral("map/salle.map"));
    const QString matchPath = dir_.filePath(QStringLiteral("Salle.cfg"));
    ASSERT_TRUE(save(room(), mapPath).ok);
    ASSERT_EQ(saveMatch(duel(), matchPath), std::nullopt);
    LevelRow row;
    row.mapFile = *nameInGameFolder(QDir::current(), mapPath);
    row.matchFile = *nameInGameFolder(QDir::current(), matchPath);
    row.weaponsFile = "wearpon.cfg";
    ASSERT_EQ(addLevelToFile(QStringLiteral("Config.cfg"), row), std::nullopt);

    // The game's settings reader, level loading and frame, from its folder.
    ASSERT_EQ(matchplay::levelCount(), 2);
    for (double ms : PlayFrameTimes) {
        SCOPED_TRACE(ms);
        const matchplay::Outcome o = matchplay::play(1, matchplay::startsFor(ms, 1)[0], 18000);
        EXPECT_TRUE(o.decided);
        EXPECT_TRUE(o.winner == 1 || o.winner == 2) << o.winner;
        EXPECT_EQ(o.escapedBots, 0);
    }
}

TEST_F(GameFolder, JouerLaPartieReportsTheOutcomeAndAPlace) {
    const PlayReport report = playLevel(room(), duel(), PlaySetup{});
    ASSERT_TRUE(report.played);
    ASSERT_GE(report.lines.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(report.lines[size_t(i)].text.indexOf(QStringLiteral("partie décidée")), -1)
            << report.lines[size_t(i)].text.toStdString();
        EXPECT_NE(report.lines[size_t(i)].text.indexOf(QStringLiteral("gagnant : Personnage")), -1);
    }
    const PlayLine &still = report.lines.back();
    ASSERT_TRUE(still.hasPlace) << still.text.toStdString();
    EXPECT_NE(still.text.indexOf(QStringLiteral("immobile")), -1);
    EXPECT_GE(still.fighter, 1); // player 1 is not a bot
    EXPECT_TRUE(still.text.startsWith(QStringLiteral("Personnage %1 ").arg(still.fighter + 1)));
    // The place lies in the room.
    EXPECT_LE(std::abs(still.place.x), 6);
    EXPECT_LE(std::abs(still.place.z), 6);
    EXPECT_GE(still.place.y, 0);
    EXPECT_LE(still.place.y, 4);
    // Said in the numbers the pointer readout and the fields give there.
    const auto readout = [](double v) {
        return QLocale().toString(std::round(-v * 10) / 10 + 0.0, 'f', 1);
    };
    EXPECT_TRUE(still.text.endsWith(
        QStringLiteral("vers X:%1 Y:%2 Z:%3.")
            .arg(readout(still.place.x), readout(still.place.y), readout(still.place.z))))
        << still.text.toStdString();
}

TEST_F(GameFolder, UndecidedForWantOfBotsSaysWhy) {
    MatchData m = duel();
    m.fighters.pop_back();
    m.fighters[1].control = 0; // left standing, like the player
    const PlayReport report = playLevel(room(), m, PlaySetup{});
    ASSERT_TRUE(report.played);
    ASSERT_GE(report.lines.size(), 3u);
    EXPECT_NE(report.lines[0].text.indexOf(QStringLiteral("non décidée")), -1);
    EXPECT_NE(report.lines[1].text.indexOf(QStringLiteral("non décidée")), -1);
    EXPECT_NE(report.lines[2].text.indexOf(QStringLiteral("n'en a que 0")), -1);
}

TEST_F(GameFolder, LevelThatCannotLoadIsReportedNotFatal) {
    PlaySetup setup;
    setup.weaponsFile = QStringLiteral("absent.cfg");
    const PlayReport missing = playLevel(room(), duel(), setup);
    EXPECT_FALSE(missing.played);
    ASSERT_EQ(missing.lines.size(), 1u);
    EXPECT_NE(missing.lines[0].text.indexOf(QStringLiteral("ne se charge pas")), -1);

    MatchData crowded = duel();
    crowded.fighters.resize(10);
    const PlayReport refused = playLevel(room(), crowded, PlaySetup{});
    EXPECT_FALSE(refused.played);
    ASSERT_EQ(refused.lines.size(), 1u);
    EXPECT_NE(refused.lines[0].text.indexOf(QStringLiteral("10 personnages")), -1);
}

// The small levels of the bots' tests as Mapper holds them: the editor's y is
// the map's Y negated.
Document documentOf(const SmallLevel &level) {
    Document doc;
    const auto put = [&](BlockList &list, const std::vector<::Block> &blocks) {
        for (const ::Block &b : blocks) {
            mapper::Block &e = list.at(++list.count);
            e.x1 = b.X1, e.y1 = -b.Y1, e.z1 = b.Z1;
            e.x2 = b.X2, e.y2 = -b.Y2, e.z2 = b.Z2;
        }
    };
    put(doc.empty(), level.empty);
    put(doc.full(), level.full);
    return doc;
}

// Corridors, an L, a dog-leg, pillars, two floors: decided at every frame
// time "Jouer la partie" tries.
TEST_F(GameFolder, JouerLaPartieDecidesHandMadeLevelsAtEveryFrameTime) {
    for (const SmallLevel &level : smallLevels()) {
        SCOPED_TRACE(level.name);
        const PlayReport report = playLevel(documentOf(level), level.match, PlaySetup{});
        ASSERT_TRUE(report.played);
        ASSERT_GE(report.lines.size(), std::size(PlayFrameTimes));
        for (size_t i = 0; i < std::size(PlayFrameTimes); ++i)
            EXPECT_NE(report.lines[i].text.indexOf(QStringLiteral("partie décidée")), -1)
                << report.lines[i].text.toStdString();
    }
}

} // namespace
