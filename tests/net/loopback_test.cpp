// A dedicated server and scripted clients on the loopback, in one process:
// whole matches, joins and leaves in the middle, a lossy relay, refusals,
// the level's files sent to who lacks them, and a peer that sends garbage.
#include "netplay.h"

#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "rules/session/session.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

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
    EXPECT_EQ(match.actors[seatA].control, 1);
    EXPECT_TRUE(b.latest.actors[seatB].human);

    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return session.gameState == MatchOver; }, 60 * 60 * 20));
    ASSERT_TRUE(netplay::runUntil(
        {&a, &b}, [&] { return a.matchesDecided && b.matchesDecided; }, 600));
    expectAgreement(a);
    expectAgreement(b);
    // The players' names reach every client, by seat.
    ASSERT_EQ(a.roster.count, 2);
    EXPECT_EQ(b.roster.name[0] + "," + b.roster.name[1], "Alice,Bruno");
    // The snapshots showed the same frags on the way.
    EXPECT_EQ(a.latest.actors[seatB].frags, match.actors[seatB].frags);
    net::clientLeave(a);
    net::clientLeave(b);
    ASSERT_TRUE(netplay::runUntil(
        {}, [] { return net::connectedClients() == 0; }, 600));
    // One line per join, decided match and leave.
    const std::vector<std::string> &lines = netplay::serverLines;
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Alice rejoint la partie (combattant 0)");
    EXPECT_EQ(lines[1], "Bruno rejoint la partie (combattant 1)");
    EXPECT_EQ(lines[2].rfind("Partie gagnée par le combattant " + std::to_string(match.winner), 0),
              0u)
        << lines[2];
    EXPECT_EQ(lines[3] + "," + lines[4] == "Alice quitte la partie,Bruno quitte la partie" ||
                  lines[3] + "," + lines[4] == "Bruno quitte la partie,Alice quitte la partie",
              true)
        << lines[3] << " / " << lines[4];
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
    frags_ = 3;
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
    EXPECT_EQ(match.actors[seatB].control, 1);
    netplay::runUntil(
        {&a, &b}, [] { return false; }, 300);
    // A seated player's fighter is a player's, whatever its bot was doing: its
    // death credits no frag and it is never the last one standing.
    EXPECT_EQ(match.actors[seatB].aiState, 0);
    const int fragsBefore = match.actors[0].frags;
    creditKill(0, seatB);
    EXPECT_EQ(match.actors[0].frags, fragsBefore);

    net::clientLeave(b);
    ASSERT_TRUE(netplay::runUntil(
        {&a}, [&] { return net::connectedClients() == 1; }, 600));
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
    EXPECT_GT(ra.dropped + rb.dropped, 0u);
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
