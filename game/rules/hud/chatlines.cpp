#include "rules/hud/chatlines.h"

#include "rules/hud/hudtext.h"

void addChatLine(std::vector<ChatEntry> &board, const std::string &from, const std::string &text,
                 uint32_t nowMs) {
    board.push_back({from.empty() ? text : from + " : " + text, nowMs});
    if (board.size() > ChatLinesKept)
        board.erase(board.begin());
}

std::vector<std::string> chatLinesShown(const std::vector<ChatEntry> &board, uint32_t nowMs) {
    std::vector<std::string> shown;
    for (const ChatEntry &e : board)
        if (nowMs - e.at < ChatLineMs)
            shown.push_back(fontText(e.text));
    return shown;
}
