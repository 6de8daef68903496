/*
 * Runs the game's server. It takes ENet connections, greets joiners and seats them on fighters the
 * computer would otherwise play, steps their commands at a paced rate, and sends every ready
 * client level files, rosters, chat and snapshots of the match. All state lives in the single
 * ServerState `server`; each peer's data pointer leads to its ServerClient slot, and a slot is
 * wiped back to a default ServerClient when its peer leaves. A frame runs serverReceive (events,
 * sweep, seat marks), then the frame's play with serverApplyControls, then serverEndFrame, which
 * records fighter places for rewound shots, gathers events and sends what clients draw.
 * startServer hooks the rules' shot, hurt and blast events and the shot-target query, and
 * stopServer puts back what it found.
 */
#include "net/server/server.h"

#include "net/client/roster_names.h"
#include "net/files/levelfiles.h"
#include "net/link/cookie.h"
#include "net/link/enet_setup.h"
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/command.h"
#include "rules/actors/level_start.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/events/events.h"
#include "rules/frame/play_frame.h"
#include "rules/prefs/prefs.h"
#include "rules/session/session.h"

#include <enet/enet.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace net {

ServerState server;

namespace {

// The particle kind of rocket trails, which gatherEffects leaves out of the events sent.
const int TrailParticle = 1;
// Frames a decided match stays as it is on a dedicated server before dedicatedFlow loads the next
// level.
const int DecidedPauseFrames = 300;

// The event hooks found at startServer: each of this file's handlers calls its saved one first,
// and stopServer puts them back.
events::ActorEventFn previousShot = nullptr;
events::ActorEventFn previousHurt = nullptr;
events::PlaceEventFn previousBlast = nullptr;

// A log hook set by the host takes every line; otherwise the line goes to standard output stamped
// with local date and time, and is flushed at once so a piped log keeps up.
void logLine(const std::string &line) {
    if (server.log) {
        server.log(line);
        return;
    }
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::printf("[%s] %s\n", stamp, line.c_str());
    std::fflush(stdout);
}

// Claims the next of the pending snapshot's MaxEvents slots, reset to defaults. When all are used
// the event is dropped (nullptr) and callers skip it. The slots are emptied after each round of
// snapshots and on a new level.
NetEvent *newEvent(EventKind kind) {
    Snapshot &p = server.pending;
    if (p.eventCount >= MaxEvents)
        return nullptr;
    NetEvent &e = p.events[p.eventCount++];
    e = NetEvent{};
    e.kind = kind;
    return &e;
}

// Chained hook: the earlier handler keeps its effect, and the shot also becomes a sound event for
// every client.
void onShot(int actor) {
    if (previousShot)
        previousShot(actor);
    if (NetEvent *e = newEvent(EventKind::ShotSound))
        e->actor = uint8_t(actor);
}

void onHurt(int actor) {
    if (previousHurt)
        previousHurt(actor);
    if (NetEvent *e = newEvent(EventKind::PainSound))
        e->actor = uint8_t(actor);
}

void onBlast(double x, double y, double z) {
    if (previousBlast)
        previousBlast(x, y, z);
    if (NetEvent *e = newEvent(EventKind::BlastSound)) {
        e->x = x;
        e->y = y;
        e->z = z;
    }
}

// A name as the log shows it, in quotes: no name reads as a line of its own.
std::string quoted(const std::string &name) {
    return "« " + name + " »";
}

// Declared ahead because send puts a client out when a message cannot go.
void putOut(ServerClient &c);

// False when the message could not go: its peer is put out, the reason in the log.
bool send(ServerClient &c, const Bytes &bytes, bool reliable) {
    // A peer on its way out takes nothing more; its leaving is taken as it comes.
    if (!c.peer || c.peer->state != ENET_PEER_STATE_CONNECTED)
        return false;
    // An empty packet is how encoders report an out-of-bound field. Any of the three faults puts
    // the client out, so a caller that gets false must not use c's peer again.
    std::string fault;
    if (bytes.empty()) {
        fault = "message hors de ses bornes";
    } else if (ENetPacket *packet = enet_packet_create(bytes.data(), bytes.size(),
                                                       reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
               !packet) {
        fault = "mémoire épuisée";
    } else if (enet_peer_send(c.peer, reliable ? ReliableChannel : SequencedChannel, packet) != 0) {
        // ENet owns only a packet it queued: one that nothing references after the refusal is
        // freed here.
        if (packet->referenceCount == 0)
            enet_packet_destroy(packet);
        fault = "envoi de " + std::to_string(bytes.size()) + " octets refusé";
    }
    if (fault.empty()) {
        c.bytesSent += bytes.size();
        return true;
    }
    logLine((c.name.empty() ? std::string("Un client") : quoted(c.name)) + " est mis dehors (" +
            fault + ")");
    putOut(c);
    return false;
}

// Reliable to each greeted client; one that cannot take it is put out, and the loop goes on with
// the rest.
void sendToGreeted(const Bytes &bytes) {
    for (ServerClient &c : server.clients)
        if (c.peer && c.greeted)
            send(c, bytes, true);
}

// A seat is free when the level marked it seatable and no connected client sits in it.
bool seatFree(int actor) {
    if (actor < 0 || actor >= MaxActors || !server.seatable[actor])
        return false;
    for (const ServerClient &c : server.clients)
        if (c.peer && c.seat == actor)
            return false;
    return true;
}

// The lowest free seat, or -1 when none: joiners fill seats from the lowest actor up.
int firstFreeSeat() {
    for (int i = 0; i < MaxActors; ++i)
        if (seatFree(i))
            return i;
    return -1;
}

// The seat goes back to the computer.
void releaseSeat(ServerClient &c) {
    // Control 2 is the value that serverLevelLoaded requires of a seatable fighter and that
    // fillSnapshot reports as not human. Only a seat still inside the match and seatable is handed
    // back.
    if (c.seat >= 0 && c.seat < match.actorCount && server.seatable[c.seat])
        match.actors[c.seat].control = 2;
    c.seat = -1;
}

// Who sits where: the desk's players of a host, then each seated client.
Roster currentRoster() {
    // Up to two desk players of a host, at actors 0 and 1, come first with cleaned names. Then
    // come greeted clients that hold a seat, capped at MaxActors entries in all.
    Roster r;
    if (!server.dedicated)
        for (int i = 0; i < session.playerCount && i < 2; ++i)
            if (!server.localNames[i].empty()) {
                r.actor[r.count] = uint8_t(i);
                r.name[r.count] = cleanName(server.localNames[i]);
                ++r.count;
            }
    for (const ServerClient &c : server.clients) {
        if (!c.peer || !c.greeted || c.seat < 0 || r.count >= MaxActors)
            continue;
        r.actor[r.count] = uint8_t(c.seat);
        r.name[r.count] = c.name;
        ++r.count;
    }
    return r;
}

void sendRoster() {
    sendToGreeted(encode(currentRoster()));
}

// A notice for every screen, from nobody.
void notice(const std::string &text) {
    // Queued, not sent: sendChat sends the whole queue at the end of the frame.
    server.chatOut.push_back({std::string(), cleanText(text, MaxChatBytes)});
}

void sendChat() {
    // Each line goes reliably to greeted clients and, through the shown hook, to the host's own
    // screen; the queue is then emptied.
    for (const ChatLine &line : server.chatOut) {
        sendToGreeted(encode(line));
        if (server.shown)
            server.shown(line);
    }
    server.chatOut.clear();
}

void dropClient(ServerClient &c) {
    // The seat is released before the slot is wiped, so its fighter returns to the computer.
    releaseSeat(c);
    c = ServerClient{};
}

// Out at once, without waiting for its goodbye; the others learn who left at
// the end of the frame.
void putOut(ServerClient &c) {
    // Clearing the peer's data first means any later ENet event for this peer finds no client and
    // is ignored.
    if (c.peer) {
        c.peer->data = nullptr;
        enet_peer_disconnect_now(c.peer, 0);
    }
    // Only a greeted client was ever announced, so only its leaving gets a notice and a roster
    // resend at the end of the frame.
    if (c.greeted) {
        server.rosterChanged = true;
        notice(c.name + " a quitté la partie");
    }
    dropClient(c);
}

void countBad(ServerClient &c) {
    // Counted for the server as a whole and per client; at BadMessageLimit the client is put out.
    // The peer check avoids putting out a slot that is already empty.
    ++server.badMessages;
    if (++c.badMessages >= BadMessageLimit && c.peer) {
        logLine(c.name.empty() ? "Un client fautif est mis dehors"
                               : quoted(c.name) + " est mis dehors (messages fautifs)");
        putOut(c);
    }
}

void refuse(ServerClient &c, const std::string &text) {
    Refuse r;
    r.text = text;
    // When the refusal cannot be sent, send has already put the client out.
    if (!send(c, encode(r), true))
        return;
    // Disconnecting later lets the reliable Refuse arrive first. `refused` spares the peer the
    // greeting timeout while it leaves, and greeted false keeps it out of counts and broadcasts.
    enet_peer_disconnect_later(c.peer, 0);
    c.greeted = false;
    c.refused = true;
}

// Clients past their Hello, ready or not; the same count as connectedClients.
int greetedClients() {
    int n = 0;
    for (const ServerClient &c : server.clients)
        n += c.peer && c.greeted ? 1 : 0;
    return n;
}

// What the list of games on the local network shows of this one.
DiscoveryAnswer gameFacts() {
    // Players counts the host's desk (none on a dedicated server) plus greeted clients. Free seats
    // are the seatable fighters no client holds, further limited by the client slots left, so a
    // game with MaxClients joined shows none even with spare fighters.
    DiscoveryAnswer a;
    a.instance = server.instance;
    a.name = cleanText(server.name, MaxGameNameBytes);
    a.description = cleanText(thisLevel.Description, MaxDescriptionBytes);
    const int desk = server.dedicated ? 0 : std::clamp(session.playerCount, 0, 2);
    int seats = 0;
    for (int i = 0; i < MaxActors; ++i)
        seats += seatFree(i) ? 1 : 0;
    a.players = uint8_t(std::min(desk + greetedClients(), int(MaxActors)));
    a.freeSeats = uint8_t(std::clamp(std::min(seats, MaxClients - greetedClients()), 0, MaxActors));
    return a;
}

// The callback startServer gives guardConnects: it answers a query through answerQuery with this
// game's facts, limited by server.queryLimit.
bool takeDatagram(ENetHost *host) {
    return answerQuery(host, server.queryLimit, gameFacts(), platform::ticks());
}

void takeHello(ServerClient &c, const Hello &h) {
    // A second Hello counts as bad rather than reseating the client.
    if (c.greeted) {
        countBad(c);
        return;
    }
    if (h.version != ProtocolVersion) {
        refuse(c, "Version de protocole différente : serveur " + std::to_string(ProtocolVersion) +
                      ", client " + std::to_string(h.version));
        return;
    }
    // -1 either when MaxClients are already greeted or when no seat is free; both get the same
    // refusal.
    const int seat = greetedClients() < MaxClients ? firstFreeSeat() : -1;
    if (seat < 0) {
        refuse(c, "Partie complète");
        return;
    }
    // A name that is no valid one (broken UTF-8, blanks at its ends) goes by
    // the default: it reaches the log and every scoreboard.
    c.name = cleanName(h.name);
    if (!validPlayerName(c.name))
        c.name = "Joueur";
    // The client is greeted and seated before anything is sent, so the seat stays held while the
    // welcome goes out.
    c.greeted = true;
    c.seat = seat;
    // joinOrder ranks clients when serverLevelLoaded reseats them, earliest first.
    c.joinOrder = server.joins++;
    Welcome w;
    w.serverName = cleanText(server.name, MaxNameBytes);
    // Welcome comes first, then the level in play, after which the client asks for files and says
    // Ready. A failed send has already put the client out, so the join is not logged.
    if (!send(c, encode(w), true) || !send(c, encode(server.level), true))
        return;
    // Fighters count from 1 on the screen, and so in the log.
    logLine(quoted(c.name) + " rejoint la partie (combattant " + std::to_string(seat + 1) + ")");
    notice(c.name + " a rejoint la partie");
}

void takeFileRequest(ServerClient &c, const FileRequest &f) {
    // One bit per file kind in filesSent; serverLevelLoaded clears them for the next level.
    const uint8_t bit = uint8_t(1u << f.file);
    // One copy of each file per level; asking again is not a player's doing.
    if (!c.greeted || f.levelSerial != server.level.serial || (c.filesSent & bit)) {
        countBad(c);
        return;
    }
    c.filesSent |= bit;
    const Bytes &bytes = server.levelFiles[f.file];
    FileChunk chunk;
    chunk.levelSerial = server.level.serial;
    chunk.file = f.file;
    chunk.total = uint32_t(bytes.size());
    uint32_t offset = 0;
    // Chunks of at most MaxChunkBytes, in order. Example: a 9000-byte file goes at offsets 0, 4096
    // and 8192 with 4096, 4096 and 808 bytes. The do-while sends one empty chunk with total 0 for
    // an empty file, so the client still learns its size.
    do {
        const uint32_t n = std::min<uint32_t>(MaxChunkBytes, chunk.total - offset);
        chunk.offset = offset;
        chunk.data.assign(bytes.begin() + offset, bytes.begin() + offset + n);
        if (!send(c, encode(chunk), true))
            return;
        offset += n;
    } while (offset < chunk.total);
}

void takeReady(ServerClient &c, const Ready &r) {
    if (!c.greeted) {
        countBad(c);
        return;
    }
    if (r.levelSerial != server.level.serial || c.ready)
        return; // an answer to a level already gone
    // Readiness restarts the command stream: the queue is emptied, credit starts at half of
    // MaxCommandCredit from now, and the look epoch moves on; each snapshot carries the epoch back
    // to the client.
    c.ready = true;
    c.hasControls = false;
    c.queuedCount = 0;
    c.credit = MaxCommandCredit / 2;
    c.creditAt = platform::ticks();
    ++c.lookEpoch;
    if (c.seat >= 0 && c.seat < match.actorCount) {
        // A player's fighter, as the ones at the desk: what the computer was
        // doing with it is forgotten (it decided kills and who is standing).
        match.actors[c.seat].control = RemoteControl;
        match.actors[c.seat].aiState = 0;
        // The player's count starts with its seat; the computer's frags stay
        // in the team's count.
        match.actors[c.seat].frags = 0;
    }
    sendRoster();
}

void takeControls(ServerClient &c, const Controls &k) {
    if (!c.greeted) {
        countBad(c);
        return;
    }
    if (k.sequence < c.controls.sequence)
        return; // late: the sequenced channel should not let it through
    // The latest controls are kept even before Ready: lagOf reads the view frame from them, and
    // snapshots take snapshotAck as their base.
    c.controls = k;
    c.snapshotAck = k.snapshotAck;
    if (!c.ready)
        return; // commands made before the seat was ours act on nothing
    if (session.gameState != Playing) {
        // Outside play a command steps nothing: taken as done, and so told.
        c.queuedCount = 0;
        // Marking every number up to the newest as taken and stepped tells the client nothing is
        // pending, and keeps these commands from being queued once play starts.
        c.lastTaken = c.lastStepped = std::max(c.lastTaken, k.sequence);
        c.hasControls = true;
        return;
    }
    for (int i = 0; i < k.count; ++i) {
        // Numbers count back from the newest. Example: sequence 10 with count 6 covers commands 5
        // to 10; with lastTaken at 8, only 9 and 10 are queued.
        const uint32_t number = k.sequence - uint32_t(k.count - 1 - i);
        if (c.hasControls && number <= c.lastTaken)
            continue; // stepped or waiting already
        if (c.queuedCount == MaxQueuedCommands)
            return; // more than the pace allows: the rest wait for the next copy
        c.queued[c.queuedCount] = k.commands[i];
        c.queuedNumber[c.queuedCount++] = number;
        c.lastTaken = number;
        c.hasControls = true;
    }
}

// One line a second: a slip of the network's timing drops one line; more
// than one dropped in a row is flooding, and counts against the player.
void takeSay(ServerClient &c, const Say &say, uint32_t nowMs) {
    if (!c.greeted) {
        countBad(c);
        return;
    }
    // The interval uses unsigned subtraction, so it stays right across the wrap of the millisecond
    // clock.
    if (c.hasSaid && nowMs - c.lastSaidAt < ChatIntervalMs) {
        if (++c.chatDropped > 1)
            countBad(c);
        return;
    }
    // A line that cleans to nothing is dropped and does not count as said.
    const std::string text = cleanText(say.text, MaxChatBytes);
    if (text.empty())
        return;
    c.hasSaid = true;
    c.lastSaidAt = nowMs;
    c.chatDropped = 0;
    logLine(quoted(c.name) + " : " + text);
    server.chatOut.push_back({c.name, text});
}

void takePacket(ServerClient &c, const ENetPacket &packet, uint32_t nowMs) {
    // Any packet, even a bad one, counts as heard for the silence sweep.
    c.lastHeard = nowMs;
    // A one-second window starts with the first packet after the last one ends; each message
    // beyond MaxMessagesPerSecond within it counts as bad and is not read.
    if (nowMs - c.windowStart >= 1000) {
        c.windowStart = nowMs;
        c.messagesInWindow = 0;
    }
    if (++c.messagesInWindow > MaxMessagesPerSecond) {
        countBad(c);
        return;
    }
    ClientMessage m;
    if (!decodeClientMessage(packet.data, packet.dataLength, m)) {
        countBad(c);
        return;
    }
    // A type without a handler here counts as bad.
    switch (m.type) {
    case Msg::Hello:
        takeHello(c, m.hello);
        break;
    case Msg::Controls:
        takeControls(c, m.controls);
        break;
    case Msg::FileRequest:
        takeFileRequest(c, m.fileRequest);
        break;
    case Msg::Ready:
        takeReady(c, m.ready);
        break;
    case Msg::Say:
        takeSay(c, m.say, nowMs);
        break;
    default:
        countBad(c);
        break;
    }
}

// The address's joins in the last second, counted with this one.
int joinsFrom(uint32_t address, uint32_t nowMs) {
    // Each window counts one address's joins for a second from its first. The first stale or empty
    // window met is reused. When every window is live for other addresses, the join is not
    // recorded and counts as 1.
    JoinWindow *unused = nullptr;
    for (JoinWindow &w : server.joinWindows) {
        const bool live = w.count && nowMs - w.start < 1000;
        if (live && w.address == address)
            return ++w.count;
        if (!live && !unused)
            unused = &w;
    }
    // More addresses than the table within a second: each one counts once.
    if (unused)
        *unused = JoinWindow{address, nowMs, 1};
    return 1;
}

int waitingFrom(uint32_t address) {
    // Connected peers from this address that have not greeted yet: the ones MaxWaitingPerAddress
    // caps.
    int n = 0;
    for (const ServerClient &c : server.clients)
        n += c.peer && !c.greeted && c.peer->address.host == address ? 1 : 0;
    return n;
}

void takeConnect(ENetPeer *peer, uint32_t nowMs) {
    // Peers are compared by host address alone, so players behind one router share these limits.
    const uint32_t address = peer->address.host;
    ServerClient *slot = nullptr;
    for (ServerClient &c : server.clients)
        if (!c.peer && !slot)
            slot = &c;
    // No free slot, or too many waiting from this address: the peer is cut at once and takes no
    // slot.
    if (!slot || waitingFrom(address) >= MaxWaitingPerAddress) {
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    *slot = ServerClient{};
    slot->peer = peer;
    slot->windowStart = nowMs;
    slot->connectedAt = nowMs;
    slot->lastHeard = nowMs;
    // The peer's data points back at its slot, which is how every later event finds the client.
    peer->data = slot;
    // ENet's own timeout is set to PeerTimeoutMs; the shorter SilenceLimitMs is enforced by
    // sweepClients.
    enet_peer_timeout(peer, 0, PeerTimeoutMs, PeerTimeoutMs);
    // A flood of joins still takes a slot, but only to carry the refusal; once refused, the peer
    // is exempt from the greeting timeout.
    if (joinsFrom(address, nowMs) > MaxJoinsPerSecond)
        refuse(*slot, "Trop de connexions depuis votre adresse : réessayez dans un instant");
}

// Peers that never greeted in time, and players gone silent.
void sweepClients(uint32_t nowMs) {
    for (ServerClient &c : server.clients) {
        if (!c.peer)
            continue;
        // A refused peer is left to leave on its own, but silence past SilenceLimitMs still puts
        // it out like any other.
        if (!c.greeted && !c.refused && nowMs - c.connectedAt > GreetingMs) {
            putOut(c);
        } else if (nowMs - c.lastHeard > SilenceLimitMs) {
            if (c.greeted)
                logLine(quoted(c.name) + " ne répond plus et quitte la partie");
            putOut(c);
        }
    }
}

void takeDisconnect(ENetPeer *peer) {
    // Null for peers put out earlier and for those that never got a slot, which are ignored.
    auto *c = static_cast<ServerClient *>(peer->data);
    peer->data = nullptr;
    if (!c)
        return;
    const bool wasIn = c->greeted;
    if (wasIn) {
        logLine(quoted(c->name) + " quitte la partie");
        notice(c->name + " a quitté la partie");
    }
    // The roster goes out at once here, unlike putOut, which leaves it to the end of the frame.
    dropClient(*c);
    if (wasIn)
        sendRoster();
}

// The pace's credit up to now; once a frame, however often asked.
void accrueCredit(ServerClient &c, uint32_t now) {
    // Example: 50 ms after the last accrual, credit grows by CommandsPerSecond × 0.05, never past
    // MaxCommandCredit; each command stepped spends 1.
    c.credit = std::min(MaxCommandCredit,
                        c.credit + double(now - c.creditAt) * CommandsPerSecond / 1000.0);
    c.creditAt = now;
}

bool seated(const ServerClient &c) {
    // A client whose fighter can be driven: connected, ready, and with a seat inside the current
    // match.
    return c.peer && c.ready && c.seat >= 0 && c.seat < match.actorCount;
}

// Before the frame's pass: a seat with a command to step falls in it.
void markSeats() {
    const uint32_t now = platform::ticks();
    for (ServerClient &c : server.clients) {
        if (!seated(c))
            continue;
        accrueCredit(c, now);
        // RemoteStepping marks a fighter whose first queued command can be paid for now;
        // applyControls reads the mark after the frame's pass.
        match.actors[c.seat].control =
            c.queuedCount > 0 && c.credit >= 1.0 ? RemoteStepping : RemoteControl;
    }
}

const FighterPlaces *placesAt(uint32_t frame) {
    // A ring of PlaceHistory entries indexed by frame number. The stored frame must match, so an
    // entry overwritten by a later frame gives nothing, and so does frame 0.
    const FighterPlaces &p = server.places[frame % PlaceHistory];
    return frame && p.frame == frame ? &p : nullptr;
}

void keepPlaces() {
    FighterPlaces &p = server.places[server.frame % PlaceHistory];
    p = FighterPlaces{};
    p.frame = server.frame;
    // The clock time lets lagOf limit the rewind in milliseconds, not frames.
    p.atMs = platform::ticks();
    for (int i = 0; i < match.actorCount && i < MaxActors; ++i) {
        const Actor &a = match.actors[i];
        p.x[i] = a.x;
        p.y[i] = a.y;
        p.z[i] = a.z;
        // Dead or dying fighters are marked absent: a rewound shot cannot hit them at that time.
        p.there[i] = a.health > 0 && !a.dying;
    }
}

// How many frames back of the present the joiner saw the others when it
// fired: the frame it drew, at most MaxRewindMs before the present.
double lagOf(const ServerClient &c) {
    // No rewind when the present's places are missing or the client has not said what it drew.
    const FighterPlaces *now = placesAt(server.frame);
    if (!c.controls.viewFrame || !now)
        return 0;
    // Example: view frame 100 with fraction 128 is 100.5; at server frame 103 the lag is 2.5
    // frames, provided places are kept that far back within MaxRewindMs, otherwise it is cut to
    // the oldest frame that qualifies.
    const double seen = c.controls.viewFrame + c.controls.viewFraction / 256.0;
    uint32_t oldest = server.frame;
    // Walks back over consecutive kept frames, stopping at a gap or at the first one older than
    // MaxRewindMs.
    while (const FighterPlaces *p = placesAt(oldest - 1)) {
        if (now->atMs - p->atMs > MaxRewindMs)
            break;
        --oldest;
    }
    return std::clamp(double(server.frame) - seen, 0.0, double(server.frame - oldest));
}

double between(double from, double to, double part) {
    return from + (to - from) * part;
}

// The rules' shots ask where a fighter is: a joiner's instant-hit shot meets
// it where that joiner saw it, as many frames back as it was behind.
bool rewoundTarget(int slot, int actor, double &x, double &y, double &z) {
    // True with x, y and z untouched means the present place stands; false means the fighter was
    // not there to be hit.
    const RewoundShot &r = server.rewound[slot];
    if (r.shooter < 0 || r.frames <= 0 || actor < 0 || actor >= MaxActors)
        return true;
    // Example: frame 103 and 2.5 frames back give 100.5, halfway between the places of frames 100
    // and 101. Without frame 101, or with the fighter absent in it, the place of frame 100 is used
    // as is.
    const double when = double(server.frame) - r.frames;
    const uint32_t before = uint32_t(std::floor(when));
    const FighterPlaces *a = placesAt(before);
    if (!a)
        return true;
    if (!a->there[actor])
        return false;
    const FighterPlaces *b = placesAt(before + 1);
    const double part = b && b->there[actor] ? when - before : 0.0;
    if (!b)
        b = a;
    x = between(a->x[actor], b->x[actor], part);
    y = between(a->y[actor], b->y[actor], part);
    z = between(a->z[actor], b->z[actor], part);
    return true;
}

// A joiner's instant-hit shot, fired in the command just stepped, is judged
// where that joiner saw the others; rockets and their blasts stay in the present.
void judgeWhereSeen(const ServerClient &c, int slotBefore) {
    // A new shot is noticed by match.nextShot changing during the step, and only the slot it names
    // afterwards is judged.
    const int slot = match.nextShot;
    if (slot == slotBefore || slot < 0 || slot >= MaxShots)
        return;
    const Shot &shot = match.shots[slot];
    // Only an active shot of this client's own fighter, and never a rocket, is given the lag.
    if (shot.active && shot.owner == c.seat && shot.weapon != RocketWeapon)
        server.rewound[slot] = RewoundShot{c.seat, lagOf(c)};
}

// Each command waiting is stepped once, as its joiner predicted it, while the
// pace allows.
void applyControls(ServerClient &c) {
    if (!seated(c))
        return;
    const int s = c.seat;
    accrueCredit(c, platform::ticks());
    // When the seat was marked before the frame's pass, its first command goes through
    // applyCommand; every later one, and every command of an unmarked seat, goes through
    // remoteStep.
    bool fell = match.actors[s].control == RemoteStepping;
    int stepped = 0;
    // Credit limits how many queued commands run in one frame; the rest stay queued, in order, for
    // the next.
    while (stepped < c.queuedCount && c.credit >= 1.0) {
        const PlayerCommand command = playerCommandOf(c.queued[stepped]);
        const int slotBefore = match.nextShot;
        if (fell)
            applyCommand(s, command);
        else
            remoteStep(s, command);
        judgeWhereSeen(c, slotBefore);
        fell = false;
        // The last number stepped goes back to the client in snapshots as ackedControls.
        c.lastStepped = c.queuedNumber[stepped];
        c.credit -= 1.0;
        ++stepped;
    }
    // Commands not stepped slide to the front of the queue, with their numbers alongside.
    std::copy(c.queued + stepped, c.queued + c.queuedCount, c.queued);
    std::copy(c.queuedNumber + stepped, c.queuedNumber + c.queuedCount, c.queuedNumber);
    c.queuedCount -= stepped;
    // The fighter stays RemoteControl until markSeats decides again.
    match.actors[s].control = RemoteControl;
}

// A slot whose shot ended is free of its judgement, for whoever fires next in it.
void forgetEndedShots() {
    for (int i = 0; i < MaxShots; ++i)
        if (!match.shots[i].active)
            server.rewound[i] = RewoundShot{};
}

// Effects the rules started since the last look, for the clients to start
// too. Rocket trails are left out: each client makes its own from the shots.
void gatherEffects() {
    // Walks the explosion ring from the last index seen up to the rules' next index, wrapping at
    // ExplosionRing. While there is room, each explosion becomes an event with its radius in vx.
    while (server.seenExplosion != effects.nextExplosion) {
        const Explosion &x = effects.explosions[server.seenExplosion];
        if (NetEvent *e = newEvent(EventKind::Explosion)) {
            e->x = x.x;
            e->y = x.y;
            e->z = x.z;
            e->vx = x.maxRadius;
        }
        server.seenExplosion =
            server.seenExplosion + 1 >= ExplosionRing ? 0 : server.seenExplosion + 1;
    }
    // The particle ring wraps past LastParticleSlot. Indices advance even when the event list is
    // full, so an effect missed then is not sent later.
    while (server.seenParticle != effects.nextParticle) {
        const Particle &p = effects.particles[server.seenParticle];
        if (p.kind != TrailParticle)
            if (NetEvent *e = newEvent(EventKind::Particle)) {
                e->x = p.x;
                e->y = p.y;
                e->z = p.z;
                e->vx = p.vx;
                e->vy = p.vy;
                e->vz = p.vz;
                e->particleKind = uint8_t(std::clamp(p.kind, 0, 7));
            }
        server.seenParticle =
            server.seenParticle + 1 > LastParticleSlot ? 0 : server.seenParticle + 1;
    }
}

// Saturates a count into int16 for the wire: 40000 goes as 32767.
int16_t clamp16(int v) {
    return int16_t(std::clamp(v, -32768, 32767));
}

// Fills the state all clients share; sendSnapshots sets the per-client fields. Angles, kinds,
// weapons, animations, frames, energy, field of view and actor indices are clamped or masked into
// the ranges the encoder checks, so stray values there do not make the snapshot encode to nothing.
void fillSnapshot(Snapshot &s) {
    s.frame = server.frame;
    s.time = platform::ticks();
    s.gameState = uint8_t(session.gameState);
    s.winner = int8_t(std::clamp(match.winner, -128, 127));
    s.playTick = uint8_t(std::clamp(session.playTick, 0, 5));
    s.frameTick = uint8_t(std::clamp(session.frameTick, 0, 5));
    for (int t = 0; t < TeamCount; ++t)
        s.teamFrags[t] = clamp16(match.teamFrags[t]);
    s.actorCount = uint8_t(std::clamp(match.actorCount, 0, MaxActors));
    for (int i = 0; i < s.actorCount; ++i) {
        const Actor &a = match.actors[i];
        NetActor &n = s.actors[i];
        n.x = a.x;
        n.y = a.y;
        n.z = a.z;
        n.yaw = std::clamp(a.yaw, -MaxAngle, MaxAngle);
        n.pitch = std::clamp(a.pitch, -90.0, 90.0);
        n.health = a.health;
        n.kind = uint8_t(a.kind >= 0 && a.kind < KindCount ? a.kind : 0);
        n.weapon = uint8_t(a.weapon >= 0 && a.weapon < MaxWeaponRows ? a.weapon : 0);
        n.team = uint8_t(a.team);
        n.frags = clamp16(a.frags);
        n.anim = uint8_t(a.anim & 15);
        n.nextAnim = uint8_t(a.nextAnim & 15);
        n.frame = uint16_t(std::clamp(a.frame, 0, 1023));
        n.dying = a.dying;
        // Any fighter not under computer control (value 2) shows as human.
        n.human = a.control != 2;
        n.deathRadius = a.deathRadius;
        n.energy = uint8_t(std::clamp(a.energy, 0, 255));
        n.fov = uint8_t(std::clamp(a.fov, 0, 179));
        n.carried = int8_t(a.carried >= -1 && a.carried < MaxActors ? a.carried : -1);
    }
    // Only active shots are sent, in slot order, each carrying its slot so clients can tell shots
    // apart.
    s.shotCount = 0;
    for (int i = 0; i < MaxShots; ++i) {
        const Shot &shot = match.shots[i];
        if (!shot.active)
            continue;
        NetShot &n = s.shots[s.shotCount++];
        n.slot = uint8_t(i);
        n.owner = int8_t(shot.owner >= 0 && shot.owner < MaxActors ? shot.owner : -1);
        n.x = shot.x;
        n.y = shot.y;
        n.z = shot.z;
        // Two half-steps of the game's speed a frame.
        n.vx = shot.vx * settings.gameSpeed;
        n.vy = shot.vy * settings.gameSpeed;
        n.vz = shot.vz * settings.gameSpeed;
        n.weapon = uint8_t(shot.weapon >= 0 && shot.weapon < MaxWeaponRows ? shot.weapon : 0);
    }
}

void sendSnapshots() {
    ++server.snapshotsSent;
    Snapshot &s = server.pending;
    fillSnapshot(s);
    // The shared state is kept under its frame for later deltas, before the per-client fields are
    // written in.
    keepState(server.sent, s.frame, snapshotState(s));
    for (ServerClient &c : server.clients) {
        if (!c.peer || !c.greeted || !c.ready)
            continue;
        s.seat = int8_t(c.seat);
        s.lookEpoch = c.lookEpoch;
        s.ackedControls = c.lastStepped;
        s.ownFall = c.seat >= 0 && c.seat < match.actorCount ? match.actors[c.seat].fallSpeed : 0;
        // A change to the latest state it has; whole when that one is too old.
        const Bytes *base =
            s.frame - c.snapshotAck < 256 ? keptState(server.sent, c.snapshotAck) : nullptr;
        s.baseFrame = base ? c.snapshotAck : 0;
        // Sent unreliably on the sequenced channel: a lost snapshot is replaced by the next one.
        send(c, encode(s, base), false);
    }
    // Events ride a single round of snapshots; the next round collects anew.
    s.eventCount = 0;
}

// Who won, for every screen: the team, the player by name, else the fighter.
std::string winnerNotice() {
    // In team play the team is named by its number; otherwise the roster's name for the winning
    // fighter is used, else its number counted from 1.
    if (thisLevel.teamPlay)
        return "L'équipe " + std::to_string(match.winner) + " gagne la partie";
    const Roster r = currentRoster();
    for (int i = 0; i < r.count; ++i)
        if (r.actor[i] == match.winner)
            return r.name[i] + " gagne la partie";
    return "Le combattant " + std::to_string(match.winner + 1) + " gagne la partie";
}

// Called once per match, on the frame the game state first becomes MatchOver.
void announceDecided() {
    MatchDecided d;
    d.levelSerial = server.level.serial;
    d.winner = int8_t(std::clamp(match.winner, -128, 127));
    d.teamPlay = thisLevel.teamPlay;
    for (int t = 0; t < TeamCount; ++t)
        d.teamFrags[t] = clamp16(match.teamFrags[t]);
    d.actorCount = uint8_t(std::clamp(match.actorCount, 0, MaxActors));
    // `frags` collects the same clamped counts that are sent, for the log line.
    std::string frags;
    for (int i = 0; i < d.actorCount; ++i) {
        d.frags[i] = clamp16(match.actors[i].frags);
        frags += (i ? " " : "") + std::to_string(d.frags[i]);
    }
    sendToGreeted(encode(d));
    notice(winnerNotice());
    // Fighters count from 1, as on the screen; a team's win is told by its teams' counts.
    if (thisLevel.teamPlay) {
        std::string teams;
        for (int t = 0; t < TeamCount; ++t)
            teams += (t ? " " : "") + std::to_string(d.teamFrags[t]);
        logLine("Partie gagnée par l'équipe " + std::to_string(match.winner) +
                " (frags des équipes : " + teams + ")");
    } else {
        logLine("Partie gagnée par le combattant " + std::to_string(match.winner + 1) +
                " (frags : " + frags + ")");
    }
}

} // namespace

bool startServer(uint16_t port, bool dedicated, std::string &error) {
    if (server.host) {
        error = "Le serveur tourne déjà";
        return false;
    }
    if (!startEnet()) {
        error = "ENet ne démarre pas";
        return false;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // MaxConnections peers, ChannelCount channels, no bandwidth limits.
    ENetHost *host = enet_host_create(&address, MaxConnections, ChannelCount, 0, 0);
    if (!host) {
        error = "Le port UDP " + std::to_string(port) + " est déjà pris";
        return false;
    }
    // ENet refuses packets larger than MaxPacketBytes, the same bound both sides send within.
    host->maximumPacketSize = MaxPacketBytes;
    guardConnects(host, takeDatagram);
    // Friends behind one router join one server: the players, and the few
    // connections an address may have waiting.
    host->duplicatePeers = MaxClients + MaxWaitingPerAddress;
    // The whole state is reset except the log hook, which the host may set before starting.
    auto *log = server.log;
    server = ServerState{};
    server.log = log;
    server.host = host;
    server.dedicated = dedicated;
    // A random instance number tells games apart in the local network's list.
    server.instance = uint32_t(std::random_device{}());
    // The rules' hooks are saved and replaced; each replacement calls its saved one first.
    // shotTarget sends instant-hit shots to rewoundTarget to learn where a fighter stood.
    previousShot = events::shotFired;
    previousHurt = events::actorHurt;
    previousBlast = events::shotExploded;
    events::shotFired = onShot;
    events::actorHurt = onHurt;
    events::shotExploded = onBlast;
    shotTarget = rewoundTarget;
    return true;
}

void stopServer() {
    if (!server.host)
        return;
    // Peers are cut at once without a goodbye and the host is flushed before it is destroyed;
    // slots are then wiped with no notices or log lines.
    for (ServerClient &c : server.clients)
        if (c.peer)
            enet_peer_disconnect_now(c.peer, 0);
    enet_host_flush(server.host);
    enet_host_destroy(server.host);
    server.host = nullptr;
    for (ServerClient &c : server.clients)
        c = ServerClient{};
    // The hooks are restored to what startServer found.
    events::shotFired = previousShot;
    events::actorHurt = previousHurt;
    events::shotExploded = previousBlast;
    shotTarget = nullptr;
}

bool serverRunning() {
    return server.host != nullptr;
}

uint16_t serverPort() {
    ENetAddress a{};
    // The port actually bound, read back from the socket; 0 when not running or when the address
    // cannot be read.
    if (!server.host || enet_socket_get_address(server.host->socket, &a) != 0)
        return 0;
    return a.port;
}

void serverReceive(uint32_t nowMs) {
    if (!server.host)
        return;
    ENetEvent event;
    // Events are taken without blocking until none waits.
    while (server.host && enet_host_service(server.host, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            takeConnect(event.peer, nowMs);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            takeDisconnect(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            // A packet from a peer with no slot (put out or never given one) is dropped unread,
            // and every packet is freed here.
            if (auto *c = static_cast<ServerClient *>(event.peer->data))
                takePacket(*c, *event.packet, nowMs);
            enet_packet_destroy(event.packet);
            break;
        default:
            break;
        }
    }
    // Runs after the events, so the sweep and the seat marks see this frame's arrivals.
    sweepClients(nowMs);
    markSeats();
}

void serverLevelLoaded() {
    const LevelEntry &entry = currentLevelEntry();
    LevelInfo &l = server.level;
    // A new serial on every load, even of the same level, so clients set aside the files and Ready
    // of the load before.
    ++l.serial;
    l.index = uint8_t(std::clamp(settings.currentLevel, 0, MaxLevels - 1));
    l.gameSpeed = settings.gameSpeed;
    l.hitEffects = settings.hitEffects;
    l.gravity = entry.gravity;
    l.teamPlay = entry.teamPlay == 1;
    l.fog = entry.fog == 1;
    const char *names[LevelFileCount] = {entry.mapFile, entry.matchFile, entry.weaponsFile};
    for (int f = 0; f < LevelFileCount; ++f) {
        // Level names are fixed arrays of NameSize that may lack a final zero, so strnlen bounds
        // them.
        l.files[f].name = std::string(names[f], strnlen(names[f], NameSize));
        // A file that cannot be read is served empty: size 0, with the digest of no bytes.
        if (!readLevelFile(l.files[f].name, f, server.levelFiles[f]))
            server.levelFiles[f].clear();
        l.files[f].size = uint32_t(server.levelFiles[f].size());
        l.files[f].digest = digestOf(server.levelFiles[f]);
    }
    // On a dedicated server nobody plays at the desk: the first fighter is the
    // computer's too, and a seat like the others.
    if (server.dedicated && match.actorCount > 0)
        match.actors[0].control = 2;
    // Seats start after the host's desk players (at least one) and only on fighters the computer
    // plays, never the camera's.
    const int firstSeat = server.dedicated ? 0 : std::max(session.playerCount, 1);
    for (int i = 0; i < MaxActors; ++i)
        server.seatable[i] = i >= firstSeat && i < match.actorCount && i != CameraActor &&
                             match.actors[i].control == 2;
    // Seats again in join order: the same one where it is still a seat.
    for (ServerClient &c : server.clients)
        c.seat = c.peer && c.greeted ? c.seat : -1;
    // Greeted clients are reseated one at a time by joinOrder, earliest first. Each keeps its old
    // seat when that is still seatable and free, otherwise it takes the lowest free one. Every
    // client must ask for files and say Ready again.
    bool done[MaxConnections] = {};
    for (int round = 0; round < MaxConnections; ++round) {
        int pick = -1;
        for (int i = 0; i < MaxConnections; ++i) {
            const ServerClient &c = server.clients[i];
            if (c.peer && c.greeted && !done[i] &&
                (pick < 0 || c.joinOrder < server.clients[pick].joinOrder))
                pick = i;
        }
        if (pick < 0)
            break;
        done[pick] = true;
        ServerClient &c = server.clients[pick];
        const int old = c.seat;
        // The seat is cleared first so that seatFree does not count the client's own old seat as
        // taken.
        c.seat = -1;
        c.seat = seatFree(old) ? old : firstFreeSeat();
        c.ready = false;
        c.filesSent = 0;
        c.hasControls = false;
    }
    // Events, places and rewinds of the level before are dropped, and the effect rings are read
    // from where they stand now, so older effects are not sent.
    server.pending.eventCount = 0;
    // Places of the level before mean nothing in this one.
    for (FighterPlaces &p : server.places)
        p = FighterPlaces{};
    for (RewoundShot &r : server.rewound)
        r = RewoundShot{};
    server.seenExplosion = effects.nextExplosion;
    server.seenParticle = effects.nextParticle;
    // A level loaded while already over does not announce a decision.
    server.matchWasOver = session.gameState == MatchOver;
    server.framesSinceDecided = 0;
    // Every greeted client learns the new level and starts asking for its files.
    sendToGreeted(encode(l));
}

void serverApplyControls() {
    // The frame's step for each client in slot order; applyControls skips those not seated.
    for (ServerClient &c : server.clients)
        if (c.peer)
            applyControls(c);
}

void serverEndFrame() {
    if (!server.host)
        return;
    // Order matters: places are kept under the new frame number that the snapshots will carry,
    // ended shots lose their judgement before the next frame's shots reuse their slots, and events
    // gathered here ride the snapshots sent below.
    ++server.frame;
    keepPlaces();
    forgetEndedShots();
    gatherEffects();
    const bool over = session.gameState == MatchOver;
    // Announced only on the edge into MatchOver.
    if (over && !server.matchWasOver)
        announceDecided();
    server.matchWasOver = over;
    if (server.rosterChanged) {
        server.rosterChanged = false;
        sendRoster();
    }
    sendChat();
    // A dedicated server sends on every FramesPerSnapshot-th frame; a host sends by clock, every
    // HostSnapshotMs.
    if (server.dedicated) {
        if (server.frame % FramesPerSnapshot == 0)
            sendSnapshots();
    } else if (const uint32_t now = platform::ticks();
               now - server.lastSnapshotAt >= HostSnapshotMs) {
        server.lastSnapshotAt = now;
        sendSnapshots();
    }
    // Flushes everything queued this frame instead of waiting for the next service.
    enet_host_flush(server.host);
}

void dedicatedFrame() {
    // One frame with nobody at the desk: only the camera's fighter thinks for itself, joiners'
    // commands are stepped during play, and the level flow follows the frame's sending.
    markSeats();
    beginPlayFrame();
    if (session.gameState == Playing) {
        thinkStep(CameraActor);
        serverApplyControls();
    }
    if (showsMatch())
        unseenViewStep(CameraActor);
    endPlayFrame();
    serverEndFrame();
    dedicatedFlow();
}

bool choosePlayableLevel() {
    // Tries each level at most once, starting with the current one, and stops at the first whose
    // map reads with some bytes; the others are logged and skipped. Returns false when none does,
    // with the level left wherever advanceLevel moved it.
    for (int tried = 0; tried < std::max(settings.levelCount, 1); ++tried) {
        const int index = settings.currentLevel;
        const LevelEntry &entry = currentLevelEntry();
        const std::string map(entry.mapFile, strnlen(entry.mapFile, NameSize));
        Bytes bytes;
        if (readLevelFile(map, 0, bytes) && !bytes.empty())
            return true;
        logLine("Niveau " + std::to_string(index + 1) + " sauté : carte « " + map +
                " » introuvable ou illisible");
        advanceLevel();
    }
    return false;
}

void dedicatedFlow() {
    // Play runs only while some client is ready: it starts with the first ready client and pauses
    // when the last one leaves.
    int players = 0;
    for (const ServerClient &c : server.clients)
        players += c.peer && c.ready ? 1 : 0;
    if (session.gameState == Waiting && players > 0)
        session.gameState = Playing;
    else if (session.gameState == Playing && players == 0)
        session.gameState = Waiting;
    // After DecidedPauseFrames frames of a decided match, the next playable level is loaded and
    // announced to the clients.
    if (session.gameState == MatchOver && ++server.framesSinceDecided >= DecidedPauseFrames) {
        session.gameState = Waiting;
        choosePlayableLevel();
        loadLevel();
        serverLevelLoaded();
    }
}

void serverSay(const std::string &from, const std::string &text) {
    // A line that is empty after cleaning, or sent with no server running, is dropped; the
    // sender's name is cleaned to MaxNameBytes.
    const std::string line = cleanText(text, MaxChatBytes);
    if (!server.host || line.empty())
        return;
    logLine(quoted(from) + " : " + line);
    server.chatOut.push_back({cleanText(from, MaxNameBytes), line});
}

void serverFighterNames(std::string names[MaxActors]) {
    // Names per fighter, taken from the same roster that clients receive.
    rosterNames(currentRoster(), names);
}

int connectedClients() {
    int n = 0;
    for (const ServerClient &c : server.clients)
        n += c.peer && c.greeted ? 1 : 0;
    return n;
}

// The seat of the greeted client with this join order, or -1 when there is none.
int seatOfClient(int joinOrder) {
    for (const ServerClient &c : server.clients)
        if (c.peer && c.greeted && int(c.joinOrder) == joinOrder)
            return c.seat;
    return -1;
}

} // namespace net
