// The map's two block tables and their loader.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MaxBlocks = 99;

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

extern BlockTable emptyBlocks;
extern BlockTable fullBlocks;

// The most a map can hold: two counts and two full lists of 65535 blocks.
constexpr size_t MaxMapBytes = 4 + 30 * size_t(2) * 65535;

// Reads the map file into both tables. A file that cannot be opened leaves an
// empty map and says so in a message box.
void loadMap(const char *fileName);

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
inline double coordinateWord(int high, int low) {
    return (countWord(high, low) - 30000) / 100.0;
}

// What the file announced, for callers that want to tell a clipped list apart.
struct MapReadResult {
    int emptyAnnounced;
    int fullAnnounced;
};

// Decodes a whole map from its bytes into the two tables. Lists longer than the
// tables are read through (to reach the second count) but only their first
// MaxBlocks blocks are kept; a count read past the end keeps no block.
MapReadResult readMapBytes(MapBytes &bytes, BlockTable &empty, BlockTable &full);
