/*
 * Keeps the chat state in file-local variables: the line being typed, the queue of lines waiting
 * to go, the time of the last send, and the board of lines shown. Text is cleaned by the server's
 * rules as it is typed. Enter moves the line into a queue of at most ChatQueued lines.
 * takeDueChatLine hands out one line no sooner than ChatSpacingMs after the last one. chatIntoHud
 * reads the board and the open line, and resetChat clears everything.
 */
#include "shell/chat.h"

#include "net/protocol/messages.h"
#include "rules/hud/chatlines.h"

#include <vector>

namespace {

bool open = false;
// Set when the line opens so the opening T, which arrives as text after its key, is not typed; any
// other key clears it.
bool swallowOpeningKey = false;
std::string typed;
std::vector<std::string> waiting;
bool hasSent = false;
uint32_t lastSentAt = 0;
std::vector<ChatEntry> board;

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

} // namespace

bool chatOpen() {
    return open;
}

void openChat() {
    open = true;
    swallowOpeningKey = true;
    typed.clear();
}

void cancelChat() {
    open = false;
    typed.clear();
}

void chatTyped(const char *utf8) {
    if (!open)
        return;
    const std::string text(utf8);
    if (swallowOpeningKey) {
        swallowOpeningKey = false;
        if (text == "t" || text == "T")
            return;
    }
    // Cleaned as the server will clean it: what is shown is what goes.
    const std::string longer = net::cleanText(typed + text, net::MaxChatBytes);
    // Text is kept only when cleaning kept it. A space that cleaning trims from the end is added
    // by hand, so "bonjour" plus " " becomes "bonjour ".
    if (longer.size() > typed.size() || typed.empty())
        typed = longer;
    else if (text == " " && typed.size() < net::MaxChatBytes)
        typed += ' '; // blanks between words; the ends are trimmed when sent
}

void chatKey() {
    swallowOpeningKey = false;
}

void chatErase() {
    swallowOpeningKey = false;
    // Drops continuation bytes and then the lead byte, so a whole character goes.
    while (!typed.empty() && continuation(typed.back()))
        typed.pop_back();
    if (!typed.empty())
        typed.pop_back();
}

void chatEnter() {
    swallowOpeningKey = false;
    const std::string line = net::cleanText(typed, net::MaxChatBytes);
    if (!line.empty()) {
        if (waiting.size() >= ChatQueued)
            return;
        waiting.push_back(line);
    }
    open = false;
    typed.clear();
}

std::string takeDueChatLine(uint32_t nowMs) {
    // Unsigned subtraction keeps the spacing right even after the millisecond count wraps.
    if (waiting.empty() || (hasSent && nowMs - lastSentAt < ChatSpacingMs))
        return {};
    hasSent = true;
    lastSentAt = nowMs;
    const std::string line = waiting.front();
    waiting.erase(waiting.begin());
    return line;
}

void showChatLine(const std::string &from, const std::string &text, uint32_t nowMs) {
    addChatLine(board, from, text, nowMs);
}

void chatIntoHud(HudValues &hud, uint32_t nowMs) {
    hud.chat = chatLinesShown(board, nowMs);
    hud.saying = open;
    hud.sayLine = open ? chatRowEnd("Dire : ", typed) : std::string();
}

void resetChat() {
    open = false;
    swallowOpeningKey = false;
    typed.clear();
    waiting.clear();
    hasSent = false;
    lastSentAt = 0;
    board.clear();
}
