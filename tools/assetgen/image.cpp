#include "image.h"
#include "bytes.h"

#include <filesystem>
#include <fstream>

namespace assetgen {

void makeParentDirs(const std::string &path) {
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
}

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    makeParentDirs(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}


std::vector<uint8_t> encodeBmp24(const Image &img) {
    const uint32_t rowBytes = (uint32_t(img.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * uint32_t(img.height);
    std::vector<uint8_t> b;
    b.reserve(54 + dataSize);
    b.push_back('B');
    b.push_back('M');
    put32(b, 54 + dataSize);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, uint32_t(img.width));
    put32(b, uint32_t(img.height));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, dataSize);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const uint8_t *p = img.at(x, y);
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
