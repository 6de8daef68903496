// The "Ajouter au jeu" dialog and the "Jouer la partie" report, offscreen.
#include "gamewindows.h"
#include "mainwindow.h"

#include "rules/matchplay/matchplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

using namespace mapper;

namespace {

// A game folder holds the three files the proposed row names, so problem() should find nothing;
// row() must then carry the box values, and each bad entry after that must give a message
// containing the words listed.
TEST(AddLevelDialog, GivesTheRowAndSaysWhatIsMissing) {
    QTemporaryDir game;
    QDir(game.path()).mkdir(QStringLiteral("map"));
    // Opening for writing creates each file empty; only its presence in the folder is needed here.
    for (const char *name : {"map/salle.map", "Salle.cfg", "wearpon.cfg"}) {
        QFile f(game.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    LevelRow proposed;
    proposed.mapFile = "map/salle.map";
    proposed.matchFile = "Salle.cfg";
    proposed.weaponsFile = "wearpon.cfg";
    AddLevelDialog dialog(QDir(game.path()), proposed);
    // The boxes are set as a user would set them; 0.005 must come back as gravity 0.005f and the
    // checked box as teamPlay 1, while fog, left alone, stays 0.
    dialog.gravityBox()->setValue(0.005);
    dialog.teamsBox()->setChecked(true);
    EXPECT_EQ(dialog.problem(), QString());
    const LevelRow row = dialog.row();
    EXPECT_EQ(row.mapFile, "map/salle.map");
    EXPECT_FLOAT_EQ(row.gravity, 0.005f);
    EXPECT_EQ(row.teamPlay, 1);
    EXPECT_EQ(row.fog, 0);

    // Each case names one box, the text to put in it and the words the problem message must then
    // contain: an empty match name, a missing match file, and a map outside the folder reached by
    // .. or by an absolute path.
    const struct {
        QLineEdit *box;
        const char *text, *said;
    } cases[] = {
        {dialog.matchBox(), "", "n'est pas choisi"},
        {dialog.matchBox(), "Autre.cfg", "n'existe pas"},
        {dialog.mapBox(), "../ailleurs.map", "pas dans le dossier du jeu"},
        {dialog.mapBox(), "/tmp/ailleurs.map", "pas dans le dossier du jeu"},
    };
    // Putting the old text back after each case makes every case start from the valid row, so the
    // message can only come from the one box changed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString before = c.box->text();
        c.box->setText(QLatin1String(c.text));
        EXPECT_TRUE(dialog.problem().contains(QString::fromUtf8(c.said)))
            << dialog.problem().toStdString();
        c.box->setText(before);
    }
}

// Of the two lines only the second has a place, so clicking both rows must call onPlace exactly
// once, with that line's point and fighter.
TEST(PlayReportWindow, ClickingALineWithAPlaceShowsIt) {
    PlayReport report;
    report.played = true;
    report.lines.push_back({QStringLiteral("partie décidée")});
    // The values after the text are read back below as the place flag, the point (1.5, 0.5, -2)
    // and fighter 1.
    report.lines.push_back({QStringLiteral("immobile"), true, EditorPoint{1.5, 0.5, -2}, 1});
    PlayReportWindow window;
    std::vector<EditorPoint> shown;
    int fighter = -1;
    window.onPlace = [&](const EditorPoint &p, int who) {
        shown.push_back(p);
        fighter = who;
    };
    window.showReport(report);
    // Once shown, the list lays out its rows, so visualItemRect gives the spots the clicks aim at.
    window.show();
    ASSERT_EQ(window.list()->count(), 2);
    for (int row : {0, 1}) {
        const QRect r = window.list()->visualItemRect(window.list()->item(row));
        // Each click goes to the viewport, the widget that takes the list's mouse input, at the
        // centre of its row.
        QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, r.center());
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].x, 1.5);
    EXPECT_EQ(shown[0].z, -2);
    EXPECT_EQ(fighter, 1);
}

// A weapons file with two rows, written into the game folder as wearpon.cfg, the name the settings
// below give.
const char *const Weapons = "Weapons 2\n"
                            "Speed 0.15 Damage 50 MuzzleDrop 0.02 ReloadMs 800 ViewFrame 0 "
                            "EnergyCost 12\n"
                            "Speed 0.3 Damage 20 MuzzleDrop 0.02 ReloadMs 400 ViewFrame 0 "
                            "EnergyCost 4\n";
// The list holds one level, so the level added later is the second, which the "niveau 2" message
// and levelCount both check.
const char *const Settings = "GameSpeed 1.5 HitEffects 1 Spare 0 Levels 1\n"
                             "Map map/base1.map Match Game.cfg Weapons wearpon.cfg "
                             "Gravity 0.007 TeamPlay 0 Fog 0\n";

