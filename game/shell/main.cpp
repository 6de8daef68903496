// Korvane: the launcher first, then the game window until the quit message.
#include "shell/event_loop.h"
#include "shell/launch.h"
#include "shell/launcher.h"
#include "shell/netplay.h"
#include "shell/prefs_file.h"
#include "shell/sdl_desktop.h"

#include "audio/sound.h"
#include "net/protocol/messages.h"
#include "rules/prefs/prefs.h"

#include "desktop/desktop.h"

#include <QApplication>
#include <QScreen>
#include <SDL2/SDL.h>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

// `Korvane --server ...` is the dedicated server: a program of its own beside
// this one, which links no window, sound or GL.
static int runDedicatedServer(char **argv) {
    char self[PATH_MAX];
    // readlink writes no terminating zero, hence the room kept for one.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = "KorvaneServer";
    if (n > 0) {
        self[n] = 0;
        const std::string path(self);
        // The server is looked for in this program's directory; when readlink fails the bare name
        // is tried, which execv takes relative to the working directory.
        program = path.substr(0, path.rfind('/') + 1) + program;
    }
    // The arguments go through unchanged, "--server" included; execv returns only on failure.
    execv(program.c_str(), argv);
    std::fprintf(stderr, "Impossible de lancer %s\n", program.c_str());
    return 1;
}

// The UDP port "Héberger" takes: `--port N`, else the game's own.
static bool hostPortOf(int argc, char **argv, uint16_t &port) {
    port = net::DefaultPort;
    for (int i = 1; i < argc; ++i) {
        // Each "--port" is checked and the last one wins.
        if (std::strcmp(argv[i], "--port") != 0)
            continue;
        // A "--port" with nothing after it gets empty text, which from_chars rejects.
        const char *text = i + 1 < argc ? argv[i + 1] : "";
        const char *end = text + std::strlen(text);
        unsigned value = 0;
        const auto [p, ec] = std::from_chars(text, end, value);
        // The whole text must be a number from 1 to 65535: "8080x" stops before "x" and fails, as
        // does "0".
        if (ec != std::errc() || p != end || value < 1 || value > 65535)
            return false;
        port = uint16_t(value);
    }
    return true;
}

int main(int argc, char **argv) {
    // Checked before Qt, SDL or the preferences are touched.
    if (argc > 1 && std::strcmp(argv[1], "--server") == 0)
        return runDedicatedServer(argv);
    platform::useDesktopServices();
    listenToTheRules();
    uint16_t hostPort = net::DefaultPort;
    if (!hostPortOf(argc, argv, hostPort)) {
        std::fprintf(stderr, "usage : korvane [--port N] | korvane --server [--port N] "
                             "[--folder DOSSIER] [--level NIVEAU] [--name NOM]\n");
        return 2;
    }
    QApplication app(argc, argv);
    desktop::installQtTranslations(app);
    QApplication::setWindowIcon(desktop::programIcon(QStringLiteral("korvane")));
    loadPrefs();
    QSize screen;
    if (const QScreen *s = QGuiApplication::primaryScreen())
        screen = s->geometry().size() * s->devicePixelRatio();
    LauncherWindow launcher(screen.width(), screen.height());
    bool started = false;
    launcher.searchPort = hostPort;
    launcher.startHosting = [&](std::string &error) {
        // Already hosting counts as success, so a second "&GO" does not open the port again.
        return hosting() || startHosting(hostPort, error);
    };
    launcher.onGo = [&](int players, int resolution, int display) {
        savePrefs();
        // A join plays one fighter: split screen is for play at one desk.
        const bool join = prefs.netMode == NetMode::Join;
        // Row 0, one player, for a join.
        if (join)
            players = 0;
        startGame(
            players, resolution, display, [&] { launcher.hide(); }, !join);
        if (join)
            startJoining(prefs.address, prefs.playerName);
        else if (hosting())
            nameHostPlayers(prefs.playerName, prefs.gameName);
        started = true;
        // Leaves app.exec(); `started` then runs the game loop below.
        QApplication::exit(0);
    };
    launcher.show();
    int code = app.exec();
    if (!started)
        return code;
    runGameLoop();
    endNetPlay();
    SDL_Quit();
    return 0;
}
