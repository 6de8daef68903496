/*
 * Runs the client side of a joined game over ENet. clientConnect opens a one-peer host, then
 * clientReceive must be called every frame to pump events, decode server messages and move the
 * phase from Joining through Fetching to Playing, while Lost, Refused and Left end the session.
 * Level files not found locally are requested and gathered chunk by chunk, and Ready is sent only
 * once every file has a path. Snapshots go into a frame-ordered timeline and a latest/previous
 * pair, with a ring of arrival lateness. A failed send, the fiftieth bad message or a silence
 * longer than SilenceLimitMs drops the link to Lost with a message.
 */
#include "net/client/client.h"

#include "net/files/levelfiles.h"
#include "net/link/cookie.h"
#include "net/link/enet_setup.h"
#include "rules/prefs/prefs.h"

#include <algorithm>
#include <charconv>
#include <enet/enet.h>

namespace net {

static_assert(MaxNameBytes == MaxPlayerNameBytes, "a kept name is one a peer takes whole");

namespace {

const char *lostText = "Connexion perdue";

// A message that cannot go ends the connection: the server would wait for it.
void sendOn(NetClient &c, const Bytes &bytes, int channel, uint32_t flags) {
    // With no peer the message is dropped quietly and the phase is left as it is.
    if (!c.peer)
        return;
    // Empty bytes make no packet, and that counts as a failed send. A packet is destroyed here
    // only when ENet holds no reference to it.
    ENetPacket *packet =
        bytes.empty() ? nullptr : enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet && enet_peer_send(c.peer, uint8_t(channel), packet) == 0)
        return;
    if (packet && packet->referenceCount == 0)
        enet_packet_destroy(packet);
    enet_peer_disconnect_now(c.peer, 0);
    c.peer = nullptr;
    c.phase = ClientPhase::Lost;
    c.message = "Connexion perdue : message impossible à envoyer";
}

void sendReliable(NetClient &c, const Bytes &bytes) {
    sendOn(c, bytes, ReliableChannel, ENET_PACKET_FLAG_RELIABLE);
}

// The fiftieth bad message cuts the link. Once the peer is gone, further bad messages change
// nothing.
void countBad(NetClient &c) {
    if (++c.badMessages >= 50 && c.peer) {
        enet_peer_disconnect_now(c.peer, 0);
        c.peer = nullptr;
        c.phase = ClientPhase::Lost;
        c.message = lostText;
    }
}

// A file whose path is still empty is still being fetched. Copying level and paths into loadable
// and bumping levelsLoaded happen only on this complete path.
void readyIfComplete(NetClient &c) {
    for (const std::string &p : c.paths)
        if (p.empty())
            return;
    Ready r;
    r.levelSerial = c.level.serial;
    sendReliable(c, encode(r));
    c.phase = ClientPhase::Playing;
    c.loadable = c.level;
    for (int f = 0; f < LevelFileCount; ++f)
        c.loadablePaths[f] = c.paths[f];
    ++c.levelsLoaded;
}

// Every file is looked up in the folder first, and only the missing ones are requested. If all are
// found, readyIfComplete moves straight from Fetching to Playing.
void takeLevel(NetClient &c, const LevelInfo &l) {
    c.level = l;
    for (int f = 0; f < LevelFileCount; ++f) {
        c.paths[f] = findLevelFile(c.folder, l.files[f], f);
        c.incoming[f].clear();
        c.fetching[f] = c.paths[f].empty();
        if (c.fetching[f]) {
            FileRequest r;
            r.levelSerial = l.serial;
            r.file = uint8_t(f);
            sendReliable(c, encode(r));
        }
    }
    c.phase = ClientPhase::Fetching;
    readyIfComplete(c);
}

void takeChunk(NetClient &c, const FileChunk &k) {
    const int f = k.file;
    if (k.levelSerial != c.level.serial)
        return; // a level already gone
    Bytes &in = c.incoming[f];
    const LevelFile &wanted = c.level.files[f];
    // Chunks must come in order: each offset equals the bytes held so far. For example, a
    // 3000-byte file sent in 1024-byte chunks needs offsets 0, 1024 and 2048, and the third chunk
    // completes it.
    if (!c.fetching[f] || k.total != wanted.size || k.offset != in.size() ||
        k.total > levelFileLimit(f)) {
        countBad(c);
        return;
    }
    in.insert(in.end(), k.data.begin(), k.data.end());
    if (in.size() < k.total)
        return;
    c.fetching[f] = false;
    if (!storeReceivedFile(c.folder, wanted, f, in)) {
        countBad(c);
        in.clear();
        return;
    }
    in.clear();
    ++c.filesReceived;
    c.paths[f] = std::string(ReceivedFolder) + "/" + wanted.name;
    readyIfComplete(c);
}

void takePacket(NetClient &c, const ENetPacket &packet, uint32_t nowMs) {
    c.bytesReceived += packet.dataLength;
    // A single static buffer is shared by every call and every client.
    static ServerMessage m; // big (a whole snapshot): kept out of the stack
    if (!decodeServerMessage(packet.data, packet.dataLength, m, &c.states)) {
        // A change to a state we no longer keep is the server's guess, not a fault.
        if (!m.baseMissing)
            countBad(c);
        return;
    }
    switch (m.type) {
    case Msg::Refuse:
        c.phase = ClientPhase::Refused;
        c.message = m.refuse.text;
        break;
    case Msg::Welcome:
        break;
    case Msg::LevelInfo:
        takeLevel(c, m.level);
        break;
    case Msg::FileChunk:
        takeChunk(c, m.chunk);
        break;
    case Msg::Snapshot:
        // Snapshots are ignored before Playing, and also when they claim more actors than the
        // client can hold.
        if (c.phase != ClientPhase::Playing || m.snapshot.actorCount > MaxActors)
            break;
        // The state is kept before the snapshot is taken, so later delta messages can use this
        // frame as their base.
        keepState(c.states, m.snapshot.frame, m.state);
        takeSnapshot(c, m.snapshot, nowMs);
        break;
    case Msg::MatchDecided:
        c.decided = m.decided;
        ++c.matchesDecided;
        break;
    case Msg::Roster:
        c.roster = m.roster;
        break;
    case Msg::Chat:
        // Only the newest MaxHeldChat lines are kept, and the oldest is dropped first.
        if (c.chat.size() >= NetClient::MaxHeldChat)
            c.chat.erase(c.chat.begin());
        c.chat.push_back(m.chat);
        break;
    default:
        countBad(c);
        break;
    }
}

bool connectPeer(NetClient &c, uint32_t cookie) {
    ENetAddress a{};
    a.host = c.serverHost;
    a.port = c.serverPort;
    // The cookie travels as the connect's data word, and it is 0 on the first try.
    c.peer = enet_host_connect(c.host, &a, ChannelCount, cookie);
    if (!c.peer)
        return false;
    enet_peer_timeout(c.peer, 0, PeerTimeoutMs, PeerTimeoutMs);
    return true;
}

// The server answered our first connect with a cookie: connect again with it.
void connectWithCookie(NetClient &c) {
    const uint32_t cookie = takeCookie(c.host);
    // This reconnects at most once per connection, because c.cookie stays set after the first
    // time. It runs only while joining and before ENet reports the peer connected.
    if (!cookie || c.cookie || c.phase != ClientPhase::Joining || !c.peer ||
        c.peer->state == ENET_PEER_STATE_CONNECTED)
        return;
    c.cookie = cookie;
    enet_peer_reset(c.peer);
    c.peer = nullptr;
    if (!connectPeer(c, cookie)) {
        c.phase = ClientPhase::Lost;
        c.message = lostText;
    }
}

bool active(const NetClient &c) {
    return c.phase == ClientPhase::Joining || c.phase == ClientPhase::Fetching ||
           c.phase == ClientPhase::Playing;
}

} // namespace

