// Korvane: the launcher first, then the game window until the quit message.
#include "shell/launcher.h"
#include "shell/shell.h"

#include "desktop.h"

#include <GL/freeglut.h>
#include <QApplication>
#include <SDL2/SDL.h>

int main(int argc, char **argv) {
    int glutArgc = 1;
    char *glutArgv[] = {argv[0], nullptr};
    glutInit(&glutArgc, glutArgv);
    QApplication app(argc, argv);
    desktop::installQtTranslations(app);
    QApplication::setWindowIcon(desktop::programIcon(QStringLiteral("korvane")));
    LauncherWindow launcher;
    bool started = false;
    launcher.onGo = [&](int players, int resolution, int display) {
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
