// A dedicated server and scripted clients on the loopback, in one process:
// whole matches, joins and leaves in the middle, a lossy relay, refusals,
// the level's files sent to who lacks them, and a peer that sends garbage.
#include "netplay.h"

#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "rules/session/session.h"

#include "arena_map.h"
#include "net/files/levelfiles.h"
#include "net/link/cookie.h"
#include "net/link/enet_setup.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using net::ClientPhase;
using net::NetClient;

std::string fileText(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Loopback : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("korvane_net_" + std::to_string(getpid()));
        fs::create_directories(root_ / "server");
        netplay::writeLevel(root_ / "server", frags_);
        fs::current_path(root_ / "server");
        port_ = netplay::startServer();
        ASSERT_NE(port_, 0);
    }
    void TearDown() override {
        netplay::stopServer();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    // A client whose folder is `folder` under the test's root, joining as `name`.
    void join(NetClient &c, const std::string &name, const std::string &folder, uint16_t port = 0) {
        fs::create_directories(root_ / folder);
        c.folder = (root_ / folder).string();
        c.name = name;
        ASSERT_TRUE(net::clientConnect(c, "127.0.0.1", port ? port : port_, netplay::now()));
    }
    static bool playing(const NetClient &c) {
        return c.phase == ClientPhase::Playing && c.snapshots > 0;
    }
    // Server and clients agree on the decided match.
    static void expectAgreement(const NetClient &c) {
        ASSERT_GE(c.matchesDecided, 1u) << c.name;
        EXPECT_EQ(c.decided.winner, match.winner) << c.name;
        ASSERT_EQ(c.decided.actorCount, match.actorCount) << c.name;
        for (int i = 0; i < match.actorCount; ++i)
            EXPECT_EQ(c.decided.frags[i], match.actors[i].frags) << c.name << " actor " << i;
    }
    int frags_ = 3;
    fs::path previous_, root_;
    uint16_t port_ = 0;
};

TEST_F(Loopback, TwoClientsPlayALevelToItsEndAndAgreeWithTheServer) {
    NetClient a, b;
    join(a, "Alice", "server"); // has the level's files
    join(b, "Bruno", "bruno");  // has none
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return playing(a) && playing(b); }, 600));
    EXPECT_EQ(a.filesReceived, 0u);
    EXPECT_EQ(b.filesReceived, 3u);
    EXPECT_EQ(fileText(root_ / "bruno/reseau/map/arena.map"),
              fileText(root_ / "server/map/arena.map"));
    const int seatA = net::clientSeat(a), seatB = net::clientSeat(b);
    EXPECT_EQ(seatA, 0); // on a dedicated server the first fighter is a seat too
    EXPECT_EQ(seatB, 1);
    EXPECT_EQ(match.actors[seatA].control, RemoteControl);
    EXPECT_TRUE(b.latest.actors[seatB].human);

    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return session.gameState == MatchOver; }, 60 * 60 * 20));
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return a.matchesDecided && b.matchesDecided; }, 600));
    expectAgreement(a);
    expectAgreement(b);
    // The decided match shows among the lines said, by the winner's name.
    ASSERT_FALSE(b.chat.empty());
    const std::string winner = match.winner == seatA ? "Alice"
                               : match.winner == seatB
                                   ? "Bruno"
                                   : "Le combattant " + std::to_string(match.winner + 1);
    EXPECT_EQ(b.chat.back().text, winner + " gagne la partie");
    EXPECT_EQ(b.chat.back().from, "");
    // The players' names reach every client, by seat.
    ASSERT_EQ(a.roster.count, 2);
    EXPECT_EQ(b.roster.name[0] + "," + b.roster.name[1], "Alice,Bruno");
    // The snapshots showed the same frags on the way.
    EXPECT_EQ(a.latest.actors[seatB].frags, match.actors[seatB].frags);
    net::clientLeave(a);
    net::clientLeave(b);
    ASSERT_TRUE(netplay::runUntil(
        {}, [] { return net::connectedClients() == 0; }, 600));
    // One line per join, decided match and leave; names in quotes, fighters
    // counted from 1 as on the screen.
    const std::vector<std::string> &lines = netplay::serverLines;
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "« Alice » rejoint la partie (combattant 1)");
    EXPECT_EQ(lines[1], "« Bruno » rejoint la partie (combattant 2)");
    EXPECT_EQ(
        lines[2].rfind("Partie gagnée par le combattant " + std::to_string(match.winner + 1), 0),
        0u)
        << lines[2];
    const std::string leaves = lines[3] + "," + lines[4];
    EXPECT_TRUE(leaves == "« Alice » quitte la partie,« Bruno » quitte la partie" ||
                leaves == "« Bruno » quitte la partie,« Alice » quitte la partie")
        << leaves;
    net::clientClose(a);
    net::clientClose(b);
}

