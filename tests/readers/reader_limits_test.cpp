// Small files whose counts announce far more entries than they hold: every
// reader returns once its table is full and the file has nothing left.
#include "glcontext.h"
#include "mapfile.h"
#include "matchfile.h"
#include "platform/wholefile.h"
#include "render/assets/texture.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/models/md2.h"
#undef slots // Qt's keyword, a field name of the game's block tables
#include "rules/world/map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

const std::string Huge = "2147483647"; // 2^31 - 1

class HugeCounts : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("korvane_limits_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        captureBoxesAndExits();
        resetMatch();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string &text) {
        const std::string path = (dir / "file.cfg").string();
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(HugeCounts, SettingsLevelList) {
    resetSettings();
    readSettingsFile(write("s 1.5 h 0 x 0 n " + Huge + " m a.map g G w W gr 0.5 t 1 f 0").c_str());
    EXPECT_EQ(settings.levelCount, MaxLevels);
    EXPECT_STREQ(settings.levels[0].mapFile, "a.map");
    EXPECT_FLOAT_EQ(settings.levels[0].gravity, 0.5f);
    EXPECT_STREQ(settings.levels[1].mapFile, ""); // rows the file never reached stay empty
}

TEST_F(HugeCounts, MatchActorsAndSpawnPoints) {
    // The one entry repeats into every free slot, as a failure mid-list does.
    readMatchFile(
        write("m 1 f 5 r 1 d D n " + Huge + " x 4 y -0.5 z 2 h 90 k 1 w 2 c 2 t 1 e 0").c_str());
    ASSERT_EQ(match.actorCount, CameraActor);
    EXPECT_DOUBLE_EQ(match.actors[0].x, 4);
    EXPECT_DOUBLE_EQ(match.actors[8].y, -0.5);
    EXPECT_EQ(match.actors[8].kind, 1);

    resetMatch();
    readMatchFile(write("m 1 f 5 r 1 d D n 1 x 4 y 0 z 2 h 90 k 1 w 2 c 2 t 1 e 0 s " + Huge +
                        " x 7 y 8 z 9 a 90")
                      .c_str());
    EXPECT_EQ(match.actorCount, 1);
    EXPECT_EQ(thisLevel.spawnCount, MaxSpawnPoints);
    EXPECT_DOUBLE_EQ(thisLevel.spawnPoints[0].heading, 90);
}

TEST_F(HugeCounts, WeaponRows) {
    readWeaponsFile(write("n " + Huge + " s 0.25 d 30 m 0.02 r 800 v 3 e 10").c_str());
    EXPECT_FLOAT_EQ(thisLevel.weaponRows[1].speed, 0.25f);
    EXPECT_EQ(thisLevel.weaponRows[1].energyCost, 10);
    EXPECT_EQ(thisLevel.weaponRows[0].damage, 0);
}

TEST(HugeCountsMapper, MatchFileReaders) {
    const std::string header = "GameMode 1 MaxFrag 5 Regeneration 1 Description D Actors ";
    const mapper::MatchActors m =
        mapper::readMatchActors(header + Huge + " x 1 y 2 z 3 h 4 k 5 w 6 c 7 t 8 e 9");
    EXPECT_EQ(m.actorCount, 2147483647);
    EXPECT_EQ(m.actorsRead, 1);
    EXPECT_EQ(m.actors[0].kind, 5);

    const mapper::MatchActors s = mapper::readMatchActors(
        header + "1 x 1 y 2 z 3 h 4 k 5 w 6 c 7 t 8 e 9 Spawns " + Huge + " x 1 y 2 z 3 a 4");
    EXPECT_EQ(s.spawnCount, 2147483647);
    EXPECT_EQ(s.spawns[0].z, 3);

    mapper::PersoValues v;
    mapper::readPersoHeader(header + Huge, v);
    EXPECT_EQ(v.actorCount, 0); // beyond 16 bits: the reading stops, the value stays
}

// Map counts are 16-bit words: 65535 is the most a file can announce.
std::vector<uint8_t> mapWithOneBlockAndHugeCounts() {
    std::vector<uint8_t> bytes = {0xFF, 0xFF};
    for (int c = 0; c < 6; ++c) {
        bytes.push_back(0x75);
        bytes.push_back(0x30); // 30000: coordinate 0
    }
    for (int f = 0; f < 18; ++f)
        bytes.push_back(uint8_t(f));
    return bytes;
}

TEST(HugeCountsMaps, GameReader) {
    const std::vector<uint8_t> data = mapWithOneBlockAndHugeCounts();
    BlockTable empty{}, full{};
    MapBytes bytes(data.data(), data.size());
    const MapReadResult r = readMapBytes(bytes, empty, full);
    EXPECT_EQ(r.emptyAnnounced, 65535);
    EXPECT_EQ(empty.count, MaxBlocks);
    EXPECT_EQ(empty.slots[1].X1, 0);
    EXPECT_EQ(empty.slots[1].faces[6].spare, 17);
    EXPECT_EQ(full.count, 0); // its count lies past the end of the file
}

TEST(HugeCountsMaps, MapperReader) {
    mapper::Document doc;
    const mapper::ReadReport r = mapper::decodeMap(mapWithOneBlockAndHugeCounts(), doc, false);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.inFile[0], 65535);
    EXPECT_EQ(doc.lists[0].count, 1);
    EXPECT_EQ(doc.lists[1].count, 0);
}

TEST(HugeCountsModels, Md2HeaderCounts) {
    // A valid empty header: magic, version, and every count at the offsets of the format.
    std::vector<uint8_t> header(68, 0);
    std::memcpy(header.data(), "IDP2", 4);
    header[4] = 8;
    const int countOffsets[] = {20, 24, 28, 32, 40}; // skins, vertices, st, triangles, frames
    for (int at : countOffsets) {
        std::vector<uint8_t> bytes = header;
        bytes[size_t(at)] = 0xFF;
        bytes[size_t(at) + 1] = 0xFF;
        bytes[size_t(at) + 2] = 0xFF;
        bytes[size_t(at) + 3] = 0x7F;
        ModelMesh mesh;
        EXPECT_FALSE(decodeMd2(bytes, LoadTransform{1, 1, 1, 0}, mesh)) << "offset " << at;
        EXPECT_EQ(mesh.numFrames, 0);
        EXPECT_TRUE(mesh.triangles.empty());
    }
}

// A refused file says why, for the line the game prints beside its box.
TEST(Refusals, ReadersNameTheReason) {
    std::string why;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(platform::readWholeFile("/nonexistent/korvane.cfg", 100, bytes, &why));
    EXPECT_NE(why.find("cannot be opened"), std::string::npos) << why;

    ModelMesh mesh;
    const LoadTransform same{1, 1, 1, 0};
    EXPECT_FALSE(decodeMd2(std::vector<uint8_t>(10, 0), same, mesh, &why));
    EXPECT_EQ(why, "file shorter than the header");
    std::vector<uint8_t> header(68, 0);
    header[20] = 255; // 255 skins
    EXPECT_FALSE(decodeMd2(header, same, mesh, &why));
    EXPECT_EQ(why, "counts beyond the reader's limits");
    header[20] = 0;
    header[40] = 1; // one frame of 40 bytes that the file lacks
    EXPECT_FALSE(decodeMd2(header, same, mesh, &why));
    EXPECT_EQ(why, "file shorter than its counts announce");

    BmpPicture picture;
    const uint8_t notBmp[40] = {'G', 'I', 'F'};
    EXPECT_FALSE(decodeBmp(notBmp, sizeof notBmp, picture, &why));
    EXPECT_EQ(why, "not a BMP file");
}

} // namespace
