/*
 * Drives the launcher window and the settings dialog through their Qt widgets, with the window's
 * hooks (onGo, padAttached, hostKnown, searchGames, startHosting) replaced by lambdas, so the
 * tests only count calls and read back what would be passed on. The global prefs is shared state:
 * LauncherWindow reads it when built to preselect rows and writes it back on "&GO" or keepChoices,
 * so most tests reset it to PlayerPrefs{} before and after. Every widget needs the single
 * QApplication that app() builds on its first call. Tests that change the working directory, an
 * environment variable or the application font put them back or leave them in a per-process place.
 */
#include "shell/launcher.h"

#include "rules/prefs/prefs.h"
#include "shell/launch.h"
#include "shell/prefs_dialog.h"
#include "shell/prefs_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Builds the application once and hands back the same one on every later call; argc and argv are
// static because QApplication keeps references to them for as long as it lives.
QApplication &app() {
    static int argc = 1;
    static char name[] = "launcher_test";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down after the test's own statics crashes at exit.
    static QApplication *a = new QApplication(argc, argv);
    return *a;
}

// Item texts in row order; an empty widget gives an empty list.
QStringList texts(QListWidget *l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Built with no screen size, the window lists only the four fixed resolutions, in text order,
// which is why "320x200" comes after "1152x864".
TEST(Launcher, ControlsAndSortedLists) {
    app();
    // Cleared so choices left by another test do not preselect rows.
    prefs = PlayerPrefs{};
    LauncherWindow w;
    EXPECT_EQ(w.windowTitle(), "KORVANE : Option");
    EXPECT_EQ(texts(w.players()), QStringList({"1 Joueur", "2 Joueur"}));
    EXPECT_EQ(texts(w.resolutions()), QStringList({"1024x768", "1152x864", "320x200", "800x600"}));
    EXPECT_EQ(texts(w.displays()), QStringList({"Fenètre", "Plein Ecran"}));
    EXPECT_EQ(w.goButton()->text(), "&GO");
    EXPECT_EQ(w.quitButton()->text(), "&QUIT");
    EXPECT_EQ(w.calibrateButton()->text(), "&CALIBRER");
    EXPECT_EQ(w.prefsButton()->text(), "&Réglages");
}

// resolutionItems only builds a list, so this test needs no application.
TEST(Launcher, TheScreensOwnSizeComesAfterTheFixedOnes) {
    EXPECT_EQ(resolutionItems(1920, 1080),
              QStringList({"1024x768", "1152x864", "320x200", "800x600", "1920x1080 (écran)"}));
    EXPECT_EQ(resolutionItems(2560, 1080).back(), "2560x1080 (écran)");
    // A screen size already among the fixed ones adds nothing, and a 0 x 0 size adds nothing
    // either.
    EXPECT_EQ(resolutionItems(1024, 768).size(), 4); // already listed
    EXPECT_EQ(resolutionItems(0, 0).size(), 4);
}

// Every control whole, none over another, no scroll bar around items that
// fit, at the desktop's font and at a much larger one.
TEST(Launcher, ControlsFitTheirItemsAtAnyFontSize) {
    app();
    prefs = PlayerPrefs{};
    const QFont normal = QApplication::font();
    // 0 keeps the desktop font; 16 sets a large one before the window is built, so its layout is
    // computed at that size.
    for (int points : {0, 16}) {
        SCOPED_TRACE(points);
        if (points) {
            QFont big = normal;
            big.setPointSize(points);
            QApplication::setFont(big);
        }
        // A 2560 x 1080 screen adds a fifth, longest resolution item, the widest text the list
        // must fit.
        LauncherWindow w(2560, 1080);
        // No pad with two players shows the pad warning, and "Rejoindre" with an empty address
        // makes "&GO" show the network warning, so every optional control is on screen while the
        // layout is measured.
        w.padAttached = [] { return false; };
        w.players()->setCurrentRow(1);
        w.netModes()->setCurrentRow(2);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(w.padWarning()->isVisible());
        QTest::mouseClick(w.goButton(), Qt::LeftButton); // no address: the warning shows
        ASSERT_TRUE(w.netWarning()->isVisible());
        const QList<QWidget *> controls = {w.goButton(),    w.quitButton(),  w.calibrateButton(),
                                           w.prefsButton(), w.resolutions(), w.players(),
                                           w.displays(),    w.padWarning(),  w.netModes(),
                                           w.addressBox(),  w.nameBox(),     w.netWarning()};
        // Each pair is checked once (j starts after i); the printed index is the control's place
        // in the list above.
        for (int i = 0; i < controls.size(); ++i) {
            const QRect r = controls[i]->geometry();
            EXPECT_TRUE(w.rect().contains(r)) << i;
            // A control shorter than its size hint would be cut off.
            EXPECT_GE(r.height(), controls[i]->sizeHint().height()) << i;
            for (int j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(r.intersects(controls[j]->geometry())) << i << " over " << j;
        }
        // The window opens whole on a small screen too.
        if (!points) {
            // Checked only at the desktop font, since the 16 point layout may grow taller.
            EXPECT_LE(w.height(), 600);
        }
        for (QListWidget *list : {w.resolutions(), w.players(), w.displays(), w.netModes()}) {
            EXPECT_FALSE(list->verticalScrollBar()->isVisible())
                << texts(list).join(",").toStdString();
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible())
                << texts(list).join(",").toStdString();
            // The last row ending inside the viewport means every row shows without scrolling.
            const QRect last = list->visualItemRect(list->item(list->count() - 1));
            EXPECT_LE(last.bottom(), list->viewport()->height() - 1);
            // horizontalAdvance is the drawn width of the text, so each item must fit the
            // viewport's width.
            for (int i = 0; i < list->count(); ++i)
                EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(i)->text()),
                          list->viewport()->width());
        }
    }
    // Restores the font so later tests lay out at the normal size.
    QApplication::setFont(normal);
}

