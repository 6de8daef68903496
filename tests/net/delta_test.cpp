// Snapshots sent as changes to one the client said it has: whatever is lost
// or overtaken on the way, what the client rebuilds is the server's state.
#include "net/protocol/delta.h"
#include "net/protocol/messages.h"
#include "rules/session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using net::Bytes;

// A match that goes on: fighters walk, turn, die and come back, some join or
// leave, shots start and end, the score moves.
void step(net::Snapshot &s, std::mt19937 &rng) {
    auto chance = [&](int percent) { return int(rng() % 100) < percent; };
    auto around = [&](double spread) {
        return std::uniform_real_distribution<double>(-spread, spread)(rng);
    };
    ++s.frame;
    s.gameState = uint8_t(chance(2) ? Playing + int(rng() % 3) : s.gameState);
    s.playTick = uint8_t(rng() % 6);
    if (chance(5))
        s.teamFrags[rng() % TeamCount] += 1;
    if (chance(3))
        s.actorCount = uint8_t(rng() % (MaxActors + 1));
    for (int i = 0; i < s.actorCount; ++i) {
        net::NetActor &a = s.actors[i];
        if (chance(30))
            continue; // standing still
        a.x += around(0.2);
        a.z += around(0.2);
        a.y = chance(10) ? around(1.0) : a.y;
        a.yaw += around(10);
        a.pitch = std::clamp(a.pitch + std::round(around(300)) / 100, -90.0, 90.0);
        a.health = std::round(chance(5) ? around(100) : a.health);
        a.frame = uint16_t((a.frame + 1) % 1024);
        a.kind = uint8_t(chance(2) ? rng() % KindCount : a.kind);
        a.dying = a.health <= 0;
        a.deathRadius = float(rng() % 200) / 100.0f;
        a.energy = uint8_t(rng());
        a.carried = int8_t(chance(2) ? int(rng() % (MaxActors + 1)) - 1 : a.carried);
    }
    // Shots by slot: some end, some start, the others fly on.
    bool flying[MaxShots] = {};
    net::NetShot kept[MaxShots];
    for (int i = 0; i < s.shotCount; ++i)
        if (!chance(15)) {
            flying[s.shots[i].slot] = true;
            kept[s.shots[i].slot] = s.shots[i];
        }
    for (int n = int(rng() % 3); n > 0; --n) {
        const int slot = int(rng() % MaxShots);
        flying[slot] = true;
        kept[slot] = net::NetShot{uint8_t(slot),
                                  around(20),
                                  around(2),
                                  around(20),
                                  std::round(around(18000)) / 100,
                                  0,
                                  uint8_t(1 + rng() % 4)};
    }
    s.shotCount = 0;
    for (int slot = 0; slot < MaxShots; ++slot)
        if (flying[slot]) {
            net::NetShot &shot = s.shots[s.shotCount++];
            shot = kept[slot];
            shot.x += 0.6;
            shot.z -= 0.3;
        }
    s.eventCount = uint8_t(rng() % 4);
    for (int i = 0; i < s.eventCount; ++i) {
        s.events[i] = net::NetEvent{};
        s.events[i].actor = uint8_t(rng() % MaxActors);
    }
}

Bytes again(const net::Snapshot &s) {
    return net::encode(s);
}

struct InFlight {
    uint32_t dueAt;
    Bytes bytes;
};

