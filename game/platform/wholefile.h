// Every reader of the game takes its file whole, up to a size of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr size_t NoFileLimit = SIZE_MAX;

// The file's first `limit` bytes (all of them under NoFileLimit) into out.
// False, with out empty, when there is no path, the file cannot be opened or
// it cannot be read (a folder); an empty file is read and leaves out empty.
// With why, the reason of a failure is put there.
bool readWholeFile(const char *path, size_t limit, std::vector<uint8_t> &out,
                   std::string *why = nullptr);

// A reader's refusal on stderr, beside whatever the game shows the player:
// the reader, the file and the reason.
void reportRefusal(const char *reader, const char *path, const std::string &why);

} // namespace platform