TEST(Launcher, StartsWithTheLastChoicesAndKeepsTheNewOnes) {
    app();
    prefs = PlayerPrefs{};
    // These three choices become preselected rows; "1920x1080" matches the "(écran)" item only
    // because the window is told the screen is 1920 x 1080.
    prefs.players = 2;
    prefs.resolution = "1920x1080";
    prefs.fullScreen = true;
    LauncherWindow w(1920, 1080);
    EXPECT_EQ(w.players()->currentItem()->text(), "2 Joueur");
    EXPECT_EQ(w.resolutions()->currentItem()->text(), "1920x1080 (écran)");
    EXPECT_EQ(w.displays()->currentItem()->text(), "Plein Ecran");
    int got[3] = {-1, -1, -1};
    // onGo receives row indices: players, resolution, display.
    w.onGo = [&](int p, int r, int d) {
        got[0] = p;
        got[1] = r;
        got[2] = d;
    };
    // With no pad the two-player choice still starts; the warning does not block "&GO".
    w.padAttached = [] { return false; };
    w.show();
    w.resolutions()->setCurrentRow(3);
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(got[0], 1); // "2 Joueur" starts without a pad
    EXPECT_EQ(got[1], 3);
    EXPECT_EQ(got[2], 1);
    // "&GO" stores the chosen row's text: row 3 is "800x600".
    EXPECT_EQ(prefs.resolution, "800x600");
    EXPECT_EQ(prefs.players, 2);
    EXPECT_TRUE(prefs.fullScreen);

    // A size this screen does not offer falls back on the first item.
    prefs.resolution = "1920x1080";
    // A 1280 x 1024 screen has no "1920x1080" item, so row 0 is chosen.
    LauncherWindow other(1280, 1024);
    EXPECT_EQ(other.resolutions()->currentRow(), 0);
    prefs = PlayerPrefs{};
}

