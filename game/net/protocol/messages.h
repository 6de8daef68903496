// The messages of network play and their codec. Clients send their controls
// and nothing else that matters; the server sends what the clients draw.
// Every decoder checks lengths against the packet, counts against the tables,
// indices against MaxActors and MaxShots and floats for NaN and range; a
// message that fails decodes to nothing.
#pragma once
#include "net/protocol/wire.h"
#include "rules/actors/actors.h"
#include "rules/actors/command.h"
#include "rules/config/config.h"

#include <cstdint>
#include <string>

namespace net {

// Raised whenever a message changes shape; peers with another one are refused.
constexpr uint16_t ProtocolVersion = 3;
constexpr uint16_t DefaultPort = 27950;
constexpr int ReliableChannel = 0;
constexpr int SequencedChannel = 1;
constexpr int ChannelCount = 2;
// The most either side sends or takes in one message. Every kind's largest
// encoding stays a quarter below it, room for what play over the internet
// will add.
constexpr size_t MaxPacketBytes = 8192;
// A peer silent this long is gone, on either side: outages shorter than it
// are survived.
constexpr uint32_t SilenceLimitMs = 5000;
// ENet's own timeout, well past SilenceLimitMs: its resends back off, and
// after a long outage the next one may come seconds after the link is back.
constexpr uint32_t PeerTimeoutMs = 20000;

constexpr size_t MaxNameBytes = 31;
constexpr size_t MaxNoticeBytes = 200;
// A line said to the others, in bytes of UTF-8.
constexpr size_t MaxChatBytes = 80;
// A level's file names, whole, as the level list holds them.
constexpr size_t MaxFileNameBytes = NameSize - 1;
constexpr int LevelFileCount = 3; // map, match, weapons
// The most a peer serves or takes of each file (map, match, weapons): a map
// of two full lists as Mapper saves them (one block past the 99 the game
// keeps); the text files get far more than any real one needs.
constexpr uint32_t MaxFileBytes[LevelFileCount] = {4 + 30 * 2 * 100, 65536, 65536};
constexpr uint32_t MaxChunkBytes = 4096;
constexpr int MaxEvents = 48;
// Positions and angles beyond these are no state of play.
constexpr double MaxCoordinate = 1.0e6;
constexpr double MaxAngle = 1.0e7;

enum class Msg : uint8_t {
    // Client to server.
    Hello = 1,
    Controls = 2,
    FileRequest = 3,
    Ready = 4,
    Say = 5,
    // Server to client.
    Refuse = 10,
    Welcome = 11,
    LevelInfo = 12,
    FileChunk = 13,
    Snapshot = 14,
    MatchDecided = 15,
    Roster = 16,
    Chat = 17,
};

struct Hello {
    uint16_t version = ProtocolVersion;
    std::string name;
};

// Held flags of the controls.
enum ControlBits : uint8_t {
    HoldForward = 1,
    HoldBack = 2,
    HoldLeft = 4,
    HoldRight = 8,
    HoldFire = 16,
};

// Commands a Controls message carries: the newest and the five before it,
// so that a lost packet loses no step of the player's.
constexpr int MaxSentCommands = 6;
// The most a joiner's look turns in one command, in degrees, as at the desk.
constexpr double MaxTurnPerCommand = 45.0;
constexpr int MaxPressesPerCommand = 3;

// One frame of a joiner's own play: the server steps its fighter with it
// exactly as the joiner predicted it (the look's change as sent, in floats).
struct NetCommand {
    uint8_t held = 0;                         // ControlBits
    uint8_t clicks = 0, jumps = 0, zooms = 0; // presses in this frame
    int8_t weapon = -1;                       // wanted from this frame on, -1 keeps the one held
    float yaw = 0, pitch = 0;                 // the look's change, degrees
};

// A joiner's latest commands, oldest first; the last is numbered `sequence`
// and each one before it one less. The server steps each number once.
struct Controls {
    uint32_t sequence = 0;
    uint8_t count = 0;
    NetCommand commands[MaxSentCommands];
    // The latest snapshot taken whole (0: none): the next ones come as changes to it.
    uint32_t snapshotAck = 0;
    // When the world drawn was on the server: its frame, and 256ths of the
    // next. The server judges this player's shots against fighters there.
    uint32_t viewFrame = 0;
    uint8_t viewFraction = 0;
};

// The player's command a NetCommand stands for, on either side, and the one
// sent for a player's command (its presses and look as the wire holds them).
PlayerCommand playerCommandOf(const NetCommand &n);
NetCommand netCommandOf(const PlayerCommand &c);

struct FileRequest {
    uint32_t levelSerial = 0;
    uint8_t file = 0; // 0 map, 1 match, 2 weapons
};

struct Ready {
    uint32_t levelSerial = 0;
};

// A line the player says to the others.
struct Say {
    std::string text;
};

struct Refuse {
    std::string text;
};

struct Welcome {
    uint16_t version = ProtocolVersion;
    std::string serverName;
};

struct LevelFile {
    std::string name;
    uint32_t size = 0;
    uint64_t digest = 0;
};

// The level in play: its row of the list and its three files. A new serial
// means a new level (or the same one started again).
struct LevelInfo {
    uint32_t serial = 0;
    uint8_t index = 0;
    float gameSpeed = 3.0f;
    bool hitEffects = false;
    float gravity = 0;
    bool teamPlay = false;
    bool fog = false;
    LevelFile files[LevelFileCount];
};

struct FileChunk {
    uint32_t levelSerial = 0;
    uint8_t file = 0;
    uint32_t total = 0;
    uint32_t offset = 0;
    Bytes data;
};

struct NetActor {
    double x = 0, y = 0, z = 0;
    double yaw = 0, pitch = 0;
    double health = 0;
    uint8_t kind = 0, weapon = 0, team = 0;
    int16_t frags = 0;
    uint8_t anim = 0, nextAnim = 0;
    uint16_t frame = 0;
    bool dying = false;
    bool human = false;
    float deathRadius = 0;
    uint8_t energy = 0;
    uint8_t fov = 65;
    int8_t carried = -1;
    bool operator==(const NetActor &) const = default;
};

struct NetShot {
    uint8_t slot = 0;
    double x = 0, y = 0, z = 0;
    double yaw = 0, pitch = 0; // read from its flight: not on the wire
    uint8_t weapon = 0;
    double vx = 0, vy = 0, vz = 0; // how far it flies in a frame
    int8_t owner = -1;             // the fighter who fired it
    bool operator==(const NetShot &) const = default;
};

enum class EventKind : uint8_t {
    ShotSound = 1,  // actor
    PainSound = 2,  // actor
    BlastSound = 3, // place
    Explosion = 4,  // place, radius
    Particle = 5,   // place, speed, kind
};

struct NetEvent {
    EventKind kind = EventKind::ShotSound;
    uint8_t actor = 0;
    uint8_t particleKind = 0;
    double x = 0, y = 0, z = 0;
    double vx = 0, vy = 0, vz = 0; // a particle's speed; an explosion's radius in vx
};

// What a client draws, at 30 per second: the whole table, the shots in
// flight, and what started since the last one. On the wire the state (all
// but the first seven fields and the events) goes as a change against the
// state of the snapshot `baseFrame`, one the client said it has; against
// nothing when baseFrame is 0.
struct Snapshot {
    uint32_t frame = 0;
    uint32_t time = 0;          // the server's clock when it was taken, ms
    uint32_t ackedControls = 0; // the last of the client's commands its fighter has stepped
    float ownFall = 0;          // the client's fighter's fall speed, for its prediction
    uint32_t baseFrame = 0;
    uint8_t gameState = 0;
    int8_t winner = 0;
    int8_t seat = -1;
    uint8_t lookEpoch = 0;
    uint8_t playTick = 0, frameTick = 0;
    int16_t teamFrags[TeamCount] = {};
    uint8_t actorCount = 0;
    NetActor actors[MaxActors];
    uint16_t shotCount = 0;
    NetShot shots[MaxShots];
    uint8_t eventCount = 0;
    NetEvent events[MaxEvents];
};

// A decided match, sent reliably so every client learns the same result.
struct MatchDecided {
    uint32_t levelSerial = 0;
    int8_t winner = 0;
    bool teamPlay = false;
    int16_t teamFrags[TeamCount] = {};
    uint8_t actorCount = 0;
    int16_t frags[MaxActors] = {};
};

// Who sits where: the players' names by actor, for the scoreboard.
struct Roster {
    uint8_t count = 0;
    uint8_t actor[MaxActors] = {};
    std::string name[MaxActors];
};

// A line for every player's screen: one said by `from`, or, from nobody,
// the server's own notice (a join, a leave, a decided match).
struct ChatLine {
    std::string from;
    std::string text;
};

struct ClientMessage {
    Msg type = Msg::Hello;
    Hello hello;
    Controls controls;
    FileRequest fileRequest;
    Ready ready;
    Say say;
};

// The states of the latest snapshots a side sent or took, by frame: what
// later snapshots are changes against.
struct SnapshotStates {
    static constexpr int Count = 32;
    uint32_t frames[Count] = {};
    Bytes states[Count];
    int next = 0;
};

void keepState(SnapshotStates &kept, uint32_t frame, const Bytes &state);
// Nothing when that frame's state is not kept (or frame is 0).
const Bytes *keptState(const SnapshotStates &kept, uint32_t frame);

struct ServerMessage {
    Msg type = Msg::Refuse;
    // A snapshot's state as decoded, what later ones may be changes against.
    Bytes state;
    // The message was a change against a state not kept: dropped, no fault.
    bool baseMissing = false;
    Refuse refuse;
    Welcome welcome;
    LevelInfo level;
    FileChunk chunk;
    Snapshot snapshot;
    MatchDecided decided;
    Roster roster;
    ChatLine chat;
};

// Each encoder gives nothing (an empty packet) when a field is outside its
// bound: what the other side would refuse is not sent.
Bytes encode(const Hello &m);
Bytes encode(const Controls &m);
Bytes encode(const FileRequest &m);
Bytes encode(const Ready &m);
Bytes encode(const Say &m);
Bytes encode(const Refuse &m);
Bytes encode(const Welcome &m);
Bytes encode(const LevelInfo &m);
Bytes encode(const FileChunk &m);
// Against `base`, the state of the snapshot m.baseFrame; whole without one.
Bytes encode(const Snapshot &m, const Bytes *base = nullptr);
// A snapshot's state in its fixed layout; nothing when a field is out of bounds.
Bytes snapshotState(const Snapshot &m);
Bytes encode(const MatchDecided &m);
Bytes encode(const Roster &m);
Bytes encode(const ChatLine &m);

// False when the packet is not one whole, valid message of its side. A
// snapshot that is a change decodes against the states `known` keeps.
bool decodeClientMessage(const uint8_t *data, size_t size, ClientMessage &out);
bool decodeServerMessage(const uint8_t *data, size_t size, ServerMessage &out,
                         const SnapshotStates *known = nullptr);

// The most bytes a message of this kind can take, with its type.
size_t largestEncoding(Msg type);

// A level file name a peer may use: relative, no "..", plain characters.
bool safeFileName(const std::string &name);
// A player's name as shown: control characters out, cut to MaxNameBytes.
std::string cleanName(const std::string &name);
// A text from a peer as shown: valid UTF-8 with no control character (C0,
// DEL, C1), bytes of broken sequences dropped, blanks at its ends trimmed,
// cut to `limit` bytes without splitting a character.
std::string cleanText(const std::string &text, size_t limit);

} // namespace net
