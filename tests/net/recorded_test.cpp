// Bytes recorded from the codec as peers of this protocol version speak it:
// a change to how a message is written shows here, and must come with a new
// protocol version.
#include "net/protocol/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using net::Bytes;

// Two lower-case hex digits per byte, in buffer order, matching the recorded strings below.
std::string hex(const Bytes &b) {
    std::string s;
    char two[3];
    for (uint8_t v : b) {
        // A buffer of three leaves room for the two digits and the terminator that snprintf
        // writes.
        std::snprintf(two, sizeof two, "%02x", v);
        s += two;
    }
    return s;
}

// Values chosen to stress the writer: a frame of 70000, past 16 bits; negative zero-sized
// fractions such as -0.0625; a yaw more than two turns back; frags of -1 and 999; and carried
// values of -1 and 0.
net::Snapshot recordedSnapshot() {
    net::Snapshot s;
    s.frame = 70000;
    s.time = 0x0a0b0c0d;
    s.ackedControls = 513;
    s.ownFall = -0.0625f;
    s.gameState = 2;
    s.winner = -1;
    s.seat = 2;
    s.lookEpoch = 3;
    s.playTick = 4;
    s.frameTick = 5;
    s.teamFrags[0] = -2;
    s.teamFrags[1] = 300;
    s.actorCount = 2;
    for (int i = 0; i < 2; ++i) {
        net::NetActor &a = s.actors[i];
        a.x = 1.5 + i;
        a.y = -20.25;
        a.z = 300.125;
        a.yaw = -725.5;
        a.pitch = 33.33;
        a.health = 87 - i * 100;
        a.kind = uint8_t(i + 1);
        a.weapon = 4;
        a.team = 2;
        a.frags = int16_t(-1 + i * 1000);
        a.anim = 6;
        a.nextAnim = 9;
        a.frame = 1023;
        a.dying = i == 1;
        a.human = i == 0;
        a.deathRadius = 1.27f;
        a.energy = 200;
        a.fov = 90;
        a.carried = int8_t(i - 1);
    }
    s.shotCount = 2;
    // The brace list fills the shot's leading members in declaration order. vx, vz and owner are
    // then set by name.
    s.shots[0] = {7, -3.5, 4.25, 600, 190, -45.5, 3};
    s.shots[1] = {254, 0.015625, 0, -1000, -359, 89, 0};
    s.shots[0].vx = 0.75;
    s.shots[0].vz = -0.5;
    s.shots[1].vy = -0.015625;
    s.shots[0].owner = 2;
    s.eventCount = 5;
    s.events[0].kind = net::EventKind::ShotSound;
    s.events[0].actor = 5;
    s.events[1].kind = net::EventKind::PainSound;
    s.events[1].actor = 9;
    s.events[2].kind = net::EventKind::BlastSound;
    s.events[2].x = 1;
    s.events[2].y = -2;
    s.events[2].z = 3.5;
    s.events[3].kind = net::EventKind::Explosion;
    s.events[3].x = 4;
    s.events[3].vx = 2.5;
    s.events[4].kind = net::EventKind::Particle;
    s.events[4].y = 7;
    s.events[4].vx = 0.25;
    s.events[4].vy = -1.5;
    s.events[4].vz = 7.9;
    s.events[4].particleKind = 6;
    return s;
}

