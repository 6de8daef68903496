// A UDP relay between one client and a server, for trying network play over
// a bad link on one machine (the kernel here has no netem): each direction
// holds every datagram for its delay plus a random jitter, loses a share of
// them, and passes nothing during its outages. The clock is the caller's, so
// tests run it on a fake one and the program on the real one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace relay {

struct Outage {
    uint32_t startMs = 0, lengthMs = 0; // on the caller's clock
};

struct Direction {
    uint32_t delayMs = 0;
    uint32_t jitterMs = 0; // each datagram waits delay + [0, jitter]; some overtake others
    double loss = 0;       // 0..1
    std::vector<Outage> outages;
};

struct Counts {
    uint64_t passed = 0, lost = 0, cut = 0; // cut: fell into an outage
};

class Relay {
  public:
    // Listens on listenAddress:listenPort (port 0: the system's pick) and
    // forwards to serverAddress:serverPort; false with the reason in `error`.
    bool open(const std::string &listenAddress, uint16_t listenPort,
              const std::string &serverAddress, uint16_t serverPort, std::string &error);
    ~Relay();
    uint16_t port() const { return port_; }
    // Takes what came in on both sides and sends what is due.
    void pump(uint32_t nowMs);
    // Milliseconds until the next held datagram is due (or `idle` when none).
    uint32_t nextDueIn(uint32_t nowMs, uint32_t idle) const;
    Direction toServer, toClient;
    Counts countsToServer, countsToClient;
    unsigned seed = 1;

  private:
    struct Held {
        uint32_t at;
        bool toServer;
        std::vector<uint8_t> bytes;
    };
    bool cutOff(const Direction &d, uint32_t nowMs) const;
    uint32_t random();
    void take(int socket, bool upwards, uint32_t nowMs);
    void sendDue(uint32_t nowMs);
    int clientSide_ = -1, serverSide_ = -1;
    uint16_t port_ = 0;
    unsigned char serverAddress_[16] = {};
    unsigned char clientAddress_[16] = {};
    bool haveClient_ = false;
    uint64_t rng_ = 0;
    std::vector<Held> held_;
};

// An outage written "start+length", both in milliseconds.
bool parseOutage(const std::string &text, Outage &out);

} // namespace relay
