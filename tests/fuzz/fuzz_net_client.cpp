// The client's side of the network decoder: whatever a server sends.
#include "net/protocol/messages.h"

#include <cstdlib>

namespace {

// Two states a client has taken, at frames 1 and 2, for the changes to them.
const net::SnapshotStates &knownStates() {
    static net::SnapshotStates kept = [] {
        net::SnapshotStates k;
        net::Snapshot s;
        s.gameState = 2;
        s.actorCount = 3;
        s.actors[1].x = 5;
        net::keepState(k, 1, net::snapshotState(s));
        s.actors[2].health = 40;
        s.shotCount = 1;
        s.shots[0].slot = 9;
        net::keepState(k, 2, net::snapshotState(s));
        return k;
    }();
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static net::ServerMessage m; // a whole snapshot: kept off the stack
    if (!net::decodeServerMessage(data, size, m, &knownStates()))
        return 0;
    const net::Snapshot &s = m.snapshot;
    const bool snapshot = m.type == net::Msg::Snapshot;
    if ((snapshot &&
         (s.actorCount > MaxActors || s.shotCount > MaxShots || s.eventCount > net::MaxEvents)) ||
        (m.type == net::Msg::MatchDecided && m.decided.actorCount > MaxActors) ||
        (m.type == net::Msg::Roster && m.roster.count > MaxActors) ||
        (m.type == net::Msg::FileChunk && m.chunk.data.size() > net::MaxChunkBytes))
        std::abort();
    if (m.type == net::Msg::LevelInfo)
        for (int f = 0; f < net::LevelFileCount; ++f)
            if (m.level.files[f].size > net::MaxFileBytes[f])
                std::abort();
    // What the decoder took, the encoder writes again: it refuses nothing a
    // peer would take (the bytes may differ where an angle is turned back
    // into its half turn, not their count).
    net::Bytes again;
    switch (m.type) {
    case net::Msg::Refuse:
        again = net::encode(m.refuse);
        break;
    case net::Msg::Welcome:
        again = net::encode(m.welcome);
        break;
    case net::Msg::LevelInfo:
        again = net::encode(m.level);
        break;
    case net::Msg::FileChunk:
        again = net::encode(m.chunk);
        break;
    case net::Msg::Snapshot: {
        // A change is written again as the smallest one, so only its state must match.
        const net::Bytes state = m.state;
        const net::Bytes *base = net::keptState(knownStates(), m.snapshot.baseFrame);
        if (m.snapshot.baseFrame && !base)
            std::abort();
        again = net::encode(m.snapshot, base);
        static net::ServerMessage back;
        if (again.empty() ||
            !net::decodeServerMessage(again.data(), again.size(), back, &knownStates()) ||
            back.state != state || net::snapshotState(m.snapshot) != state)
            std::abort();
        again.resize(size);
        break;
    }
    case net::Msg::MatchDecided:
        again = net::encode(m.decided);
        break;
    case net::Msg::Roster:
        again = net::encode(m.roster);
        break;
    case net::Msg::Chat:
        if (m.chat.from.size() > net::MaxNameBytes || m.chat.text.size() > net::MaxChatBytes)
            std::abort();
        again = net::encode(m.chat);
        break;
    default:
        std::abort();
    }
    if (again.size() != size)
        std::abort();
    if (!snapshot)
        return 0;
    for (int i = 0; i < s.actorCount; ++i)
        if (s.actors[i].kind >= KindCount || s.actors[i].carried >= MaxActors)
            std::abort();
    for (int i = 0; i < s.shotCount; ++i)
        if (s.shots[i].slot >= MaxShots)
            std::abort();
    if (m.type == net::Msg::LevelInfo)
        for (const net::LevelFile &f : m.level.files)
            if (!net::safeFileName(f.name))
                std::abort();
    return 0;
}