TEST_F(Loopback, ASilentServerMeansTheConnectionIsLost) {
    NetClient a;
    join(a, "Alice", "server");
    ASSERT_TRUE(netplay::runUntil(
        {&a}, [&] { return playing(a); }, 600));
    // The server's frames stop; the client's go on alone: 5 s of silence, then it gives up.
    int frames = 0;
    while (a.phase == ClientPhase::Playing && frames < 60 * 10) {
        netplay::advanceClock();
        enet_time_set(netplay::now());
        net::clientReceive(a, netplay::now());
        ++frames;
    }
    EXPECT_EQ(a.phase, ClientPhase::Lost);
    EXPECT_EQ(a.message, "Connexion perdue");
    EXPECT_GE(frames, 60 * 4);
    net::clientClose(a);
}

TEST_F(Loopback, JoinAndLeaveInTheMiddleOfAMatch) {
    NetClient a, b;
    join(a, "Alice", "server");
    ASSERT_TRUE(netplay::runUntil(
        {&a}, [&] { return playing(a); }, 600));
    netplay::runUntil(
        {&a}, [] { return false; }, 300);
    ASSERT_EQ(session.gameState, Playing);

    join(b, "Bruno", "server");
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return playing(b); }, 600));
    const int seatB = net::clientSeat(b);
    EXPECT_GT(seatB, 0);
    EXPECT_NE(seatB, net::clientSeat(a));
    EXPECT_EQ(match.actors[seatB].control, RemoteControl);
    netplay::runUntil(
        {&a, &b}, [] { return false; }, 120);
    // A seated player's fighter is a player's, whatever its bot was doing: its
    // death credits no frag and it is never the last one standing.
    EXPECT_EQ(match.actors[seatB].aiState, 0);
    const int fragsBefore = match.actors[0].frags;
    creditKill(0, seatB);
    EXPECT_EQ(match.actors[0].frags, fragsBefore);

    net::clientLeave(b);
    ASSERT_TRUE(netplay::runUntil(
        {&a}, [&] { return net::connectedClients() == 1; }, 600));
    ASSERT_EQ(session.gameState, Playing) << "still in the middle of the match";
    EXPECT_EQ(match.actors[seatB].control, 2) << "the computer drives the seat again";
    netplay::runUntil(
        {&a}, [] { return false; }, 10);
    EXPECT_NE(match.actors[seatB].aiState, 0) << "and it is a bot again";
    ASSERT_TRUE(netplay::runUntil(
        {&a}, [&] { return session.gameState == MatchOver && a.matchesDecided; }, 60 * 60 * 20));
    expectAgreement(a);
    net::clientClose(a);
    net::clientClose(b);
}

TEST_F(Loopback, ALossyNetworkStillEndsTheMatchInAgreement) {
    netplay::Relay ra(port_, 0.10, 80, 120, 1), rb(port_, 0.10, 80, 120, 2);
    NetClient a, b;
    join(a, "Alice", "server", ra.port());
    join(b, "Bruno", "bruno", rb.port());
    const std::vector<netplay::Relay *> relays = {&ra, &rb};
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return playing(a) && playing(b); }, 60 * 60, relays));
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return session.gameState == MatchOver; }, 60 * 60 * 20, relays));
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return a.matchesDecided && b.matchesDecided; }, 60 * 30, relays));
    expectAgreement(a);
    expectAgreement(b);
    EXPECT_GT(ra.lost() + rb.lost(), 0u);
    net::clientClose(a);
    net::clientClose(b);
}

