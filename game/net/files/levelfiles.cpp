/*
 * Reads, compares and stores level files for network play, where a file is known by its size and a
 * 64-bit digest and is read whole under a per-file limit. A server announces its files through
 * describeLevelFile. A client looks for a matching copy with findLevelFile, first under the file's
 * own name and then in the received folder. It stores a fetched file with storeReceivedFile, which
 * checks the file against the announcement, writes it through a rename and trims that folder by
 * age to its caps.
 */
#include "net/files/levelfiles.h"

#include "platform/wholefile.h"
#include "rules/world/map.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace net {

namespace fs = std::filesystem;

size_t levelFileLimit(int file) {
    // A file index outside 0..LevelFileCount-1 gets limit 0, so any non-empty file fails to read.
    return file >= 0 && file < LevelFileCount ? MaxFileBytes[file] : 0;
}

uint64_t digestOf(const Bytes &bytes) {
    // FNV-1a: enough to tell two versions of a file apart, not a defence.
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

bool readLevelFile(const std::string &path, int file, Bytes &out) {
    const size_t limit = levelFileLimit(file);
    // Reading up to limit + 1 bytes makes a file just past its limit show as too big, instead of
    // being cut to fit.
    if (!platform::readWholeFile(path.c_str(), limit + 1, out) || out.size() > limit) {
        out.clear();
        return false;
    }
    return true;
}

static std::string joined(const std::string &folder, const std::string &name) {
    // An empty or "." folder gives the bare name, so the path stays relative as given.
    return folder.empty() || folder == "." ? name : folder + "/" + name;
}

LevelFile describeLevelFile(const std::string &folder, const std::string &name, int file) {
    LevelFile f;
    f.name = name;
    Bytes bytes;
    // When the file is missing or too big, size and digest stay at LevelFile's defaults.
    if (readLevelFile(joined(folder, name), file, bytes)) {
        f.size = uint32_t(bytes.size());
        f.digest = digestOf(bytes);
    }
    return f;
}

static bool sameFile(const std::string &path, const LevelFile &wanted, int file) {
    Bytes bytes;
    return readLevelFile(path, file, bytes) && bytes.size() == wanted.size &&
           digestOf(bytes) == wanted.digest;
}

std::string findLevelFile(const std::string &folder, const LevelFile &wanted, int file) {
    if (!safeFileName(wanted.name))
        return {};
    if (sameFile(joined(folder, wanted.name), wanted, file))
        return wanted.name;
    const std::string received = std::string(ReceivedFolder) + "/" + wanted.name;
    if (!sameFile(joined(folder, received), wanted, file))
        return {};
    // In use again: the last the folder's cap removes.
    std::error_code ec;
    // Touching the write time puts the file at the newest end of keepToCap's age order.
    fs::last_write_time(joined(folder, received), fs::file_time_type::clock::now(), ec);
    return received;
}

// Removes the oldest files of `dir` until it keeps to its cap; `keep` stays.
static void keepToCap(const fs::path &dir, const fs::path &keep) {
    struct Kept {
        fs::path path;
        fs::file_time_type time;
        uint64_t size;
    };
    std::vector<Kept> files;
    std::error_code ec;
    uint64_t total = 0;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const uint64_t size = it->file_size(ec);
        files.push_back({it->path(), it->last_write_time(ec), size});
        total += size;
    }
    std::sort(files.begin(), files.end(),
              [](const Kept &a, const Kept &b) { return a.time < b.time; });
    size_t count = files.size();
    for (const Kept &f : files) {
        // Files are visited oldest first, and the loop stops as soon as both caps hold, so the
        // newest files survive.
        if (count <= size_t(MaxReceivedFiles) && total <= MaxReceivedBytes)
            break;
        if (f.path == keep)
            continue;
        // A file that cannot be removed is still counted, so the loop goes on to newer ones.
        if (fs::remove(f.path, ec)) {
            --count;
            total -= f.size;
        }
    }
}

bool storeReceivedFile(const std::string &folder, const LevelFile &wanted, int file,
                       const Bytes &bytes) {
    if (!safeFileName(wanted.name) || bytes.size() != wanted.size ||
        bytes.size() > levelFileLimit(file) || digestOf(bytes) != wanted.digest)
        return false;
    const fs::path target = fs::path(joined(folder, ReceivedFolder)) / wanted.name;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec)
        return false;
    // Written beside the target and renamed, so a reader never sees half a file.
    const fs::path temporary = target.string() + ".part." + std::to_string(getpid());
    {
        // The block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        // After a failed rename the partial copy is removed, and the target is left as it was.
        fs::remove(temporary, ec);
        return false;
    }
    // The file just stored is never removed by this trim.
    keepToCap(fs::path(joined(folder, ReceivedFolder)), target);
    return true;
}

} // namespace net
