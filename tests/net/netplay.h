// What the network tests share: a small level on disk, a server on the
// loopback stepped frame by frame on a fake clock, scripted clients pumped in
// the same loop, and a relay that loses, delays and reorders datagrams.
#pragma once
#include "net/client/client.h"
#include "net/client/prediction.h"
#include "net/server/server.h"
#include "relay.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace netplay {

namespace fs = std::filesystem;

// A room with a pillar; one level, a first-to-`frags` match of a player line
// and three computer fighters.
void writeLevel(const fs::path &dir, int frags);

// Two fighters in the same room: a joiner's seat at (x, -4) looking along z
// with a fast, light rifle (6 units a frame, 10 of harm, once a second), and
// a computer's fighter at (x, targetZ) for a test to walk; no spare seat.
void writeDuelLevel(const fs::path &dir, double x, double targetZ);

class Relay;
// One frame of the duel through `relay`: the target put at (targetX,
// targetZ), the server's frame, the joiner turning to look along z with the
// rifle (its fighter predicted in `own`), firing when `fire` holds for what it
// has taken, telling what it drew. True when it fired.
bool duelFrame(Relay &relay, net::NetClient &c, net::Prediction &own, double targetX,
               double targetZ, const std::function<bool()> &fire);

// The server on a free port of its own, its folder the current one, its
// clock fake; the port, or 0 when it did not start.
uint16_t startServer(bool dedicated = true, int playerCount = 1);
void stopServer();

// The server's lines (joins, leaves, decided matches) since it started.
extern std::vector<std::string> serverLines;

// Now on the fake clock, in milliseconds; one frame's step of it.
uint32_t now();
void advanceClock();
void advanceClockBy(uint32_t ms);
// One frame of everything: the relay, the server's packets and frame, and
// each client's packets, scripted controls and sending.
void frame(const std::vector<net::NetClient *> &clients, const std::vector<Relay *> &relays = {});
// Frames until `done` holds or `limit` frames ran; true when it held.
template <typename Done>
bool runUntil(const std::vector<net::NetClient *> &clients, Done done, int limit,
              const std::vector<Relay *> &relays = {}) {
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        frame(clients, relays);
    }
    return done();
}

// Controls a test player would give: walk, turn, fire the machine gun; one
// command a frame, each sent with the ones before it as the game sends them.
void scriptControls(net::NetClient &c, int frameNumber);
PlayerCommand scriptedCommand(int frameNumber);
// The command as the next of `k`'s, numbered one more, the oldest let go.
void sendCommand(net::Controls &k, const PlayerCommand &command);

// Between one client and the server at 127.0.0.1:serverPort, on the fake
// clock: each datagram lost with `loss`, held between minMs and maxMs, so
// some overtake others; outages are added to its directions.
class Relay : public relay::Relay {
  public:
    Relay(uint16_t serverPort, double loss, uint32_t minMs, uint32_t maxMs, unsigned start);
    uint64_t lost() const { return countsToServer.lost + countsToClient.lost; }
    // Both directions cut from now for `ms`.
    void cut(uint32_t fromMs, uint32_t ms);
};

} // namespace netplay
