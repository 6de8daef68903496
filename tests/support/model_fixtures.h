// Tiny model files written by the tests: MD2 meshes and PCX skins.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct Md2Spec {
    int skins = 1, verts = 3, texCoords = 3, tris = 1, frames = 2;
    // Per triangle: vertex indices then texture-coordinate indices, as in the file.
    std::vector<std::array<uint16_t, 6>> triangles = {{0, 1, 2, 0, 1, 2}};
    size_t cut = 0;         // bytes removed from the end
    int claimedFrames = -1; // a frame count in the header other than the one written
    int claimedTris = -1;
};

inline void put16(std::vector<uint8_t> &b, int v) {
    b.push_back(uint8_t(v & 0xff));
    b.push_back(uint8_t((v >> 8) & 0xff));
}
inline void put32(std::vector<uint8_t> &b, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t((uint32_t(v) >> (8 * i)) & 0xff));
}
inline void putFloat(std::vector<uint8_t> &b, float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    put32(b, v);
}

// Texture coordinate i is (10 i, 20 i); vertex i of frame f is (100 + i, 100 + f, 7),
// frame f scaled by 1 and moved by (0, 0, f).
inline std::vector<uint8_t> makeMd2(const Md2Spec &m) {
    std::vector<uint8_t> b;
    b.insert(b.end(), {'I', 'D', 'P', '2'});
    put32(b, 8);
    put32(b, 256);
    put32(b, 256);
    put32(b, 40 + 4 * m.verts);
    put32(b, m.skins);
    put32(b, m.verts);
    put32(b, m.texCoords);
    put32(b, m.claimedTris != -1 ? m.claimedTris : m.tris);
    put32(b, 0);
    put32(b, m.claimedFrames != -1 ? m.claimedFrames : m.frames);
    for (int i = 0; i < 6; ++i)
        put32(b, 0); // offsets, not used
    b.resize(b.size() + 64 * size_t(std::max(m.skins, 0)), 0);
    for (int i = 0; i < m.texCoords; ++i) {
        put16(b, 10 * i);
        put16(b, 20 * i);
    }
    for (const auto &t : m.triangles)
        for (uint16_t v : t)
            put16(b, v);
    for (int f = 0; f < m.frames; ++f) {
        for (float v : {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, float(f)})
            putFloat(b, v);
        b.resize(b.size() + 16, 0);
        for (int i = 0; i < m.verts; ++i)
            b.insert(b.end(), {uint8_t(100 + i), uint8_t(100 + f), 7, 0});
    }
    b.resize(b.size() - m.cut);
    return b;
}

// The 128-byte header of a PCX picture of w x h, run-length coded.
inline std::vector<uint8_t> pcxHeader(int w, int h) {
    std::vector<uint8_t> b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[8] = uint8_t((w - 1) & 255);
    b[9] = uint8_t((w - 1) >> 8);
    b[10] = uint8_t((h - 1) & 255);
    b[11] = uint8_t((h - 1) >> 8);
    return b;
}

// A PCX skin of w x h whose pixels all use palette index 1.
inline std::vector<uint8_t> flatPcx(int w, int h) {
    std::vector<uint8_t> b = pcxHeader(w, h);
    for (int n = w * h; n > 0; n -= 63) {
        b.push_back(uint8_t(192 + (n < 63 ? n : 63)));
        b.push_back(1);
    }
    b.push_back(12);
    for (int i = 0; i < 768; ++i)
        b.push_back(i == 3 ? 200 : i == 4 ? 100 : i == 5 ? 50 : 0);
    return b;
}

inline void writeBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}
