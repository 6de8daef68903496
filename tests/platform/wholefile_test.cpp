// The one whole-file reader: what it gives back for each kind of file.
#include "platform/wholefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class WholeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("korvane_wholefile_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A file of size bytes counting 0, 1, 2... so a cut shows where it fell.
    std::string write(const char *name, size_t size) {
        const fs::path p = dir / name;
        std::ofstream out(p, std::ios::binary);
        for (size_t i = 0; i < size; ++i)
            out.put(char(i & 0xFF));
        return p.string();
    }
    fs::path dir;
};

TEST_F(WholeFile, EachKindOfFile) {
    // Sizes around the 64 KiB read chunk, where a cut is easiest to get wrong.
    const size_t Chunk = 65536;
    struct Case {
        const char *what;
        size_t size, limit;
        size_t want;
    } cases[] = {
        {"empty", 0, 10, 0},
        {"empty, no limit", 0, platform::NoFileLimit, 0},
        {"shorter than the limit", 5, 10, 5},
        {"equal to the limit", 10, 10, 10},
        {"longer than the limit", 11, 10, 10},
        {"limit zero", 11, 0, 0},
        {"several chunks, no limit", 3 * Chunk + 7, platform::NoFileLimit, 3 * Chunk + 7},
        {"one chunk exactly", Chunk, platform::NoFileLimit, Chunk},
        {"cut inside the second chunk", 3 * Chunk, Chunk + 3, Chunk + 3},
        {"cut at a chunk's end", 3 * Chunk, 2 * Chunk, 2 * Chunk},
    };
    for (const Case &c : cases) {
        const std::string path = write("file.bin", c.size);
        std::vector<uint8_t> out = {42}; // whatever was there before goes
        EXPECT_TRUE(platform::readWholeFile(path.c_str(), c.limit, out)) << c.what;
        ASSERT_EQ(out.size(), c.want) << c.what;
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], uint8_t(i & 0xFF)) << c.what << " at " << i;
    }
}

TEST_F(WholeFile, NothingToRead) {
    const std::string folder = (dir / "folder").string();
    fs::create_directories(folder);
    struct Case {
        const char *what;
        const char *path;
    } cases[] = {
        {"missing file", "/nonexistent/none.bin"},
        {"no path", nullptr},
        {"a folder", folder.c_str()}, // opens on Linux, but reading it fails
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> out = {42};
        EXPECT_FALSE(platform::readWholeFile(c.path, platform::NoFileLimit, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

} // namespace
