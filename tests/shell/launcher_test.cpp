#include "shell/launcher.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QApplication &app() {
    static int argc = 1;
    static char name[] = "launcher_test";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down after the test's own statics crashes at exit.
    static QApplication *a = new QApplication(argc, argv);
    return *a;
}

QStringList texts(QListWidget *l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

TEST(Launcher, ControlsAndSortedLists) {
    app();
    LauncherWindow w;
    EXPECT_EQ(w.windowTitle(), "KORVANE : Option");
    EXPECT_EQ(texts(w.players()), QStringList({"1 Joueur", "2 Joueur"}));
    EXPECT_EQ(texts(w.resolutions()), QStringList({"1024x768", "1152x864", "320x200", "800x600"}));
    EXPECT_EQ(texts(w.displays()), QStringList({"Fenètre", "Plein Ecran"}));
    EXPECT_EQ(w.goButton()->text(), "&GO");
    EXPECT_EQ(w.quitButton()->text(), "&QUIT");
    EXPECT_EQ(w.calibrateButton()->text(), "&CALIBRER");
    EXPECT_EQ(w.resolutions()->geometry(), QRect(10, 80, 120, 66));
    EXPECT_EQ(w.players()->geometry(), QRect(10, 150, 120, 60));
    EXPECT_EQ(w.displays()->geometry(), QRect(10, 200, 120, 60));
    EXPECT_EQ(w.goButton()->geometry(), QRect(10, 10, 120, 20));
}

TEST(Launcher, GoReadsChoicesBackByIndex) {
    app();
    LauncherWindow w;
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

    w.resolutions()->setCurrentItem(w.resolutions()->findItems("800x600", Qt::MatchExactly)[0]);
    w.players()->setCurrentRow(1);
    w.displays()->setCurrentItem(w.displays()->findItems("Plein Ecran", Qt::MatchExactly)[0]);
    QTest::mouseClick(w.goButton(), Qt::LeftButton);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[1], 3); // "800x600" is the fourth sorted item
    EXPECT_EQ(got[2], 1);
}

TEST(Launcher, GoKeyStartsAsItIsPressed) {
    app();
    LauncherWindow w;
    int runs = 0;
    w.onGo = [&](int, int, int) { ++runs; };
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        GTEST_SKIP() << "the launcher cannot be made active here";
    // No event is processed between the key and the check: nothing may wait on a timer.
    QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(runs, 1);
}

} // namespace
