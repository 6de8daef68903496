/*
 * Turns a built model into the bytes of three files: an MD2 mesh, an 8-bit PCX skin and a 24-bit
 * BMP skin. encodeModelFiles drives the work. quantize first cuts the skin to at most 256 colours
 * and writes those colours back into the image. The BMP is encoded after that, so it shows the
 * same reduced picture as the PCX. encodeMd2 works out every section offset from the counts before
 * it writes anything. The colour reduction is a median cut: each box is an index range into one
 * shared entry array, and that array is re-sorted piece by piece as boxes split.
 */
#include "model_formats.h"
#include "bytes.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace assetgen {

namespace {

void putFloat(std::vector<uint8_t> &b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(b, v);
}
// Writes exactly size bytes and copies at most size-1 characters, so the last byte is always zero.
// For example, a 20-character name in 16 bytes keeps 15 characters and a terminator.
void putName(std::vector<uint8_t> &b, const std::string &s, size_t size) {
    for (size_t i = 0; i < size; ++i)
        put8(b, i < s.size() && i + 1 < size ? uint8_t(s[i]) : 0);
}

} // namespace

std::vector<uint8_t> encodeMd2(const BuiltModel &m, const modeltable::ModelScale &stored,
                               const std::string &skinName) {
    // The vertex count comes from frame 0 alone, and each frame is written at a stride of
    // frameSize, so every frame must hold that many vertices.
    const uint32_t numVerts = m.frames.empty() ? 0 : uint32_t(m.frames[0].size());
    // Each frame starts with 40 bytes: three scale floats, three translate floats and a 16-byte
    // name. Then come 4 bytes per vertex: three packed coordinates and one normal byte.
    const uint32_t frameSize = 40 + 4 * numVerts;
    const uint32_t numSkins = 1, numSt = uint32_t(m.st.size()), numTris = uint32_t(m.tris.size());
    const uint32_t numFrames = uint32_t(m.frames.size());
    // One strip of three vertices per triangle, then the closing zero.
    const uint32_t numGlCmds = numTris * 10 + 1;
    // The header is 17 words, which is 68 bytes. Each skin name takes 64 bytes, each texture
    // coordinate two int16 values (4 bytes), and each triangle six uint16 values (12 bytes).
    const uint32_t ofsSkins = 68, ofsSt = ofsSkins + 64 * numSkins, ofsTris = ofsSt + 4 * numSt;
    const uint32_t ofsFrames = ofsTris + 12 * numTris, ofsGl = ofsFrames + frameSize * numFrames;
    const uint32_t ofsEnd = ofsGl + 4 * numGlCmds;

    std::vector<uint8_t> b;
    b.reserve(ofsEnd);
    put32(b, 0x32504449); // "IDP2"
    put32(b, 8);
    put32(b, uint32_t(m.skinW));
    put32(b, uint32_t(m.skinH));
    put32(b, frameSize);
    put32(b, numSkins);
    put32(b, numVerts);
    put32(b, numSt);
    put32(b, numTris);
    put32(b, numGlCmds);
    put32(b, numFrames);
    put32(b, ofsSkins);
    put32(b, ofsSt);
    put32(b, ofsTris);
    put32(b, ofsFrames);
    put32(b, ofsGl);
    put32(b, ofsEnd);

    putName(b, skinName, 64);
    for (const auto &st : m.st) {
        // Texture coordinates are stored as whole skin pixels. The GL commands below divide the
        // same values by the skin size.
        put16(b, uint16_t(int16_t(st[0])));
        put16(b, uint16_t(int16_t(st[1])));
    }
    // The game reverses the corners when it reads them, and its view keeps
    // counter-clockwise faces: store each outward triangle back to front.
    for (const auto &t : m.tris) {
        for (int c = 2; c >= 0; --c)
            put16(b, uint32_t(t.v[c]));
        for (int c = 2; c >= 0; --c)
            put16(b, uint32_t(t.t[c]));
    }
    for (size_t f = 0; f < m.frames.size(); ++f) {
        std::vector<V3> file;
        // Applies the inverse of the game's transform. With scale 2 and lift 0.5, a point at z 1.5
        // is stored as 0.5, and 0.5 times 2 plus 0.5 brings back 1.5.
        for (const V3 &p : m.frames[f])
            file.push_back(
                {p.x / stored.scale, p.y / stored.scale, (p.z - stored.lift) / stored.scale});
        V3 lo = file.empty() ? V3{} : file[0], hi = lo;
        for (const V3 &p : file) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // Each axis gets its own per-frame scale so that lo packs to 0 and hi to 255. If x spans
        // -1 to 1.55, the scale is 0.01 and x 0.3 packs to 130. A flat axis gets a tiny scale
        // instead of dividing by zero, and all its values pack to 0.
        const double range[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
        float scale[3];
        for (int a = 0; a < 3; ++a)
            scale[a] = float(range[a] > 1e-9 ? range[a] / 255.0 : 1e-6);
        const float trans[3] = {float(lo.x), float(lo.y), float(lo.z)};
        for (float s : scale)
            putFloat(b, s);
        for (float t : trans)
            putFloat(b, t);
        putName(b, m.frameNames[f], 16);
        for (const V3 &p : file) {
            const double c[3] = {p.x, p.y, p.z};
            for (int a = 0; a < 3; ++a) {
                // scale and trans were rounded to float, so a value at the edge can round to -1 or
                // 256. The clamp keeps each one in a byte.
                const long q = std::lround((c[a] - trans[a]) / scale[a]);
                put8(b, uint32_t(std::clamp(q, 0L, 255L)));
            }
            put8(b, 0); // lighting normal: the game draws unlit
        }
    }
    // Each triangle becomes a count of 3 followed by three (s, t, vertex index) entries, so it
    // takes 10 words, as numGlCmds assumed.
    for (const auto &t : m.tris) {
        put32(b, 3);
        for (int c = 0; c < 3; ++c) {
            const auto &st = m.st[size_t(t.t[c])];
            // The division turns pixel coordinates into fractions of the skin. For example, s 32
            // on a 128-wide skin gives 0.25.
            putFloat(b, float(st[0]) / float(m.skinW));
            putFloat(b, float(st[1]) / float(m.skinH));
            put32(b, uint32_t(t.v[c]));
        }
    }
    put32(b, 0);
    return b;
}

// Colour reduction -------------------------------------------------------------

namespace {

struct Entry {
    uint32_t rgb;
    uint32_t count;
};

// Channel 0 is red (bits 16 to 23), channel 1 green and channel 2 blue.
int channel(uint32_t c, int ch) {
    return int((c >> (16 - 8 * ch)) & 0xFF);
}

// A box covers the half-open range [begin, end) of the entry array. pop is the number of pixels it
// covers, and longest is the channel with the widest spread, range being that spread.
struct Box {
    size_t begin, end;
    uint64_t pop;
    int longest, range;
};

// An empty range comes back with pop 0, range 0 and longest 0.
Box measure(const std::vector<Entry> &e, size_t begin, size_t end) {
    Box b{begin, end, 0, 0, 0};
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = begin; i < end; ++i) {
        b.pop += e[i].count;
        for (int ch = 0; ch < 3; ++ch) {
            lo[ch] = std::min(lo[ch], channel(e[i].rgb, ch));
            hi[ch] = std::max(hi[ch], channel(e[i].rgb, ch));
        }
    }
    for (int ch = 0; ch < 3; ++ch)
        if (hi[ch] - lo[ch] > b.range) {
            b.range = hi[ch] - lo[ch];
            b.longest = ch;
        }
    return b;
}

} // namespace