// ASSERT_TRUE in a void helper returns only from the helper; the calling test goes on.
void writeText(const QString &path, const char *text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A new level made from nothing with Mapper's commands, from the room to the
// game's list, then played by the game's own rules to a decided match.
TEST(LevelInTheGame, MadeWithMappersCommandsAndPlayed) {
    QTemporaryDir game;
    const QString home = QDir::currentPath();
    // The game's readers take names relative to the working directory, so the test works from
    // inside the game folder and restores home at the end.
    QDir::setCurrent(game.path());
    QDir().mkdir(QStringLiteral("map"));
    writeText(QStringLiteral("wearpon.cfg"), Weapons);
    writeText(QStringLiteral("Config.cfg"), Settings);
    // Collects every text the window shows through tell, newest last, so failures can print the
    // latest one.
    std::vector<QString> told;
    // The answers to the two file choices, in order: where to save the map, then where to save the
    // match.
    std::deque<QString> files = {game.filePath(QStringLiteral("map/salle.map")),
                                 game.filePath(QStringLiteral("Salle.cfg"))};
    Prompts p;
    p.tell = [&](QWidget *, const QString &, const QString &text, QMessageBox::Icon) {
        told.push_back(text);
    };
    // Every confirmation is accepted and every question is answered Discard, so nothing waits for
    // input.
    p.confirm = [](QWidget *, const QString &, const QString &) { return true; };
    p.ask = [](QWidget *, const QString &, const QString &, QMessageBox::StandardButtons) {
        return QMessageBox::Discard;
    };
    p.chooseFile = [&](QWidget *, bool, const QString &) {
        // Each call takes the next queued path; once the queue is empty, an empty string comes
        // back.
        const QString f = files.empty() ? QString() : files.front();
        if (!files.empty())
            files.pop_front();
        return f;
    };
    {
        MainWindow mainWindow(p);
        mainWindow.setMatchFile(QString()); // a new level: no match file yet
        // A room: "Nouveau blok vide", its corners typed in.
        mainWindow.session().change(QStringLiteral("salle"), [](Content &c) {
            newBlock(c.map, EmptyList);
            // newBlock puts the block at index count, so at(count) reaches the one just made; its
            // corners span -6 to 6 in x and z and 0 to 4 in y.
            Block &b = c.map.empty().at(c.map.empty().count);
            b.x1 = -6, b.y1 = 4, b.z1 = -6, b.x2 = 6, b.y2 = 0, b.z2 = 6;
        });
        mainWindow.saveMap(); // no file yet: asks for one
        // If the window is still modified, the save failed; the last message told is printed.
        ASSERT_FALSE(mainWindow.modified()) << (told.empty() ? "" : told.back().toStdString());
        // Player 1 and two fighters, two start points.
        const EditorPoint at[3] = {{-4, 0.5, 0}, {4, 0.5, 0}, {0, 0.5, 4}};
        // Fighter 0 is under control 1 and the others are bots; each is on its own team, so nobody
        // is a teammate.
        for (int i = 0; i < 3; ++i) {
            MatchFighter f;
            f.control = i == 0 ? 1 : BotControl;
            f.weapon = 2;
            f.team = i;
            setFromEditorPoint(f.x, f.y, f.z, at[i]);
            ASSERT_TRUE(mainWindow.session().addFighter(f));
        }
        for (const EditorPoint &e : {EditorPoint{-3, 0.5, -3}, EditorPoint{3, 0.5, 3}}) {
            MatchStart s;
            setFromEditorPoint(s.x, s.y, s.z, e);
            ASSERT_TRUE(mainWindow.session().addStart(s));
        }
        mainWindow.session().setRules(1, 1, 1, "Salle");
        mainWindow.saveMatchFile(); // asks for its name
        // The match path must be the second queued answer, which shows the file was saved where it
        // was chosen.
        ASSERT_EQ(mainWindow.session().matchPath(), game.filePath(QStringLiteral("Salle.cfg")))
            << (told.empty() ? "" : told.back().toStdString());

        // The hook takes the dialog's place: it sets gravity to 0.007 and returns true, as if the
        // dialog were accepted.
        mainWindow.askLevel = [](AddLevelDialog &dialog) {
            dialog.gravityBox()->setValue(0.007);
            return true;
        };
        mainWindow.addToGame();
        ASSERT_FALSE(told.empty());
        EXPECT_TRUE(told.back().contains(QStringLiteral("niveau 2"))) << told.back().toStdString();

        mainWindow.playLevel();
        ASSERT_NE(mainWindow.playWindow(), nullptr);
        EXPECT_TRUE(mainWindow.playWindow()->list()->item(0)->text().contains(
            QStringLiteral("partie décidée")));
    }
    // The game's settings reader, level start and frame, from its folder.
    ASSERT_EQ(matchplay::levelCount(), 2);
    // startsFor takes a frame time in milliseconds, as the play tests pass it each of
    // PlayFrameTimes.
    const matchplay::Outcome o = matchplay::play(1, matchplay::startsFor(16.7, 1)[0], 18000);
    EXPECT_TRUE(o.decided);
    QDir::setCurrent(home);
}

} // namespace

int main(int argc, char **argv) {
    // The QApplication must exist before any widget the tests make.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
