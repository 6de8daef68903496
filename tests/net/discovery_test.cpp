// Games found on the local network: the query and answer on the wire, the
// answers a sender may draw, and a dedicated server found on the loopback.
#include "netplay.h"

#include "net/discovery/discovery.h"
#include "net/discovery/finder.h"
#include "rules/config/config.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using net::Bytes;

// An answer at every bound: the largest nonce, name and description filled to their byte limits,
// and players and free seats at the size of the actor table; the tests below size the query
// against it and push one field past its bound to draw a refusal.
net::DiscoveryAnswer fullAnswer() {
    net::DiscoveryAnswer a;
    a.nonce = 0xffffffff;
    a.instance = 7;
    a.name = std::string(net::MaxGameNameBytes, 'n');
    a.description = std::string(net::MaxDescriptionBytes, 'd');
    a.players = MaxActors;
    a.freeSeats = MaxActors;
    return a;
}

// Encoded at every bound, an answer is exactly the query's size, and both decode back to what went
// in: the nonce 42, and the name and description at their full length.
TEST(Discovery, TheQueryIsAsLargeAsTheLargestAnswer) {
    const Bytes query = net::encodeQuery({42});
    const Bytes answer = net::encodeAnswer(fullAnswer());
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(query.size(), net::discoveryQueryBytes());
    EXPECT_EQ(answer.size(), query.size());
    net::DiscoveryQuery q;
    ASSERT_TRUE(net::decodeQuery(query.data(), query.size(), q));
    EXPECT_EQ(q.nonce, 42u);
    net::DiscoveryAnswer a;
    ASSERT_TRUE(net::decodeAnswer(answer.data(), answer.size(), a));
    EXPECT_EQ(a.name, fullAnswer().name);
    EXPECT_EQ(a.description, fullAnswer().description);
    EXPECT_EQ(a.freeSeats, MaxActors);
}

// Each case changes one byte or the length of a valid query, and each must fail to decode.
TEST(Discovery, MalformedQueriesAndAnswersAreRefused) {
    const Bytes query = net::encodeQuery({1});
    struct Case {
        const char *what;
        Bytes bytes;
    };
    Bytes longer = query, shorter = query, padded = query, magic = query;
    longer.push_back(0);
    shorter.pop_back();
    // The query's last byte is padding, which must be zero; a 1 there is refused.
    padded.back() = 1;
    // Byte 3 lies in the magic; changing it is enough for a refusal.
    magic[3] = 'A';
    const Case cases[] = {{"one byte more", longer},
                          {"one byte less", shorter},
                          {"padding not zero", padded},
                          {"another magic", magic},
                          {"empty", {}}};
    for (const Case &c : cases) {
        net::DiscoveryQuery q;
        EXPECT_FALSE(net::decodeQuery(c.bytes.data(), c.bytes.size(), q)) << c.what;
    }
    // An answer past a bound is not encoded at all: encodeAnswer returns empty bytes rather than a
    // truncated answer.
    net::DiscoveryAnswer a = fullAnswer();
    a.players = MaxActors + 1;
    EXPECT_TRUE(net::encodeAnswer(a).empty()) << "players past the table";
    a = fullAnswer();
    a.name += 'n';
    EXPECT_TRUE(net::encodeAnswer(a).empty()) << "a name past its bound";
    // Decoding takes the exact length, so a single trailing zero is refused.
    Bytes answer = net::encodeAnswer(fullAnswer());
    answer.push_back(0);
    EXPECT_FALSE(net::decodeAnswer(answer.data(), answer.size(), a)) << "bytes left over";
}

// With t = 5000, address 1 is answered at 5000 up to 5000 + MaxAnswersPerSecond - 1 and refused at
// 5999. Address 2 is still answered at 5999, and address 1 is answered again at 6000.
TEST(Discovery, EachAddressHasAFewAnswersASecond) {
    net::QueryLimit limit;
    const uint32_t t = 5000;
    for (int i = 0; i < net::MaxAnswersPerSecond; ++i)
        EXPECT_TRUE(net::answerAllowed(limit, 1, t + uint32_t(i)));
    EXPECT_FALSE(net::answerAllowed(limit, 1, t + 999));
    EXPECT_TRUE(net::answerAllowed(limit, 2, t + 999)) << "another address has its own share";
    EXPECT_TRUE(net::answerAllowed(limit, 1, t + 1000)) << "a new second";
    // A flood of forged addresses pushes the oldest out, and takes nobody's
    // share: a new sender is still answered.
    for (uint32_t a = 100; a < 1000; ++a)
        net::answerAllowed(limit, a, t + 1500);
    EXPECT_TRUE(net::answerAllowed(limit, 5, t + 1500));
}

