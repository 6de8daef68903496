// Korvane: the launcher first, then the game window until the quit message.
#include "shell/event_loop.h"
#include "shell/launch.h"
#include "shell/launcher.h"
#include "shell/prefs_file.h"

#include "desktop.h"

#include <GL/freeglut.h>
#include <QApplication>
#include <QScreen>
#include <SDL2/SDL.h>

int main(int argc, char **argv) {
    int glutArgc = 1;
    char *glutArgv[] = {argv[0], nullptr};
    glutInit(&glutArgc, glutArgv);
    QApplication app(argc, argv);
    desktop::installQtTranslations(app);
    QApplication::setWindowIcon(desktop::programIcon(QStringLiteral("korvane")));
    loadPrefs();
    QSize screen;
    if (const QScreen *s = QGuiApplication::primaryScreen())
        screen = s->geometry().size() * s->devicePixelRatio();
    LauncherWindow launcher(screen.width(), screen.height());
    bool started = false;
    launcher.onGo = [&](int players, int resolution, int display) {
        savePrefs();
        startGame(players, resolution, display, [&] { launcher.hide(); });
        started = true;
        QApplication::exit(0);
    };
    launcher.show();
    int code = app.exec();
    if (!started)
        return code;
    runGameLoop();
    SDL_Quit();
    return 0;
}
