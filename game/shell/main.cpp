// Korvane: the launcher first, then the game window until the quit message.
#include "shell/event_loop.h"
#include "shell/launch.h"
#include "shell/launcher.h"
#include "shell/prefs_file.h"

#include "desktop/desktop.h"

#include <GL/freeglut.h>
#include <QApplication>
#include <QScreen>
#include <SDL2/SDL.h>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

// `Korvane --server ...` is the dedicated server: a program of its own beside
// this one, which links no window, sound or GL.
static int runDedicatedServer(char **argv) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = "KorvaneServer";
    if (n > 0) {
        self[n] = 0;
        const std::string path(self);
        program = path.substr(0, path.rfind('/') + 1) + program;
    }
    execv(program.c_str(), argv);
    std::fprintf(stderr, "Impossible de lancer %s\n", program.c_str());
    return 1;
}

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--server") == 0)
        return runDedicatedServer(argv);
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
