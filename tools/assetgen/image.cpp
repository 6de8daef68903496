/*
 * Provides the file writers for generated assets. Folders are created first. Bytes go to a ".part"
 * sibling that is renamed over the target only after the stream closes without error; any failure
 * removes that sibling. The BMP encoder builds the whole 24-bit file in memory for writeFile.
 */
#include "image.h"
#include "bytes.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace assetgen {

bool makeParentDirs(const std::string &path, std::string *why) {
    std::filesystem::path p(path);
    // A bare file name has no parent folder, so nothing needs creating.
    if (!p.has_parent_path())
        return true;
    std::error_code err;
    std::filesystem::create_directories(p.parent_path(), err);
    if (err && why)
        *why = p.parent_path().string() + ": " + err.message();
    return !err;
}

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes, std::string *why) {
    if (!makeParentDirs(path, why))
        return false;
    // Written aside and renamed, so a failed write never leaves a truncated
    // file that a build would take for a finished one.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        // Checking after close counts failures from both write and close.
        if (!out) {
            if (why)
                *why = std::strerror(errno);
        } else {
            std::error_code err;
            std::filesystem::rename(part, path, err);
            if (!err)
                return true;
            if (why)
                *why = err.message();
        }
    }
    // Reached on every failure path after the folders exist; a failed removal is ignored.
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return false;
}

std::vector<uint8_t> encodeBmp24(const Image &img) {
    // Each row is padded to a multiple of 4 bytes; for example, width 5 needs 15 bytes, padded to
    // 16.
    const uint32_t rowBytes = (uint32_t(img.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * uint32_t(img.height);
    std::vector<uint8_t> b;
    b.reserve(54 + dataSize);
    b.push_back('B');
    b.push_back('M');
    // The file is 54 header bytes (14 file header plus 40 info header) followed by the pixel data.
    put32(b, 54 + dataSize);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, uint32_t(img.width));
    // A positive height marks rows as stored bottom first, hence the loop from the last row.
    put32(b, uint32_t(img.height));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, dataSize);
    // 2835 pixels per metre horizontally and vertically.
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const uint8_t *p = img.at(x, y);
            // BMP stores each pixel as blue, green, red.
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
        }
        for (uint32_t pad = uint32_t(img.width) * 3; pad < rowBytes; ++pad)
            b.push_back(0);
    }
    return b;
}

bool writeBmp24(const std::string &path, const Image &img) {
    return writeFile(path, encodeBmp24(img));
}

} // namespace assetgen
