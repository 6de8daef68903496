// The "Ajouter au jeu" dialog and the "Jouer la partie" report, offscreen.
#include "gamewindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mapper;

namespace {

TEST(AddLevelDialog, GivesTheRowAndSaysWhatIsMissing) {
    QTemporaryDir game;
    QDir(game.path()).mkdir(QStringLiteral("map"));
    for (const char *name : {"map/salle.map", "Salle.cfg", "wearpon.cfg"}) {
        QFile f(game.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    LevelRow proposed;
    proposed.mapFile = "map/salle.map";
    proposed.matchFile = "Salle.cfg";
    proposed.weaponsFile = "wearpon.cfg";
    AddLevelDialog dialog(QDir(game.path()), proposed);
    dialog.gravityBox()->setValue(0.005);
    dialog.teamsBox()->setChecked(true);
    EXPECT_EQ(dialog.problem(), QString());
    const LevelRow row = dialog.row();
    EXPECT_EQ(row.mapFile, "map/salle.map");
    EXPECT_FLOAT_EQ(row.gravity, 0.005f);
    EXPECT_EQ(row.teamPlay, 1);
    EXPECT_EQ(row.fog, 0);

    const struct {
        QLineEdit *box;
        const char *text, *said;
    } cases[] = {
        {dialog.matchBox(), "", "n'est pas choisi"},
        {dialog.matchBox(), "Autre.cfg", "n'existe pas"},
        {dialog.mapBox(), "../ailleurs.map", "pas dans le dossier du jeu"},
        {dialog.mapBox(), "/tmp/ailleurs.map", "pas dans le dossier du jeu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString before = c.box->text();
        c.box->setText(QLatin1String(c.text));
        EXPECT_TRUE(dialog.problem().contains(QString::fromUtf8(c.said)))
            << dialog.problem().toStdString();
        c.box->setText(before);
    }
}

TEST(PlayReportWindow, ClickingALineWithAPlaceShowsIt) {
    PlayReport report;
    report.played = true;
    report.lines.push_back({QStringLiteral("partie décidée")});
    report.lines.push_back({QStringLiteral("immobile"), true, EditorPoint{1.5, 0.5, -2}, 1});
    PlayReportWindow window;
    std::vector<EditorPoint> shown;
    int fighter = -1;
    window.onPlace = [&](const EditorPoint &p, int who) {
        shown.push_back(p);
        fighter = who;
    };
    window.showReport(report);
    window.show();
    ASSERT_EQ(window.list()->count(), 2);
    for (int row : {0, 1}) {
        const QRect r = window.list()->visualItemRect(window.list()->item(row));
        QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, r.center());
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].x, 1.5);
    EXPECT_EQ(shown[0].z, -2);
    EXPECT_EQ(fighter, 1);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
