#include "net/protocol/messages.h"

#include "modeltable/kinds.h"
#include "rules/config/config.h"
#include "rules/hud/hudtext.h"
#include "rules/session/session.h"

#include <algorithm>
#include <cctype>

namespace net {

namespace {

Bytes start(Msg type) {
    Bytes b;
    putU8(b, uint8_t(type));
    return b;
}

int clampInt(double v, int lo, int hi) {
    // NaN goes to lo.
    if (!(v > lo))
        return lo;
    if (v > hi)
        return hi;
    return int(v);
}

// What is only drawn (shots, effects, the pitch) goes in fixed point: places
// in 1/64 of a unit, speeds in 1/4096, angles in hundredths of a degree.
const double shotScale = 64.0;

int16_t fixed(double v, double scale) {
    return int16_t(clampInt(std::round(v * scale), -32768, 32767));
}

double heading180(double yaw) {
    return std::remainder(yaw, 360.0);
}

void putActor(Bytes &b, const NetActor &a) {
    putF32(b, a.x);
    putF32(b, a.y);
    putF32(b, a.z);
    putF32(b, a.yaw);
    putU16(b, uint16_t(fixed(a.pitch, 100.0)));
    putU16(b, uint16_t(int16_t(clampInt(a.health, -32768, 32767))));
    putU8(b, a.kind);
    putU8(b, a.weapon);
    putU8(b, a.team);
    putU16(b, uint16_t(a.frags));
    putU8(b, uint32_t(a.anim) | uint32_t(a.nextAnim) << 4);
    putU16(b, a.frame);
    putU8(b, (a.dying ? 1 : 0) | (a.human ? 2 : 0));
    putU8(b, uint32_t(clampInt(a.deathRadius * 100.0 + 0.5, 0, 255)));
    putU8(b, a.energy);
    putU8(b, a.fov);
    putU8(b, uint8_t(a.carried));
}

void getActor(Reader &r, NetActor &a) {
    a.x = r.f32(MaxCoordinate);
    a.y = r.f32(MaxCoordinate);
    a.z = r.f32(MaxCoordinate);
    a.yaw = r.f32(MaxAngle);
    a.pitch = r.i16() / 100.0;
    if (a.pitch < -90 || a.pitch > 90)
        r.fail();
    a.health = r.i16();
    a.kind = uint8_t(r.below(r.u8(), KindCount));
    a.weapon = uint8_t(r.below(r.u8(), MaxWeaponRows));
    a.team = uint8_t(r.u8());
    a.frags = int16_t(r.i16());
    const uint32_t anims = r.u8();
    a.anim = uint8_t(anims & 15);
    a.nextAnim = uint8_t(anims >> 4);
    a.frame = uint16_t(r.below(r.u16(), 1024));
    const uint32_t flags = r.below(r.u8(), 4);
    a.dying = flags & 1;
    a.human = flags & 2;
    a.deathRadius = float(r.u8()) / 100.0f;
    a.energy = uint8_t(r.u8());
    a.fov = uint8_t(r.below(r.u8(), 180));
    const int carried = r.i8();
    const bool inTable = carried >= -1 && carried < MaxActors;
    if (!inTable)
        r.fail();
    a.carried = int8_t(inTable ? carried : -1);
}

void putShot(Bytes &b, const NetShot &s) {
    putU8(b, s.slot);
    putU16(b, uint16_t(fixed(s.x, shotScale)));
    putU16(b, uint16_t(fixed(s.y, shotScale)));
    putU16(b, uint16_t(fixed(s.z, shotScale)));
    putU16(b, uint16_t(fixed(heading180(s.yaw), 100.0)));
    putU16(b, uint16_t(fixed(heading180(s.pitch), 100.0)));
    putU8(b, s.weapon);
}

void getShot(Reader &r, NetShot &s) {
    s.slot = uint8_t(r.below(r.u8(), MaxShots));
    s.x = r.i16() / shotScale;
    s.y = r.i16() / shotScale;
    s.z = r.i16() / shotScale;
    s.yaw = r.i16() / 100.0;
    s.pitch = r.i16() / 100.0;
    s.weapon = uint8_t(r.below(r.u8(), MaxWeaponRows));
}

const double speedScale = 4096.0;

void putEvent(Bytes &b, const NetEvent &e) {
    putU8(b, uint8_t(e.kind));
    switch (e.kind) {
    case EventKind::ShotSound:
    case EventKind::PainSound:
        putU8(b, e.actor);
        break;
    case EventKind::BlastSound:
    case EventKind::Explosion:
    case EventKind::Particle:
        putU16(b, uint16_t(fixed(e.x, shotScale)));
        putU16(b, uint16_t(fixed(e.y, shotScale)));
        putU16(b, uint16_t(fixed(e.z, shotScale)));
        if (e.kind == EventKind::BlastSound)
            break;
        if (e.kind == EventKind::Explosion) {
            putU16(b, uint16_t(fixed(e.vx, shotScale)));
            break;
        }
        putU16(b, uint16_t(fixed(e.vx, speedScale)));
        putU16(b, uint16_t(fixed(e.vy, speedScale)));
        putU16(b, uint16_t(fixed(e.vz, speedScale)));
        putU8(b, e.particleKind);
        break;
    }
}

void getEvent(Reader &r, NetEvent &e) {
    const uint32_t kind = r.u8();
    e.kind = EventKind(kind);
    switch (e.kind) {
    case EventKind::ShotSound:
    case EventKind::PainSound:
        e.actor = uint8_t(r.below(r.u8(), MaxActors));
        return;
    case EventKind::BlastSound:
    case EventKind::Explosion:
    case EventKind::Particle:
        e.x = r.i16() / shotScale;
        e.y = r.i16() / shotScale;
        e.z = r.i16() / shotScale;
        if (e.kind == EventKind::BlastSound)
            return;
        if (e.kind == EventKind::Explosion) {
            e.vx = r.i16() / shotScale;
            return;
        }
        e.vx = r.i16() / speedScale;
        e.vy = r.i16() / speedScale;
        e.vz = r.i16() / speedScale;
        e.particleKind = uint8_t(r.below(r.u8(), 8));
        return;
    }
    r.fail();
}

void putTeamFrags(Bytes &b, const int16_t (&frags)[TeamCount]) {
    for (int16_t f : frags)
        putU16(b, uint16_t(f));
}

void getTeamFrags(Reader &r, int16_t (&frags)[TeamCount]) {
    for (int16_t &f : frags)
        f = int16_t(r.i16());
}

bool decodeLevel(Reader &r, LevelInfo &m) {
    m.serial = r.u32();
    m.index = uint8_t(r.below(r.u8(), MaxLevels));
    m.gameSpeed = float(r.f32(1000.0));
    m.hitEffects = r.below(r.u8(), 2);
    m.gravity = float(r.f32(1000.0));
    m.teamPlay = r.below(r.u8(), 2);
    m.fog = r.below(r.u8(), 2);
    for (LevelFile &f : m.files) {
        f.name = r.text(MaxFileNameBytes);
        f.size = r.u32();
        f.digest = r.u64();
        if (r.ok() && !safeFileName(f.name))
            r.fail();
    }
    return r.done();
}

bool decodeSnapshot(Reader &r, Snapshot &m) {
    m.frame = r.u32();
    m.ackedControls = r.u32();
    m.gameState = uint8_t(r.u8());
    if (m.gameState < Playing || m.gameState > Title)
        r.fail();
    m.winner = int8_t(r.i8());
    const int seat = r.i8();
    if (seat < -1 || seat >= MaxActors)
        r.fail();
    m.seat = int8_t(seat);
    m.lookEpoch = uint8_t(r.u8());
    m.playTick = uint8_t(r.below(r.u8(), 6));
    m.frameTick = uint8_t(r.below(r.u8(), 6));
    getTeamFrags(r, m.teamFrags);
    m.actorCount = uint8_t(r.below(r.u8(), MaxActors + 1));
    for (int i = 0; i < m.actorCount && r.ok(); ++i)
        getActor(r, m.actors[i]);
    m.shotCount = uint16_t(r.below(r.u8(), MaxShots + 1));
    for (int i = 0; i < m.shotCount && r.ok(); ++i)
        getShot(r, m.shots[i]);
    m.eventCount = uint8_t(r.below(r.u8(), MaxEvents + 1));
    for (int i = 0; i < m.eventCount && r.ok(); ++i)
        getEvent(r, m.events[i]);
    return r.done();
}

bool decodeDecided(Reader &r, MatchDecided &m) {
    m.levelSerial = r.u32();
    m.winner = int8_t(r.i8());
    m.teamPlay = r.below(r.u8(), 2);
    getTeamFrags(r, m.teamFrags);
    m.actorCount = uint8_t(r.below(r.u8(), MaxActors + 1));
    for (int i = 0; i < m.actorCount && r.ok(); ++i)
        m.frags[i] = int16_t(r.i16());
    return r.done();
}

bool decodeRoster(Reader &r, Roster &m) {
    m.count = uint8_t(r.below(r.u8(), MaxActors + 1));
    for (int i = 0; i < m.count && r.ok(); ++i) {
        m.actor[i] = uint8_t(r.below(r.u8(), MaxActors));
        m.name[i] = r.text(MaxNameBytes);
    }
    return r.done();
}

} // namespace

Bytes encode(const Hello &m) {
    Bytes b = start(Msg::Hello);
    putU16(b, m.version);
    putText(b, m.name, MaxNameBytes);
    return b;
}

Bytes encode(const Controls &m) {
    Bytes b = start(Msg::Controls);
    putU32(b, m.sequence);
    putU8(b, m.held);
    putU8(b, m.clicks);
    putU8(b, m.jumps);
    putU8(b, m.zooms);
    putU8(b, m.weapon);
    putU8(b, m.lookEpoch);
    putF32(b, m.yaw);
    putF32(b, m.pitch);
    return b;
}

Bytes encode(const FileRequest &m) {
    Bytes b = start(Msg::FileRequest);
    putU32(b, m.levelSerial);
    putU8(b, m.file);
    return b;
}

Bytes encode(const Ready &m) {
    Bytes b = start(Msg::Ready);
    putU32(b, m.levelSerial);
    return b;
}

Bytes encode(const Refuse &m) {
    Bytes b = start(Msg::Refuse);
    putText(b, m.text, MaxNoticeBytes);
    return b;
}

Bytes encode(const Welcome &m) {
    Bytes b = start(Msg::Welcome);
    putU16(b, m.version);
    putText(b, m.serverName, MaxNameBytes);
    return b;
}

Bytes encode(const LevelInfo &m) {
    Bytes b = start(Msg::LevelInfo);
    putU32(b, m.serial);
    putU8(b, m.index);
    putF32(b, m.gameSpeed);
    putU8(b, m.hitEffects);
    putF32(b, m.gravity);
    putU8(b, m.teamPlay);
    putU8(b, m.fog);
    for (const LevelFile &f : m.files) {
        putText(b, f.name, MaxFileNameBytes);
        putU32(b, f.size);
        putU64(b, f.digest);
    }
    return b;
}

Bytes encode(const FileChunk &m) {
    Bytes b = start(Msg::FileChunk);
    putU32(b, m.levelSerial);
    putU8(b, m.file);
    putU32(b, m.total);
    putU32(b, m.offset);
    putU16(b, uint32_t(std::min<size_t>(m.data.size(), MaxChunkBytes)));
    b.insert(b.end(), m.data.begin(),
             m.data.begin() + std::ptrdiff_t(std::min<size_t>(m.data.size(), MaxChunkBytes)));
    return b;
}

Bytes encode(const Snapshot &m) {
    Bytes b = start(Msg::Snapshot);
    putU32(b, m.frame);
    putU32(b, m.ackedControls);
    putU8(b, m.gameState);
    putU8(b, uint8_t(m.winner));
    putU8(b, uint8_t(m.seat));
    putU8(b, m.lookEpoch);
    putU8(b, m.playTick);
    putU8(b, m.frameTick);
    putTeamFrags(b, m.teamFrags);
    const int actors = std::min<int>(m.actorCount, MaxActors);
    putU8(b, uint32_t(actors));
    for (int i = 0; i < actors; ++i)
        putActor(b, m.actors[i]);
    const int shots = std::min<int>(m.shotCount, MaxShots);
    putU8(b, uint32_t(shots));
    for (int i = 0; i < shots; ++i)
        putShot(b, m.shots[i]);
    const int events = std::min<int>(m.eventCount, MaxEvents);
    putU8(b, uint32_t(events));
    for (int i = 0; i < events; ++i)
        putEvent(b, m.events[i]);
    return b;
}

Bytes encode(const MatchDecided &m) {
    Bytes b = start(Msg::MatchDecided);
    putU32(b, m.levelSerial);
    putU8(b, uint8_t(m.winner));
    putU8(b, m.teamPlay);
    putTeamFrags(b, m.teamFrags);
    const int actors = std::min<int>(m.actorCount, MaxActors);
    putU8(b, uint32_t(actors));
    for (int i = 0; i < actors; ++i)
        putU16(b, uint16_t(m.frags[i]));
    return b;
}

Bytes encode(const Roster &m) {
    Bytes b = start(Msg::Roster);
    const int count = std::min<int>(m.count, MaxActors);
    putU8(b, uint32_t(count));
    for (int i = 0; i < count; ++i) {
        putU8(b, m.actor[i]);
        putText(b, m.name[i], MaxNameBytes);
    }
    return b;
}

bool decodeClientMessage(const uint8_t *data, size_t size, ClientMessage &out) {
    Reader r(data, size);
    out.type = Msg(r.u8());
    switch (out.type) {
    case Msg::Hello:
        out.hello.version = uint16_t(r.u16());
        out.hello.name = r.text(MaxNameBytes);
        return r.done();
    case Msg::Controls: {
        Controls &c = out.controls;
        c.sequence = r.u32();
        c.held = uint8_t(r.below(r.u8(), 32));
        c.clicks = uint8_t(r.u8());
        c.jumps = uint8_t(r.u8());
        c.zooms = uint8_t(r.u8());
        c.weapon = uint8_t(r.below(r.u8(), 5));
        c.lookEpoch = uint8_t(r.u8());
        c.yaw = r.f32(MaxAngle);
        c.pitch = r.f32(90.0);
        return r.done();
    }
    case Msg::FileRequest:
        out.fileRequest.levelSerial = r.u32();
        out.fileRequest.file = uint8_t(r.below(r.u8(), LevelFileCount));
        return r.done();
    case Msg::Ready:
        out.ready.levelSerial = r.u32();
        return r.done();
    default:
        return false;
    }
}

bool decodeServerMessage(const uint8_t *data, size_t size, ServerMessage &out) {
    Reader r(data, size);
    out.type = Msg(r.u8());
    switch (out.type) {
    case Msg::Refuse:
        out.refuse.text = r.text(MaxNoticeBytes);
        return r.done();
    case Msg::Welcome:
        out.welcome.version = uint16_t(r.u16());
        out.welcome.serverName = r.text(MaxNameBytes);
        return r.done();
    case Msg::LevelInfo:
        return decodeLevel(r, out.level);
    case Msg::FileChunk: {
        FileChunk &c = out.chunk;
        c.levelSerial = r.u32();
        c.file = uint8_t(r.below(r.u8(), LevelFileCount));
        c.total = r.u32();
        c.offset = r.u32();
        const uint32_t n = r.u16();
        if (n > MaxChunkBytes || c.offset > c.total || n > c.total - c.offset)
            r.fail();
        const uint8_t *bytes = r.ok() ? r.raw(n) : nullptr;
        if (bytes)
            c.data.assign(bytes, bytes + n);
        return r.done();
    }
    case Msg::Snapshot:
        return decodeSnapshot(r, out.snapshot);
    case Msg::MatchDecided:
        return decodeDecided(r, out.decided);
    case Msg::Roster:
        return decodeRoster(r, out.roster);
    default:
        return false;
    }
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

void rosterNames(const Roster &r, std::string names[MaxActors]) {
    for (int i = 0; i < MaxActors; ++i)
        names[i].clear();
    for (int i = 0; i < r.count && i < MaxActors; ++i)
        if (r.actor[i] < MaxActors)
            names[r.actor[i]] = fontText(r.name[i]);
}

} // namespace net
