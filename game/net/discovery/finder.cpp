/*
 * Finds games on the local network, with the GameSearch as the shared state and socket -1 meaning
 * no search is open. startSearch opens a nonblocking broadcast socket, picks a random nonce and
 * sends one query by broadcast and one to 127.0.0.1. takeAnswers is called repeatedly: it drains
 * the waiting datagrams, keeps the answers that decode and carry that nonce, and records each game
 * instance once with its round trip. endSearch closes the socket, and the found list stays.
 */
#include "net/discovery/finder.h"

#include "net/link/enet_setup.h"

#include <enet/enet.h>
#include <random>

namespace net {

namespace {

bool sendQuery(GameSearch &s, uint32_t host, uint16_t port) {
    const Bytes query = encodeQuery(DiscoveryQuery{s.nonce});
    ENetAddress to{};
    to.host = host;
    to.port = port;
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t *>(query.data());
    buffer.dataLength = query.size();
    // True only when the whole query went out in one datagram; a short or failed send counts as
    // not sent.
    return enet_socket_send(ENetSocket(s.socket), &to, &buffer, 1) == int(query.size());
}

std::string addressText(const ENetAddress &a) {
    char ip[64] = "";
    if (enet_address_get_host_ip(&a, ip, sizeof ip) != 0)
        return {};
    return std::string(ip) + ":" + std::to_string(a.port);
}

std::string counted(int n, const char *one, const char *many) {
    // Only n above 1 takes the plural form, so 0 and 1 both read singular.
    return std::to_string(n) + " " + (n > 1 ? many : one);
}

} // namespace

bool startSearch(GameSearch &s, uint16_t port, uint32_t nowMs) {
    // Closes any earlier search's socket, so answers to the old nonce cannot arrive on this one.
    endSearch(s);
    s.found.clear();
    if (!startEnet())
        return false;
    const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL)
        return false;
    s.socket = int(socket);
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    ENetAddress any{};
    any.host = ENET_HOST_ANY;
    any.port = 0;
    enet_socket_bind(socket, &any);
    // The nonce ties answers to this search; sentAt is where every round trip measured by
    // takeAnswers starts.
    s.nonce = uint32_t(std::random_device{}());
    s.sentAt = nowMs;
    // A machine without a network has no route for the broadcast: the game
    // on this machine is still found.
    ENetAddress local{};
    enet_address_set_host_ip(&local, "127.0.0.1");
    const bool broadcast = sendQuery(s, ENET_HOST_BROADCAST, port);
    const bool here = sendQuery(s, local.host, port);
    return broadcast || here;
}

void takeAnswers(GameSearch &s, uint32_t nowMs) {
    if (s.socket < 0)
        return;
    for (;;) {
        uint8_t data[1500];
        ENetBuffer buffer;
        buffer.data = data;
        buffer.dataLength = sizeof data;
        ENetAddress from{};
        const int n = enet_socket_receive(ENetSocket(s.socket), &from, &buffer, 1);
        // Zero or less means nothing more is waiting on the nonblocking socket, or an error;
        // either ends this call.
        if (n <= 0)
            return;
        DiscoveryAnswer a;
        if (!decodeAnswer(data, size_t(n), a) || a.nonce != s.nonce)
            continue;
        bool known = false;
        for (const FoundGame &g : s.found)
            known = known || g.answer.instance == a.instance;
        if (known)
            continue; // the same game by another way (broadcast and this machine)
        a.name = cleanText(a.name, MaxGameNameBytes);
        a.description = cleanText(a.description, MaxDescriptionBytes);
        // Unsigned difference: a query sent at 1000 and answered at 1042 gives 42 ms.
        s.found.push_back({addressText(from), a, nowMs - s.sentAt});
    }
}

void endSearch(GameSearch &s) {
    if (s.socket >= 0)
        enet_socket_destroy(ENetSocket(s.socket));
    s.socket = -1;
}

std::string foundGameLine(const FoundGame &g) {
    const DiscoveryAnswer &a = g.answer;
    std::string line = (a.name.empty() ? g.address : a.name) + " — " + a.description + " — " +
                       counted(a.players, "joueur", "joueurs") + ", " +
                       counted(a.freeSeats, "place libre", "places libres") + " — " +
                       std::to_string(g.roundTripMs) + " ms";
    if (a.version != ProtocolVersion)
        line += " (version différente)";
    return line;
}

} // namespace net
