// Every input that once crashed, hung or ballooned a reader, kept as a fixture:
// each reader must end on it with a clear result and its tables in bounds.
// Before Qt's headers, which take the word "slots".
#include "rules/world/map.h"

#include "glcontext.h"
#include "mapfile.h"
#include "matchfile.h"
#include "net/discovery/discovery.h"
#include "net/protocol/messages.h"
#include "render/assets/texture.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/models/md2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes readAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> fixtures(const std::string &reader) {
    std::vector<fs::path> out;
    const fs::path dir = fs::path(FIXTURES_DIR) / reader;
    if (fs::is_directory(dir))
        for (const auto &e : fs::directory_iterator(dir))
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Each reader run on one fixture; a failed expectation names the file.
const std::map<std::string, std::function<void(const fs::path &)>> readers = {
    {"game_map",
     [](const fs::path &p) {
         const Bytes b = readAll(p);
         MapBytes bytes(b.data(), b.size());
         readMapBytes(bytes, emptyBlocks, fullBlocks);
         EXPECT_GE(emptyBlocks.count, 0);
         EXPECT_LE(emptyBlocks.count, MaxBlocks);
         EXPECT_GE(fullBlocks.count, 0);
         EXPECT_LE(fullBlocks.count, MaxBlocks);
     }},
    {"mapper_map",
     [](const fs::path &p) {
         mapper::Document doc;
         mapper::decodeMap(readAll(p), doc, false);
         mapper::decodeMap(readAll(p), doc, true);
         for (const auto &list : doc.lists)
             EXPECT_LE(list.count, mapper::MaxBlocks);
     }},
    {"settings",
     [](const fs::path &p) {
         readSettingsFile(p.c_str());
         EXPECT_GE(settings.levelCount, 0);
         EXPECT_LE(settings.levelCount, MaxLevels);
     }},
    {"match",
     [](const fs::path &p) {
         resetMatch();
         readMatchFile(p.c_str());
         EXPECT_LE(match.actorCount, CameraActor); // slot 9 stays the camera
         EXPECT_GE(thisLevel.spawnCount, 0);
         EXPECT_LE(thisLevel.spawnCount, MaxSpawnPoints);
     }},
    {"weapons",
     [](const fs::path &p) {
         readWeaponsFile(p.c_str());
         EXPECT_EQ(thisLevel.weaponRows[0].damage, 0); // the hand is never filled
     }},
    {"md2",
     [](const fs::path &p) {
         ModelMesh mesh;
         if (!readMd2(mesh, p.c_str()))
             return;
         for (const MeshTriangle &t : mesh.triangles)
             for (int v : t.vertex) {
                 EXPECT_LT(v, mesh.numVerts);
             }
     }},
    {"mapper_match",
     [](const fs::path &p) {
         const Bytes b = readAll(p);
         const std::string text(b.begin(), b.end());
         mapper::PersoValues values;
         mapper::readPersoHeader(text, values);
         const mapper::MatchActors a = mapper::readMatchActors(text);
         EXPECT_LE(a.actorsRead, mapper::MaxMatchEntries);
     }},
    // Every picture fixture is one the loader must refuse.
    {"pcx",
     [](const fs::path &p) {
         SkinImage skin;
         skin.width = 64;
         skin.height = 32;
         EXPECT_FALSE(readPcxSkin(skin, p.c_str()));
         EXPECT_EQ(skin.width, 64);
         EXPECT_EQ(skin.height, 32);
         EXPECT_EQ(skin.indices, nullptr);
     }},
    {"bmp",
     [](const fs::path &p) {
         const Bytes b = readAll(p);
         BmpPicture picture;
         EXPECT_FALSE(decodeBmp(b.data(), b.size(), picture));
         EXPECT_EQ(picture.rgb, nullptr);
     }},
    // Network messages: whole and in bounds, or refused whole.
    {"net_client",
     [](const fs::path &p) {
         const Bytes b = readAll(p);
         static net::ServerMessage m;
         if (net::decodeServerMessage(b.data(), b.size(), m)) {
             EXPECT_LE(m.snapshot.actorCount, MaxActors);
             EXPECT_LE(m.snapshot.shotCount, MaxShots);
             EXPECT_LE(m.snapshot.eventCount, net::MaxEvents);
         }
     }},
    {"net_server",
     [](const fs::path &p) {
         const Bytes b = readAll(p);
         net::ClientMessage m;
         if (net::decodeClientMessage(b.data(), b.size(), m)) {
             EXPECT_LE(m.controls.count, net::MaxSentCommands);
             for (int i = 0; i < m.controls.count; ++i)
                 EXPECT_LE(m.controls.commands[i].weapon, 4);
             EXPECT_LE(m.say.text.size(), net::MaxChatBytes);
         }
     }},
    {"net_discovery",
     [](const fs::path &p) {
         const Bytes b = readAll(p);
         net::DiscoveryQuery q;
         net::DiscoveryAnswer a;
         if (net::decodeQuery(b.data(), b.size(), q)) {
             EXPECT_EQ(b.size(), net::discoveryQueryBytes());
         }
         if (net::decodeAnswer(b.data(), b.size(), a)) {
             EXPECT_LE(b.size(), net::discoveryQueryBytes());
         }
     }},
};