// Over the internet as the joiners meet it, 100 ms ± 20 ms and 5 % loss each
// way: a whole match ends with the same winner and frags on every side, in
// the decided match each joiner is told and in the state its last snapshots
// (changes to ones it acknowledged) rebuilt.
TEST_F(Loopback, AWholeMatchOverTheInternetEndsWithTheSameWinnerOnAllSides) {
    netplay::Relay ra(port_, 0.05, 80, 120, 11), rb(port_, 0.05, 80, 120, 12);
    NetClient a, b;
    join(a, "Alice", "server", ra.port());
    join(b, "Bruno", "bruno", rb.port());
    const std::vector<netplay::Relay *> relays = {&ra, &rb};
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return playing(a) && playing(b); }, 60 * 60, relays));
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return session.gameState == MatchOver; }, 60 * 60 * 20, relays));
    const auto shownOver = [](const NetClient &c) {
        return c.matchesDecided && c.latest.gameState == MatchOver;
    };
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return shownOver(a) && shownOver(b); }, 60 * 3, relays));
    ASSERT_EQ(session.gameState, MatchOver);
    for (const NetClient *c : {&a, &b}) {
        expectAgreement(*c);
        EXPECT_EQ(c->latest.winner, match.winner) << c->name;
        ASSERT_EQ(c->latest.actorCount, match.actorCount) << c->name;
        for (int i = 0; i < match.actorCount; ++i)
            EXPECT_EQ(c->latest.actors[i].frags, match.actors[i].frags) << c->name << " " << i;
    }
    EXPECT_GT(ra.lost() + rb.lost(), 0u);
    net::clientClose(a);
    net::clientClose(b);
}

TEST_F(Loopback, RefusalsNameTheirReason) {
    NetClient old;
    old.version = net::ProtocolVersion + 1;
    join(old, "Vieux", "server");
    ASSERT_TRUE(netplay::runUntil(
        {&old}, [&] { return old.phase == ClientPhase::Refused; }, 600));
    EXPECT_NE(old.message.find("serveur " + std::to_string(net::ProtocolVersion)),
              std::string::npos)
        << old.message;
    EXPECT_NE(old.message.find("client " + std::to_string(net::ProtocolVersion + 1)),
              std::string::npos)
        << old.message;
    EXPECT_EQ(net::connectedClients(), 0);

    // Four fighters, four seats: the fifth player finds the match full.
    NetClient players[5];
    std::vector<NetClient *> all;
    for (int i = 0; i < 5; ++i) {
        // Joins are rate-limited: one a second here.
        netplay::runUntil(
            all, [] { return false; }, 61);
        join(players[i], "J" + std::to_string(i), "server");
        all.push_back(&players[i]);
    }
    ASSERT_TRUE(netplay::runUntil(
        all, [&] { return players[4].phase == ClientPhase::Refused; }, 600));
    EXPECT_EQ(players[4].message, "Partie complète");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(players[i].phase, ClientPhase::Playing) << i;
    for (NetClient &c : players)
        net::clientClose(c);
    net::clientClose(old);
}

TEST_F(Loopback, AClientKeepsItsOwnDifferentMap) {
    fs::create_directories(root_ / "carla/map");
    std::ofstream(root_ / "carla/map/arena.map", std::ios::binary) << "ma carte à moi";
    fs::copy_file(root_ / "server/Game.cfg", root_ / "carla/Game.cfg");
    fs::copy_file(root_ / "server/wearpon.cfg", root_ / "carla/wearpon.cfg");
    NetClient c;
    join(c, "Carla", "carla");
    ASSERT_TRUE(netplay::runUntil(
        {&c}, [&] { return playing(c); }, 600));
    EXPECT_EQ(c.filesReceived, 1u) << "only the map differs";
    EXPECT_EQ(fileText(root_ / "carla/map/arena.map"), "ma carte à moi");
    EXPECT_EQ(c.paths[0], "reseau/map/arena.map");
    EXPECT_EQ(c.paths[1], "Game.cfg");
    EXPECT_EQ(fileText(root_ / "carla/reseau/map/arena.map"),
              fileText(root_ / "server/map/arena.map"));
    net::clientClose(c);
}

