// The message codec: what one side encodes the other reads back, and every
// damaged or hostile packet is refused whole.
#include "net/client/client.h"
#include "net/files/levelfiles.h"
#include "net/protocol/delta.h"
#include "net/protocol/messages.h"
#include "rules/session/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace {

using net::Bytes;

// Fills every part of a snapshot so a read-back covers the whole encoding: four actors that differ
// by index, two shots and three events of different kinds. For example, actor 3 gets health 100 -
// 3 * 40 = -20 and frame 43, and is the only one marked dying and human. Its yaw of 370 + i is
// past a full turn, and the read-back expects it kept as is, with no wrapping.
net::Snapshot sampleSnapshot() {
    net::Snapshot s;
    s.frame = 1234;
    s.ackedControls = 77;
    s.gameState = Playing;
    s.winner = 2;
    s.seat = 3;
    s.lookEpoch = 9;
    s.teamFrags[1] = 4;
    s.actorCount = 4;
    for (int i = 0; i < 4; ++i) {
        net::NetActor &a = s.actors[i];
        a.x = i + 0.5;
        a.y = -1.25;
        a.z = 3;
        a.yaw = 370.0 + i;
        a.pitch = -30;
        a.health = 100 - i * 40;
        a.kind = uint8_t(i);
        a.weapon = uint8_t(i % 5);
        a.team = 1;
        a.frags = int16_t(i);
        a.anim = 2;
        a.nextAnim = 3;
        a.frame = uint16_t(40 + i);
        a.dying = i == 3;
        a.human = i == 3;
        a.deathRadius = 0.45f;
        a.carried = -1;
    }
    s.shotCount = 2;
    s.shots[0].slot = 5;
    s.shots[0].weapon = 1;
    // Slot 254 is near the top of a byte; the read-back expects it to come back as 254, not as a
    // negative or clipped value.
    s.shots[1].slot = 254;
    s.shots[1].x = 7.5;
    s.eventCount = 3;
    s.events[0].kind = net::EventKind::ShotSound;
    s.events[0].actor = 2;
    s.events[1].kind = net::EventKind::Explosion;
    s.events[1].x = 1;
    s.events[1].vx = 2;
    s.events[2].kind = net::EventKind::Particle;
    s.events[2].vz = -0.5;
    s.events[2].particleKind = 2;
    return s;
}

// Decodes one whole buffer as a server message. `ok` carries the decoder's verdict, and callers
// assert it before they read any field of the returned message.
net::ServerMessage readServer(const Bytes &b, bool &ok) {
    net::ServerMessage m;
    ok = net::decodeServerMessage(b.data(), b.size(), m);
    return m;
}

