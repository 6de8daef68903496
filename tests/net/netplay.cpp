/*
 * Runs a netplay server and its clients in one process on a fake millisecond clock, so network
 * timing repeats exactly on every run. Helpers write a level's config files, startServer loads it,
 * and frame or duelFrame advance every party by one step. Relays between each client and the
 * server add loss, delay, jitter and outages, and server log lines collect in serverLines.
 */
#include "netplay.h"

#include "net/client/client_state.h"

#include "arena_map.h"
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/level_start.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/models/md2.h"
#include "rules/session/session.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <enet/enet.h>
#include <fstream>

namespace netplay {

namespace {

uint32_t clock = 100000;
int frameNumber = 0;
// advanceClock cycles through these frame lengths: 16+17+17 gives 50 ms per three frames, about 60
// frames a second.
const uint32_t steps[3] = {16, 17, 17};

uint32_t fakeTicks() {
    return clock;
}

void keepLine(const std::string &line) {
    serverLines.push_back(line);
}

} // namespace

std::vector<std::string> serverLines;

namespace {

// The room's map, the settings and the weapons, the rifle as given.
void writeRoom(const fs::path &dir, int hitEffects, const char *rifle) {
    // Config.cfg names map/arena.map and wearpon.cfg, so both are written beside it; the rifle
    // line becomes the fourth weapon the header declares.
    fs::create_directories(dir / "map");
    writeArenaMap(dir / "map" / "arena.map");
    std::ofstream(dir / "Config.cfg") << "Vitesse 3.0 Effets " << hitEffects
                                      << " Libre 0 Niveaux 1\n"
                                         "Carte map/arena.map Match Game.cfg Armes wearpon.cfg "
                                         "Gravite 0.01 Equipe 0 Brouillard 0\n";
    std::ofstream(dir / "wearpon.cfg") << "Armes 4\n"
                                          "v 0.5 d 40 h 0.1 r 600 f 0 e 15\n"
                                          "v 0.6 d 20 h 0.1 r 250 f 0 e 3\n"
                                          "v 0.6 d 12 h 0.1 r 120 f 0 e 1\n"
                                       << rifle << "\n";
}

} // namespace

void writeLevel(const fs::path &dir, int frags) {
    writeRoom(dir, 1, "v 1.0 d 100 h 0.1 r 1000 f 0 e 30");
    std::ofstream(dir / "Game.cfg")
        << "Mode 1 Frags " << frags << " Regen 1 Desc Arene Acteurs 4\n"
        << "x -8 y 0 z -8 v 100 k 0 w 0 c 0 t 1 e 0\n"
           "x 6 y 0 z 6 v 100 k 2 w 3 c 2 t 1 e 1\n"
           "x -6 y 0 z 6 v 100 k 3 w 3 c 2 t 1 e 2\n"
           "x 6 y 0 z -6 v 100 k 2 w 3 c 2 t 1 e 3\n"
           "Spawn 4 x 7 y 0 z 7 h 0 x -7 y 0 z 7 h 90 x 7 y 0 z -7 h 180 x -7 y 0 z -7 h 270\n";
}

// Both actors stand on the line x: the shooter at z -4 holding weapon 4, the rifle line, and the
// target at targetZ.
void writeDuelLevel(const fs::path &dir, double x, double targetZ) {
    writeRoom(dir, 0, "v 2.0 d 10 h 0.1 r 1000 f 0 e 1");
    std::ofstream(dir / "Game.cfg")
        << "Mode 1 Frags 50 Regen 0 Desc Duel Acteurs 2\n"
        << "x " << x << " y 0 z -4 v 100 k 0 w 4 c 0 t 1 e 0\n"
        << "x " << x << " y 0 z " << targetZ << " v 100 k 0 w 0 c 2 t 1 e 1\n"
        << "Spawn 1 x 7 y 0 z 7 h 0\n";
}

bool duelFrame(Relay &relay, net::NetClient &c, net::Prediction &own, double targetX,
               double targetZ, const std::function<bool()> &fire) {
    // Read once so relays, server and client all see the same time this frame.
    const uint32_t at = clock;
    enet_time_set(at);
    relay.pump(at);
    net::serverReceive(at);
    if (match.actorCount > 1) {
        match.actors[1].control = 0; // placed by the caller, not the computer
        match.actors[1].x = targetX;
        match.actors[1].z = targetZ;
    }
    net::dedicatedFrame();
    relay.pump(at);
    net::clientReceive(c, at);
    // Its look turned along z, from wherever the computer left it.
    net::reconcile(c, own, at);
    PlayerCommand command;
    command.weapon = 4;
    command.yaw = -own.own.yaw;
    command.pitch = -own.own.pitch;
    // fire is called once per frame; its answer goes into the command and is returned to the
    // caller.
    const bool fired = fire();
    command.fire = fired;
    // The command is sent even before the client knows its own state; only prediction waits.
    if (own.known)
        net::predict(c, own, command, at);
    net::markShownFrame(c, at);
    net::clientSendControls(c);
    advanceClock();
    return fired;
}

// Returns 0 if the server cannot start, otherwise its port. platform::ticks is swapped first so
// game time follows the fake clock.
uint16_t startServer(bool dedicated, int playerCount) {
    platform::ticks = fakeTicks;
    resetGameRandom();
    readSettingsFile("Config.cfg");
    fillParticleKinds();
    for (int slot = 0; slot < KindCount; ++slot)
        fillAnimationTable(slot);
    settings.currentLevel = 0;
    session.playerCount = playerCount;
    session.gameState = Waiting;
    serverLines.clear();
    net::server.log = keepLine;
    std::string error;
    if (!net::startServer(0, dedicated, error))
        return 0;
    loadLevel();
    net::serverLevelLoaded();
    return net::serverPort();
}

void stopServer() {
    net::stopServer();
}

uint32_t now() {
    return clock;
}

void sendCommand(net::Controls &k, const PlayerCommand &command) {
    // Keeps a sliding window of the newest commands so a lost packet's commands travel again: once
    // count reaches MaxSentCommands, the oldest is shifted out and the new one takes the last
    // slot.
    const int kept = std::min<int>(k.count, net::MaxSentCommands - 1);
    for (int i = 0; i < kept; ++i)
        k.commands[i] = k.commands[k.count - kept + i];
    k.commands[kept] = net::netCommandOf(command);
    k.count = uint8_t(kept + 1);
    ++k.sequence;
}

// Pitch is the change in 10·sin(n/30), so summed over frames it swings between -10 and 10.
// Movement alternates every 90 frames (n 0–89 left, 90–179 forward), with a jump every 120th
// frame.
PlayerCommand scriptedCommand(int n) {
    PlayerCommand command;
    command.yaw = 2;
    command.pitch = 10 * std::sin(n / 30.0) - 10 * std::sin((n - 1) / 30.0);
    command.fire = true;
    ((n / 90) % 2 ? command.forward : command.left) = true;
    command.weapon = 3;
    command.jumps = n % 120 == 0 ? 1 : 0;
    return command;
}

void scriptControls(net::NetClient &c, int n) {
    const int seat = net::clientSeat(c);
    // No command is sent until the client's seat lies within the latest snapshot's actors.
    if (seat < 0 || seat >= c.latest.actorCount)
        return;
    sendCommand(c.controls, scriptedCommand(n));
}

void frame(const std::vector<net::NetClient *> &clients, const std::vector<Relay *> &relays) {
    // ENet's own timers (resends, timeouts) run on the fake clock too, so a
    // lost datagram is sent again after the same frames on any machine.
    enet_time_set(clock);
    // Relays are pumped both before the server reads and after it simulates, so datagrams due now
    // move both ways within one frame.
    for (Relay *r : relays)
        r->pump(clock);
    net::serverReceive(clock);
    net::dedicatedFrame();
    for (Relay *r : relays)
        r->pump(clock);
    for (net::NetClient *c : clients) {
        net::clientReceive(*c, clock);
        scriptControls(*c, frameNumber);
        net::clientSendControls(*c);
    }
    advanceClock();
}

// Moves time without counting a frame, so the 16/17/17 cycle keeps its place.
void advanceClockBy(uint32_t ms) {
    clock += ms;
}

void advanceClock() {
    clock += steps[frameNumber % 3];
    ++frameNumber;
}

Relay::Relay(uint16_t serverPort, double loss, uint32_t minMs, uint32_t maxMs, unsigned start) {
    seed = start;
    for (relay::Direction *d : {&toServer, &toClient}) {
        d->loss = loss;
        d->delayMs = minMs;
        // The delay ranges from minMs to maxMs as a base plus jitter, the same in both directions.
        d->jitterMs = maxMs - minMs;
    }
    std::string error;
    open("127.0.0.1", 0, "127.0.0.1", serverPort, error);
}

void Relay::cut(uint32_t fromMs, uint32_t ms) {
    // The outage applies to both directions.
    toServer.outages.push_back({fromMs, ms});
    toClient.outages.push_back({fromMs, ms});
}

} // namespace netplay