void quantize(Image &img, std::vector<uint8_t> &palette, std::vector<uint8_t> &indices) {
    // The histogram is keyed by packed 0xRRGGBB values in a std::map. Because a map iterates in
    // key order, e starts sorted by colour, which makes the result the same on every run.
    std::map<uint32_t, uint32_t> hist;
    const size_t n = size_t(img.width) * size_t(img.height);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t *p = &img.rgb[i * 3];
        ++hist[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
    }
    std::vector<Entry> e;
    for (const auto &[c, k] : hist)
        e.push_back({c, k});

    // The boxes always split e into contiguous ranges. Each split overwrites one box and appends
    // the other half.
    std::vector<Box> boxes{measure(e, 0, e.size())};
    while (boxes.size() < 256) {
        // Split the box whose colours spread the most, weighted by its use.
        size_t best = boxes.size();
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // A box with a single colour cannot be split. Distinct colours always differ in some
            // channel, so a box with two or more colours and some pixels scores above zero.
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            const double score = boxes[i].range * std::sqrt(double(boxes[i].pop));
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        // The loop ends when every box holds one colour, or once there are 256 boxes.
        if (best == boxes.size())
            break;
        const Box b = boxes[best];
        const int ch = b.longest;
        // Ties on the split channel fall back to the full rgb value, so the order within the range
        // is total.
        std::stable_sort(e.begin() + long(b.begin), e.begin() + long(b.end),
                         [ch](const Entry &x, const Entry &y) {
                             return channel(x.rgb, ch) != channel(y.rgb, ch)
                                        ? channel(x.rgb, ch) < channel(y.rgb, ch)
                                        : x.rgb < y.rgb;
                         });
        // Finds the shortest prefix holding at least half the box's pixels, but the loop stops one
        // entry early so that each half keeps at least one colour. Counts 1,1,8 cut at 2, giving
        // [1,1] and [8]. Counts 8,1,1 cut at 1.
        uint64_t acc = 0;
        size_t cut = b.begin + 1;
        for (size_t i = b.begin; i < b.end - 1; ++i) {
            acc += e[i].count;
            cut = i + 1;
            if (acc * 2 >= b.pop)
                break;
        }
        boxes[best] = measure(e, b.begin, cut);
        boxes.push_back(measure(e, cut, b.end));
    }

    // The palette is always 768 bytes, and any entries beyond the box count stay black.
    palette.assign(768, 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Each palette colour is the pixel-weighted mean of its box, rounded to nearest by adding
        // pop/2 before dividing.
        uint64_t sum[3] = {0, 0, 0};
        for (size_t j = boxes[i].begin; j < boxes[i].end; ++j)
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += uint64_t(channel(e[j].rgb, ch)) * e[j].count;
        for (int ch = 0; ch < 3; ++ch)
            palette[i * 3 + size_t(ch)] = uint8_t((sum[ch] + boxes[i].pop / 2) / boxes[i].pop);
    }
    const size_t used = boxes.size();
    // Each distinct colour maps to the palette entry nearest in squared RGB distance. That entry
    // is not necessarily the one made from its own box.
    std::map<uint32_t, uint8_t> nearest;
    for (const Entry &x : e) {
        int best = 0;
        long bestD = -1;
        for (size_t i = 0; i < used; ++i) {
            long d = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const long k = long(channel(x.rgb, ch)) - palette[i * 3 + size_t(ch)];
                d += k * k;
            }
            // Because the comparison is strict, a tie keeps the lower palette index.
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = int(i);
            }
        }
        nearest[x.rgb] = uint8_t(best);
    }
    // The image pixels are overwritten with their palette colours, so the caller's image now
    // matches the indices.
    indices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        uint8_t *p = &img.rgb[i * 3];
        const uint8_t k = nearest[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
        indices[i] = k;
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = palette[size_t(k) * 3 + size_t(ch)];
    }
}

