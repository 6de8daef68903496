/*
 * Checks that the editor's map writer and the game's map reader agree. A document built in the
 * editor is saved to a temporary file and read back by the game's loadMap. Each shipped map and
 * match file, read by the editor and written again, must give back its own bytes. expectSameBlocks
 * compares the count, both corners and faces 1 to 6 of every block, flipping the sign of y. The
 * map tests call captureBoxesAndExits before loading, and the shipped-map test then expects
 * capturedBoxes() to be empty.
 */
#include "document.h"
#include "mapfile.h"
#include "matchdata.h"

#include "glcontext.h"
#include "rules/world/map.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The editor keeps y negated; the game reads the file's own y.
void expectSameBlocks(const mapper::BlockList &edited, const BlockTable &read) {
    // ASSERT leaves the helper on a count mismatch, so the loop below never indexes slots the game
    // did not fill.
    ASSERT_EQ(int(read.count), edited.count);
    for (int n = 1; n <= edited.count; ++n) {
        const mapper::Block &e = edited.at(n);
        const Block &g = read.slots[n];
        EXPECT_NEAR(g.X1, e.x1, 1e-9) << n;
        EXPECT_NEAR(g.Y1, -e.y1, 1e-9) << n;
        EXPECT_NEAR(g.Z1, e.z1, 1e-9) << n;
        EXPECT_NEAR(g.X2, e.x2, 1e-9) << n;
        EXPECT_NEAR(g.Y2, -e.y2, 1e-9) << n;
        EXPECT_NEAR(g.Z2, e.z2, 1e-9) << n;
        for (int f = 1; f <= 6; ++f) {
            EXPECT_EQ(g.faces[f].texture, e.faces[f].texture) << n << " face " << f;
            EXPECT_EQ(g.faces[f].motion, e.faces[f].motion) << n << " face " << f;
            EXPECT_EQ(g.faces[f].spare, e.faces[f].spare) << n << " face " << f;
        }
    }
}

TEST(CrossMap, EditorSaveIsWhatTheGameLoads) {
    captureBoxesAndExits();
    mapper::Document doc;
    ASSERT_TRUE(mapper::newBlock(doc, mapper::EmptyList));
    ASSERT_TRUE(mapper::newBlock(doc, mapper::EmptyList));
    ASSERT_TRUE(mapper::newBlock(doc, mapper::FullList));
    // Slot 2 of the empty list is the second block added; corners of both signs check that y comes
    // back negated and x and z unchanged.
    mapper::Block &room = doc.empty().at(2);
    room.x1 = -12.5;
    room.y1 = 3.25;
    room.z1 = -4;
    room.x2 = 30.5;
    room.y2 = -6;
    room.z2 = 8.75;
    room.faces[1] = {12, 7, 3};
    room.faces[6] = {5, 0, 255};
    doc.full().at(1).faces[3] = {9, 4, 0};
    ASSERT_FALSE(mapper::checkSavable(doc).has_value());

    const std::string path =
        (std::filesystem::temp_directory_path() / "korvane_crossmap.map").string();
    ASSERT_TRUE(mapper::save(doc, QString::fromStdString(path)).ok);
    loadMap(path.c_str());
    // The file is removed before comparing, so a failed expectation leaves nothing behind in the
    // temporary folder.
    std::remove(path.c_str());
    expectSameBlocks(doc.empty(), emptyBlocks);
    expectSameBlocks(doc.full(), fullBlocks);
}

TEST(CrossMap, ShippedMapsReadAlikeInBothPrograms) {
    captureBoxesAndExits();
    for (const char *name : {"map/base1.map", "map/base2.map", "map/base3.map"}) {
        if (!std::filesystem::exists(name))
            GTEST_SKIP() << "the asset pack is not built";
        mapper::Document doc;
        mapper::ReadReport report = mapper::load(doc, name);
        EXPECT_TRUE(report.warning().isEmpty()) << name;
        loadMap(name);
        expectSameBlocks(doc.empty(), emptyBlocks);
        expectSameBlocks(doc.full(), fullBlocks);
        EXPECT_TRUE(capturedBoxes().empty()) << name;
        // Saved again by Mapper, byte for byte what assetgen wrote.
        std::ifstream file(name, std::ios::binary);
        const std::vector<uint8_t> shipped{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(mapper::encodeMap(doc), shipped) << name;
    }
}

TEST(CrossMap, ShippedMatchFilesAreWrittenByMappersWriter) {
    for (const char *name : {"Game.cfg", "Game2.cfg", "Game3.cfg"}) {
        if (!std::filesystem::exists(name))
            GTEST_SKIP() << "the asset pack is not built";
        std::ifstream file(name, std::ios::binary);
        const std::string shipped{std::istreambuf_iterator<char>(file), {}};
        const mapper::MatchRead read = mapper::readMatchData(shipped);
        EXPECT_TRUE(read.whole && read.warning.isEmpty()) << name;
        // Read and saved again by Mapper without an edit: the same bytes.
        EXPECT_EQ(mapper::encodeMatch(read.data), shipped) << name;
    }
}

} // namespace