// The split is at the last colon, so "host:7777" gives host "host" and port 7777. Without a colon
// the port is left unchanged. A port such as "0", "70000" or "12ab" makes the call return false.
// Only spaces are trimmed from the host.
bool parseAddress(const std::string &text, std::string &host, uint16_t &port) {
    host = text;
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        const std::string digits = text.substr(colon + 1);
        unsigned value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 65535)
            return false;
        port = uint16_t(value);
    }
    while (!host.empty() && host.front() == ' ')
        host.erase(host.begin());
    while (!host.empty() && host.back() == ' ')
        host.pop_back();
    return !host.empty();
}

// startEnet must succeed first; the name then has to resolve.
bool hostKnown(const std::string &host) {
    ENetAddress a{};
    return startEnet() && enet_address_set_host(&a, host.c_str()) == 0;
}

bool clientConnect(NetClient &c, const std::string &address, uint16_t port, uint32_t nowMs) {
    clientClose(c);
    // Lost is set first, so every early return below leaves the client Lost with a message.
    c.phase = ClientPhase::Lost;
    c.message = lostText;
    if (!startEnet())
        return false;
    ENetAddress a{};
    if (enet_address_set_host(&a, address.c_str()) != 0) {
        c.message = "Adresse inconnue : " + address;
        return false;
    }
    a.port = port;
    c.host = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
    if (!c.host)
        return false;
    c.host->maximumPacketSize = MaxPacketBytes;
    catchCookies(c.host);
    c.serverHost = a.host;
    c.serverPort = a.port;
    c.cookie = 0;
    // Old snapshot states are cleared so a new server's deltas cannot build on them.
    c.states = SnapshotStates{};
    if (!connectPeer(c, 0))
        return false;
    c.phase = ClientPhase::Joining;
    c.message.clear();
    c.lastHeard = nowMs;
    return true;
}

