// The line a player types to the others: what the keys do to it, and when
// the lines typed go.
#include "shell/chat.h"

#include "rules/hud/chatlines.h"

#include <gtest/gtest.h>

namespace {

std::string shownLine() {
    HudValues hud;
    chatIntoHud(hud, 0);
    return hud.saying ? hud.sayLine : "(fermée)";
}

TEST(ChatLine, KeysEditTheLineAndItKeepsToItsBytes) {
    resetChat();
    openChat();
    chatTyped("t"); // the text of the T that opened it
    chatTyped("É");
    chatTyped("t");
    chatTyped("é");
    EXPECT_EQ(shownLine(), "Dire : Ete");
    chatErase();
    chatErase();
    chatTyped("\x01");
    chatTyped(" ");
    chatTyped("!");
    EXPECT_EQ(shownLine(), "Dire : E !") << "an accented letter goes whole, a control never comes";
    cancelChat();
    EXPECT_EQ(shownLine(), "(fermée)");
    EXPECT_EQ(takeDueChatLine(0), "") << "Échap sends nothing";

    openChat();
    chatKey(); // another key first: a t typed now is the player's
    chatTyped("t");
    for (int i = 0; i < 50; ++i)
        chatTyped("é");
    chatEnter();
    const std::string sent = takeDueChatLine(1000);
    EXPECT_EQ(
        sent, "t" +
                  [] {
                      std::string s;
                      for (int i = 0; i < 39; ++i)
                          s += "é";
                      return s;
                  }())
        << "80 bytes at most, no character split";

    // A line longer than a row shows its end, where the player types.
    openChat();
    chatKey();
    for (char c = 'a'; c <= 'z'; ++c)
        chatTyped(std::string(3, c).c_str());
    const std::string shown = shownLine();
    EXPECT_EQ(shown.size(), ChatColumns);
    EXPECT_EQ(shown.substr(0, 10), "Dire : ...");
    EXPECT_EQ(shown.substr(shown.size() - 6), "yyyzzz");
    cancelChat();
}

TEST(ChatLine, LinesGoOneEverySecondAndAFewWait) {
    resetChat();
    for (const char *line : {"un", "deux", "trois", "quatre"}) {
        openChat();
        chatKey();
        chatTyped(line);
        chatEnter();
    }
    EXPECT_EQ(shownLine(), "Dire : quatre") << "three wait: the fourth stays in the box";
    cancelChat();
    EXPECT_EQ(takeDueChatLine(5000), "un");
    EXPECT_EQ(takeDueChatLine(5000 + ChatSpacingMs - 1), "");
    EXPECT_EQ(takeDueChatLine(5000 + ChatSpacingMs), "deux");
    EXPECT_EQ(takeDueChatLine(5000 + 2 * ChatSpacingMs), "trois");
    EXPECT_EQ(takeDueChatLine(9000 + 3 * ChatSpacingMs), "");
    openChat();
    chatEnter();
    EXPECT_EQ(shownLine(), "(fermée)") << "Entrée on an empty line just closes it";
    resetChat();
}

} // namespace
