// The small level's map the match and network tests play on: a square room of
// 20 x 20 with a pillar in the middle, every face textured 1, written by the
// map format's own writer.
#pragma once
#include "mapformat/mapformat.h"

#include <filesystem>
#include <fstream>
#include <vector>

inline Block texturedBox(double x1, double y1, double z1, double x2, double y2, double z2) {
    Block b{x1, y1, z1, x2, y2, z2, {}};
    for (int f = 1; f <= 6; ++f)
        b.faces[f] = {1, 0, 0};
    return b;
}

inline void writeArenaMap(const std::filesystem::path &file) {
    std::vector<uint8_t> map;
    appendCount(map, 1);
    appendBlock(map, texturedBox(-10, -4, -10, 10, 1, 10));
    appendCount(map, 1);
    appendBlock(map, texturedBox(-1, -4, -1, 1, 1, 1));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char *>(map.data()), std::streamsize(map.size()));
}