// Encodes each kind of server message and decodes it again, spot-checking fields from every
// section: header, actors, shots, events, level files and frags.
TEST(Protocol, ServerMessagesReadBackWhole) {
    const net::Snapshot s = sampleSnapshot();
    bool ok = false;
    const net::ServerMessage m = readServer(net::encode(s), ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(m.type, net::Msg::Snapshot);
    const net::Snapshot &r = m.snapshot;
    EXPECT_EQ(r.frame, 1234u);
    EXPECT_EQ(r.seat, 3);
    EXPECT_EQ(r.teamFrags[1], 4);
    ASSERT_EQ(r.actorCount, 4);
    EXPECT_DOUBLE_EQ(r.actors[1].x, 1.5);
    EXPECT_DOUBLE_EQ(r.actors[2].yaw, 372.0);
    EXPECT_DOUBLE_EQ(r.actors[3].health, -20);
    EXPECT_TRUE(r.actors[3].dying);
    EXPECT_EQ(r.actors[3].frame, 43);
    // The death radius is compared only to within 0.01, so the wire may carry it more coarsely
    // than a float.
    EXPECT_NEAR(r.actors[0].deathRadius, 0.45, 0.01);
    ASSERT_EQ(r.shotCount, 2);
    EXPECT_EQ(r.shots[1].slot, 254);
    ASSERT_EQ(r.eventCount, 3);
    EXPECT_EQ(r.events[2].particleKind, 2);
    EXPECT_DOUBLE_EQ(r.events[1].vx, 2);

    net::LevelInfo l;
    l.serial = 3;
    l.index = 2;
    l.gravity = 0.01f;
    // A 64-bit digest with a different byte in every position, so a lost high half or swapped
    // bytes would show in the comparison at the end.
    l.files[0] = {"map/base1.map", 5944, 0x1122334455667788ull};
    l.files[1] = {"Game.cfg", 10, 1};
    l.files[2] = {"wearpon.cfg", 20, 2};
    const net::ServerMessage lm = readServer(net::encode(l), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(lm.level.files[0].name, "map/base1.map");
    EXPECT_EQ(lm.level.files[0].digest, 0x1122334455667788ull);

    net::MatchDecided d;
    d.winner = 1;
    d.actorCount = 3;
    d.frags[1] = 5;
    const net::ServerMessage dm = readServer(net::encode(d), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(dm.decided.frags[1], 5);
}

// Held keys travel as a bit mask. Weapon -1 on the second command checks that a negative weapon
// survives. The test never sets the Hello version, yet it expects ProtocolVersion back, so the
// encoder writes that value itself.
TEST(Protocol, ClientMessagesReadBackWhole) {
    net::Controls c;
    c.sequence = 99;
    c.count = 2;
    c.commands[0].held = net::HoldForward | net::HoldFire;
    c.commands[0].clicks = 3;
    c.commands[0].weapon = 4;
    c.commands[0].yaw = -44.5f;
    c.commands[1].pitch = 90.25f;
    c.commands[1].weapon = -1;
    const Bytes b = net::encode(c);
    net::ClientMessage m;
    ASSERT_TRUE(net::decodeClientMessage(b.data(), b.size(), m));
    EXPECT_EQ(m.controls.sequence, 99u);
    EXPECT_EQ(m.controls.count, 2);
    EXPECT_EQ(m.controls.commands[0].held, net::HoldForward | net::HoldFire);
    EXPECT_EQ(m.controls.commands[0].clicks, 3);
    EXPECT_EQ(m.controls.commands[0].yaw, -44.5f);
    EXPECT_EQ(m.controls.commands[1].pitch, 90.25f);
    EXPECT_EQ(m.controls.commands[1].weapon, -1);

    net::Hello h;
    h.name = "Zoé";
    const Bytes hb = net::encode(h);
    ASSERT_TRUE(net::decodeClientMessage(hb.data(), hb.size(), m));
    EXPECT_EQ(m.hello.name, "Zoé");
    EXPECT_EQ(m.hello.version, net::ProtocolVersion);
}

// Every cut of a valid packet is refused: no decoder reads past its packet or
// takes a message that stops short.
TEST(Protocol, TruncatedAndPaddedPacketsAreRefused) {
    // Each file gets a name that safeFileName accepts, so the level passes the encoder's name
    // check and its packet is not empty. An empty packet would make the cut loop below check
    // nothing.
    net::LevelInfo level;
    for (net::LevelFile &f : level.files)
        f.name = "Game.cfg";
    const Bytes packets[] = {net::encode(sampleSnapshot()), net::encode(level),
                             net::encode(net::MatchDecided{}), net::encode(net::Roster{})};
    for (const Bytes &full : packets) {
        net::ServerMessage m;
        // Every prefix, from the empty buffer up to one byte short, must be refused. A decoder
        // that reads past `n`, or that fills fields from missing bytes, fails here.
        for (size_t n = 0; n < full.size(); ++n)
            EXPECT_FALSE(net::decodeServerMessage(full.data(), n, m)) << "cut at " << n;
        // One spare byte at the end is refused too, so a decoder has to use up exactly its packet,
        // not just enough of it.
        Bytes padded = full;
        padded.push_back(0);
        EXPECT_FALSE(net::decodeServerMessage(padded.data(), padded.size(), m));
    }
    const Bytes controls = net::encode(net::Controls{});
    net::ClientMessage c;
    for (size_t n = 0; n < controls.size(); ++n)
        EXPECT_FALSE(net::decodeClientMessage(controls.data(), n, c));
}

// A snapshot message whose state is `state`, whatever it holds, sent whole.
Bytes snapshotWithState(const Bytes &state, int8_t seat) {
    // Writes the snapshot header field by field in the codec's order. This way any state bytes,
    // even ones the encoder itself would refuse, can be wrapped in a message that differs from a
    // valid one only in those bytes.
    net::Writer w;
    uint8_t kind = uint8_t(net::Msg::Snapshot), back = 0, epoch = 0, events = 0;
    uint32_t frame = 1, time = 0, acked = 0;
    float fall = 0;
    // The state is sent as a patch against an all-zero base of the same length. The decoder then
    // rebuilds exactly `state` with no earlier state known; the decodes below pass no known
    // states.
    Bytes change = net::patchBetween(Bytes(state.size(), 0), state);
    w.u8(kind);
    w.u32(frame);
    w.u8(back);
    w.u32(time);
    w.u32(acked);
    w.f32(fall, 1.0);
    w.i8(seat);
    w.u8(epoch);
    // The patch is written as a blob bounded by the largest patch a state of this size can need.
    w.blob(change, uint32_t(net::largestPatch(state.size())));
    w.count(events, net::MaxEvents);
    return w.take();
}

// One field of a valid message changed to a hostile value: the whole message goes.
TEST(Protocol, OutOfRangeValuesAreRefused) {
    // The raw state bytes of the sample snapshot. Each case below overwrites some bytes in a copy
    // of them.
    const Bytes good = net::snapshotState(sampleSnapshot());
    net::ServerMessage m;
    const Bytes same = snapshotWithState(good, 3);
    // The untouched state is accepted first, so each refusal below comes from its changed bytes
    // and not from the wrapper.
    ASSERT_TRUE(net::decodeServerMessage(same.data(), same.size(), m));
    // State: ticks 2, game state 1, winner 1, the actor count, 3 of nothing,
    // team frags 8; every actor's record takes 40 bytes, every shot slot 16.
    const size_t actorCount = 4;
    // From the layout above: 2 + 1 + 1 + 1 + 3 + 8 = 16 bytes come before the first actor record.
    const size_t firstActor = 16;
    // Shots start after the whole actor table, 40 bytes for each of the MaxActors seats, whatever
    // actorCount says.
    const size_t firstShot = firstActor + MaxActors * 40;
    // Pins the state's size to this layout, so a change to the format fails here rather than
    // letting the offsets below land on the wrong fields.
    ASSERT_EQ(good.size(), firstShot + MaxShots * 16);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    struct Case {
        const char *what;
        size_t at;
        Bytes value;
    } cases[] = {
        {"more actors than the table", actorCount, {uint8_t(MaxActors + 1)}},
        {"game state 0", 2, {0}},
        {"x not a number", firstActor, {}},
        {"x out of range", firstActor, {}},
        {"kind past the kinds", firstActor + 24, {uint8_t(KindCount)}},
        {"weapon past the rows", firstActor + 25, {200}},
        {"an actor's padding not empty", firstActor + 39, {1}},
        {"a shot's flag neither 0 nor 1", firstShot, {2}},
    };
    // The two float cases get their four bytes here, copied in the machine's byte order.
    cases[2].value.resize(4);
    std::memcpy(cases[2].value.data(), &nan, 4);
    cases[3].value.resize(4);
    std::memcpy(cases[3].value.data(), &huge, 4);
    // Each case starts from a fresh copy of the good state, so only one field is hostile at a
    // time.
    for (const Case &c : cases) {
        Bytes bad = good;
        std::copy(c.value.begin(), c.value.end(), bad.begin() + std::ptrdiff_t(c.at));
        const Bytes message = snapshotWithState(bad, 3);
        EXPECT_FALSE(net::decodeServerMessage(message.data(), message.size(), m)) << c.what;
    }
    // The seat is MaxActors, one past the last valid index MaxActors - 1, with an otherwise valid
    // state.
    const Bytes pastTable = snapshotWithState(good, MaxActors);
    EXPECT_FALSE(net::decodeServerMessage(pastTable.data(), pastTable.size(), m))
        << "seat past the table";
    // A file chunk that claims more than its packet, or past its file.
    net::FileChunk k;
    // A valid chunk with total 10 and 10 bytes of data, at the default offset.
    k.total = 10;
    k.data = Bytes(10, 1);
    Bytes chunk = net::encode(k);
    // Skips 1 + 4 + 1 = 6 leading bytes and sets the first byte of the total to 5. The total is
    // then smaller than offset plus data length (10), which the decoder must refuse.
    chunk[1 + 4 + 1] = 5; // total 5 < offset + length
    EXPECT_FALSE(net::decodeServerMessage(chunk.data(), chunk.size(), m));
}

// Accepts only plain segments joined by single slashes. It refuses climbing out, absolute paths, a
// leading dot, an empty segment, a trailing slash, spaces, backslashes and the empty name. The
// last two names differ by one character, which pins the length limit at exactly the first one's
// length.
TEST(Protocol, FileNamesFromAPeerStayInTheirFolder) {
    const struct {
        const char *name;
        bool safe;
    } cases[] = {
        {"map/base1.map", true},
        {"Game.cfg", true},
        {"wearpon-2_b.cfg", true},
        {"../Config.cfg", false},
        {"map/../../x", false},
        {"/etc/passwd", false},
        {".hidden", false},
        {"map//base.map", false},
        {"map/", false},
        {"a b.map", false},
        {"map\\base1.map", false},
        {"", false},
        {"map/une_tres_grande_carte_de_tests1.map", true}, // as long as the level list takes
        {"map/une_tres_grande_carte_de_tests12.map", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(net::safeFileName(c.name), c.safe) << c.name;
}

// The port starts at DefaultPort, and the cases with no port expect 27950, so they hold only while
// that is its value. The cases also show that spaces around the text are dropped, and that a port
// of 0, past 65535, with non-digits, or with no host is refused.
TEST(Protocol, AddressesWithAndWithoutPort) {
    const struct {
        const char *text;
        bool ok;
        const char *host;
        uint16_t port;
    } cases[] = {
        {"192.168.1.5", true, "192.168.1.5", 27950},
        {"jeu.example:28000", true, "jeu.example", 28000},
        {" localhost ", true, "localhost", 27950},
        {"host:0", false, "", 0},
        {"host:70000", false, "", 0},
        {"host:12ab", false, "", 0},
        {":27950", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto &c : cases) {
        std::string host;
        // Reset for every case, so a port left over from an earlier case cannot satisfy a later
        // expectation.
        uint16_t port = net::DefaultPort;
        EXPECT_EQ(net::parseAddress(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

TEST(Protocol, NamesLoseControlCharactersAndLength) {
    // Control characters are dropped, not replaced: "Al\x01i\nce" becomes "Alice". An 80-byte name
    // is cut to MaxNameBytes.
    EXPECT_EQ(net::cleanName("Al\x01i\nce"), "Alice");
    EXPECT_EQ(net::cleanName(std::string(80, 'x')).size(), net::MaxNameBytes);
}

} // namespace

namespace {

// The sizer's largest is what a message filled to every bound takes.
TEST(Protocol, EveryKindsLargestEncodingFitsThePacketWithRoom) {
    // Lists every message kind. Each largest encoding plus a quarter of MaxPacketBytes must fit in
    // MaxPacketBytes, so each fills at most three quarters of a packet.
    const net::Msg kinds[] = {net::Msg::Hello,        net::Msg::Controls,  net::Msg::FileRequest,
                              net::Msg::Ready,        net::Msg::Refuse,    net::Msg::Welcome,
                              net::Msg::LevelInfo,    net::Msg::FileChunk, net::Msg::Snapshot,
                              net::Msg::MatchDecided, net::Msg::Roster,    net::Msg::Say,
                              net::Msg::Chat};
    for (net::Msg kind : kinds)
        EXPECT_LE(net::largestEncoding(kind) + net::MaxPacketBytes / 4, net::MaxPacketBytes)
            << "message " << int(kind);
}

TEST(Protocol, TheLargestEncodingIsThatOfAFullMessage) {
    // Static storage keeps this full-size snapshot off the stack.
    static net::Snapshot s;
    s.gameState = Playing;
    s.actorCount = MaxActors;
    s.shotCount = MaxShots;
    for (int i = 0; i < MaxShots; ++i)
        s.shots[i].slot = uint8_t(i);
    s.eventCount = net::MaxEvents;
    for (int i = 0; i < net::MaxEvents; ++i)
        s.events[i].kind = net::EventKind::Particle;
    // Every byte of the state changed from its base.
    Bytes base = net::snapshotState(s);
    // Inverting every byte makes each one differ from its base, so the change covers the whole
    // state. largestEncoding has to count that case.
    for (uint8_t &b : base)
        b = uint8_t(~b);
    // A frame with a base frame makes encode write a change against `base` instead of a full
    // state.
    s.frame = 2;
    s.baseFrame = 1;
    EXPECT_EQ(net::encode(s, &base).size(), net::largestEncoding(net::Msg::Snapshot));

    net::Roster r;
    r.count = MaxActors;
    for (int i = 0; i < MaxActors; ++i)
        r.name[i] = std::string(net::MaxNameBytes, 'n');
    EXPECT_EQ(net::encode(r).size(), net::largestEncoding(net::Msg::Roster));

    net::FileChunk k;
    k.total = net::MaxChunkBytes;
    k.data = Bytes(net::MaxChunkBytes, 7);
    EXPECT_EQ(net::encode(k).size(), net::largestEncoding(net::Msg::FileChunk));

    net::LevelInfo l;
    for (net::LevelFile &f : l.files)
        f.name = std::string(net::MaxFileNameBytes, 'f');
    EXPECT_EQ(net::encode(l).size(), net::largestEncoding(net::Msg::LevelInfo));
}

// What a peer would refuse is not sent: the encoder gives nothing rather than
// a clamped or cut message.
TEST(Protocol, TheEncoderRefusesWhatTheDecoderRefuses) {
    // An empty encoding is how the encoder says no.
    const auto refused = [](const Bytes &b) { return b.empty(); };
    net::Hello longName;
    longName.name = std::string(net::MaxNameBytes + 1, 'x');
    net::Hello controlName;
    controlName.name = "Al\nice";
    net::Controls weapon;
    // Setting the sequence and count to 1 keeps the numbering rule, so only the spoiled field can
    // cause the refusal. The `numbered` case breaks exactly that rule, with count 1 and sequence
    // 0.
    weapon.sequence = weapon.count = 1;
    weapon.commands[0].weapon = 5;
    net::Controls pitch;
    pitch.sequence = pitch.count = 1;
    pitch.commands[0].pitch = 181;
    net::Controls yaw;
    yaw.sequence = yaw.count = 1;
    yaw.commands[0].yaw = std::numeric_limits<float>::quiet_NaN();
    net::Controls turn;
    turn.sequence = turn.count = 1;
    turn.commands[0].yaw = 46; // more than a command turns
    net::Controls numbered;
    numbered.count = 1; // a command before the first number
    net::Refuse notice;
    notice.text = std::string(net::MaxNoticeBytes + 1, 'x');
    net::LevelInfo unsafe;
    // The other names are valid, so only the one name that climbs out can cause the refusal.
    for (net::LevelFile &f : unsafe.files)
        f.name = "Game.cfg";
    unsafe.files[1].name = "../Config.cfg";
    net::LevelInfo longFile;
    for (net::LevelFile &f : longFile.files)
        f.name = std::string(net::MaxFileNameBytes + 1, 'f');
    net::FileChunk big;
    big.total = net::MaxChunkBytes + 1;
    big.data = Bytes(net::MaxChunkBytes + 1, 1);
    net::FileChunk past;
    past.total = 4;
    past.offset = 2;
    // Offset 2 plus 3 bytes of data ends at 5, past a total of 4.
    past.data = Bytes(3, 1);
    net::MatchDecided decided;
    decided.actorCount = MaxActors + 1;
    net::Roster roster;
    roster.count = 1;
    // The seat MaxActors is one past the last valid index.
    roster.actor[0] = MaxActors;
    roster.name[0] = "Alice";

    const struct {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"name past its limit", net::encode(longName)},
        {"name with a line break", net::encode(controlName)},
        {"weapon past the five", net::encode(weapon)},
        {"pitch change past a half turn", net::encode(pitch)},
        {"yaw not a number", net::encode(yaw)},
        {"turn past a command's", net::encode(turn)},
        {"more commands than numbers", net::encode(numbered)},
        {"notice past its limit", net::encode(notice)},
        {"file name that climbs out", net::encode(unsafe)},
        {"file name past its limit", net::encode(longFile)},
        {"chunk past its limit", net::encode(big)},
        {"chunk past its file", net::encode(past)},
        {"more frags than fighters", net::encode(decided)},
        {"roster seat past the table", net::encode(roster)},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(refused(c.bytes)) << c.what;

    static net::Snapshot s;
    s = sampleSnapshot();
    // The unspoiled sample encodes, so each empty result below comes from its one spoiled field.
    ASSERT_FALSE(net::encode(s).empty());
    const struct {
        const char *what;
        void (*spoil)(net::Snapshot &);
    } snapshots[] = {
        {"more actors than the table", [](net::Snapshot &m) { m.actorCount = MaxActors + 1; }},
        {"seat past the table", [](net::Snapshot &m) { m.seat = MaxActors; }},
        {"no game state", [](net::Snapshot &m) { m.gameState = 0; }},
        {"kind past the kinds", [](net::Snapshot &m) { m.actors[1].kind = KindCount; }},
        {"pitch past 90", [](net::Snapshot &m) { m.actors[0].pitch = 95; }},
        {"x out of range", [](net::Snapshot &m) { m.actors[2].x = 1e30; }},
        {"carried past the table", [](net::Snapshot &m) { m.actors[0].carried = MaxActors; }},
        {"unknown event", [](net::Snapshot &m) { m.events[0].kind = net::EventKind(9); }},
        {"more events than held", [](net::Snapshot &m) { m.eventCount = net::MaxEvents + 1; }},
    };
    for (const auto &c : snapshots) {
        // Each spoil starts from a fresh sample, so earlier spoils do not add up.
        s = sampleSnapshot();
        c.spoil(s);
        EXPECT_TRUE(refused(net::encode(s))) << c.what;
    }
}

} // namespace

namespace {

namespace fs = std::filesystem;

// What a server sends is refused past its format's limit, and "reseau/"
// keeps to its cap whatever a server sends, the oldest files going first.
TEST(ReceivedFiles, AFileTooLargeIsRefusedAndTheFolderKeepsToItsCap) {
    // The folder is named after the process id, so runs in separate processes do not share it.
    const fs::path root =
        fs::temp_directory_path() / ("korvane_received_" + std::to_string(getpid()));
    fs::create_directories(root);
    // Builds a file entry whose size and digest match `bytes`, so only the size limit or the
    // folder's cap can refuse the store.
    const auto store = [&](const std::string &name, const Bytes &bytes, int file) {
        net::LevelFile f;
        f.name = name;
        f.size = uint32_t(bytes.size());
        f.digest = net::digestOf(bytes);
        return net::storeReceivedFile(root.string(), f, file, bytes);
    };
    // MaxFileBytes is indexed by the file's place in the level. One byte over slot 0's limit is
    // refused, and nothing is left on disk.
    EXPECT_FALSE(store("map/gros.map", Bytes(net::MaxFileBytes[0] + 1, 1), 0));
    EXPECT_FALSE(fs::exists(root / "reseau/map/gros.map"));
    net::LevelInfo announced;
    for (net::LevelFile &f : announced.files)
        f.name = "a.cfg";
    announced.files[2].size = net::MaxFileBytes[2] + 1;
    net::Bytes wire = net::encode(announced);
    EXPECT_TRUE(wire.empty()) << "a server does not announce it";
    announced.files[2].size = net::MaxFileBytes[2];
    wire = net::encode(announced);
    // Edits the announced size directly in the encoded bytes, so the decoder's own limit is
    // checked without the encoder refusing first.
    wire[wire.size() - 12] = 1; // one more than the limit, on the wire
    net::ServerMessage m;
    EXPECT_FALSE(net::decodeServerMessage(wire.data(), wire.size(), m));

    // A server sending level after level: far more files, and bytes, than the cap.
    const Bytes text(60000, 'x');
    for (int i = 0; i < net::MaxReceivedFiles + 60; ++i) {
        Bytes bytes = text;
        // The index goes into the first two bytes, so every file's contents differ from the
        // others.
        bytes[0] = uint8_t(i);
        bytes[1] = uint8_t(i >> 8);
        ASSERT_TRUE(store("niveau" + std::to_string(i) + ".cfg", bytes, 1)) << i;
    }
    int files = 0;
    uint64_t total = 0;
    // Counts every regular file under "reseau", subfolders included, against both caps.
    for (const auto &e : fs::recursive_directory_iterator(root / "reseau"))
        if (e.is_regular_file()) {
            ++files;
            total += e.file_size();
        }
    EXPECT_LE(files, net::MaxReceivedFiles);
    EXPECT_LE(total, net::MaxReceivedBytes);
    // MaxReceivedFiles + 59 is the index of the last file stored. The newest file must survive
    // while the first one stored is gone.
    const int last = net::MaxReceivedFiles + 59;
    EXPECT_TRUE(fs::exists(root / "reseau" / ("niveau" + std::to_string(last) + ".cfg")));
    EXPECT_FALSE(fs::exists(root / "reseau/niveau0.cfg")) << "the oldest went first";
    fs::remove_all(root);
}

} // namespace