// A peer that sends garbage is counted out after 50 bad messages; the
// player beside it plays on.
TEST_F(Loopback, APeerSendingGarbageIsPutOut) {
    NetClient good, bad;
    join(good, "Alice", "server");
    join(bad, "Mallory", "server");
    ASSERT_TRUE(netplay::runUntil(
        {&good, &bad}, [&] { return playing(good) && playing(bad); }, 600));
    const int badSeat = net::clientSeat(bad);
    const uint8_t garbage[][6] = {{2, 1, 0}, {99}, {1, 0xff, 0xff, 200, 'x'}, {4}};
    for (int i = 0; i < 60 && bad.peer; ++i) {
        const uint8_t *g = garbage[i % 4];
        enet_peer_send(bad.peer, net::SequencedChannel,
                       enet_packet_create(g, 1 + (i % 3), ENET_PACKET_FLAG_RELIABLE));
        netplay::frame({&good, &bad});
    }
    ASSERT_TRUE(netplay::runUntil(
        {&good, &bad}, [&] { return net::connectedClients() == 1; }, 600));
    EXPECT_GE(net::server.badMessages, uint64_t(net::BadMessageLimit));
    EXPECT_EQ(match.actors[badSeat].control, 2);
    netplay::runUntil(
        {&good, &bad}, [] { return false; }, 60);
    EXPECT_EQ(good.phase, ClientPhase::Playing);
    net::clientClose(good);
    net::clientClose(bad);
}

// A level at every limit the formats allow: two full lists of 99 blocks with
// every face textured, 39-byte file names, and match and weapons files as
// large as a peer takes. Returns the three names.
std::vector<std::string> writeLimitLevel(const fs::path &dir) {
    const std::vector<std::string> names = {"map/une_tres_grande_carte_de_tests1.map",
                                            "niveaux/une_tres_longue_partie_test.cfg",
                                            "niveaux/des_armes_tres_longues_test.cfg"};
    for (const std::string &n : names)
        EXPECT_EQ(n.size(), net::MaxFileNameBytes);
    netplay::writeLevel(dir, 3);
    fs::create_directories(dir / "niveaux");
    std::vector<uint8_t> map;
    appendCount(map, MaxBlocks);
    appendBlock(map, texturedBox(-10, -4, -10, 10, 1, 10));
    for (int i = 1; i < MaxBlocks; ++i)
        appendBlock(map, texturedBox(-9 + i % 9, -4, -9, -8 + i % 9, -3, -8));
    appendCount(map, MaxBlocks);
    appendBlock(map, texturedBox(-1, -4, -1, 1, 1, 1));
    for (int i = 1; i < MaxBlocks; ++i)
        appendBlock(map, texturedBox(20 + i, -4, 20, 21 + i, -3, 21));
    EXPECT_EQ(map.size(), 5944u);
    std::ofstream(dir / names[0], std::ios::binary)
        .write(reinterpret_cast<const char *>(map.data()), std::streamsize(map.size()));
    const auto padded = [&](const fs::path &from, const std::string &to, uint32_t size) {
        std::string text = fileText(from);
        text.resize(size, ' ');
        std::ofstream(dir / to, std::ios::binary) << text;
    };
    padded(dir / "Game.cfg", names[1], net::MaxFileBytes[1]);
    padded(dir / "wearpon.cfg", names[2], net::MaxFileBytes[2]);
    std::ofstream(dir / "Config.cfg")
        << "Vitesse 3.0 Effets 1 Libre 0 Niveaux 1\nCarte " << names[0] << " Match " << names[1]
        << " Armes " << names[2] << " Gravite 0.01 Equipe 0 Brouillard 0\n";
    return names;
}

TEST_F(Loopback, EveryLevelFileTheFormatsAllowReachesAJoinerWhole) {
    netplay::stopServer();
    const std::vector<std::string> names = writeLimitLevel(root_ / "server");
    port_ = netplay::startServer();
    ASSERT_NE(port_, 0);
    NetClient b;
    join(b, "Bruno", "bruno");
    ASSERT_TRUE(netplay::runUntil(
        {&b}, [&] { return playing(b); }, 60 * 10));
    for (int f = 0; f < net::LevelFileCount; ++f) {
        EXPECT_EQ(b.loadablePaths[f], "reseau/" + names[f]);
        const std::string sent = fileText(root_ / "server" / names[f]);
        EXPECT_EQ(fileText(root_ / "bruno/reseau" / names[f]), sent) << names[f];
        EXPECT_EQ(sent.size(), f ? net::MaxFileBytes[f] : 5944u);
    }
    net::clientClose(b);
}