// The levels of the folder's Config.cfg by their match's description; the
// one chosen is kept and a match starts there.
TEST(Launcher, TheLevelListNamesEachLevelAndKeepsTheChoice) {
    app();
    prefs = PlayerPrefs{};
    // The level list comes from Config.cfg in the current folder, so the test works in a fresh one
    // and returns afterwards.
    const std::string old = QDir::currentPath().toStdString();
    char folder[] = "/tmp/launcher_levelsXXXXXX";
    // mkdtemp fills in the XXXXXX in place, hence a writable array rather than a literal pointer.
    ASSERT_NE(mkdtemp(folder), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    const auto write = [](const char *name, const char *text) {
        FILE *f = std::fopen(name, "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    // Three levels; the third names a match file that is never written, so its label falls back on
    // its map path.
    write("Config.cfg",
          "GameSpeed 1.50\nHitEffects 1\nSpare 0\nLevels 3\n\n"
          "Map map/a.map\nMatch A.cfg\nWeapons w.cfg\nGravity 0.007\nTeamPlay 0\nFog 0\n\n"
          "Map map/b.map\nMatch B.cfg\nWeapons w.cfg\nGravity 0.007\nTeamPlay 0\nFog 0\n\n"
          "Map map/c.map\nMatch absent.cfg\nWeapons w.cfg\nGravity 0.007\nTeamPlay 0\nFog 0\n");
    write("A.cfg", "GameMode 1 MaxFrag 5 Regeneration 1 Description Arene Actors 0\n");
    write("B.cfg", "GameMode 1 MaxFrag 5 Regeneration 1 Description Salle_neuve Actors 0\n");
    {
        LauncherWindow w;
        // Labels come from each match file's Description word.
        EXPECT_EQ(texts(w.levels()), QStringList({"Arene", "Salle_neuve", "map/c.map"}));
        EXPECT_EQ(w.levels()->currentRow(), 0); // the first by default
        w.levels()->setCurrentRow(1);
        // The stored level counts from 1: row 1 is kept as 2.
        w.keepChoices();
        EXPECT_EQ(prefs.level, 2);
    }
    PlayerPrefs back;
    // A round trip through the prefs text shows the level survives being written and read.
    readPrefsText(writePrefsText(prefs), back);
    EXPECT_EQ(back.level, 2);
    {
        LauncherWindow again;
        // A window built from prefs.level 2 selects row 1.
        EXPECT_EQ(again.levels()->currentRow(), 1);
    }
    // A level the list no longer has starts the first.
    EXPECT_EQ(startLevelIndex(2, 3), 1);
    EXPECT_EQ(startLevelIndex(4, 3), 0);
    EXPECT_EQ(startLevelIndex(0, 3), 0);
    std::remove("Config.cfg");
    {
        // With Config.cfg gone the list is empty, and keepChoices leaves the level kept earlier.
        LauncherWindow none; // no settings file: an empty list, nothing kept
        EXPECT_EQ(none.levels()->count(), 0);
        none.keepChoices();
        EXPECT_EQ(prefs.level, 2);
    }
    std::remove("A.cfg");
    std::remove("B.cfg");
    // rmdir only removes an empty folder, so the files are removed first and the old folder
    // restored.
    ASSERT_EQ(chdir(old.c_str()), 0);
    rmdir(folder);
    prefs = PlayerPrefs{};
}

// "Rejoindre" takes an address the launcher can join, and says why not in
// French before any window opens; "&GO" keeps the network choices.
TEST(Launcher, NetworkChoicesAreCheckedAndKept) {
    app();
    prefs = PlayerPrefs{};
    // The kept name fills the name box.
    prefs.playerName = "Mireille";
    LauncherWindow w;
    EXPECT_EQ(texts(w.netModes()), QStringList({"Local", "Héberger", "Rejoindre"}));
    EXPECT_EQ(w.netModes()->currentRow(), 0);
    EXPECT_EQ(w.addressBox()->placeholderText(), "adresse[:port]");
    EXPECT_EQ(w.nameBox()->text(), "Mireille");
    // The address box is enabled only for "Rejoindre" (row 2).
    EXPECT_FALSE(w.addressBox()->isEnabled());
    w.netModes()->setCurrentRow(1);
    EXPECT_FALSE(w.addressBox()->isEnabled());
    w.netModes()->setCurrentRow(2);
    EXPECT_TRUE(w.addressBox()->isEnabled());

    int runs = 0;
    w.onGo = [&](int, int, int) { ++runs; };
    // Replaces the host lookup: every name but "nulle.part" counts as known, so no lookup leaves
    // the machine.
    w.hostKnown = [](const std::string &host) { return host != "nulle.part"; };
    w.show();
    // Each refused address with the start of the warning it gives: nothing or only spaces, port 0
    // or above 65535, a port that is not a number, no host, a space in the host, an unknown host.
    // Line breaks are turned into spaces before comparing, as the warning may wrap.
    const struct {
        const char *typed;
        const char *says;
    } refused[] = {
        {"", "Indiquez l'adresse de la partie à rejoindre"},
        {"   ", "Indiquez l'adresse de la partie à rejoindre"},
        {"serveur:0", "Adresse invalide : serveur:0"},
        {"serveur:65536", "Adresse invalide : serveur:65536"},
        {"serveur:port", "Adresse invalide : serveur:port"},
        {":27950", "Adresse invalide : :27950"},
        {"mon serveur", "Adresse invalide : mon serveur"},
        {"nulle.part:27950", "Adresse inconnue : nulle.part"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.typed);
        w.addressBox()->setText(QString::fromUtf8(r.typed));
        QTest::mouseClick(w.goButton(), Qt::LeftButton);
        EXPECT_EQ(runs, 0);
        EXPECT_TRUE(w.netWarning()->isVisible());
        const QString shown = w.netWarning()->text().replace('\n', ' ');
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(r.says))) << shown.toStdString();
        // A refused "&GO" keeps nothing, not even the network mode.
        EXPECT_EQ(prefs.netMode, NetMode::Local) << "nothing kept before it starts";
    }
    // Surrounding spaces are trimmed from both the address and the name before they are kept.
    w.addressBox()->setText(" 127.0.0.1:27960 ");
    w.nameBox()->setText("  Zoé  ");
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(w.netWarning()->isVisible());
    EXPECT_EQ(prefs.netMode, NetMode::Join);
    EXPECT_EQ(prefs.address, "127.0.0.1:27960");
    EXPECT_EQ(prefs.playerName, "Zoé");

    // An emptied name box keeps the name kept before.
    w.nameBox()->setText("");
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(prefs.playerName, "Zoé");
    prefs = PlayerPrefs{};
}

// "Rejoindre" lists the games found on the local network: choosing one fills
// the address, a typed address stays while the list fills or is refreshed.
TEST(Launcher, TheGamesFoundFillTheAddress) {
    app();
    prefs = PlayerPrefs{};
    LauncherWindow w;
    int searches = 0;
    // Counts searches instead of looking on the network.
    w.searchGames = [&] { ++searches; };
    w.show();
    EXPECT_FALSE(w.foundGames()->isVisible());
    EXPECT_FALSE(w.refreshButton()->isVisible());
    w.netModes()->setCurrentRow(2);
    // Choosing "Rejoindre" starts one search at once.
    EXPECT_EQ(searches, 1) << "choosing Rejoindre looks at once";
    EXPECT_TRUE(w.foundGames()->isVisible());
    w.addressBox()->setText("mon.serveur:27951");

    std::vector<net::FoundGame> games(2);
    games[0].address = "192.168.1.7:27950";
    games[0].answer.name = "Chez Zoé";
    games[0].answer.description = "Arène";
    games[0].answer.players = 1;
    games[0].answer.freeSeats = 3;
    games[0].roundTripMs = 4;
    games[1].address = "192.168.1.9:27960";
    games[1].answer.name = "Serveur de salle";
    games[1].answer.description = "Le puits";
    games[1].answer.players = 2;
    games[1].answer.freeSeats = 1;
    // A version other than ProtocolVersion marks the line "(version différente)".
    games[1].answer.version = net::ProtocolVersion + 1;
    games[1].roundTripMs = 12;
    // The second argument says whether the search has finished: unfinished and empty shows the
    // searching line, finished and empty shows "Aucune partie trouvée sur le réseau local".
    w.showFoundGames({}, false);
    EXPECT_EQ(texts(w.foundGames()), QStringList({"Recherche des parties…"}));
    w.showFoundGames(games, true);
    // Counts pick singular or plural: "1 joueur" and "2 joueurs", "1 place libre" and "3 places
    // libres".
    EXPECT_EQ(texts(w.foundGames()),
              QStringList({"Chez Zoé — Arène — 1 joueur, 3 places libres — 4 ms",
                           "Serveur de salle — Le puits — 2 joueurs, 1 place libre — 12 ms "
                           "(version différente)"}));
    // Filling the list does not overwrite a typed address.
    EXPECT_EQ(w.addressBox()->text(), "mon.serveur:27951") << "what was typed stays";

    QListWidget *list = w.foundGames();
    // Clicking a game's row copies its address into the address box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(w.addressBox()->text(), "192.168.1.7:27950");
    // Looking again keeps the choice and the address.
    QTest::mouseClick(w.refreshButton(), Qt::LeftButton);
    EXPECT_EQ(searches, 2);
    w.showFoundGames(games, true);
    // Refreshed with the same games, the list keeps row 0 selected.
    EXPECT_EQ(list->currentRow(), 0);
    w.showFoundGames({}, true);
    EXPECT_EQ(texts(list), QStringList({"Aucune partie trouvée sur le réseau local"}));
    // Clicking the "Aucune partie" line leaves the address as it was.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(w.addressBox()->text(), "192.168.1.7:27950");
    // Every host is accepted so this "&GO" goes through and keeps the address.
    w.hostKnown = [](const std::string &) { return true; };
    w.onGo = [](int, int, int) {};
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(prefs.address, "192.168.1.7:27950");
    prefs = PlayerPrefs{};
}

// "Nom de la partie" names a hosted game; it is kept, and an emptied box
// goes back to the default.
TEST(Launcher, TheGameNameIsForHostingAndKept) {
    app();
    prefs = PlayerPrefs{};
    prefs.gameName = "Chez Zoé";
    LauncherWindow w;
    w.searchGames = [] {};
    // The game name box is enabled only for "Héberger" (row 1).
    EXPECT_EQ(w.gameNameBox()->text(), "Chez Zoé");
    EXPECT_FALSE(w.gameNameBox()->isEnabled());
    w.netModes()->setCurrentRow(1);
    EXPECT_TRUE(w.gameNameBox()->isEnabled());
    w.netModes()->setCurrentRow(2);
    EXPECT_FALSE(w.gameNameBox()->isEnabled());
    w.netModes()->setCurrentRow(1);
    w.onGo = [](int, int, int) {};
    // The name is trimmed before it is kept; an emptied box keeps "".
    w.gameNameBox()->setText("  La salle du fond  ");
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(prefs.gameName, "La salle du fond");
    w.gameNameBox()->setText("");
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(prefs.gameName, "");
    prefs = PlayerPrefs{};
}

// A host that cannot take its port says why and goes back to a local game.
TEST(Launcher, HostingThatCannotStartStaysLocal) {
    app();
    prefs = PlayerPrefs{};
    // A kept Host mode preselects "Héberger".
    prefs.netMode = NetMode::Host;
    LauncherWindow w;
    EXPECT_EQ(w.netModes()->currentItem()->text(), "Héberger");
    int runs = 0, hosts = 0;
    bool portFree = false;
    w.onGo = [&](int, int, int) { ++runs; };
    // Fills in the error and returns portFree; false stops "&GO" before onGo, shows the error
    // followed by " : la partie reste locale" and switches the choice to "Local".
    w.startHosting = [&](std::string &error) {
        ++hosts;
        error = "Le port UDP 27950 est déjà pris";
        return portFree;
    };
    w.show();
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(hosts, 1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(w.netWarning()->text().replace('\n', ' '),
              "Le port UDP 27950 est déjà pris : la partie reste locale");
    // Up to 8 pixels wider than the list is allowed; a wider hint would mean the notice does not
    // wrap into its column.
    EXPECT_LE(w.netWarning()->sizeHint().width(), w.netModes()->width() + 8)
        << "the notice keeps to the column";
    EXPECT_EQ(w.netModes()->currentItem()->text(), "Local");
    // With "Local" chosen, "&GO" starts without trying to host again.
    QTest::mouseClick(w.goButton(), Qt::LeftButton); // now a local game
    EXPECT_EQ(hosts, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(prefs.netMode, NetMode::Local);
    portFree = true;
    // Choosing "Héberger" again hides the old warning; now hosting succeeds and Host is kept.
    w.netModes()->setCurrentRow(1);
    EXPECT_FALSE(w.netWarning()->isVisible());
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(prefs.netMode, NetMode::Host);
    prefs = PlayerPrefs{};
}

TEST(Launcher, SaysWhenPlayerTwoHasNoPad) {
    app();
    prefs = PlayerPrefs{};
    LauncherWindow w;
    bool pad = false;
    // pad is captured by reference, so setting it later changes the next check.
    w.padAttached = [&] { return pad; };
    w.show();
    EXPECT_FALSE(w.padWarning()->isVisible());
    // The warning is checked again each time the player row changes.
    w.players()->setCurrentRow(1);
    EXPECT_TRUE(w.padWarning()->isVisible());
    EXPECT_EQ(w.padWarning()->text(), "Aucune manette pour le joueur 2");
    w.players()->setCurrentRow(0);
    EXPECT_FALSE(w.padWarning()->isVisible());
    pad = true;
    w.players()->setCurrentRow(1);
    EXPECT_FALSE(w.padWarning()->isVisible());
}

TEST(Launcher, SettingsDialogKeepsWhatIsSet) {
    app();
    // Points XDG_CONFIG_HOME at a per-process temporary folder, removed at the end.
    const QString dir = QDir::tempPath() + "/korvane_launcher_prefs_" + QString::number(getpid());
    setenv("XDG_CONFIG_HOME", dir.toUtf8().constData(), 1);
    prefs = PlayerPrefs{};
    PrefsDialog d;
    EXPECT_EQ(d.windowTitle(), "Réglages");
    // Defaults from a fresh PlayerPrefs: sensitivity 1.0, music at 100.
    EXPECT_EQ(d.sensitivity()->value(), 1.0);
    EXPECT_EQ(d.musicVolume()->value(), 100);
    d.sensitivity()->setValue(2.5);
    d.invertLook()->setChecked(true);
    d.musicVolume()->setValue(30);
    d.effectsVolume()->setValue(60);
    // Accepting writes both the settings file and the global prefs.
    d.accept();
    PlayerPrefs onDisk = readPrefsFile(prefsFilePath().c_str());
    EXPECT_EQ(onDisk.mouseSensitivity, 2.5);
    EXPECT_TRUE(onDisk.invertLook);
    EXPECT_EQ(onDisk.musicVolume, 30);
    EXPECT_EQ(onDisk.effectsVolume, 60);
    EXPECT_EQ(prefs.musicVolume, 30);
    QDir(dir).removeRecursively();
    prefs = PlayerPrefs{};
}

TEST(Launcher, GoReadsChoicesBackByIndex) {
    app();
    prefs = PlayerPrefs{};
    LauncherWindow w;
    // -1 shows whether onGo was ever called.
    int got[3] = {-1, -1, -1};
    w.onGo = [&](int p, int r, int d) {
        got[0] = p;
        got[1] = r;
        got[2] = d;
    };
    w.show();
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(got[0], 0); // nothing touched: one player, 1024 x 768, windowed
    EXPECT_EQ(got[1], 0);
    EXPECT_EQ(got[2], 0);

    // findItems with an exact match; [0] relies on the item being listed.
    w.resolutions()->setCurrentItem(w.resolutions()->findItems("800x600", Qt::MatchExactly)[0]);
    w.players()->setCurrentRow(1);
    w.displays()->setCurrentItem(w.displays()->findItems("Plein Ecran", Qt::MatchExactly)[0]);
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[1], 3); // "800x600" is the fourth sorted item
    EXPECT_EQ(got[2], 1);
}

// prefs is not reset here; the tests before it reset it when they end.
TEST(Launcher, GoKeyStartsAsItIsPressed) {
    app();
    LauncherWindow w;
    int runs = 0;
    w.onGo = [&](int, int, int) { ++runs; };
    w.show();
    // The Alt+G mnemonic needs the window active; where the platform cannot activate it the test
    // is skipped.
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        GTEST_SKIP() << "the launcher cannot be made active here";
    // No event is processed between the key and the check: nothing may wait on a timer.
    QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
    // Alt+G is the mnemonic of "&GO", so one key click runs it once.
    EXPECT_EQ(runs, 1);
}

} // namespace
