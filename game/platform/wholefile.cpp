/*
 * Reads a file whole, in 64 KiB chunks up to the caller's limit, and keeps the bytes only when no
 * read error occurred. It also prints a reader's refusal on stderr.
 */
#include "platform/wholefile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

bool readWholeFile(const char *path, size_t limit, std::vector<uint8_t> &out, std::string *why) {
    out.clear();
    std::FILE *file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        if (why)
            *why = path ? std::string("cannot be opened: ") + std::strerror(errno) : "no file name";
        return false;
    }
    uint8_t chunk[65536];
    while (out.size() < limit) {
        // Each pass asks for the smaller of a chunk and what the limit still allows, so out never
        // grows past limit. A short read ends the loop, whether at end of file or on an error.
        const size_t want = std::min(sizeof chunk, limit - out.size());
        const size_t got = std::fread(chunk, 1, want, file);
        out.insert(out.end(), chunk, chunk + got);
        if (got < want)
            break;
    }
    // A folder opens but does not read.
    const bool failed = std::ferror(file) != 0;
    // errno is kept before fclose, which may change it, so the reason given is the read's own.
    const int error = errno;
    std::fclose(file);
    if (failed) {
        out.clear();
        if (why)
            *why = std::string("cannot be read: ") + std::strerror(error);
    }
    return !failed;
}

void reportRefusal(const char *reader, const char *path, const std::string &why) {
    std::fprintf(stderr, "Korvane: %s %s refused: %s\n", reader, path ? path : "(no name)",
                 why.c_str());
}

} // namespace platform
