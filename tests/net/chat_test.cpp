// A word to the others: what a line may hold, the lines over the view, and
// lines and notices between a server and its joiners on the loopback.
#include "netplay.h"

#include "rules/hud/chatlines.h"

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using net::ClientPhase;
using net::NetClient;

// Each case pairs raw input with what cleanText keeps. The cases show an 80-byte limit that drops
// a whole character rather than split it: 79 x plus the two-byte é makes 81 bytes, so the é goes,
// while 78 x plus é is exactly 80 and stays.
TEST(Chat, ALineIsCleanedAndCutToItsBytes) {
    const std::string x79(79, 'x');
    const struct {
        const char *what;
        std::string in, out;
    } cases[] = {
        {"plain, accents kept", "Ça va ? Très bien !", "Ça va ? Très bien !"},
        {"C0 controls and DEL",
         "a\x01"
         "b\tc\x7f"
         "d\n",
         "abcd"},
        {"C1 controls",
         "a\xc2\x85"
         "b\xc2\x9f",
         "ab"},
        {"a character cut in two", "Zo\xc3", "Zo"},
        {"bytes of no character", "\xff\xfeok", "ok"},
        {"an overlong slash", "\xc0\xaf", ""},
        {"a surrogate", "\xed\xa0\x80x", "x"},
        {"blanks at the ends", "  bonjour  ", "bonjour"},
        {"nothing but controls", "\x01\x02\x1b", ""},
        {"81 bytes", std::string(81, 'x'), std::string(80, 'x')},
        {"a character that would pass 80 bytes", x79 + "é", x79},
        {"one that fits", std::string(78, 'x') + "é", std::string(78, 'x') + "é"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(net::cleanText(c.in, net::MaxChatBytes), c.out) << c.what;
}

// Accents come out as plain letters ("Zoé" becomes "Zoe"), and a line with an empty sender is a
// notice shown bare.
TEST(Chat, TheLastFourLinesShowForSixSecondsInTheFontsLetters) {
    std::vector<ChatEntry> board;
    // The notice at 1000 and four lines at 2000 to 5000 make five entries, one more than the four
    // shown.
    addChatLine(board, "", "Zoé a rejoint la partie", 1000);
    for (int i = 1; i <= 4; ++i)
        addChatLine(board, "Zoé", "déjà " + std::to_string(i), 1000 + uint32_t(i) * 1000);
    EXPECT_EQ(
        chatLinesShown(board, 5000),
        std::vector<std::string>({"Zoe : deja 1", "Zoe : deja 2", "Zoe : deja 3", "Zoe : deja 4"}))
        << "the fifth pushed the first out";
    EXPECT_EQ(chatLinesShown(board, 2000 + ChatLineMs - 1).size(), 4u);
    EXPECT_EQ(chatLinesShown(board, 2000 + ChatLineMs),
              std::vector<std::string>({"Zoe : deja 2", "Zoe : deja 3", "Zoe : deja 4"}));
    // The newest line came at 5000, so at 5000 plus ChatLineMs nothing is left.
    EXPECT_TRUE(chatLinesShown(board, 5000 + ChatLineMs).empty());

    // A line longer than a row goes on in the next, broken at a blank; a
    // word longer than a row is cut.
    board.clear();
    // The first row holds the 46 characters up to the blank before the b's, so the break falls at
    // that blank. The 70 c's have no blank and are cut at ChatColumns.
    const std::string words = "Zoé : " + std::string(40, 'a') + " " + std::string(30, 'b');
    addChatLine(board, "", words, 0);
    addChatLine(board, "", std::string(70, 'c'), 0);
    EXPECT_EQ(chatLinesShown(board, 0),
              std::vector<std::string>({"Zoe : " + std::string(40, 'a'), std::string(30, 'b'),
                                        std::string(ChatColumns, 'c'),
                                        std::string(70 - ChatColumns, 'c')}));
}

// Each test gets its own temporary folder with a written level and a loopback server started after
// changing into it. TearDown closes both clients and the server before returning to the old folder
// and deleting the temporary one.
class ChatLoopback : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // The process id in the name keeps runs in separate processes out of each other's folders.
        root_ = fs::temp_directory_path() / ("korvane_chat_" + std::to_string(getpid()));
        netplay::writeLevel(root_, 50);
        fs::current_path(root_);
        port_ = netplay::startServer();
        ASSERT_NE(port_, 0);
        shown().clear();
        // The lambda captures nothing, so it reaches the collected lines through the static
        // shown().
        net::server.shown = [](const net::ChatLine &l) { shown().push_back(l); };
    }
    void TearDown() override {
        for (NetClient *c : {&a_, &b_})
            net::clientClose(*c);
        netplay::stopServer();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    static std::vector<net::ChatLine> &shown() {
        static std::vector<net::ChatLine> lines;
        return lines;
    }
    void join(NetClient &c, const std::string &name) {
        c.folder = root_.string();
        c.name = name;
        // The connect is tried once. Frames then run, up to 300, until this client reaches
        // Playing.
        ASSERT_TRUE(net::clientConnect(c, "127.0.0.1", port_, netplay::now()));
        ASSERT_TRUE(netplay::runUntil(
            {&a_, &b_}, [&] { return c.phase == ClientPhase::Playing; }, 300));
    }
    // Frames enough for a reliable message there and back on the loopback.
    void settle() {
        // The predicate never holds, so all 10 frames always run.
        netplay::runUntil(
            {&a_, &b_}, [] { return false; }, 10);
    }
    static std::vector<std::string> texts(const std::vector<net::ChatLine> &lines) {
        std::vector<std::string> out;
        // The same "sender : text" form the board uses, so these lists compare directly with the
        // expected lines.
        for (const net::ChatLine &l : lines)
            out.push_back(l.from.empty() ? l.text : l.from + " : " + l.text);
        return out;
    }
    // A Say as any peer may send it, past the client's own cleaning.
    static void sayRaw(NetClient &c, const std::string &text) {
        net::Say say;
        say.text = text;
        const net::Bytes bytes = net::encode(say);
        ASSERT_FALSE(bytes.empty());
        enet_peer_send(c.peer, net::ReliableChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    NetClient a_, b_;
    fs::path previous_, root_;
    uint16_t port_ = 0;
};

TEST_F(ChatLoopback, ALineReachesEveryoneCleanedAndJoinsAndLeavesAreTold) {
    join(a_, "Alice");
    join(b_, "Bruno");
    settle();
    EXPECT_EQ(texts(a_.chat),
              std::vector<std::string>({"Alice a rejoint la partie", "Bruno a rejoint la partie"}));
    EXPECT_EQ(texts(shown()), texts(a_.chat)) << "the hosting window shows them too";
    a_.chat.clear();
    b_.chat.clear();

    // The C1 control and the stray 0xff byte are removed, and the blank they leave at the end is
    // trimmed.
    sayRaw(a_, "Salut\xc2\x85 à tous \xff");
    settle();
    const std::vector<std::string> said = {"Alice : Salut à tous"};
    EXPECT_EQ(texts(a_.chat), said);
    EXPECT_EQ(texts(b_.chat), said);
    EXPECT_EQ(texts(shown()).back(), said[0]);
    // The server's log frames the sender in guillemets, unlike the chat form.
    EXPECT_EQ(netplay::serverLines.back(), "« Alice » : Salut à tous") << "logged cleaned";

    net::clientLeave(a_);
    settle();
    EXPECT_EQ(texts(b_.chat).back(), "Alice a quitté la partie");
}

// One line a second: the next ones are dropped; one dropped may be the
// network's timing, more are flooding and count against the player.
TEST_F(ChatLoopback, OneLineASecondAndAFloodCountsAsBad) {
    join(a_, "Alice");
    join(b_, "Bruno");
    settle();
    b_.chat.clear();
    const uint64_t badBefore = net::server.badMessages;
    // All four lines arrive within one interval: "un" passes and three are dropped. The first drop
    // is forgiven, so the bad count rises by two.
    for (const char *line : {"un", "deux", "trois", "quatre"})
        net::clientSay(a_, line);
    settle();
    EXPECT_EQ(texts(b_.chat), std::vector<std::string>({"Alice : un"}));
    EXPECT_EQ(net::server.badMessages - badBefore, 2u) << "the first drop is forgiven";
    // After a full ChatIntervalMs, the next line is accepted and adds nothing to the bad count.
    netplay::advanceClockBy(net::ChatIntervalMs);
    net::clientSay(a_, "cinq");
    settle();
    EXPECT_EQ(texts(b_.chat), std::vector<std::string>({"Alice : un", "Alice : cinq"}));
    EXPECT_EQ(net::server.badMessages - badBefore, 2u);
    // Lines said from the host are cleaned too: the trailing control character is removed.
    net::serverSay("Hôte", "bienvenue\x01");
    settle();
    EXPECT_EQ(texts(b_.chat).back(), "Hôte : bienvenue") << "the host's desk says lines too";
}

} // namespace
