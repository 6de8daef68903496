// A file that lives in memory, for readers that only take a path: the input
// is written to it and the reader opens it through /proc, with no disk file.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class MemoryFile {
  public:
    MemoryFile() {
        fd_ = memfd_create("fuzz-input", 0);
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    // Replaces the contents; returns the path that opens them.
    const char *fill(const uint8_t *data, size_t size) {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != ssize_t(size))
            std::abort();
        return path_.c_str();
    }

  private:
    int fd_ = -1;
    std::string path_;
};
