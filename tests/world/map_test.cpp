/*
 * Tests the map reader and writer against hand-built byte images, then map files loaded from disk.
 * putWord, putCoord and putBlock build the fixtures: each list is a two-byte high-first count
 * followed by block records, the empty list first and the full list after it. decode passes such
 * bytes to readMapBytes, which fills the shared emptyT and fullT tables; their slots are read from
 * index 1. The MapFiles tests write real files into a temporary directory, load them through
 * loadMap, and check the live emptyBlocks and fullBlocks, walkable and the captured message boxes.
 */
#include "glcontext.h"
#include "rules/world/collision.h"
#include "rules/world/map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A word is stored high byte first, so 30000 becomes 0x75, 0x30.
void putWord(Bytes &b, int w) {
    b.push_back(uint8_t(w / 256));
    b.push_back(uint8_t(w % 256));
}
void putCoord(Bytes &b, double c) {
    // A coordinate is stored as hundredths offset by 30000 and rounded. 30.5 gives 3050 + 30000 =
    // 33050, the bytes 0x81 0x1A, and -1 gives 29900, the bytes 0x74 0xCC.
    putWord(b, int(c * 100 + 30000 + 0.5));
}

// One block record in file order: c holds X1, Y1, Z1, X2, Y2, Z2, and faces holds texture, motion
// and spare for faces 1 to 6 in turn.
struct FixtureBlock {
    double c[6];
    uint8_t faces[18];
};

// Each block is 6 words and 18 bytes, 30 bytes in all.
void putBlock(Bytes &b, const FixtureBlock &blk) {
    for (double c : blk.c)
        putCoord(b, c);
    b.insert(b.end(), blk.faces, blk.faces + 18);
}

// Nothing follows the full list's last block, so any bytes a test appends come after both lists.
Bytes mapBytes(const std::vector<FixtureBlock> &empty, const std::vector<FixtureBlock> &full) {
    Bytes b;
    putWord(b, int(empty.size()));
    for (const FixtureBlock &blk : empty)
        putBlock(b, blk);
    putWord(b, int(full.size()));
    for (const FixtureBlock &blk : full)
        putBlock(b, blk);
    return b;
}

// The result carries the counts as the file announces them, and these can differ from the counts
// kept in the tables.
MapReadResult decode(const Bytes &b, BlockTable &empty, BlockTable &full) {
    MapBytes bytes(b.data(), b.size());
    return readMapBytes(bytes, empty, full);
}

// The tables are large; keep them out of the stack.
BlockTable emptyT, fullT;

