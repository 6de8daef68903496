// Every reader of the game takes its file whole, up to a size of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

inline constexpr size_t NoFileLimit = SIZE_MAX;

// The file's first `limit` bytes (all of them under NoFileLimit) into out.
// False, with out empty, when there is no path, the file cannot be opened or
// it cannot be read (a folder); an empty file is read and leaves out empty.
bool readWholeFile(const char *path, size_t limit, std::vector<uint8_t> &out);

} // namespace platform
