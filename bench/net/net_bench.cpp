// Network play measured on the loopback, a dedicated server and scripted
// clients in one process on the game's fake clock (run by hand from anywhere):
// bytes per second per client with 2, 4, 6 and 8 players on the largest
// shipped map (snapshots as changes to the one each client acknowledged), the
// server's time per frame, how many frames after a fire pressed on a client
// that client hears of its shot, and, through the relay at 100 ms each way,
// how long after a fire at a fighter on its crosshair the joiner learns of
// the hit; a joiner's own fighter predicted at 0, 100 and 200 ms each way:
// key to changed frame, the prediction's error, fire to its shot drawn.
#include "netplay.h"

#include "net/client/client_state.h"
#include "net/client/prediction.h"

#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/session/session.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool canFire(int seat, int weapon) {
    if (seat < 0 || seat >= match.actorCount)
        return false;
    const Actor &a = match.actors[seat];
    const WeaponRow &w = thisLevel.weaponRows[weapon];
    return a.health > 0 && a.energy >= w.energyCost &&
           float(platform::ticks()) - a.lastShotTime > w.reloadMs;
}

// The shipped first level (the largest map), its match file given enough
// computer fighters for eight seats: the carryable skull makes way for three
// more fighters.
fs::path benchFolder() {
    const fs::path dir =
        fs::temp_directory_path() / ("korvane_netbench_" + std::to_string(getpid()));
    fs::create_directories(dir / "map");
    const fs::path run = KORVANE_RUN_DIR;
    // The first level alone, so a decided match starts it again.
    std::ofstream(dir / "Config.cfg") << "GameSpeed 1.50 HitEffects 1 Spare 0 Levels 1\n"
                                         "Map map/base1.map Match Game.cfg Weapons wearpon.cfg "
                                         "Gravity 0.0070 TeamPlay 0 Fog 0\n";
    fs::copy_file(run / "wearpon.cfg", dir / "wearpon.cfg");
    fs::copy_file(run / "map/base1.map", dir / "map/base1.map");
    std::ifstream in(run / "Game.cfg");
    std::stringstream out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Actors", 0) == 0) {
            out << "Actors 9\n";
            continue;
        }
        if (line.find("Kind 5") != std::string::npos)
            continue;
        out << line << "\n";
        if (line.find("Kind 4") != std::string::npos)
            out << "X 3.00 Y -0.48 Z 8.00 Health 100.0 Kind 2 Weapon 1 Control 2 Targetable 1 "
                   "Team 2\n"
                   "X -3.00 Y -0.48 Z 8.00 Health 100.0 Kind 3 Weapon 2 Control 2 Targetable 1 "
                   "Team 3\n"
                   "X 8.00 Y -0.48 Z -4.00 Health 100.0 Kind 1 Weapon 3 Control 2 Targetable 1 "
                   "Team 0\n";
    }
    std::ofstream(dir / "Game.cfg") << out.str();
    return dir;
}

