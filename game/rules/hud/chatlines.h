// The lines said in a network game and its notices, over the top left of
// the view: the last few, each for a while. Pure rules, no drawing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t ChatLinesKept = 4;
constexpr uint32_t ChatLineMs = 6000;

struct ChatEntry {
    std::string text; // "Nom : ce qui est dit", or a notice as it is
    uint32_t at = 0;  // when it came, in ms
};

// A line said by `from`, or a notice when `from` is empty; the oldest goes
// past ChatLinesKept.
void addChatLine(std::vector<ChatEntry> &board, const std::string &from, const std::string &text,
                 uint32_t nowMs);
// The lines still shown at nowMs, oldest first, in the font's letters.
std::vector<std::string> chatLinesShown(const std::vector<ChatEntry> &board, uint32_t nowMs);