TEST(FuzzFindings, EveryReaderEndsOnEveryFixture) {
    captureBoxesAndExits();
    int seen = 0;
    for (const auto &[reader, run] : readers)
        for (const fs::path &p : fixtures(reader)) {
            SCOPED_TRACE(p.string());
            run(p);
            ++seen;
        }
    // No folder of the tree went unread.
    for (const auto &e : fs::directory_iterator(FIXTURES_DIR))
        EXPECT_TRUE(readers.count(e.path().filename().string())) << e.path();
    EXPECT_GT(seen, 0);
}

// A count that runs on after the file has ended must not keep the reader going
// (the entries it still adds are the table's business, not the reader's).
TEST(FuzzFindings, MatchCountPastTheEndAddsNothingFurther) {
    captureBoxesAndExits();
    const fs::path p = fs::path(FIXTURES_DIR) / "match" / "count-past-end.cfg";
    resetMatch();
    readMatchFile(p.c_str());
    EXPECT_STREQ(thisLevel.Description, "d");
    EXPECT_LE(match.actorCount, CameraActor);
    const mapper::MatchActors a =
        mapper::readMatchActors(std::string("a 1 a 1 a 1 a d a 2147483647"));
    EXPECT_EQ(a.actorsRead, 0);
}

// A picture the loader refuses ends the game with the loader's box, as a
// missing one does, and the slot keeps no texture name.
TEST(FuzzFindings, RefusedPicturesEndTheGameWithTheDibBox) {
    for (const char *name : {"width-0.bmp", "png-renamed.bmp", "header-only-4096x4096.bmp"}) {
        captureBoxesAndExits();
        capturedBoxes().clear();
        const std::string path = (fs::path(FIXTURES_DIR) / "bmp" / name).string();
        unsigned int table[2] = {};
        int code = -99;
        try {
            loadTexture(table, path.c_str(), 1);
        } catch (const ExitCalled &e) {
            code = e.code;
        }
        EXPECT_EQ(code, 0) << name;
        ASSERT_EQ(capturedBoxes().size(), 1u) << name;
        EXPECT_EQ(capturedBoxes()[0].text, "Failed to open DIB file " + path + ".\n");
        EXPECT_EQ(capturedBoxes()[0].caption, "Error");
        EXPECT_EQ(table[1], 0u) << name;
    }
}

void put16(Bytes &b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes &b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A 2 x 2 BMP with the given pixel bits, header height (negative: top row
// first), palette and raw rows as stored.
Bytes bmp2x2(int bits, int height, const Bytes &palette, const Bytes &rows) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, uint32_t(54 + palette.size()));
    put32(b, 14, 40);
    put32(b, 18, 2);
    put32(b, 22, uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, uint32_t(bits));
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), rows.begin(), rows.end());
    put32(b, 2, uint32_t(b.size()));
    return b;
}

// Picture: top row red, green; bottom row blue, white. Delivered bottom row
// first as RGB triples whatever the stored variant.
TEST(FuzzFindings, BmpVariantsArriveAsRgbRowsBottomFirst) {
    const Bytes want = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
    const Bytes palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    struct {
        const char *what;
        Bytes file;
    } cases[] = {
        {"24-bit, bottom row first",
         bmp2x2(24, 2, {}, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})},
        {"24-bit, top row first",
         bmp2x2(24, -2, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})},
        {"8-bit palette", bmp2x2(8, 2, palette, {2, 3, 0, 0, 0, 1, 0, 0})},
        {"32-bit", bmp2x2(32, 2, {}, {255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0})},
    };
    for (const auto &c : cases) {
        BmpPicture picture;
        ASSERT_TRUE(decodeBmp(c.file.data(), c.file.size(), picture)) << c.what;
        EXPECT_EQ(picture.width, 2) << c.what;
        EXPECT_EQ(picture.height, 2) << c.what;
        EXPECT_EQ(Bytes(picture.rgb.get(), picture.rgb.get() + 12), want) << c.what;
    }
    // The same picture one byte short of its last row is refused.
    Bytes cut = cases[0].file;
    cut.pop_back();
    BmpPicture picture;
    EXPECT_FALSE(decodeBmp(cut.data(), cut.size(), picture));
}

// Runs hold at most 63 pixels in two bytes: a file one byte too short for the
// announced size is refused, an exact one is read.
TEST(FuzzFindings, PcxDataMustBeAbleToHoldItsPixels) {
    Bytes header(128, 0);
    header[0] = 10;
    header[1] = 5;
    put16(header, 8, 125); // 126 x 1: two full runs
    Bytes exact = header;
    exact.insert(exact.end(), {0xFF, 7, 0xFF, 7});
    SkinImage skin;
    ASSERT_TRUE(decodePcxSkin(skin, exact.data(), exact.size()));
    EXPECT_EQ(skin.width, 126);
    EXPECT_EQ(skin.indices[125], 7);
    Bytes shortOne = exact;
    shortOne.pop_back();
    SkinImage refused;
    EXPECT_FALSE(decodePcxSkin(refused, shortOne.data(), shortOne.size()));
    EXPECT_EQ(refused.width, 0);
}

} // namespace
