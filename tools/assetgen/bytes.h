// Little-endian byte writers shared by every file format the pack writes.
#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

inline void put8(std::vector<uint8_t> &b, uint32_t v) {
    b.push_back(uint8_t(v));
}
inline void put16(std::vector<uint8_t> &b, uint32_t v) {
    put8(b, v & 0xFF);
    put8(b, (v >> 8) & 0xFF);
}
inline void put32(std::vector<uint8_t> &b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

} // namespace assetgen
