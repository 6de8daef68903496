// korvane-relay: a bad link between a joining game and its host, on one machine.
//   korvane-relay --listen [ADRESSE:]PORT --to ADRESSE:PORT [--delay MS] [--jitter MS]
//                 [--loss PART] [--outage DEBUT+DUREE]... (each direction alike, or
//                 --up-... / --down-... for one: up is towards the server)
// Times of outages count from the relay's start. One client at a time.
#include "relay.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>

namespace {

// Reads options into the relay's two directions, opens it, then pumps it on the real millisecond
// clock until SIGINT or SIGTERM sets this flag, and finally prints each direction's counts.
// Options without up- or down- go to both directions, and outage starts are shifted by the start
// time so that they count from launch. Every option is parsed before open, and pump runs only
// after open succeeds. The flag is a volatile sig_atomic_t because the handler writes it while the
// loop reads it.
volatile std::sig_atomic_t stopAsked = 0;

void askStop(int) {
    stopAsked = 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage : korvane-relay --listen [ADRESSE:]PORT --to ADRESSE:PORT [--delay MS] "
                 "[--jitter MS] [--loss PART] [--outage DEBUT+DUREE] (--up-... / --down-... "
                 "pour un seul sens)\n");
    return 2;
}

bool splitAddress(const std::string &text, std::string &host, uint16_t &port) {
    const size_t colon = text.rfind(':');
    host = colon == std::string::npos ? "127.0.0.1" : text.substr(0, colon);
    const long value =
        std::strtol(text.c_str() + (colon == std::string::npos ? 0 : colon + 1), nullptr, 10);
    if (value < 0 || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

// The steady clock is truncated to 32 bits, and the relay compares times by unsigned or signed
// differences, so the wrap after about 49 days does not break its timing.
uint32_t nowMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// One option for one or both directions; false when it is not known or bad.
bool takeOption(const std::string &name, const char *value, relay::Direction &d, uint32_t start) {
    if (name == "delay")
        d.delayMs = uint32_t(std::strtoul(value, nullptr, 10));
    else if (name == "jitter")
        d.jitterMs = uint32_t(std::strtoul(value, nullptr, 10));
    else if (name == "loss")
        d.loss = std::strtod(value, nullptr);
    else if (name == "outage") {
        relay::Outage o;
        if (!relay::parseOutage(value, o))
            return false;
        o.startMs += start;
        d.outages.push_back(o);
    } else
        return false;
    // This check runs after every option, so a loss outside 0..1 fails the call that set it.
    return d.loss >= 0 && d.loss <= 1;
}

} // namespace

int main(int argc, char **argv) {
    std::string listenHost = "127.0.0.1", serverHost;
    uint16_t listenPort = 0, serverPort = 0;
    relay::Relay r;
    const uint32_t start = nowMs();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a trailing flag or a bare word ends with usage; for
        // example, --up-loss 0.1 sets the loss for toServer only.
        if (arg.rfind("--", 0) != 0 || i + 1 >= argc)
            return usage();
        const char *value = argv[++i];
        const std::string name = arg.substr(2);
        bool ok = true;
        if (name == "listen")
            ok = splitAddress(value, listenHost, listenPort);
        else if (name == "to")
            ok = splitAddress(value, serverHost, serverPort) && serverPort != 0;
        else if (name.rfind("up-", 0) == 0)
            ok = takeOption(name.substr(3), value, r.toServer, start);
        else if (name.rfind("down-", 0) == 0)
            ok = takeOption(name.substr(5), value, r.toClient, start);
        else
            ok = takeOption(name, value, r.toServer, start) &&
                 takeOption(name, value, r.toClient, start);
        if (!ok)
            return usage();
    }
    if (serverHost.empty())
        return usage();
    std::string error;
    if (!r.open(listenHost, listenPort, serverHost, serverPort, error)) {
        std::fprintf(stderr, "korvane-relay : %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, askStop);
    std::signal(SIGTERM, askStop);
    std::printf("Relais sur %s:%u vers %s:%u\n", listenHost.c_str(), unsigned(r.port()),
                serverHost.c_str(), unsigned(serverPort));
    std::fflush(stdout);
    // A zero wait means a datagram is already due, so the loop pumps again without sleeping.
    // Otherwise poll with no descriptors acts as a sleep of at most 5 ms, which also limits how
    // long incoming datagrams sit unread.
    while (!stopAsked) {
        r.pump(nowMs());
        // Short sleeps keep each datagram's delay within a millisecond.
        const uint32_t wait = r.nextDueIn(nowMs(), 5);
        if (wait)
            poll(nullptr, 0, int(wait < 1 ? 1 : wait));
    }
    std::printf(
        "Passés vers le serveur %llu, perdus %llu, coupés %llu ; vers le client %llu, "
        "perdus %llu, coupés %llu\n",
        (unsigned long long)r.countsToServer.passed, (unsigned long long)r.countsToServer.lost,
        (unsigned long long)r.countsToServer.cut, (unsigned long long)r.countsToClient.passed,
        (unsigned long long)r.countsToClient.lost, (unsigned long long)r.countsToClient.cut);
    return 0;
}