// countWord joins two bytes as high * 256 + low, and coordinateFromWord gives (word - 30000) /
// 100. A byte read past the end arrives as -1, so two missing bytes give -256 - 1 = -257, and the
// coordinate is (-257 - 30000) / 100 = -302.57.
TEST(MapWords, SpecimenBytes) {
    struct {
        int high, low;
        double value;
    } cases[] = {
        {0x75, 0x30, 0.0},    {0x75, 0x94, 1.0},  {0x74, 0xCC, -1.0}, {0x00, 0x00, -300.0},
        {0xFF, 0xFF, 355.35}, {0x81, 0x1A, 30.5}, {-1, -1, -302.57}, // both bytes past the end
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(coordinateFromWord(countWord(c.high, c.low)), c.value)
            << c.high << " " << c.low;
    EXPECT_EQ(countWord(-1, -1), -257);
    EXPECT_EQ(countWord(1, 2), 258);
}

// What the shared writer stores, the game's reader reads back; a value the
// file cannot hold goes to its nearest end (Mapper refuses such a map first).
TEST(MapWriter, TheReaderReadsBackWhatItWrites) {
    // The rows show halves going to the even hundredth (0.125 reads back 0.12, 0.375 reads back
    // 0.38). Values beyond a word's 0..65535, and NaN, land on -300 or 355.35.
    struct {
        double written, read;
    } cases[] = {
        {0.0, 0.0},    {-12.5, -12.5},  {355.35, 355.35}, {-300.0, -300.0},       {0.125, 0.12},
        {0.375, 0.38}, {400.0, 355.35}, {-301.0, -300.0}, {std::nan(""), -300.0}, {1e300, 355.35},
    };
    for (const auto &c : cases) {
        Block b{};
        b.X1 = c.written;
        // Each face field gets a distinct byte, so a shifted or swapped field fails the read-back
        // checks, and spare 255 tests the top of a byte's range.
        b.faces[1] = {12, 7, 255};
        b.faces[6] = {1, 2, 3};
        Bytes out;
        appendCount(out, 1);
        appendBlock(out, b);
        appendCount(out, 0);
        // The image is two count words of two bytes each plus one record.
        ASSERT_EQ(out.size(), size_t(4 + MapRecordSize));
        emptyT.count = fullT.count = 0;
        decode(out, emptyT, fullT);
        ASSERT_EQ(emptyT.count, 1);
        EXPECT_DOUBLE_EQ(emptyT.slots[1].X1, c.read) << c.written;
        EXPECT_EQ(emptyT.slots[1].faces[1].motion, 7);
        EXPECT_EQ(emptyT.slots[1].faces[1].spare, 255);
        EXPECT_EQ(emptyT.slots[1].faces[6].texture, 1);
        EXPECT_EQ(fullT.count, 0);
    }
}

TEST(MapReader, FourZeroBytesAreAnEmptyMap) {
    // Stale counts of 5 show that a zero count resets a table instead of leaving its old contents.
    emptyT.count = 5;
    fullT.count = 5;
    decode(Bytes(4, 0), emptyT, fullT);
    EXPECT_EQ(emptyT.count, 0);
    EXPECT_EQ(fullT.count, 0);
}

TEST(MapReader, BlockFieldsInFileOrder) {
    // Block a's face bytes run from 1 to 18, so each byte's place is visible: bytes 1, 2 and 3
    // become face 1's texture, motion and spare, and byte 18 becomes face 6's spare.
    FixtureBlock a{{-1, -1, -1, 1, 1, 1}, {}};
    for (int i = 0; i < 18; ++i)
        a.faces[i] = uint8_t(i + 1);
    FixtureBlock b{{30.5, 2, 3, 40, 5, 6}, {10, 13, 26}}; // 0x0A 0x0D 0x1A are plain data
    // Block a is both the only empty block and the second full block, which is why fullT.slots[2]
    // is also checked for 18.
    Bytes bytes = mapBytes({a}, {b, a});
    bytes.push_back(0x55); // extra bytes change nothing
    bytes.push_back(0x1A);
    MapReadResult r = decode(bytes, emptyT, fullT);
    EXPECT_EQ(r.emptyAnnounced, 1);
    EXPECT_EQ(r.fullAnnounced, 2);
    ASSERT_EQ(emptyT.count, 1);
    ASSERT_EQ(fullT.count, 2);
    const Block &e = emptyT.slots[1];
    EXPECT_DOUBLE_EQ(e.X1, -1);
    EXPECT_DOUBLE_EQ(e.Z2, 1);
    EXPECT_EQ(e.faces[1].texture, 1);
    EXPECT_EQ(e.faces[1].motion, 2);
    EXPECT_EQ(e.faces[1].spare, 3);
    EXPECT_EQ(e.faces[6].spare, 18);
    const Block &f = fullT.slots[1];
    EXPECT_DOUBLE_EQ(f.X1, 30.5);
    EXPECT_DOUBLE_EQ(f.Y1, 2);
    EXPECT_DOUBLE_EQ(f.X2, 40);
    EXPECT_EQ(f.faces[1].texture, 10);
    EXPECT_EQ(f.faces[1].motion, 13);
    EXPECT_EQ(f.faces[1].spare, 26);
    EXPECT_EQ(fullT.slots[2].faces[6].spare, 18);
}

TEST(MapReader, TruncatedFileReadsMinusOnePastTheEnd) {
    // One empty block announced, but the file stops after its X1 and Y1 and
    // one byte of Z1.
    Bytes bytes;
    putWord(bytes, 1);
    putCoord(bytes, 2.5);
    putCoord(bytes, -3);
    bytes.push_back(0x75);
    // fullT starts at 7 so the test can show that a negative announced count leaves the table
    // empty.
    fullT.count = 7;
    MapReadResult r = decode(bytes, emptyT, fullT);
    ASSERT_EQ(emptyT.count, 1);
    const Block &b = emptyT.slots[1];
    EXPECT_DOUBLE_EQ(b.X1, 2.5);
    EXPECT_DOUBLE_EQ(b.Y1, -3);
    // Z1's high byte is 0x75 and its missing low byte reads -1: 0x75 * 256 - 1 = 29951, so Z1 is
    // -0.49.
    EXPECT_DOUBLE_EQ(b.Z1, (0x75 * 256 - 1 - 30000) / 100.0);
    EXPECT_DOUBLE_EQ(b.X2, -302.57);
    // Every face byte lies past the end, so each reads -1.
    EXPECT_EQ(b.faces[3].texture, -1);
    EXPECT_EQ(b.faces[6].spare, -1);
    // The second count is also read past the end, giving -257.
    EXPECT_EQ(r.fullAnnounced, -257);
    EXPECT_EQ(fullT.count, 0);

    // Empty file, and a file that stops right after the first list.
    decode(Bytes{}, emptyT, fullT);
    // With no bytes at all, both counts come out -257 and both tables stay empty.
    EXPECT_EQ(emptyT.count, 0);
    EXPECT_EQ(fullT.count, 0);
    Bytes firstOnly = mapBytes({{{0, 0, 0, 1, 1, 1}, {}}}, {});
    // Dropping the last two bytes removes the full list's count word and leaves the one empty
    // block intact.
    firstOnly.resize(firstOnly.size() - 2);
    decode(firstOnly, emptyT, fullT);
    EXPECT_EQ(emptyT.count, 1);
    EXPECT_EQ(fullT.count, 0);
}

TEST(MapReader, LongListKeepsTheFirstBlocksAndFindsTheSecondCount) {
    // Block i spans x from i to i + 1 and has face 1 texture i, so slot n must hold block n - 1.
    std::vector<FixtureBlock> many;
    for (int i = 0; i < 120; ++i)
        many.push_back({{double(i), 0, 0, double(i) + 1, 1, 1}, {uint8_t(i)}});
    FixtureBlock last{{7, 8, 9, 10, 11, 12}, {4}};
    // The tables sit in a guarded record, so a write past slot 99 shows.
    struct Guarded {
        BlockTable table;
        unsigned char guard[sizeof(Block) * 4];
    };
    // Making g static keeps the large record off the stack.
    static Guarded g;
    std::memset(g.guard, 0xA5, sizeof g.guard);
    // The file announces 120 records. The reader keeps MaxBlocks of them yet still passes over the
    // rest, which is why the single full block after them reads correctly.
    MapReadResult r = decode(mapBytes(many, {last}), g.table, fullT);
    EXPECT_EQ(r.emptyAnnounced, 120);
    EXPECT_EQ(g.table.count, MaxBlocks);
    EXPECT_DOUBLE_EQ(g.table.slots[1].X1, 0);
    // Slot 99 holds the 99th record, block 98.
    EXPECT_DOUBLE_EQ(g.table.slots[99].X1, 98);
    EXPECT_EQ(g.table.slots[99].faces[1].texture, 98);
    // Any guard byte that is no longer 0xA5 means the reader wrote past the table.
    for (unsigned char c : g.guard)
        ASSERT_EQ(c, 0xA5);
    ASSERT_EQ(fullT.count, 1);
    EXPECT_DOUBLE_EQ(fullT.slots[1].X1, 7);
    EXPECT_DOUBLE_EQ(fullT.slots[1].Z2, 12);
    EXPECT_EQ(fullT.slots[1].faces[1].texture, 4);
}

class MapFiles : public ::testing::Test {
  protected:
    // Moves the working directory into a fresh temporary directory, so the relative names given to
    // write and loadMap resolve there. captureBoxesAndExits lets the tests inspect capturedBoxes()
    // afterwards.
    void SetUp() override {
        old = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / "korvane_world_maps";
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        captureBoxesAndExits();
    }
    void TearDown() override {
        // The old directory is restored before the removal, so the process is not sitting inside
        // the directory being deleted.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    // Binary mode writes the bytes unchanged.
    void write(const char *name, const Bytes &b) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
    }
    std::filesystem::path old, dir;
};

TEST_F(MapFiles, SmallerMapAfterALargerOne) {
    // big.map holds two unit rooms, at x 0..1 and x 5..6, and one solid pillar from 0.2 to 0.4
    // inside the first room.
    write("big.map", mapBytes({{{0, 0, 0, 1, 1, 1}, {1}}, {{5, 0, 0, 6, 1, 1}, {1}}},
                              {{{0.2, 0.2, 0.2, 0.4, 0.4, 0.4}, {1}}}));
    write("small.map", mapBytes({{{0, 0, 0, 1, 1, 1}, {1}}}, {}));
    loadMap("big.map");
    // (-5.5, 0.5, -0.5) is a point of the second room and (-0.3, 0.3, -0.3) a point of the pillar,
    // as the checks after the second load name them.
    EXPECT_TRUE(walkable(-5.5, 0.5, -0.5));
    EXPECT_FALSE(walkable(-0.3, 0.3, -0.3));
    // small.map has one room and no solids, so loading it must replace the larger tables, not
    // merge with them.
    loadMap("small.map");
    EXPECT_EQ(emptyBlocks.count, 1);
    EXPECT_EQ(fullBlocks.count, 0);
    EXPECT_FALSE(walkable(-5.5, 0.5, -0.5)); // the old second room is gone
    EXPECT_TRUE(walkable(-0.3, 0.3, -0.3));  // and so is the old pillar
    // A successful load shows no message box.
    EXPECT_TRUE(capturedBoxes().empty());
}

TEST_F(MapFiles, MissingFileGivesAnEmptyMapAndSaysSo) {
    write("room.map", mapBytes({{{0, 0, 0, 1, 1, 1}, {1}}}, {{{0, 0, 0, 1, 1, 1}, {1}}}));
    loadMap("room.map");
    // No map directory exists under the temporary one, so this load fails after room.map has
    // filled both tables.
    loadMap("map/absent.map");
    EXPECT_EQ(emptyBlocks.count, 0);
    EXPECT_EQ(fullBlocks.count, 0);
    ASSERT_EQ(capturedBoxes().size(), 1u);
    // The box text names the path that failed.
    EXPECT_NE(capturedBoxes()[0].text.find("map/absent.map"), std::string::npos);
}

} // namespace
