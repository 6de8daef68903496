/*
 * Keeps a short board of chat lines and notices, each stamped with its arrival time: addChatLine
 * trims it, chatLinesShown keeps the recent ones and wraps them into rows, and chatRowEnd fits a
 * typed line into one row.
 */
#include "rules/hud/chatlines.h"

#include "rules/hud/hudtext.h"

void addChatLine(std::vector<ChatEntry> &board, const std::string &from, const std::string &text,
                 uint32_t nowMs) {
    board.push_back({from.empty() ? text : from + " : " + text, nowMs});
    // Only one entry arrives per call, so erasing the front keeps at most ChatLinesKept.
    if (board.size() > ChatLinesKept)
        board.erase(board.begin());
}

namespace {

// Rows of at most ChatColumns, broken at the last blank that fits (a word
// longer than a row is cut).
void addRows(std::vector<std::string> &rows, std::string line) {
    while (line.size() > ChatColumns) {
        size_t cut = line.rfind(' ', ChatColumns);
        // For example, with the last fitting blank at 50 the row holds 50 letters and the rest
        // starts at 51, past the blank; with no blank, or one only at 0, the cut falls hard at
        // ChatColumns.
        const size_t next = cut == std::string::npos || cut == 0 ? ChatColumns : cut + 1;
        if (cut == std::string::npos || cut == 0)
            cut = ChatColumns;
        rows.push_back(line.substr(0, cut));
        line.erase(0, next);
    }
    rows.push_back(line);
}

} // namespace

std::vector<std::string> chatLinesShown(const std::vector<ChatEntry> &board, uint32_t nowMs) {
    std::vector<std::string> shown;
    // The unsigned subtraction gives the age even across a wrap of the ms counter.
    for (const ChatEntry &e : board)
        if (nowMs - e.at < ChatLineMs)
            addRows(shown, fontText(e.text));
    return shown;
}

std::string chatRowEnd(const std::string &prefix, const std::string &text) {
    const std::string head = fontText(prefix), body = fontText(text);
    if (head.size() + body.size() <= ChatColumns)
        return head + body;
    const std::string more = "...";
    // For example, a 10-letter prefix with 100 letters of text keeps the last 43, so 10 + 3 + 43
    // fills the 56 columns.
    return head + more + body.substr(body.size() - (ChatColumns - head.size() - more.size()));
}
