#include "net/protocol/messages.h"

#include "net/protocol/delta.h"

#include "mapformat/mapformat.h"
#include "modeltable/kinds.h"
#include "rules/config/config.h"
#include "rules/session/session.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace net {

static_assert(MaxFileBytes[0] == 4 + MapRecordSize * 2 * (MaxBlocks + 1),
              "a map of two lists one block past the game's, as Mapper saves them");

namespace {

// Each message's fields, once: run through a Writer they encode it, through a
// Reader they decode it, through a Sizer they give its largest encoding.

template <typename S> void fields(S &s, Hello &m) {
    s.u16(m.version);
    s.text(m.name, MaxNameBytes);
}

template <typename S> void fields(S &s, NetCommand &m) {
    s.u8(m.held, 32);
    s.u8(m.clicks, MaxPressesPerCommand + 1);
    s.u8(m.jumps, MaxPressesPerCommand + 1);
    s.u8(m.zooms, MaxPressesPerCommand + 1);
    s.i8(m.weapon, -1, 4); // the five weapons
    s.f32(m.yaw, MaxTurnPerCommand);
    s.f32(m.pitch, 180.0);
}

template <typename S> void fields(S &s, Controls &m) {
    s.u32(m.sequence);
    const int commands = s.count(m.count, MaxSentCommands);
    s.require(m.count <= m.sequence);
    for (int i = 0; i < commands; ++i)
        fields(s, m.commands[i]);
    s.u32(m.snapshotAck);
    s.u32(m.viewFrame);
    s.u8(m.viewFraction);
}

template <typename S> void fields(S &s, FileRequest &m) {
    s.u32(m.levelSerial);
    s.u8(m.file, LevelFileCount);
}

template <typename S> void fields(S &s, Ready &m) {
    s.u32(m.levelSerial);
}

template <typename S> void fields(S &s, Say &m) {
    s.text(m.text, MaxChatBytes);
}

template <typename S> void fields(S &s, ChatLine &m) {
    s.text(m.from, MaxNameBytes);
    s.text(m.text, MaxChatBytes);
}

template <typename S> void fields(S &s, Refuse &m) {
    s.text(m.text, MaxNoticeBytes);
}

template <typename S> void fields(S &s, Welcome &m) {
    s.u16(m.version);
    s.text(m.serverName, MaxNameBytes);
}

template <typename S> void fields(S &s, LevelInfo &m) {
    s.u32(m.serial);
    s.u8(m.index, MaxLevels);
    s.f32(m.gameSpeed, 1000.0);
    s.flag(m.hitEffects);
    s.f32(m.gravity, 1000.0);
    s.flag(m.teamPlay);
    s.flag(m.fog);
    for (int i = 0; i < LevelFileCount; ++i) {
        LevelFile &f = m.files[i];
        s.text(f.name, MaxFileNameBytes);
        s.u32(f.size, uint64_t(MaxFileBytes[i]) + 1);
        s.u64(f.digest);
        if (s.ok())
            s.require(safeFileName(f.name));
    }
}

template <typename S> void fields(S &s, FileChunk &m) {
    s.u32(m.levelSerial);
    s.u8(m.file, LevelFileCount);
    s.u32(m.total, uint64_t(MaxFileBytes[m.file < LevelFileCount ? m.file : 0]) + 1);
    s.u32(m.offset);
    s.blob(m.data, MaxChunkBytes);
    s.require(m.offset <= m.total && m.data.size() <= m.total - m.offset);
}

// What is only drawn (shots, effects, the pitch) goes in fixed point: places
// in 1/64 of a unit, speeds in 1/4096, angles in hundredths of a degree.
const double placeScale = 64.0;
const double speedScale = 4096.0;

// In 8-byte groups, what changes from snapshot to snapshot first, so that a
// change to a walking fighter touches as few groups as it can.
template <typename S> void fields(S &s, NetActor &a) {
    s.f32(a.x, MaxCoordinate);
    s.f32(a.y, MaxCoordinate);
    s.f32(a.z, MaxCoordinate);
    s.f32(a.yaw, MaxAngle);
    s.u16(a.frame, 1024);
    s.fixed(a.pitch, 100.0, -90.0, 90.0);
    s.u8(a.energy);
    s.whole16(a.health);
    s.nibbles(a.anim, a.nextAnim);
    s.u8(a.kind, KindCount);
    s.u8(a.weapon, MaxWeaponRows);
    s.u8(a.team);
    s.i16(a.frags);
    s.bits(a.dying, a.human);
    s.fixedU8(a.deathRadius, 100.0);
    s.u8(a.fov, 180);
    s.i8(a.carried, -1, MaxActors - 1);
    s.pad(7);
}

// A shot's flight a frame, in 1/4096 of a unit: up to 8 units a frame.
const double flightScale = 4096.0;
const double degreesPerRadian = 57.29577951308232;

// A shot by its slot: the slot is its place in the state's table. Where it
// is, which changes as it flies, in the first 8 bytes with its flag; then its
// flight, which does not, and which its heading is read from.
template <typename S> void shotFields(S &s, bool &flying, NetShot &m) {
    s.flag(flying);
    s.u8(m.weapon, MaxWeaponRows);
    s.fixed(m.x, placeScale);
    s.fixed(m.y, placeScale);
    s.fixed(m.z, placeScale);
    s.fixed(m.vx, flightScale);
    s.fixed(m.vy, flightScale);
    s.fixed(m.vz, flightScale);
    // Who fired it, one more (0 for nobody), so an empty slot stays all zeros.
    uint8_t by = uint8_t(m.owner + 1);
    s.u8(by, MaxActors + 1);
    if (S::reading)
        m.owner = int8_t(by - 1);
    s.pad(1);
    if (S::reading && flying) {
        // As the rules aim it: across at its speed, up by the sine of its pitch.
        const double across = std::hypot(m.vx, m.vz);
        m.yaw = std::atan2(-m.vx, m.vz) * degreesPerRadian;
        m.pitch =
            across > 0 ? std::asin(std::clamp(m.vy / across, -1.0, 1.0)) * degreesPerRadian : 0.0;
    }
}

template <typename S> void fields(S &s, NetEvent &e) {
    s.variant(e.kind, EventKind::Particle);
    switch (e.kind) {
    case EventKind::ShotSound:
    case EventKind::PainSound:
        s.u8(e.actor, MaxActors);
        return;
    case EventKind::BlastSound:
    case EventKind::Explosion:
    case EventKind::Particle:
        s.fixed(e.x, placeScale);
        s.fixed(e.y, placeScale);
        s.fixed(e.z, placeScale);
        if (e.kind == EventKind::BlastSound)
            return;
        if (e.kind == EventKind::Explosion) {
            s.fixed(e.vx, placeScale);
            return;
        }
        s.fixed(e.vx, speedScale);
        s.fixed(e.vy, speedScale);
        s.fixed(e.vz, speedScale);
        s.u8(e.particleKind, 8);
        return;
    }
    s.fail();
}

template <typename S> void teamFields(S &s, int16_t (&frags)[TeamCount]) {
    for (int16_t &f : frags)
        s.i16(f);
}

// The state in a fixed layout, so that a change to it stays in place: every
// actor's record (past the count, an empty one) and every shot slot (empty
// when no shot flies in it). The shots are listed by slot in the message.
template <typename S> void stateFields(S &s, Snapshot &m) {
    s.u8(m.playTick, 6);
    s.u8(m.frameTick, 6);
    s.u8(m.gameState, uint32_t(Title) + 1);
    s.require(m.gameState >= Playing);
    s.i8(m.winner);
    s.u8(m.actorCount, MaxActors + 1);
    s.pad(3);
    teamFields(s, m.teamFrags);
    // What is not there reads as nothing, so a state reads back as it was.
    for (int i = 0; i < MaxActors; ++i) {
        NetActor empty;
        fields(s, i < m.actorCount || S::sizing ? m.actors[i] : empty);
        s.require(empty == NetActor{});
    }
    int listed = 0;
    for (int slot = 0; slot < MaxShots; ++slot) {
        NetShot shot;
        bool flying = false;
        if (!S::reading && listed < m.shotCount && m.shots[listed].slot == slot) {
            shot = m.shots[listed++];
            flying = true;
        }
        shotFields(s, flying, shot);
        s.require(flying || shot == NetShot{});
        if (S::reading && flying) {
            shot.slot = uint8_t(slot);
            m.shots[listed++] = shot;
        }
    }
    // Written, the list must be in slot order, each slot once.
    if (S::reading)
        m.shotCount = uint16_t(listed);
    else
        s.require(S::sizing || listed == m.shotCount);
}

// A snapshot's message: whose and which it is, the change of its state, the events.
template <typename S> void fields(S &s, Snapshot &m, Bytes &change, uint32_t largestChange) {
    s.u32(m.frame);
    // The base goes as how many frames back it is, 1..255; 0: none.
    uint32_t back = m.baseFrame ? m.frame - m.baseFrame : 0;
    s.u8(back);
    if (S::reading) {
        s.require(back < m.frame || !back);
        m.baseFrame = back ? m.frame - back : 0;
    } else {
        s.require(!m.baseFrame || back > 0);
    }
    s.u32(m.time);
    s.u32(m.ackedControls);
    s.f32(m.ownFall, 1000.0);
    s.i8(m.seat, -1, MaxActors - 1);
    s.u8(m.lookEpoch);
    s.blob(change, largestChange);
    const int events = s.count(m.eventCount, MaxEvents);
    for (int i = 0; i < events; ++i)
        fields(s, m.events[i]);
}

template <typename S> void fields(S &s, MatchDecided &m) {
    s.u32(m.levelSerial);
    s.i8(m.winner);
    s.flag(m.teamPlay);
    teamFields(s, m.teamFrags);
    const int actors = s.count(m.actorCount, MaxActors);
    for (int i = 0; i < actors; ++i)
        s.i16(m.frags[i]);
}

template <typename S> void fields(S &s, Roster &m) {
    const int count = s.count(m.count, MaxActors);
    for (int i = 0; i < count; ++i) {
        s.u8(m.actor[i], MaxActors);
        s.text(m.name[i], MaxNameBytes);
    }
}

// The field lists take their message by reference both ways; the Writer
// works on a copy.
template <typename M> Bytes encodeAs(Msg type, const M &m) {
    M copy = m;
    Writer w;
    uint8_t kind = uint8_t(type);
    w.u8(kind);
    fields(w, copy);
    return w.take();
}

template <typename M> bool decodeAs(Reader &r, M &m) {
    fields(r, m);
    return r.done();
}

template <typename M> size_t largestOf() {
    static M m; // a whole snapshot: kept off the stack
    Sizer z;
    fields(z, m);
    return 1 + z.size();
}

size_t stateBytes() {
    static Snapshot m;
    Sizer z;
    stateFields(z, m);
    return z.size();
}

uint32_t largestChange() {
    return uint32_t(largestPatch(stateBytes()));
}

size_t largestSnapshot() {
    static Snapshot m;
    Bytes change;
    Sizer z;
    fields(z, m, change, largestChange());
    return 1 + z.size();
}

// The state `frames` after `state` as far as its shots go: each flown on. A
// change to it leaves out what the shots' flight alone did. Both sides make
// it from the same bytes with exact sums (places and flights are multiples of
// powers of two), so both make the same bytes.
Bytes flownOn(const Bytes &state, uint32_t frames) {
    static Snapshot m;
    Reader r(state.data(), state.size());
    stateFields(r, m);
    if (!r.done())
        return state;
    for (int i = 0; i < m.shotCount; ++i) {
        NetShot &shot = m.shots[i];
        shot.x += shot.vx * frames;
        shot.y += shot.vy * frames;
        shot.z += shot.vz * frames;
    }
    Writer w;
    stateFields(w, m);
    Bytes out = w.take();
    return out.empty() ? state : out;
}

bool decodeSnapshot(Reader &r, ServerMessage &out, const SnapshotStates *known) {
    Snapshot &m = out.snapshot;
    Bytes change;
    fields(r, m, change, largestChange());
    if (!r.done())
        return false;
    const Bytes nothing(m.baseFrame ? 0 : stateBytes(), 0);
    const Bytes *base = m.baseFrame ? (known ? keptState(*known, m.baseFrame) : nullptr) : &nothing;
    if (!base) {
        out.baseMissing = true;
        return false;
    }
    if (!applyPatch(m.baseFrame ? flownOn(*base, m.frame - m.baseFrame) : *base, change, out.state))
        return false;
    Reader state(out.state.data(), out.state.size());
    stateFields(state, m);
    // A state kept must be the one its fields write: a value read back as
    // another (a -0 in a record past the count) would make the next change
    // land on bytes the server never had.
    if (!state.done() || snapshotState(m) != out.state) {
        out.state.clear();
        return false;
    }
    return true;
}

} // namespace