// A level change in the middle of a transfer: the client loads each level
// only once all its files are on disk, whatever arrives together.
TEST(HostileServer, ALevelAnnouncedRightAfterReadyIsNotLoadedWithoutItsFiles) {
    const fs::path root =
        fs::temp_directory_path() / ("korvane_hostile_" + std::to_string(getpid()));
    fs::create_directories(root);
    ASSERT_TRUE(net::startEnet());
    ENetAddress any{};
    any.host = ENET_HOST_ANY;
    ENetHost *host = enet_host_create(&any, 2, net::ChannelCount, 0, 0);
    ASSERT_NE(host, nullptr);
    host->maximumPacketSize = net::MaxPacketBytes;
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);

    // Two levels whose files the client lacks.
    const net::Bytes files[2][3] = {{net::Bytes(5000, 1), net::Bytes(30, 2), net::Bytes(40, 3)},
                                    {net::Bytes(6000, 4), net::Bytes(31, 5), net::Bytes(41, 6)}};
    const auto levelInfo = [&](uint32_t serial) {
        net::LevelInfo l;
        l.serial = serial;
        const char *names[3] = {"map/a.map", "a.cfg", "b.cfg"};
        for (int f = 0; f < 3; ++f) {
            l.files[f].name = std::string(names[f]).insert(0, serial == 1 ? "" : "deux_");
            l.files[f].size = uint32_t(files[serial - 1][f].size());
            l.files[f].digest = net::digestOf(files[serial - 1][f]);
        }
        return l;
    };
    const auto say = [&](ENetPeer *peer, const net::Bytes &b) {
        enet_peer_send(peer, net::ReliableChannel,
                       enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
    };
    const auto sendFile = [&](ENetPeer *peer, uint32_t serial, int f) {
        const net::Bytes &all = files[serial - 1][f];
        for (uint32_t at = 0; at < all.size(); at += net::MaxChunkBytes) {
            net::FileChunk k;
            k.levelSerial = serial;
            k.file = uint8_t(f);
            k.total = uint32_t(all.size());
            k.offset = at;
            k.data.assign(all.begin() + at,
                          all.begin() + std::min<size_t>(all.size(), at + net::MaxChunkBytes));
            say(peer, net::encode(k));
        }
    };

    NetClient c;
    c.folder = root.string();
    c.name = "Cible";
    ASSERT_TRUE(net::clientConnect(c, "127.0.0.1", bound.port, netplay::now()));
    uint32_t shownLevels = 0;
    int requests = 0;
    for (int i = 0; i < 600 && c.levelsLoaded < 2; ++i) {
        enet_time_set(netplay::now());
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            if (e.type != ENET_EVENT_TYPE_RECEIVE)
                continue;
            net::ClientMessage m;
            if (net::decodeClientMessage(e.packet->data, e.packet->dataLength, m)) {
                if (m.type == net::Msg::Hello) {
                    say(e.peer, net::encode(net::Welcome{}));
                    say(e.peer, net::encode(levelInfo(1)));
                } else if (m.type == net::Msg::FileRequest && m.fileRequest.levelSerial == 1 &&
                           ++requests == 3) {
                    // The last piece of level 1 and the next level, together.
                    for (int f = 0; f < 3; ++f)
                        sendFile(e.peer, 1, f);
                    say(e.peer, net::encode(levelInfo(2)));
                } else if (m.type == net::Msg::FileRequest && m.fileRequest.levelSerial == 2) {
                    sendFile(e.peer, 2, m.fileRequest.file);
                }
            }
            enet_packet_destroy(e.packet);
        }
        enet_host_flush(host);
        net::clientReceive(c, netplay::now());
        if (c.levelsLoaded != shownLevels) {
            shownLevels = c.levelsLoaded;
            // What the game would load now: every file is there, and is the level's.
            for (int f = 0; f < 3; ++f) {
                const fs::path path = root / c.loadablePaths[f];
                ASSERT_FALSE(c.loadablePaths[f].empty()) << "file " << f;
                ASSERT_TRUE(fs::exists(path)) << path;
                EXPECT_EQ(fs::file_size(path), c.loadable.files[f].size) << path;
            }
        }
        netplay::advanceClock();
    }
    EXPECT_EQ(c.loadable.serial, 2u);
    EXPECT_EQ(c.phase, ClientPhase::Playing);
    net::clientClose(c);
    enet_host_destroy(host);
    fs::remove_all(root);
}