// Encodes every message kind from fixed values and compares the result byte for byte with its
// recorded hex. Any change in field order, width or byte order shows up as a mismatch.
TEST(RecordedBytes, EveryMessageIsWrittenAsRecorded) {
    net::Hello hello;
    hello.name = "Élodie";
    net::Controls controls;
    controls.sequence = 0x01020304;
    controls.count = 2;
    controls.commands[0].held = net::HoldForward | net::HoldFire;
    controls.commands[0].clicks = 3;
    controls.commands[0].jumps = 1;
    controls.commands[0].zooms = 2;
    controls.commands[0].weapon = 4;
    controls.commands[0].yaw = -23.5f;
    controls.commands[0].pitch = 45.25f;
    controls.commands[1].held = net::HoldLeft;
    controls.commands[1].yaw = 0.125f;
    controls.snapshotAck = 70000;
    controls.viewFrame = 69990;
    controls.viewFraction = 128;
    net::FileRequest request;
    request.levelSerial = 9;
    request.file = 2;
    net::Ready ready;
    ready.levelSerial = 0xdeadbeef;
    net::Refuse refuse;
    refuse.text = "Partie complète";
    net::Welcome welcome;
    welcome.serverName = "Serveur";
    net::LevelInfo level;
    level.serial = 12;
    level.index = 3;
    level.gameSpeed = 2.5f;
    level.hitEffects = true;
    level.gravity = -0.75f;
    level.teamPlay = true;
    level.fog = false;
    const char *names[3] = {"map/arene.map", "match/arene.cfg", "armes.cfg"};
    for (int f = 0; f < 3; ++f) {
        level.files[f].name = names[f];
        level.files[f].size = uint32_t(1000 * (f + 1));
        level.files[f].digest = 0x0123456789abcdefull + uint64_t(f);
    }
    net::FileChunk chunk;
    chunk.levelSerial = 12;
    chunk.file = 1;
    chunk.total = 10;
    chunk.offset = 6;
    chunk.data = {'a', 'b', 0, 255};
    net::MatchDecided decided;
    decided.levelSerial = 5;
    decided.winner = 3;
    decided.teamPlay = true;
    decided.teamFrags[1] = 7;
    decided.teamFrags[2] = -1;
    decided.actorCount = 3;
    decided.frags[0] = 4;
    decided.frags[1] = -2;
    decided.frags[2] = 1000;
    net::Roster roster;
    roster.count = 2;
    roster.actor[0] = 0;
    roster.name[0] = "Alice";
    roster.actor[1] = 8;
    roster.name[1] = "Bruno Ça";
    net::Say say;
    say.text = "Salut à tous";
    net::ChatLine chat;
    chat.from = "Zoé";
    chat.text = "Bien joué";

    // The next snapshot as a change to the recorded one: one fighter walked.
    const net::Snapshot first = recordedSnapshot();
    // The state of the first snapshot. It is kept below as the known base that the change is
    // decoded against.
    const Bytes firstState = net::snapshotState(first);
    net::Snapshot next = first;
    // Two frames on from the base, with one actor moved, one actor frame changed and one shot
    // moved along its flight. The change then covers only those fields and drops the events.
    next.frame = 70002;
    next.baseFrame = 70000;
    next.actors[0].x += 0.25;
    next.actors[1].frame = 1000;
    next.shots[0].x += 1.5; // two frames of its flight
    next.shots[0].z -= 1.0;
    next.eventCount = 0;
    net::SnapshotStates known;
    // Stores the first state under frame 70000. Decoding "Snapshot change" looks its base up here
    // and would fail without it.
    net::keepState(known, 70000, firstState);

    const struct {
        const char *what;
        Bytes bytes;
        const char *recorded;
    } cases[] = {
        {"Hello", net::encode(hello), "0103000700c3896c6f646965"},
        {"Controls", net::encode(controls),
         "02040302010211030102040000bcc10000354204000000ff0000003e00000000701101006611010080"},
        {"FileRequest", net::encode(request), "030900000002"},
        {"Ready", net::encode(ready), "04efbeadde"},
        {"Refuse", net::encode(refuse), "0a100050617274696520636f6d706cc3a87465"},
        {"Welcome", net::encode(welcome), "0b0300070053657276657572"},
        {"LevelInfo", net::encode(level),
         "0c0c000000030000204001000040bf01000d006d61702f6172656e652e6d6170"
         "e8030000efcdab89674523010f006d617463682f6172656e652e636667d00700"
         "00f0cdab8967452301090061726d65732e636667b80b0000f1cdab8967452301"},
        {"FileChunk", net::encode(chunk), "0d0c000000010a000000060000000400616200ff"},
        {"Snapshot", net::encode(recordedSnapshot()),
         "0e70110100000d0c0b0a01020000000080bd02038a0003017fff1f040502ff02"
         "0ffeff2c01ccc03fa2c1ee1096436035c4bfff03050dc85796ff010402ffff02"
         "7f5a01ffcc2040a2c187ee1096436035c4ffff03050dc8f3ff96ff020402e703"
         "017f5a80413101ff804101ffc6804101ff804101ff18804101ff63804101ff80"
         "4101ff0c804101ff010cff010320ff1001ff7f620cf8034003850101800cc0ff"
         "050105020903400080ffe00004000100000000a000050000c0010000000400e8"
         "667e06"},
        {"Snapshot change", net::encode(next, &firstState),
         "0e72110100020d0c0b0a01020000000080bd020312000301030404e00201e801"
         "0440ff400130000000"},
        {"MatchDecided", net::encode(decided), "0f05000000030100000700ffff0000030400feffe803"},
        {"Roster", net::encode(roster), "1002000500416c6963650809004272756e6f20c38761"},
        {"Say", net::encode(say), "050d0053616c757420c3a020746f7573"},
        {"Chat", net::encode(chat), "1104005a6fc3a90a004269656e206a6f75c3a9"},
    };
    // Each case is checked twice: once against its recorded hex, and once by decoding, to show its
    // peer accepts it.
    for (const auto &c : cases) {
        EXPECT_EQ(hex(c.bytes), c.recorded) << c.what;
        // Each recorded message is one its peer takes.
        static net::ServerMessage server;
        net::ClientMessage client;
        // Each message is read by whichever side accepts it, client or server. The server decoder
        // gets `known`, so the change message can find its base.
        EXPECT_TRUE(net::decodeClientMessage(c.bytes.data(), c.bytes.size(), client) ||
                    net::decodeServerMessage(c.bytes.data(), c.bytes.size(), server, &known))
            << c.what;
    }
}

} // namespace