PlayerCommand playerCommandOf(const NetCommand &n) {
    PlayerCommand c;
    c.forward = n.held & HoldForward;
    c.back = n.held & HoldBack;
    c.left = n.held & HoldLeft;
    c.right = n.held & HoldRight;
    c.fire = n.held & HoldFire;
    c.clicks = n.clicks;
    c.jumps = n.jumps;
    c.zooms = n.zooms;
    c.weapon = n.weapon;
    c.yaw = n.yaw;
    c.pitch = n.pitch;
    return c;
}

NetCommand netCommandOf(const PlayerCommand &c) {
    NetCommand n;
    n.held = uint8_t((c.forward ? HoldForward : 0) | (c.back ? HoldBack : 0) |
                     (c.left ? HoldLeft : 0) | (c.right ? HoldRight : 0) | (c.fire ? HoldFire : 0));
    n.clicks = uint8_t(std::clamp(c.clicks, 0, MaxPressesPerCommand));
    n.jumps = uint8_t(std::clamp(c.jumps, 0, MaxPressesPerCommand));
    n.zooms = uint8_t(std::clamp(c.zooms, 0, MaxPressesPerCommand));
    n.weapon = int8_t(c.weapon >= 0 && c.weapon <= 4 ? c.weapon : -1);
    n.yaw = float(std::clamp(c.yaw, -MaxTurnPerCommand, MaxTurnPerCommand));
    n.pitch = float(std::clamp(c.pitch, -180.0, 180.0));
    return n;
}

