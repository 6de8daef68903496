// The server of network play. It alone runs the rules: clients send their
// controls, which it applies to their seats' fighters in the frame's player
// pass, and it sends each one what to draw. The rules' state it serves is the
// game's own (match, thisLevel, session), so one server per process.
#pragma once
#include "net/discovery/discovery.h"
#include "net/protocol/messages.h"

#include <cstdint>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace net {

// Players who join; the connections are more, so that a full game always
// answers "Partie complète" rather than nothing.
constexpr int MaxClients = 8;
constexpr int MaxConnections = MaxClients + 8;
// Connections of one address that have not greeted yet; players who have are
// not counted (friends behind one router).
constexpr int MaxWaitingPerAddress = 2;
// A peer that has not greeted this long after connecting is put out.
constexpr uint32_t GreetingMs = 3000;

// A peer that sends this many bad messages is put out.
constexpr int BadMessageLimit = 50;
// A joiner's commands are stepped as they come, each once, at most this many
// a second over time (its display's pace with some room), with bursts of up
// to MaxCommandCredit after a late packet; more wait, up to MaxQueuedCommands.
constexpr double CommandsPerSecond = 66.0;
constexpr double MaxCommandCredit = 8.0;
constexpr int MaxQueuedCommands = 32;
// Snapshots go out every second frame: 30 per second at 60 frames.
constexpr int FramesPerSnapshot = 2;
// A game that hosts runs its frames at its display's pace, whatever it is:
// its snapshots go out at the end of the first frame this long after the
// last one, about 30 a second at any frame rate from 30 up.
constexpr uint32_t HostSnapshotMs = 32;
// Joins from one address in a second.
constexpr int MaxJoinsPerSecond = 4;
constexpr int MaxMessagesPerSecond = 400;
// A player says one line a second at most; more are dropped.
constexpr uint32_t ChatIntervalMs = 1000;

// A joiner's shots meet the other fighters where that joiner saw them, at
// most this long ago; the server keeps where every fighter was for this many
// of its last frames (enough for that at any frame rate up to 240 a second).
constexpr uint32_t MaxRewindMs = 250;
constexpr int PlaceHistory = 64;

struct FighterPlaces {
    uint32_t frame = 0; // 0: none kept
    uint32_t atMs = 0;
    double x[MaxActors] = {}, y[MaxActors] = {}, z[MaxActors] = {};
    bool there[MaxActors] = {}; // alive and standing: a fighter that can be hit
};

// A shot in flight judged in the past: how many frames back of the present.
struct RewoundShot {
    int shooter = -1;
    double frames = 0;
};

struct ServerClient {
    _ENetPeer *peer = nullptr;
    bool greeted = false; // its Hello was taken
    bool refused = false; // told why not, on its way out
    uint32_t connectedAt = 0, lastHeard = 0;
    bool ready = false; // has the level's files and plays its seat
    std::string name;
    int seat = -1;
    uint32_t joinOrder = 0;
    Controls controls; // the latest taken
    // The latest snapshot it said it took: the next go as changes to it.
    uint32_t snapshotAck = 0;
    // Its commands taken and not yet stepped, oldest first, with their numbers.
    NetCommand queued[MaxQueuedCommands];
    uint32_t queuedNumber[MaxQueuedCommands] = {};
    int queuedCount = 0;
    bool hasControls = false; // a command was taken since its seat was ready
    uint32_t lastTaken = 0, lastStepped = 0;
    double credit = 0;
    uint32_t creditAt = 0;
    uint8_t lookEpoch = 0;
    int badMessages = 0;
    bool hasSaid = false;
    uint32_t lastSaidAt = 0;
    int chatDropped = 0; // lines dropped since the last one taken
    uint32_t windowStart = 0;
    int messagesInWindow = 0;
    uint8_t filesSent = 0; // bits of the level's files sent
    uint64_t bytesSent = 0;
};

struct JoinWindow {
    uint32_t address = 0, start = 0;
    int count = 0;
};

struct ServerState {
    _ENetHost *host = nullptr;
    bool dedicated = false;
    ServerClient clients[MaxConnections];
    uint32_t joins = 0;
    bool seatable[MaxActors] = {};
    LevelInfo level;
    Bytes levelFiles[LevelFileCount];
    uint32_t frame = 0;
    uint32_t lastSnapshotAt = 0;
    uint32_t snapshotsSent = 0; // rounds of snapshots, for tests and benchmarks
    Snapshot pending;           // events gathered since the last snapshot
    SnapshotStates sent;        // the states of the latest rounds, to send changes to
    int seenParticle = 0, seenExplosion = 0;
    bool matchWasOver = false;
    int framesSinceDecided = 0;
    JoinWindow joinWindows[4 * MaxConnections];
    FighterPlaces places[PlaceHistory]; // by frame, in a ring
    RewoundShot rewound[MaxShots];      // by shot slot
    bool rosterChanged = false;
    uint64_t badMessages = 0; // every bad message, for the log and tests
    // The names of the players at the hosting desk, by actor, for every roster.
    std::string localNames[2];
    // One line per join, leave and decided match; stdout when not set.
    void (*log)(const std::string &line) = nullptr;
    // The game's name, as the clients' list of games shows it; set after the start.
    std::string name;
    uint32_t instance = 0; // tells its answers apart, by whatever address they came
    QueryLimit queryLimit;
    // Lines said and notices since the frame's start, for everyone at its end.
    std::vector<ChatLine> chatOut;
    // Shows each line as it goes out (the hosting window's own screen); set after the start.
    void (*shown)(const ChatLine &line) = nullptr;
};

extern ServerState server;

// Binds the UDP port (0.0.0.0); false with the reason in `error`.
bool startServer(uint16_t port, bool dedicated, std::string &error);
// Says goodbye to every client and closes the port.
void stopServer();
bool serverRunning();
// The UDP port bound (the one asked, or the system's pick for 0).
uint16_t serverPort();

// Takes every waiting packet: joins, leaves, controls, file requests.
void serverReceive(uint32_t nowMs);
// After every level load: seats again, the level's files, every client told.
void serverLevelLoaded();
// In the frame's player pass, after the local player's step: each seated
// client's controls move, turn and fire its fighter.
void serverApplyControls();
// At the end of the frame: what started, a decided match, the snapshots.
void serverEndFrame();

// The whole frame of a dedicated server: the rules' steps as one-player local
// play runs them, with the clients' controls in the player pass, no drawing.
void dedicatedFrame();
// Moves the current level past those whose map is missing or cannot be
// read, one line each in the log; false when no level has one.
bool choosePlayableLevel();
// The dedicated server's own level flow: a match starts when a player is in,
// a decided one moves on to the next level after five seconds.
void dedicatedFlow();

// A line said by a player at the hosting desk: cleaned, logged, and sent to
// everyone at the frame's end.
void serverSay(const std::string &from, const std::string &text);

// The scoreboard's names on the host: its own players' and each seated
// client's; the others emptied (the computer's fighters).
void serverFighterNames(std::string names[MaxActors]);

int connectedClients();
// Seat of each client in join order, for tests: -1 when it has none.
int seatOfClient(int joinOrder);

} // namespace net