std::vector<uint8_t> encodePcx(int width, int height, const std::vector<uint8_t> &indices,
                               const std::vector<uint8_t> &palette) {
    // For example, width 5 gives 6 bytes per line, and the extra byte is filled with index 0.
    const int lineBytes = width + (width & 1); // lines are padded to an even size
    std::vector<uint8_t> b;
    put8(b, 10); // manufacturer
    put8(b, 5);  // version with a 256-colour palette
    put8(b, 1);  // run-length encoding
    put8(b, 8);  // bits per pixel
    put16(b, 0);
    put16(b, 0);
    put16(b, uint32_t(width - 1));
    put16(b, uint32_t(height - 1));
    put16(b, 72);
    put16(b, 72);
    // This is the 48-byte 16-colour header palette, left zero because the 256-colour palette comes
    // at the end of the file.
    for (int i = 0; i < 48; ++i)
        put8(b, 0);
    put8(b, 0);
    put8(b, 1); // planes
    put16(b, uint32_t(lineBytes));
    put16(b, 1); // colour palette
    put16(b, 0);
    put16(b, 0);
    // Pads the header to its fixed 128 bytes.
    while (b.size() < 128)
        put8(b, 0);
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> line(indices.begin() + long(y) * width,
                                  indices.begin() + long(y + 1) * width);
        line.resize(size_t(lineBytes), 0);
        // The run length lives in the low 6 bits of a byte whose top two bits are set, so runs
        // stop at 63 and never cross a line. A lone value of 0xC0 or above must also be written as
        // a run of one, or it would read as a count. Three 7s become C3 07, and a single C5
        // becomes C1 C5.
        for (size_t x = 0; x < line.size();) {
            size_t run = 1;
            while (x + run < line.size() && run < 63 && line[x + run] == line[x])
                ++run;
            if (run > 1 || line[x] >= 0xC0)
                put8(b, 0xC0 | uint32_t(run));
            put8(b, line[x]);
            x += run;
        }
    }
    // A byte of 12 marks the 768-byte palette that follows.
    put8(b, 12);
    b.insert(b.end(), palette.begin(), palette.end());
    return b;
}

// The model is taken by value because quantize rewrites its skin. The MD2 names the skin base plus
// ".pcx".
ModelFileBytes encodeModelFiles(BuiltModel m, const modeltable::ModelScale &file) {
    std::vector<uint8_t> palette, indices;
    quantize(m.skin, palette, indices);
    ModelFileBytes files;
    files.md2 = encodeMd2(m, file, std::string(file.base) + ".pcx");
    files.pcx = encodePcx(m.skin.width, m.skin.height, indices, palette);
    files.bmp = encodeBmp24(m.skin);
    return files;
}

} // namespace assetgen