Bytes encode(const Hello &m) {
    return encodeAs(Msg::Hello, m);
}
Bytes encode(const Controls &m) {
    return encodeAs(Msg::Controls, m);
}
Bytes encode(const FileRequest &m) {
    return encodeAs(Msg::FileRequest, m);
}
Bytes encode(const Ready &m) {
    return encodeAs(Msg::Ready, m);
}
Bytes encode(const Say &m) {
    return encodeAs(Msg::Say, m);
}
Bytes encode(const ChatLine &m) {
    return encodeAs(Msg::Chat, m);
}
Bytes encode(const Refuse &m) {
    return encodeAs(Msg::Refuse, m);
}
Bytes encode(const Welcome &m) {
    return encodeAs(Msg::Welcome, m);
}
Bytes encode(const LevelInfo &m) {
    return encodeAs(Msg::LevelInfo, m);
}
Bytes encode(const FileChunk &m) {
    return encodeAs(Msg::FileChunk, m);
}
Bytes snapshotState(const Snapshot &m) {
    static Snapshot copy; // big: kept off the stack
    copy = m;
    Writer w;
    stateFields(w, copy);
    return w.take();
}

Bytes encode(const Snapshot &m, const Bytes *base) {
    static Snapshot copy;
    copy = m;
    const Bytes state = snapshotState(copy);
    if (!base)
        copy.baseFrame = 0;
    const Bytes nothing(base ? 0 : state.size(), 0);
    const Bytes &from = base ? *base : nothing;
    if (state.empty() || (base && (!copy.baseFrame || from.size() != state.size())))
        return {};
    Bytes change = patchBetween(base ? flownOn(from, copy.frame - copy.baseFrame) : from, state);
    Writer w;
    uint8_t kind = uint8_t(Msg::Snapshot);
    w.u8(kind);
    fields(w, copy, change, largestChange());
    return w.take();
}
Bytes encode(const MatchDecided &m) {
    return encodeAs(Msg::MatchDecided, m);
}
Bytes encode(const Roster &m) {
    return encodeAs(Msg::Roster, m);
}