// A joiner takes its seat's fighter with its own count from 0; the team keeps
// what the computer scored.
TEST_F(Loopback, AJoinerStartsItsCountFromNothing) {
    NetClient a, b;
    join(a, "Alice", "server");
    ASSERT_TRUE(netplay::runUntil(
        {&a}, [&] { return playing(a); }, 600));
    for (int i = 1; i < match.actorCount; ++i)
        match.actors[i].frags = 6;
    const int teamBefore = match.teamFrags[1];
    join(b, "Bruno", "server");
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return playing(b); }, 600));
    EXPECT_EQ(match.actors[net::clientSeat(b)].frags, 0);
    EXPECT_GE(match.teamFrags[1], teamBefore);
    EXPECT_NE(std::find(netplay::serverLines.begin(), netplay::serverLines.end(),
                        "« Bruno » rejoint la partie (combattant " +
                            std::to_string(net::clientSeat(b) + 1) + ")"),
              netplay::serverLines.end());
    net::clientClose(a);
    net::clientClose(b);
}

// An outage shorter than the silence limit is survived on both sides, the
// joiner keeping its seat; a longer one drops it, and its seat is free within
// a second of the joiner giving up.
TEST_F(Loopback, ShortOutagesAreSurvivedAndADroppedSeatIsFreedAtOnce) {
    netplay::Relay r(port_, 0, 20, 40, 3);
    NetClient a;
    join(a, "Alice", "server", r.port());
    ASSERT_TRUE(netplay::runUntil({&a}, [&] { return playing(a); }, 600, {&r}));
    netplay::runUntil({&a}, [] { return false; }, 120, {&r});
    const int seat = net::clientSeat(a);
    bool stalled = false;
    r.cut(netplay::now(), 4500);
    for (int i = 0; i < 60 * 10; ++i) {
        netplay::frame({&a}, {&r});
        stalled = stalled || net::clientStalled(a, netplay::now());
    }
    EXPECT_TRUE(stalled);
    EXPECT_FALSE(net::clientStalled(a, netplay::now()));
    ASSERT_EQ(a.phase, ClientPhase::Playing);
    EXPECT_EQ(net::connectedClients(), 1);
    EXPECT_EQ(net::clientSeat(a), seat);

    r.cut(netplay::now(), 60000);
    uint32_t clientGaveUp = 0, seatFreed = 0;
    for (int i = 0; i < 60 * 12 && !(clientGaveUp && seatFreed); ++i) {
        netplay::frame({&a}, {&r});
        if (!clientGaveUp && a.phase == ClientPhase::Lost)
            clientGaveUp = netplay::now();
        if (!seatFreed && net::connectedClients() == 0)
            seatFreed = netplay::now();
    }
    ASSERT_NE(clientGaveUp, 0u);
    ASSERT_NE(seatFreed, 0u);
    EXPECT_LE(seatFreed, clientGaveUp + 1000);
    EXPECT_EQ(match.actors[seat].control, 2);
    net::clientClose(a);
}

// A peer of ENet's, from an address of its own, that connects (with the
// server's cookie, as a real game does) and never says hello.
struct SilentPeer {
    ENetHost *host = nullptr;
    ENetPeer *peer = nullptr;
    ENetAddress server{};
    bool connected = false;
    void connect(const char *from, uint16_t port) {
        ENetAddress self{};
        enet_address_set_host_ip(&self, from);
        host = enet_host_create(&self, 1, net::ChannelCount, 0, 0);
        ASSERT_NE(host, nullptr);
        net::catchCookies(host);
        enet_address_set_host_ip(&server, "127.0.0.1");
        server.port = port;
        peer = enet_host_connect(host, &server, net::ChannelCount, 0);
    }
    void pump() {
        ENetEvent e;
        while (host && enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT)
                connected = true;
            else if (e.type == ENET_EVENT_TYPE_DISCONNECT)
                connected = false;
            else if (e.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(e.packet);
        }
        if (const uint32_t cookie = host ? net::takeCookie(host) : 0; cookie && !connected) {
            enet_peer_reset(peer);
            peer = enet_host_connect(host, &server, net::ChannelCount, cookie);
        }
        if (host)
            enet_host_flush(host);
    }
    void close() {
        if (!host)
            return;
        net::forgetCookies(host);
        enet_host_destroy(host);
        host = nullptr;
        connected = false;
    }
};