void clientReceive(NetClient &c, uint32_t nowMs) {
    if (!c.host)
        return;
    ENetEvent event;
    // A zero timeout drains the queued events without waiting. The loop stops as soon as the host
    // is gone.
    while (c.host && enet_host_service(c.host, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            c.lastHeard = nowMs;
            // With greet off, no Hello is sent on connect.
            if (!c.greet)
                break;
            Hello h;
            h.version = c.version;
            h.name = c.name;
            sendReliable(c, encode(h));
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            c.peer = nullptr;
            if (active(c)) {
                c.phase = ClientPhase::Lost;
                c.message = lostText;
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            c.lastHeard = nowMs;
            takePacket(c, *event.packet, nowMs);
            enet_packet_destroy(event.packet);
            break;
        default:
            break;
        }
    }
    if (c.host)
        connectWithCookie(c);
    // While fetching there are no snapshots to answer, so controls are sent every KeepAliveMs to
    // keep the server hearing from us.
    if (c.phase == ClientPhase::Fetching && c.peer && nowMs - c.lastSent >= KeepAliveMs) {
        clientSendControls(c);
        c.lastSent = nowMs;
    }
    // The unsigned subtraction stays correct when the millisecond clock wraps.
    if (active(c) && nowMs - c.lastHeard > SilenceLimitMs) {
        // Said at once, in case the link is back: the server frees the seat.
        if (c.peer)
            enet_peer_disconnect_now(c.peer, 0);
        c.peer = nullptr;
        c.phase = ClientPhase::Lost;
        c.message = lostText;
    }
    if (c.host)
        enet_host_flush(c.host);
}

void clientSendControls(NetClient &c) {
    if (!c.peer || (c.phase != ClientPhase::Playing && c.phase != ClientPhase::Fetching))
        return;
    // This acknowledges the latest snapshot frame, or 0 before any snapshot has come.
    c.controls.snapshotAck = c.snapshots ? c.latest.frame : 0;
    // Flags 0 send it unreliably on the sequenced channel, so lost controls are not resent.
    sendOn(c, encode(c.controls), SequencedChannel, 0);
}

void clientSay(NetClient &c, const std::string &text) {
    if (!c.peer || (c.phase != ClientPhase::Playing && c.phase != ClientPhase::Fetching))
        return;
    Say say;
    // Text that is empty after cleaning is not sent.
    say.text = cleanText(text, MaxChatBytes);
    if (!say.text.empty())
        sendReliable(c, encode(say));
}

// Unlike the silence check in clientReceive, this only reports the stall; the phase stays Playing.
bool clientStalled(const NetClient &c, uint32_t nowMs) {
    return c.phase == ClientPhase::Playing && nowMs - c.lastHeard > StallMs;
}

// The host is kept, so clientClose is still needed to free it.
void clientLeave(NetClient &c) {
    if (c.peer) {
        enet_peer_disconnect_now(c.peer, 0);
        c.peer = nullptr;
    }
    if (c.host)
        enet_host_flush(c.host);
    c.phase = ClientPhase::Left;
}

// The peer is reset without any notice to the server. Cookies are forgotten before the host is
// destroyed.
void clientClose(NetClient &c) {
    if (c.peer)
        enet_peer_reset(c.peer);
    c.peer = nullptr;
    if (c.host) {
        forgetCookies(c.host);
        enet_host_destroy(c.host);
    }
    c.host = nullptr;
}

namespace {

// In frame order; false when it is older than all kept, or kept already.
bool keepInTimeline(NetClient &c, const Snapshot &s) {
    // The scan runs from the newest entry back. For example, with frames [3,5,8], frame 6 stops at
    // index 2, 8 moves up, and the timeline becomes [3,5,6,8]. When the timeline is full the
    // oldest entry is dropped, and a frame older than all kept ones is refused.
    int at = c.timelineCount;
    while (at > 0 && c.timeline[at - 1].frame > s.frame)
        --at;
    if (at > 0 && c.timeline[at - 1].frame == s.frame)
        return false;
    if (c.timelineCount == NetClient::TimelineSize) {
        if (at == 0)
            return false;
        std::move(c.timeline + 1, c.timeline + at, c.timeline);
        --at;
    } else {
        std::move_backward(c.timeline + at, c.timeline + c.timelineCount,
                           c.timeline + c.timelineCount + 1);
        ++c.timelineCount;
    }
    c.timeline[at] = s;
    return true;
}

} // namespace

void takeSnapshot(NetClient &c, const Snapshot &s, uint32_t nowMs) {
    if (!keepInTimeline(c, s))
        return;
    // Lateness is the arrival time minus the server's stamp, taken as an unsigned difference and
    // then read as signed. It is stored in a ring of LatenessCount entries.
    c.lateness[c.latenessNext] = int32_t(nowMs - s.time);
    c.latenessNext = (c.latenessNext + 1) % NetClient::LatenessCount;
    c.latenessCount = std::min(c.latenessCount + 1, NetClient::LatenessCount);
    // Its events happened whenever it came: a late one's would be lost.
    for (int i = 0; i < s.eventCount && c.eventCount < NetClient::MaxHeldEvents; ++i)
        c.events[c.eventCount++] = s.events[i];
    // An out-of-order snapshot is counted and its events are kept, but it does not replace latest
    // or previous.
    if (c.snapshots && s.frame <= c.latest.frame) {
        ++c.snapshots;
        return;
    }
    c.previous = c.latest;
    c.previousAt = c.latestAt;
    c.latest = s;
    c.latestAt = nowMs;
    ++c.snapshots;
}

int clientSeat(const NetClient &c) {
    // Returns -1 until the first snapshot has come.
    return c.snapshots ? c.latest.seat : -1;
}

} // namespace net