bool decodeClientMessage(const uint8_t *data, size_t size, ClientMessage &out) {
    Reader r(data, size);
    r.u8(out.type);
    switch (out.type) {
    case Msg::Hello:
        return decodeAs(r, out.hello);
    case Msg::Controls:
        return decodeAs(r, out.controls);
    case Msg::FileRequest:
        return decodeAs(r, out.fileRequest);
    case Msg::Ready:
        return decodeAs(r, out.ready);
    case Msg::Say:
        return decodeAs(r, out.say);
    default:
        return false;
    }
}

bool decodeServerMessage(const uint8_t *data, size_t size, ServerMessage &out,
                         const SnapshotStates *known) {
    Reader r(data, size);
    out.baseMissing = false;
    out.state.clear();
    r.u8(out.type);
    switch (out.type) {
    case Msg::Refuse:
        return decodeAs(r, out.refuse);
    case Msg::Welcome:
        return decodeAs(r, out.welcome);
    case Msg::LevelInfo:
        return decodeAs(r, out.level);
    case Msg::FileChunk:
        return decodeAs(r, out.chunk);
    case Msg::Snapshot:
        return decodeSnapshot(r, out, known);
    case Msg::MatchDecided:
        return decodeAs(r, out.decided);
    case Msg::Roster:
        return decodeAs(r, out.roster);
    case Msg::Chat:
        return decodeAs(r, out.chat);
    default:
        return false;
    }
}

