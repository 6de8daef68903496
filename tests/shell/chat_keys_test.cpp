// The keys while a joined game's line is open: in a process of its own, as a
// join lasts for the process.
#include "shell/chat.h"
#include "shell/input.h"
#include "shell/netplay.h"

#include "rules/session/session.h"

#include <gtest/gtest.h>

namespace {

// T opens the line in a joined game whatever the session says (a joined game
// keeps its state apart); while it is open the keys type, Échap cancels
// instead of leaving the game, and the fighter does not move.
TEST(ChatKeys, AJoinedGameTypesWithTheKeysAndEscapeOnlyCancels) {
    resetChat();
    startJoining("adresse invalide:0", "Bruno"); // refused at once: no network
    ASSERT_TRUE(joined());
    session.gameState = Title;
    PlayerCommand &p1 = deskControls.players[0];
    keyDown(VkUp);
    ASSERT_TRUE(p1.forward);
    keyDown(VkT);
    ASSERT_TRUE(chatOpen());
    EXPECT_FALSE(p1.forward) << "the fighter stops while the line is typed";
    textTyped("t");
    keyDown(VkUp);
    keyDown(VkR);
    textTyped("r");
    EXPECT_FALSE(p1.forward);
    EXPECT_FALSE(p1.left);
    HudValues hud;
    chatIntoHud(hud, 0);
    EXPECT_EQ(hud.sayLine, "Dire : r");
    keyDown(VkEscape);
    EXPECT_FALSE(chatOpen());
    keyDown(VkT);
    textTyped("T");
    keyDown(VkSpace);
    textTyped(" ");
    textTyped("ok");
    keyDown(VkReturn);
    EXPECT_FALSE(chatOpen());
    EXPECT_EQ(takeDueChatLine(1000), "ok");
}

} // namespace
