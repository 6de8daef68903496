// The map file: two counted lists, the empty blocks (open space) then the full
// blocks (solids). A count is one word; a block is a record of six coordinate
// words (X1 Y1 Z1 X2 Y2 Z2) and six faces of three bytes (texture, motion,
// spare). Words are big-endian; a coordinate is stored in hundredths around
// an origin, so the file holds -300 to 355.35.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int MaxBlocks = 99; // blocks per list the game keeps; a longer list is read through
constexpr int MapRecordSize = 30;
constexpr int CoordinateOrigin = 30000;
constexpr double CoordinateScale = 100.0;
constexpr int MaxWord = 65535;
// The most a map can hold: two counts and two full lists of 65535 blocks.
constexpr size_t MaxMapBytes = 4 + MapRecordSize * size_t(2) * MaxWord;

struct Face {
    int texture;
    int motion;
    int spare;
};

struct Block {
    double X1, Y1, Z1, X2, Y2, Z2;
    Face faces[7]; // faces 1..6; 0 unused
};

struct BlockTable {
    double count;
    Block slots[MaxBlocks + 1]; // slots 1..99; 0 unused
};

// Bytes of a map file read in order; a byte past the end reads as -1.
class MapBytes {
  public:
    MapBytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    int next() { return pos_ < size_ ? data_[pos_++] : -1; }
    bool atEnd() const { return pos_ >= size_; }

  private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// A word is first byte x 256 + second byte; bytes past the end are -1 each.
inline int countWord(int high, int low) {
    return high * 256 + low;
}
// Reading: the coordinate a word stands for.
inline double coordinateFromWord(int word) {
    return (word - CoordinateOrigin) / CoordinateScale;
}
// Writing: the word of a coordinate, rounded half to even. It may fall
// outside 0..MaxWord (or be no number); a writer refuses or clamps it.
double wordFromCoordinate(double c);

// What the file announced, for callers that want to tell a clipped list apart.
struct MapReadResult {
    int emptyAnnounced;
    int fullAnnounced;
};

// Decodes a whole map from its bytes into the two tables, as the game reads
// it. Lists longer than the tables are read through (to reach the second
// count) but only their first MaxBlocks blocks are kept; a count read past
// the end keeps no block.
MapReadResult readMapBytes(MapBytes &bytes, BlockTable &empty, BlockTable &full);

// Writing a map: a list's count, then each of its blocks' records. A
// coordinate past the file's range is stored at its nearest end.
void appendCount(std::vector<uint8_t> &out, int count);
void appendBlock(std::vector<uint8_t> &out, const Block &b);