size_t largestEncoding(Msg type) {
    switch (type) {
    case Msg::Hello:
        return largestOf<Hello>();
    case Msg::Controls:
        return largestOf<Controls>();
    case Msg::FileRequest:
        return largestOf<FileRequest>();
    case Msg::Ready:
        return largestOf<Ready>();
    case Msg::Say:
        return largestOf<Say>();
    case Msg::Refuse:
        return largestOf<Refuse>();
    case Msg::Welcome:
        return largestOf<Welcome>();
    case Msg::LevelInfo:
        return largestOf<LevelInfo>();
    case Msg::FileChunk:
        return largestOf<FileChunk>();
    case Msg::Snapshot:
        return largestSnapshot();
    case Msg::MatchDecided:
        return largestOf<MatchDecided>();
    case Msg::Roster:
        return largestOf<Roster>();
    case Msg::Chat:
        return largestOf<ChatLine>();
    }
    return 0;
}

void keepState(SnapshotStates &kept, uint32_t frame, const Bytes &state) {
    kept.frames[kept.next] = frame;
    kept.states[kept.next] = state;
    kept.next = (kept.next + 1) % SnapshotStates::Count;
}

const Bytes *keptState(const SnapshotStates &kept, uint32_t frame) {
    for (int i = 0; frame && i < SnapshotStates::Count; ++i)
        if (kept.frames[i] == frame && !kept.states[i].empty())
            return &kept.states[i];
    return nullptr;
}

bool safeFileName(const std::string &name) {
    if (name.empty() || name.size() > MaxFileNameBytes || name.front() == '/')
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' ||
              c == '/'))
            return false;
    // No part of the path may climb out, or be empty or hidden.
    size_t begin = 0;
    while (begin <= name.size()) {
        size_t end = name.find('/', begin);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(begin, end - begin);
        if (part.empty() || part.front() == '.')
            return false;
        begin = end + 1;
    }
    return true;
}

std::string cleanName(const std::string &name) {
    std::string out;
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7f && out.size() < MaxNameBytes)
            out.push_back(char(c));
    return out;
}

namespace {

// The length of the UTF-8 character `s` starts with, 0 when it is none
// (broken, overlong, a surrogate or past U+10FFFF).
size_t utf8Char(const unsigned char *s, size_t left) {
    const unsigned c = s[0];
    size_t n = 0;
    unsigned min = 0, code = 0;
    if (c < 0x80)
        return 1;
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
        min = 0x80;
        code = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        min = 0x800;
        code = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        min = 0x10000;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (n > left)
        return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xc0) != 0x80)
            return 0;
        code = code << 6 | (s[i] & 0x3f);
    }
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return n;
}

bool controlChar(const unsigned char *s, size_t n) {
    if (n == 1)
        return s[0] < 0x20 || s[0] == 0x7f;
    return n == 2 && s[0] == 0xc2 && s[1] < 0xa0; // U+0080..U+009F
}

} // namespace

std::string cleanText(const std::string &text, size_t limit) {
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t n = utf8Char(s + at, text.size() - at);
        if (n == 0) {
            ++at;
            continue;
        }
        if (!controlChar(s + at, n)) {
            if (out.size() + n > limit)
                break;
            out.append(text, at, n);
        }
        at += n;
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

} // namespace net