// The level is written into a folder named by the process id and made the working directory before
// the server starts. TearDown stops the server before leaving and removing that folder.
class Lan : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("korvane_lan_" + std::to_string(getpid()));
        netplay::writeLevel(root_, 3);
        fs::current_path(root_);
        port_ = netplay::startServer();
        ASSERT_NE(port_, 0);
        net::server.name = "Salle de Léa";
    }
    void TearDown() override {
        netplay::stopServer();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    fs::path previous_, root_;
    uint16_t port_ = 0;
};

// Datagrams sent to the server from a plain socket: the answers it draws
// and their sizes.
std::vector<size_t> answersTo(uint16_t port, const std::vector<Bytes> &datagrams) {
    // Every datagram is sent first from one unbound socket, so all of them come from one address
    // and share one rate-limit share. Then 30 server frames run, and after each one every waiting
    // reply is drained without blocking and its size recorded.
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    for (const Bytes &d : datagrams)
        sendto(s, d.data(), d.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    std::vector<size_t> sizes;
    for (int i = 0; i < 30; ++i) {
        netplay::frame({});
        uint8_t buffer[2048];
        ssize_t n;
        while ((n = recv(s, buffer, sizeof buffer, MSG_DONTWAIT)) >= 0)
            sizes.push_back(size_t(n));
    }
    close(s);
    return sizes;
}

// One query draws exactly one answer, no larger than the query itself.
TEST_F(Lan, AQueryDrawsOneAnswerNoLargerThanItself) {
    const Bytes query = net::encodeQuery({9});
    const std::vector<size_t> one = answersTo(port_, {query});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_LE(one[0], query.size());
    // Three datagrams draw nothing: one padded to 1400 bytes, one with byte 10 set to 0xff, and
    // one cut to its first 8 bytes.
    Bytes oversized = query, broken = query;
    oversized.resize(1400, 0);
    broken[10] = 0xff;
    EXPECT_TRUE(
        answersTo(port_, {oversized, broken, Bytes(query.begin(), query.begin() + 8)}).empty());
    // A burst from one sender draws its share and no more.
    EXPECT_EQ(answersTo(port_, std::vector<Bytes>(12, query)).size(),
              size_t(net::MaxAnswersPerSecond));
}

// Each search gets up to 10 server frames to find the game. Every level fighter starts as a free
// seat, so an empty server reports 0 players.
TEST_F(Lan, AClientFindsTheServerWithItsNameLevelAndSeats) {
    net::GameSearch search;
    ASSERT_TRUE(net::startSearch(search, port_, netplay::now()));
    for (int i = 0; i < 10 && search.found.empty(); ++i) {
        netplay::frame({});
        net::takeAnswers(search, netplay::now());
    }
    ASSERT_EQ(search.found.size(), 1u);
    const net::FoundGame &g = search.found[0];
    // By broadcast or to this machine, whichever came first: once.
    const std::string port = ":" + std::to_string(port_);
    EXPECT_EQ(g.address.substr(g.address.size() - port.size()), port) << g.address;
    EXPECT_EQ(g.answer.name, "Salle de Léa");
    EXPECT_EQ(g.answer.description, "Arene");
    EXPECT_EQ(g.answer.version, net::ProtocolVersion);
    EXPECT_EQ(g.answer.players, 0);
    EXPECT_EQ(g.answer.freeSeats, 4) << "every fighter of the level is a seat";
    EXPECT_GE(g.roundTripMs, 16u) << "at least the server's frame on the fake clock";
    EXPECT_LE(g.roundTripMs, 100u);

    // A player in: one fewer seat, and the address chosen joins it.
    net::NetClient c;
    c.folder = root_.string();
    c.name = "Invité";
    ASSERT_TRUE(net::clientConnect(c, "127.0.0.1", port_, netplay::now()));
    ASSERT_TRUE(netplay::runUntil(
        {&c}, [&] { return c.phase == net::ClientPhase::Playing; }, 300));
    ASSERT_TRUE(net::startSearch(search, port_, netplay::now()));
    for (int i = 0; i < 10 && search.found.empty(); ++i) {
        netplay::frame({&c});
        net::takeAnswers(search, netplay::now());
    }
    net::endSearch(search);
    ASSERT_EQ(search.found.size(), 1u);
    EXPECT_EQ(search.found[0].answer.players, 1);
    EXPECT_EQ(search.found[0].answer.freeSeats, 3);
    // foundGameLine puts name, description, players and seats on one line; a mismatch prints the
    // whole line.
    EXPECT_NE(net::foundGameLine(search.found[0]).find("Salle de Léa — Arene — 1 joueur, 3 places"),
              std::string::npos)
        << net::foundGameLine(search.found[0]);
    net::clientClose(c);
}

} // namespace