void measure(int players) {
    const uint16_t port = netplay::startServer();
    std::vector<net::NetClient> clients(players);
    std::vector<net::NetClient *> all;
    for (int i = 0; i < players; ++i) {
        // Joins are limited to four a second.
        netplay::runUntil(
            all, [] { return false; }, 20);
        clients[i].name = "J" + std::to_string(i);
        net::clientConnect(clients[i], "127.0.0.1", port, netplay::now());
        all.push_back(&clients[i]);
    }
    netplay::runUntil(
        all,
        [&] {
            for (auto &c : clients)
                if (c.phase != net::ClientPhase::Playing || !c.snapshots)
                    return false;
            return true;
        },
        600);
    uint64_t startBytes = 0, startWire = 0;
    for (auto &c : clients) {
        startBytes += c.bytesReceived;
        c.host->totalReceivedData = 0;
    }
    const int frames = 60 * 60;
    double serverSeconds = 0;
    for (int f = 0; f < frames; ++f) {
        enet_time_set(netplay::now());
        const auto t0 = std::chrono::steady_clock::now();
        net::serverReceive(netplay::now());
        net::dedicatedFrame();
        serverSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The rest of a frame without the server's part: clients only.
        for (auto *c : all) {
            net::clientReceive(*c, netplay::now());
            netplay::scriptControls(*c, f);
            net::clientSendControls(*c);
        }
        netplay::advanceClock();
    }
    uint64_t bytes = 0, wire = 0;
    for (auto &c : clients) {
        bytes += c.bytesReceived;
        wire += c.host->totalReceivedData;
    }
    bytes -= startBytes;
    (void)startWire;
    const double seconds = frames / 60.0;
    std::printf("%d players: %.0f B/s of messages, %.0f B/s on the wire (UDP payload) per client; "
                "server %.3f ms per frame (%.1f %% of a 60 Hz frame)\n",
                players, double(bytes) / seconds / players, double(wire) / seconds / players,
                serverSeconds / frames * 1000, serverSeconds / frames * 60 * 100);
    // A fire pressed now: frames until this client's snapshot tells of its shot.
    net::NetClient &c = clients[0];
    netplay::runUntil(
        all, [] { return false; }, 120);
    PlayerCommand still;
    still.weapon = 3;
    netplay::sendCommand(c.controls, still);
    // Pressed only once the fighter can fire (alive, reloaded, with the
    // energy), so the figure is the network's delay and not the weapon's.
    netplay::runUntil(
        all, [&] { return canFire(net::clientSeat(c), 3); }, 600);
    int waited = -1;
    for (int f = 0; f < 120 && waited < 0; ++f) {
        net::clientReceive(c, netplay::now());
        const int seat = net::clientSeat(c);
        for (int e = 0; f > 0 && e < c.latest.eventCount; ++e)
            if (c.latest.events[e].kind == net::EventKind::ShotSound &&
                c.latest.events[e].actor == seat)
                waited = f;
        if (waited >= 0)
            break;
        PlayerCommand fire;
        fire.fire = true;
        netplay::sendCommand(c.controls, fire);
        net::clientSendControls(c);
        enet_time_set(netplay::now());
        net::serverReceive(netplay::now());
        net::dedicatedFrame();
        netplay::advanceClock();
    }
    std::printf("  fire to its shot in this client's snapshot: %d frames (%.0f ms); "
                "snapshot period 33 ms, loopback round trip %u ms\n",
                waited, waited * 1000.0 / 60, c.peer ? c.peer->roundTripTime : 0);
    for (auto &client : clients) {
        net::clientLeave(client);
        net::clientClose(client);
    }
    netplay::stopServer();
}

// The target stands on the joiner's line.
net::Prediction duelist;

void duelFrame(netplay::Relay &relay, net::NetClient &c, bool fire) {
    netplay::duelFrame(relay, c, duelist, 5, 2, [&] { return fire; });
}

