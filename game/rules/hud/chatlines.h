// The lines said in a network game and its notices, over the top left of
// the view: the last few, each for a while. Pure rules, no drawing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t ChatLinesKept = 4;
constexpr uint32_t ChatLineMs = 6000;
// The font's letters a row holds across a 4:3 view from the left margin: a
// longer line goes on in the next row.
constexpr size_t ChatColumns = 56;

struct ChatEntry {
    std::string text; // "Nom : ce qui est dit", or a notice as it is
    uint32_t at = 0;  // when it came, in ms
};

// A line said by `from`, or a notice when `from` is empty; the oldest goes
// past ChatLinesKept.
void addChatLine(std::vector<ChatEntry> &board, const std::string &from, const std::string &text,
                 uint32_t nowMs);
// The rows of the lines still shown at nowMs, oldest first, in the font's
// letters, each line broken at blanks into rows of at most ChatColumns.
std::vector<std::string> chatLinesShown(const std::vector<ChatEntry> &board, uint32_t nowMs);
// A line being typed as a row shows it: its end, when the whole is too long.
std::string chatRowEnd(const std::string &prefix, const std::string &text);
