// A client of network play: joins a server, fetches the level's files it
// lacks, sends its player's controls and keeps the server's latest state.
// It holds its own copy of what it was told, apart from the rules' state, so
// a test can run several clients beside a server in one process.
#pragma once
#include "net/protocol/messages.h"

#include <cstdint>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace net {

// Without a word from the server this long, the game says the link is unsteady.
constexpr uint32_t StallMs = 500;
// While the level's files come, the client says it is there this often.
constexpr uint32_t KeepAliveMs = 250;

enum class ClientPhase {
    Idle,
    Joining,  // connecting, then waiting for the welcome and the level
    Fetching, // the level's files are on their way
    Playing,  // snapshots come in
    Refused,  // the server said no; message says why
    Lost,     // the server went silent or away: "Connexion perdue"
    Left,     // we left
};

struct NetClient {
    _ENetHost *host = nullptr;
    _ENetPeer *peer = nullptr;
    std::string folder = "."; // the player's folder: its files, and reseau/
    std::string name;
    uint16_t version = ProtocolVersion;
    bool greet = true; // false: a peer that connects and never says hello (tests)
    ClientPhase phase = ClientPhase::Idle;
    std::string message;
    uint32_t lastHeard = 0, lastSent = 0;
    // The server's address, and the cookie it gave for connecting (0: none yet).
    uint32_t serverHost = 0;
    uint16_t serverPort = 0;
    uint32_t cookie = 0;
    // The level and where its three files are under `folder`.
    LevelInfo level;
    std::string paths[LevelFileCount];
    Bytes incoming[LevelFileCount];
    bool fetching[LevelFileCount] = {};
    uint32_t levelsLoaded = 0; // goes up when the game must load the level
    // The level the game loads: the latest one whose files are all here. A
    // newer one announced meanwhile waits for its own files.
    LevelInfo loadable;
    std::string loadablePaths[LevelFileCount];
    uint32_t filesReceived = 0;
    // The two latest snapshots, with when (our clock) each came.
    Snapshot latest, previous;
    uint32_t latestAt = 0, previousAt = 0;
    // The latest snapshots by frame, oldest first, whatever order they came
    // in: the others are drawn between two of them.
    static constexpr int TimelineSize = 8;
    Snapshot timeline[TimelineSize];
    int timelineCount = 0;
    // How much later than the server's clock the last snapshots came (ms),
    // for the interpolation delay that follows the measured jitter.
    static constexpr int LatenessCount = 32;
    int32_t lateness[LatenessCount] = {};
    int latenessCount = 0, latenessNext = 0;
    uint32_t snapshots = 0;
    // The states of the latest snapshots taken, which the next ones change.
    SnapshotStates states;
    // Sounds and effects of every snapshot taken, until the game starts them.
    static constexpr int MaxHeldEvents = 4 * MaxEvents;
    NetEvent events[MaxHeldEvents];
    int eventCount = 0;
    MatchDecided decided;
    uint32_t matchesDecided = 0;
    Roster roster;
    // Lines said and the server's notices, oldest first, until the game takes
    // them; the oldest go past MaxHeldChat.
    static constexpr size_t MaxHeldChat = 16;
    std::vector<ChatLine> chat;
    // The controls sent next: the player's latest commands, numbered.
    Controls controls;
    uint64_t bytesReceived = 0;
    int badMessages = 0;
};

// "adresse[:port]": false when the port is not a number 1..65535 or the host is empty.
bool parseAddress(const std::string &text, std::string &host, uint16_t &port);

// Whether a host name or address resolves; may wait on the name service.
bool hostKnown(const std::string &host);

// Starts joining; false (with message) when the address cannot be resolved.
bool clientConnect(NetClient &c, const std::string &address, uint16_t port, uint32_t nowMs);
// A snapshot taken at nowMs: the latest when it is newer, and in the
// timeline when it is newer than the oldest there, even out of its order.
void takeSnapshot(NetClient &c, const Snapshot &s, uint32_t nowMs);
// Takes every waiting packet and watches the silence.
void clientReceive(NetClient &c, uint32_t nowMs);
// Sends `controls` on the sequenced channel.
void clientSendControls(NetClient &c);
// Says a line to the others (cleaned and cut first); nothing before the
// server took the player in.
void clientSay(NetClient &c, const std::string &text);
// Leaves cleanly: the server hears of it at once.
void clientLeave(NetClient &c);
// Frees the connection whatever its state.
void clientClose(NetClient &c);

// Playing, but nothing from the server for StallMs: the game shows it waits.
bool clientStalled(const NetClient &c, uint32_t nowMs);

// The client's own fighter, -1 without a seat.
int clientSeat(const NetClient &c);

} // namespace net
