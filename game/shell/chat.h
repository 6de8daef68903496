// A word to the others in a network game: the line the player types
// ("Dire : "), the lines on their way (one a second at most, as the server
// takes them), and the lines said and notices shown over the view.
#pragma once
#include "render/scene/scene.h"

#include <cstdint>
#include <string>

// Lines go out this far apart at least: a little over the server's second,
// so that the network's timing never makes it drop one.
constexpr uint32_t ChatSpacingMs = 1100;
// Lines typed and not yet sent; more wait in the box.
constexpr size_t ChatQueued = 3;

bool chatOpen();
// Opens an empty line; the text of the key that opened it is not typed.
void openChat();
// Échap: the line is dropped.
void cancelChat();
// Text typed, as the keyboard gives it (UTF-8): the line keeps to its bytes.
void chatTyped(const char *utf8);
// Any other key while the line is open.
void chatKey();
// Backspace: the last character out.
void chatErase();
// Entrée: the line closes and waits its turn; with too many waiting, it
// stays open.
void chatEnter();
// The next line due at nowMs, empty when none.
std::string takeDueChatLine(uint32_t nowMs);
// A line said by `from` (a notice when empty) onto the screen.
void showChatLine(const std::string &from, const std::string &text, uint32_t nowMs);
// The lines shown and the line typed, into the HUD's values.
void chatIntoHud(HudValues &hud, uint32_t nowMs);
// Everything forgotten: a new game, and tests.
void resetChat();