// Frames after the press until the joiner's snapshots tell of its target's
// pain, eight presses through the relay at 100 ms each way; the median.
void measureFireToHit() {
    const fs::path previous = fs::current_path();
    const fs::path dir =
        fs::temp_directory_path() / ("korvane_netbench_duel_" + std::to_string(getpid()));
    netplay::writeDuelLevel(dir, 5, 2);
    fs::current_path(dir);
    const uint16_t port = netplay::startServer();
    {
        netplay::Relay relay(port, 0, 100, 100, 3);
        net::NetClient c;
        c.name = "J";
        c.folder = dir.string();
        net::clientConnect(c, "127.0.0.1", relay.port(), netplay::now());
        for (int i = 0; i < 600 && !(c.snapshots > 2 && session.gameState == Playing); ++i)
            duelFrame(relay, c, false);
        std::vector<int> frames;
        for (int press = 0; press < 8; ++press) {
            // Once it can fire and looks along its line (it turns 45 degrees a frame).
            for (int i = 0; i < 1200 && !(canFire(net::clientSeat(c), 4) &&
                                          std::fabs(match.actors[0].yaw) < 1e-9);
                 ++i)
                duelFrame(relay, c, false);
            match.actors[1].health = 100;
            duelFrame(relay, c, true);
            c.eventCount = 0;
            for (int f = 1; f < 300; ++f) {
                duelFrame(relay, c, false);
                bool hit = false;
                for (int e = 0; e < c.eventCount; ++e)
                    hit = hit ||
                          (c.events[e].kind == net::EventKind::PainSound && c.events[e].actor == 1);
                c.eventCount = 0;
                if (hit) {
                    frames.push_back(f);
                    break;
                }
            }
        }
        std::sort(frames.begin(), frames.end());
        const int median = frames.empty() ? -1 : frames[frames.size() / 2];
        std::printf("fire to hit through the relay at 100 ms each way: %d frames (%.0f ms) after "
                    "the press the joiner learns of it, median of %zu hits in 8 presses\n",
                    median, median * 1000.0 / 60, frames.size());
        net::clientLeave(c);
        net::clientClose(c);
    }
    netplay::stopServer();
    fs::current_path(previous);
    fs::remove_all(dir);
}

} // namespace