int waitingOnServer() {
    int n = 0;
    for (const net::ServerClient &c : net::server.clients)
        n += c.peer && !c.greeted ? 1 : 0;
    return n;
}

TEST_F(Loopback, SilentAndChurningPeersOfOneAddressKeepNoPlayerOut) {
    SilentPeer silent[8];
    for (SilentPeer &p : silent)
        p.connect("127.0.0.2", port_);
    const auto pumpSilent = [&] {
        for (SilentPeer &p : silent)
            p.pump();
    };
    int mostWaiting = 0;
    for (int i = 0; i < 60; ++i) {
        pumpSilent();
        netplay::frame({});
        mostWaiting = std::max(mostWaiting, waitingOnServer());
    }
    EXPECT_EQ(mostWaiting, net::MaxWaitingPerAddress);
    NetClient a;
    join(a, "Alice", "alice");
    for (int i = 0; i < 60 * 5 && !playing(a); ++i) {
        pumpSilent();
        netplay::frame({&a});
    }
    EXPECT_TRUE(playing(a)) << a.message;
    for (int i = 0; i < 60 * 4; ++i) {
        pumpSilent();
        netplay::frame({&a});
    }
    EXPECT_EQ(waitingOnServer(), 0) << "no hello within 3 s: put out";
    for (SilentPeer &p : silent)
        p.close();

    // One peer connects and leaves ten times a second; players of another
    // address join meanwhile.
    SilentPeer churn;
    NetClient players[3];
    std::vector<NetClient *> all = {&a};
    for (int i = 0; i < 60 * 6; ++i) {
        if (i % 6 == 0) {
            churn.close();
            churn.connect("127.0.0.2", port_);
        }
        if (i % 60 == 0 && i / 60 < 3) {
            join(players[i / 60], "J" + std::to_string(i / 60), "server");
            all.push_back(&players[i / 60]);
        }
        churn.pump();
        netplay::frame(all);
    }
    churn.close();
    for (NetClient &p : players) {
        EXPECT_TRUE(playing(p)) << p.name << ": " << p.message;
        net::clientClose(p);
    }
    net::clientClose(a);
}

// A connect request from an address that never answered: one reply, no
// larger than the request, however long it waits.
TEST_F(Loopback, AConnectWithoutTheCookieDrawsOneSmallReply) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port_);
    // ENet's connect: its header with the sent time, then the command.
    uint8_t request[4 + sizeof(ENetProtocolConnect)] = {};
    request[0] = 0x8f;
    request[1] = 0xff;
    request[4] =
        uint8_t(int(ENET_PROTOCOL_COMMAND_CONNECT) | int(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
    request[5] = 0xff;
    request[7] = 1;
    auto *connect = reinterpret_cast<ENetProtocolConnect *>(request + 4);
    connect->mtu = ENET_HOST_TO_NET_32(1400);
    connect->windowSize = ENET_HOST_TO_NET_32(32768);
    connect->channelCount = ENET_HOST_TO_NET_32(2);
    connect->connectID = 12345;
    ASSERT_EQ(sizeof request, 52u);
    ASSERT_EQ(sendto(s, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&to), sizeof to),
              ssize_t(sizeof request));
    int replies = 0;
    size_t largest = 0;
    for (int i = 0; i < 60 * 15; ++i) {
        netplay::frame({});
        uint8_t buffer[2048];
        ssize_t n;
        while ((n = recv(s, buffer, sizeof buffer, MSG_DONTWAIT)) >= 0) {
            ++replies;
            largest = std::max(largest, size_t(n));
        }
    }
    close(s);
    EXPECT_LE(replies, 1);
    EXPECT_LE(largest, sizeof request);
    EXPECT_EQ(waitingOnServer(), 0);
}