// A server sends each snapshot as a change to the latest one its client
// acknowledged (the ack comes back late, or not at all); the way loses a
// share and delivers the rest out of order. Every snapshot the client takes
// is the one the server meant, field for field.
TEST(DeltaSnapshots, WhatTheClientRebuildsIsWhatTheServerMeantWhateverIsLostOrOvertaken) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        const int lossPercent = int(seed * 5); // 5 % .. 30 %
        net::Snapshot s;
        s.gameState = Playing;
        s.actorCount = 9;
        net::SnapshotStates serverKept, clientKept;
        std::vector<net::Snapshot> meant; // by frame - 1
        std::vector<InFlight> way, acks;
        uint32_t acked = 0, latestTaken = 0;
        int taken = 0, changes = 0;
        static net::ServerMessage m;
        for (uint32_t now = 0; now < 600; ++now) {
            step(s, rng);
            meant.push_back(s);
            keepState(serverKept, s.frame, net::snapshotState(s));
            net::Snapshot sent = s;
            const Bytes *base = net::keptState(serverKept, acked);
            sent.baseFrame = base ? acked : 0;
            way.push_back({now + 1 + uint32_t(rng() % 8), net::encode(sent, base)});
            ASSERT_FALSE(way.back().bytes.empty());
            // Due now, in whatever order the delays put them.
            std::stable_partition(way.begin(), way.end(),
                                  [&](const InFlight &f) { return f.dueAt > now; });
            while (!way.empty() && way.back().dueAt <= now) {
                const Bytes bytes = way.back().bytes;
                way.pop_back();
                if (int(rng() % 100) < lossPercent)
                    continue;
                ASSERT_TRUE(net::decodeServerMessage(bytes.data(), bytes.size(), m, &clientKept))
                    << "seed " << seed << " frame " << now;
                const net::Snapshot &got = m.snapshot;
                ASSERT_GE(got.frame, 1u);
                EXPECT_EQ(again(got), again(meant[got.frame - 1]))
                    << "seed " << seed << " frame " << got.frame << " against " << got.baseFrame;
                EXPECT_EQ(m.state, net::snapshotState(meant[got.frame - 1]));
                keepState(clientKept, got.frame, m.state);
                latestTaken = std::max(latestTaken, got.frame);
                changes += got.baseFrame ? 1 : 0;
                ++taken;
            }
            acks.push_back({now + 1 + uint32_t(rng() % 8), Bytes{}});
            acks.back().bytes.resize(4);
            std::copy_n(reinterpret_cast<const uint8_t *>(&latestTaken), 4,
                        acks.back().bytes.begin());
            for (auto it = acks.begin(); it != acks.end();)
                if (it->dueAt <= now) {
                    uint32_t ack = 0;
                    std::copy_n(it->bytes.begin(), 4, reinterpret_cast<uint8_t *>(&ack));
                    if (int(rng() % 100) >= lossPercent)
                        acked = ack;
                    it = acks.erase(it);
                } else {
                    ++it;
                }
        }
        EXPECT_GT(taken, 300) << seed;
        EXPECT_GT(changes, taken * 3 / 4) << seed;
    }
}

// What the shots' flight alone does between two snapshots is no change: a
// shot flying on costs nothing, one that turned off its line is sent again.
TEST(DeltaSnapshots, AShotFlyingOnCostsNothing) {
    net::Snapshot a;
    a.gameState = Playing;
    a.frame = 10;
    a.shotCount = 40;
    for (int i = 0; i < a.shotCount; ++i) {
        net::NetShot &shot = a.shots[i];
        shot.slot = uint8_t(3 * i);
        shot.weapon = 2;
        shot.x = -9 + i * 0.25;
        shot.y = 0.5;
        shot.z = 7 - i * 0.125;
        shot.vx = 0.5 - i / 64.0;
        shot.vy = i % 3 ? 0 : 1 / 64.0;
        shot.vz = -0.25 + i / 64.0;
    }
    const Bytes base = net::snapshotState(a);
    static net::ServerMessage m;
    net::SnapshotStates known;
    net::keepState(known, 10, base);
    const auto sent = [&](const net::Snapshot &s) {
        const Bytes bytes = net::encode(s, &base);
        EXPECT_TRUE(net::decodeServerMessage(bytes.data(), bytes.size(), m, &known));
        EXPECT_EQ(m.state, net::snapshotState(s));
        return bytes.size();
    };
    net::Snapshot still = a;
    still.frame = 13;
    still.baseFrame = 10;
    net::Snapshot flown = still;
    for (int i = 0; i < flown.shotCount; ++i) {
        net::NetShot &shot = flown.shots[i];
        // Three frames on, as the server has it: not on the 1/64 grid.
        shot.x += 3 * shot.vx + 0.001;
        shot.y += 3 * shot.vy;
        shot.z += 3 * shot.vz - 0.001;
    }
    net::Snapshot turned = flown;
    turned.shots[5].vx = -turned.shots[5].vx;
    net::Snapshot empty = still;
    empty.shotCount = 0;
    const Bytes emptyBase = net::snapshotState(empty);
    const size_t nothing = net::encode(empty, &emptyBase).size();
    EXPECT_EQ(sent(flown), nothing);
    EXPECT_GT(sent(still), nothing + 80) << "shots that stood still are a change";
    // One at a time: the last decoded is the turned one, whatever order a
    // compiler gives a call's arguments.
    const size_t flownBytes = sent(flown);
    const size_t turnedBytes = sent(turned);
    EXPECT_GT(turnedBytes, flownBytes);
    EXPECT_GT(m.snapshot.shots[5].yaw, 0) << "a heading read from the flight";
}