// A joiner alone on a small level through the relay at `oneWayMs` (+-20 %
// jitter) and `loss` each way, its fighter predicted: frames from a key to
// the first frame that shows the move (and to the server's echo of it, what
// a joiner without prediction showed), the worst distance between where it
// predicted each command and where the server stepped it over 10 s of
// walking, and frames from a fire to its shot drawn (and in the snapshots).
void measureJoiner(uint32_t oneWayMs, double loss) {
    const fs::path previous = fs::current_path();
    const fs::path dir =
        fs::temp_directory_path() / ("korvane_netbench_joiner_" + std::to_string(getpid()));
    fs::create_directories(dir);
    netplay::writeLevel(dir, 3);
    std::ofstream(dir / "Game.cfg") << "Mode 1 Frags 3 Regen 1 Desc Arene Acteurs 1\n"
                                       "x -6 y 0 z -6 v 100 k 0 w 3 c 2 t 1 e 0\n"
                                       "Spawn 1 x -6 y 0 z -6 h 0\n";
    fs::current_path(dir);
    const uint16_t port = netplay::startServer();
    {
        const uint32_t jitter = oneWayMs / 5;
        netplay::Relay relay(port, loss, oneWayMs - jitter, oneWayMs + jitter, 11);
        net::NetClient c;
        c.name = "J";
        c.folder = dir.string();
        net::Prediction own;
        net::clientConnect(c, "127.0.0.1", relay.port(), netplay::now());
        std::map<uint32_t, Actor> predicted, served;
        const auto frame = [&](const PlayerCommand &command) {
            const uint32_t at = netplay::now();
            enet_time_set(at);
            relay.pump(at);
            net::serverReceive(at);
            net::dedicatedFrame();
            if (const int seat = net::seatOfClient(0); seat >= 0)
                for (const net::ServerClient &sc : net::server.clients)
                    if (sc.peer && sc.greeted)
                        served[sc.lastStepped] = match.actors[seat];
            relay.pump(at);
            net::clientReceive(c, at);
            net::reconcile(c, own, at);
            bool fired = false;
            if (own.known && c.latest.gameState == Playing)
                fired = net::predict(c, own, command, at);
            if (own.known)
                predicted[own.lastNumber] = own.own;
            net::clientSendControls(c);
            netplay::advanceClock();
            return fired;
        };
        for (int i = 0; i < 1200 && !(own.known && session.gameState == Playing); ++i)
            frame(PlayerCommand{});
        for (int i = 0; i < 60; ++i)
            frame(PlayerCommand{});
        const auto apart = [](const Actor &a, const Actor &b) {
            return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
        };
        // A key: frames to the shown move, and to the snapshots' echo.
        const Actor still = own.own;
        const net::NetActor echoStill = c.latest.actors[own.seat];
        PlayerCommand forward;
        forward.forward = true;
        int shownAfter = -1, echoAfter = -1;
        for (int f = 0; f < 120 && echoAfter < 0; ++f) {
            frame(forward);
            net::ShownMatch shown;
            net::showSnapshot(c, own, netplay::now(), shown);
            if (shownAfter < 0 && apart(shown.match.actors[own.seat], still) > 1e-6)
                shownAfter = f;
            const net::NetActor &e = c.latest.actors[own.seat];
            if (std::hypot(e.x - echoStill.x, e.z - echoStill.z) > 1e-6)
                echoAfter = f;
        }
        // Ten seconds of walking, strafing and jumping, then still.
        predicted.clear();
        served.clear();
        const uint32_t first = own.lastNumber + 1;
        for (int n = 0; n < 600; ++n) {
            PlayerCommand k;
            ((n / 30) % 2 ? k.left : k.forward) = true;
            if ((n / 60) % 2)
                std::swap(k.forward, k.back), std::swap(k.left, k.right);
            k.yaw = (n / 45) % 2 ? 1.5 : -1.0;
            k.jumps = n % 50 == 7 ? 1 : 0;
            frame(k);
        }
        const uint32_t last = own.lastNumber;
        for (int n = 0; n < 90; ++n)
            frame(PlayerCommand{});
        double worst = 0;
        for (const auto &[number, server] : served)
            if (number >= first && number <= last && predicted.count(number))
                worst = std::max(worst, apart(predicted[number], server));
        // Once still, where it ends on both sides.
        const double end = apart(own.own, match.actors[own.seat]);
        // A fire: frames to its shot drawn, and to the shot in the snapshots.
        PlayerCommand fire;
        fire.fire = true;
        int drawnAfter = -1, sentAfter = -1;
        for (int f = 0; f < 120 && sentAfter < 0; ++f) {
            const bool fired = frame(drawnAfter < 0 ? fire : PlayerCommand{});
            if (fired && drawnAfter < 0)
                drawnAfter = f;
            for (int i = 0; drawnAfter >= 0 && i < c.latest.shotCount; ++i)
                sentAfter = c.latest.shots[i].owner == own.seat ? f : sentAfter;
        }
        std::printf("joiner at %u ms +-%u each way, %.0f %% loss: key to changed frame %d frames "
                    "(%.0f ms; the snapshots' echo %d frames, %.0f ms); prediction over 10 s: "
                    "worst %.2g, at the end %.2g units, %u corrections, %u snaps; fire to its shot "
                    "drawn %d frames (%.0f ms; in the snapshots %d frames, %.0f ms)\n",
                    oneWayMs, jitter, loss * 100, shownAfter, (shownAfter + 1) * 1000.0 / 60,
                    echoAfter, (echoAfter + 1) * 1000.0 / 60, worst, end, own.corrections,
                    own.snaps, drawnAfter, (drawnAfter + 1) * 1000.0 / 60, sentAfter,
                    (sentAfter + 1) * 1000.0 / 60);
        net::clientLeave(c);
        net::clientClose(c);
    }
    netplay::stopServer();
    fs::current_path(previous);
    fs::remove_all(dir);
}

int main() {
    for (const auto &[ms, loss] : {std::pair{0u, 0.0}, {100u, 0.05}, {200u, 0.10}})
        measureJoiner(ms, loss);
    const fs::path previous = fs::current_path();
    const fs::path dir = benchFolder();
    fs::current_path(dir);
    for (int players : {2, 4, 6, 8})
        measure(players);
    fs::current_path(previous);
    fs::remove_all(dir);
    measureFireToHit();
    return 0;
}
