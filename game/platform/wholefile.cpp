#include "platform/wholefile.h"

#include <algorithm>
#include <cstdio>

namespace platform {

bool readWholeFile(const char *path, size_t limit, std::vector<uint8_t> &out) {
    out.clear();
    std::FILE *file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    uint8_t chunk[65536];
    while (out.size() < limit) {
        const size_t want = std::min(sizeof chunk, limit - out.size());
        const size_t got = std::fread(chunk, 1, want, file);
        out.insert(out.end(), chunk, chunk + got);
        if (got < want)
            break;
    }
    // A folder opens but does not read.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        out.clear();
    return !failed;
}

} // namespace platform
