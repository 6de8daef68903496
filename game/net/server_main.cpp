// The dedicated server: `korvane --server [--port N] [--folder DIR] [--level N] [--name NAME]`.
// Runs the levels of the folder's Config.cfg, from level N (1: the first) on, with no window, sound
// or GL, one line per join, leave and decided match, until SIGINT or SIGTERM.
#include "modeltable/kinds.h"
#include "net/server/server.h"
#include "platform/platform.h"
#include "rules/actors/level_start.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/models/md2.h"
#include "rules/session/session.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopAsked = 0;

void askStop(int) {
    stopAsked = 1;
}

int usage() {
    std::fprintf(stderr, "usage : korvane --server [--port N] [--folder DOSSIER] [--level NIVEAU] "
                         "[--name NOM]\n");
    return 2;
}

// A whole number from 1 to most, and nothing else.
bool parseCount(const char *text, unsigned most, unsigned &value) {
    const char *end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && p == end && value >= 1 && value <= most;
}

bool parsePort(const char *text, uint16_t &port) {
    unsigned value = 0;
    if (!parseCount(text, 65535, value))
        return false;
    port = uint16_t(value);
    return true;
}

// The name a server goes by when none is given: its machine's.
std::string defaultServerName() {
    char machine[256] = "";
    if (gethostname(machine, sizeof machine - 1) != 0 || !machine[0])
        return "Serveur Korvane";
    return net::cleanText("Serveur de " + std::string(machine), net::MaxNameBytes);
}

// Every IPv4 address of this machine's interfaces, with the port: where
// players may join (the port is bound on all of them).
std::string listeningAddresses(uint16_t port) {
    std::string line;
    ifaddrs *all = nullptr;
    if (getifaddrs(&all) != 0)
        return line;
    for (const ifaddrs *i = all; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        char ip[INET_ADDRSTRLEN] = "";
        const auto *in = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, ip, sizeof ip))
            continue;
        line += (line.empty() ? "" : ", ") + std::string(ip) + ":" + std::to_string(port);
    }
    freeifaddrs(all);
    return line;
}

// The rules' frames at 60 per second on the 16/17/17 ms steps of the game's
// clock; a server that fell far behind starts again from now rather than
// running a burst of frames.
void serve() {
    static const uint32_t steps[3] = {16, 17, 17};
    int step = 0;
    uint32_t next = platform::ticks();
    while (!stopAsked) {
        const uint32_t now = platform::ticks();
        net::serverReceive(now);
        int ran = 0;
        while (int32_t(now - next) >= 0 && ran < 10) {
            net::dedicatedFrame();
            next += steps[step];
            step = (step + 1) % 3;
            ++ran;
        }
        if (int32_t(now - next) > 250)
            next = now;
        const int32_t wait = int32_t(next - platform::ticks());
        if (wait > 0)
            platform::delay(uint32_t(wait));
    }
}

} // namespace

int main(int argc, char **argv) {
    uint16_t port = net::DefaultPort;
    const char *folder = nullptr;
    unsigned level = 1;
    std::string name;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--server") == 0)
            continue;
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            if (!parsePort(argv[++i], port))
                return usage();
        } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            if (!parseCount(argv[++i], unsigned(MaxLevels), level))
                return usage();
        } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
            name = net::cleanText(argv[++i], net::MaxNameBytes);
            if (name.empty()) {
                std::fprintf(stderr,
                             "Nom de partie invalide : il faut au moins un caractère visible\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
            folder = argv[++i];
        } else {
            return usage();
        }
    }
    if (folder && chdir(folder) != 0) {
        std::fprintf(stderr, "Dossier introuvable : %s\n", folder);
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = askStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    if (access("Config.cfg", R_OK) != 0) {
        std::fprintf(stderr, "Config.cfg introuvable dans le dossier du serveur\n");
        return 1;
    }
    readSettingsFile("Config.cfg");
    fillParticleKinds();
    for (int slot = 0; slot < KindCount; ++slot)
        fillAnimationTable(slot);
    if (int(level) > settings.levelCount) {
        std::fprintf(stderr, "Niveau %u : Config.cfg n'en compte que %d\n", level,
                     settings.levelCount);
        return 1;
    }
    settings.currentLevel = int(level) - 1;
    session.playerCount = 1;
    session.gameState = Waiting;
    std::string error;
    if (!net::startServer(port, true, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!net::choosePlayableLevel()) {
        std::fprintf(stderr, "Aucun niveau jouable : aucune carte de Config.cfg n'est lisible\n");
        net::stopServer();
        return 1;
    }
    net::server.name = name.empty() ? defaultServerName() : name;
    loadLevel();
    net::serverLevelLoaded();
    std::printf("Serveur Korvane en attente sur le port UDP %u\n", unsigned(port));
    std::printf("Partie « %s », à rejoindre à : %s\n", net::server.name.c_str(),
                listeningAddresses(port).c_str());
    std::fflush(stdout);
    serve();
    net::stopServer();
    std::printf("Serveur arrêté\n");
    return 0;
}