// A dedicated server skips a level whose map is missing, saying so, rather
// than serve an empty map; with no map at all it has no level to play.
TEST(DedicatedLevels, ALevelWithoutItsMapIsSkipped) {
    const fs::path previous = fs::current_path();
    const fs::path root = fs::temp_directory_path() / ("korvane_skip_" + std::to_string(getpid()));
    netplay::writeLevel(root, 3);
    std::ofstream(root / "Config.cfg")
        << "Vitesse 3.0 Effets 1 Libre 0 Niveaux 3\n"
           "Carte map/absente.map Match Game.cfg Armes wearpon.cfg Gravite 0.01 Equipe 0 "
           "Brouillard 0\n"
           "Carte map/arena.map Match Game.cfg Armes wearpon.cfg Gravite 0.01 Equipe 0 "
           "Brouillard 0\n"
           "Carte map/vide.map Match Game.cfg Armes wearpon.cfg Gravite 0.01 Equipe 0 "
           "Brouillard 0\n";
    std::ofstream(root / "map/vide.map");
    fs::current_path(root);
    static std::vector<std::string> lines;
    lines.clear();
    net::server.log = [](const std::string &line) { lines.push_back(line); };
    readSettingsFile("Config.cfg");
    settings.currentLevel = 0;
    EXPECT_TRUE(net::choosePlayableLevel());
    EXPECT_EQ(settings.currentLevel, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Niveau 1 sauté : carte « map/absente.map » introuvable ou illisible");
    settings.currentLevel = 2; // an empty map is no map either
    EXPECT_TRUE(net::choosePlayableLevel());
    EXPECT_EQ(settings.currentLevel, 1);
    fs::remove(root / "map/arena.map");
    EXPECT_FALSE(net::choosePlayableLevel());
    net::server.log = nullptr;
    fs::current_path(previous);
    fs::remove_all(root);
}

} // namespace

namespace {

// A game that hosts beside play at its desk: its players keep their fighters,
// the joiner takes the first computer fighter after them and sees their
// names, and snapshots go out about 30 a second whatever the host's frame
// rate (its frames follow its display).
TEST(Hosting, SeatsAfterTheDeskAndSnapshotsByTheClock) {
    const fs::path previous = fs::current_path();
    const fs::path root = fs::temp_directory_path() / ("korvane_host_" + std::to_string(getpid()));
    netplay::writeLevel(root, 3);
    fs::current_path(root);
    const uint16_t port = netplay::startServer(false, 2);
    ASSERT_NE(port, 0);
    net::server.localNames[0] = "Hôte";
    net::server.localNames[1] = "Joueur 2";
    NetClient c;
    c.folder = root.string();
    c.name = "Invitée";
    ASSERT_TRUE(net::clientConnect(c, "127.0.0.1", port, netplay::now()));
    // The host's frame hooks without its drawing: what came in, the snapshots.
    const auto hostFrames = [&](int frames, uint32_t ms) {
        for (int i = 0; i < frames; ++i) {
            enet_time_set(netplay::now());
            net::serverReceive(netplay::now());
            net::serverEndFrame();
            net::clientReceive(c, netplay::now());
            netplay::advanceClockBy(ms);
        }
    };
    hostFrames(120, 16);
    ASSERT_EQ(c.phase, ClientPhase::Playing);
    ASSERT_GT(c.snapshots, 0u);
    EXPECT_EQ(net::clientSeat(c), 2) << "actors 0 and 1 are the desk's two players";
    EXPECT_EQ(match.actors[1].control, NoBotControl);
    std::string names[MaxActors];
    net::serverFighterNames(names);
    EXPECT_EQ(names[0], "Hote");
    EXPECT_EQ(names[2], "Invitee");
    ASSERT_EQ(c.roster.count, 3);
    EXPECT_EQ(c.roster.name[0], "Hôte");
    for (const uint32_t ms : {7u, 16u, 33u}) {
        SCOPED_TRACE(ms);
        const uint32_t before = net::server.snapshotsSent;
        hostFrames(int(3000 / ms), ms); // three seconds
        const double perSecond = (net::server.snapshotsSent - before) / 3.0;
        EXPECT_GE(perSecond, 27.0);
        EXPECT_LE(perSecond, 34.0);
    }
    net::clientClose(c);
    netplay::stopServer();
    fs::current_path(previous);
    fs::remove_all(root);
}

} // namespace