// A change the client cannot place is dropped and said so, and a change that
// would write past the state or stops short is refused.
TEST(DeltaSnapshots, AChangeToAnUnknownStateOrABrokenChangeIsRefused) {
    net::Snapshot a;
    a.gameState = Playing;
    a.frame = 10;
    a.actorCount = 2;
    net::Snapshot b = a;
    b.frame = 11;
    b.baseFrame = 10;
    b.actors[1].x = 3;
    const Bytes baseState = net::snapshotState(a);
    const Bytes change = net::encode(b, &baseState);
    static net::ServerMessage m;
    net::SnapshotStates none, expired, known;
    net::keepState(known, 10, baseState);
    keepState(expired, 10, baseState);
    for (uint32_t f = 20; f < 20 + net::SnapshotStates::Count; ++f)
        keepState(expired, f, baseState);
    for (const net::SnapshotStates *states : {&none, &expired}) {
        EXPECT_FALSE(net::decodeServerMessage(change.data(), change.size(), m, states));
        EXPECT_TRUE(m.baseMissing);
    }
    EXPECT_FALSE(net::decodeServerMessage(change.data(), change.size(), m));
    EXPECT_TRUE(m.baseMissing);
    ASSERT_TRUE(net::decodeServerMessage(change.data(), change.size(), m, &known));
    EXPECT_DOUBLE_EQ(m.snapshot.actors[1].x, 3);

    // The change alone, against a state of its length.
    const Bytes patch = net::patchBetween(baseState, net::snapshotState(b));
    Bytes out;
    ASSERT_TRUE(net::applyPatch(baseState, patch, out));
    // Marks: one bit per run of 512 bytes, then for each marked run a byte
    // of its 64-byte blocks, of their 8-byte groups, of their bytes.
    const size_t runs = (baseState.size() + 511) / 512;
    const size_t lastRun = (runs - 1) * 512;
    const size_t blockPastEnd = (baseState.size() - lastRun + 63) / 64;
    ASSERT_LT(blockPastEnd, 8u) << "the state should end inside its last run";
    struct Case {
        const char *what;
        Bytes patch;
    } cases[] = {{"a run past the end", patch},
                 {"cut short", patch},
                 {"bytes left over", patch},
                 {"a block past the end", Bytes((runs + 7) / 8, 0)}};
    cases[0].patch[runs / 8] = uint8_t(cases[0].patch[runs / 8] | 1u << (runs % 8));
    cases[1].patch.pop_back();
    cases[2].patch.push_back(0);
    Bytes &last = cases[3].patch;
    last[(runs - 1) / 8] = uint8_t(1u << ((runs - 1) % 8));
    for (uint8_t mark : {uint8_t(1u << blockPastEnd), uint8_t(1), uint8_t(1), uint8_t(42)})
        last.push_back(mark);
    for (const Case &c : cases) {
        EXPECT_FALSE(net::applyPatch(baseState, c.patch, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

// A snapshot that rebuilds a state with a value its fields read back as
// another (a -0 in a record past the count compares equal to an empty one)
// is refused: kept, it would differ from the server's, and the next change
// would land on bytes the server never had. (A fuzzer's finding.)
TEST(DeltaSnapshots, ARebuiltStateItsFieldsWouldNotWriteIsRefused) {
    net::Snapshot a;
    a.gameState = Playing;
    a.frame = 10;
    a.actorCount = 2;
    // Where a record past the count keeps the sign of its x.
    net::Snapshot signs = a;
    signs.actorCount = 6;
    signs.actors[5].x = -0.0;
    const Bytes negative = net::snapshotState(signs);
    signs.actors[5].x = 0.0;
    const Bytes positive = net::snapshotState(signs);
    const auto at = std::mismatch(negative.begin(), negative.end(), positive.begin());
    ASSERT_NE(at.first, negative.end());
    Bytes odd = net::snapshotState(a);
    odd[size_t(at.first - negative.begin())] = *at.first;

    // A whole snapshot (no base) whose change writes that state, as the
    // message's field list lays it out.
    const auto packet = [](const Bytes &state) {
        Bytes change = net::patchBetween(Bytes(state.size(), 0), state);
        net::Writer w;
        uint8_t kind = uint8_t(net::Msg::Snapshot), back = 0, epoch = 0;
        uint32_t frame = 10, time = 0, acked = 0;
        float fall = 0;
        int8_t seat = -1;
        uint8_t events = 0;
        w.u8(kind);
        w.u32(frame);
        w.u8(back);
        w.u32(time);
        w.u32(acked);
        w.f32(fall, 1000.0);
        w.i8(seat, -1, MaxActors - 1);
        w.u8(epoch);
        w.blob(change, uint32_t(net::largestPatch(state.size())));
        w.count(events, net::MaxEvents);
        return w.take();
    };
    static net::ServerMessage m;
    const Bytes good = packet(net::snapshotState(a));
    ASSERT_TRUE(net::decodeServerMessage(good.data(), good.size(), m));
    const Bytes bad = packet(odd);
    EXPECT_FALSE(net::decodeServerMessage(bad.data(), bad.size(), m));
    EXPECT_TRUE(m.state.empty());
}

} // namespace
