// Editor rules without a window: the map file, the block operations, view
// geometry and the match file readers.
#include "document.h"
#include "doorway.h"
#include "mapcheck.h"
#include "mapfile.h"
#include "matchfile.h"
#include "viewmath.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mapper;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes a 16-bit word high byte first, the order the map file uses: 30000 (0x7530) gives 0x75
// then 0x30.
void putWord(Bytes &b, unsigned w) {
    b.push_back(uint8_t(w >> 8));
    b.push_back(uint8_t(w & 0xFF));
}

// A file image with blocks whose x1 word is the block's index.
Bytes mapBytes(unsigned empties, unsigned fulls) {
    // Per list: a count word, then for each block six coordinate words and 18 face bytes, 30 bytes
    // a block, so mapBytes(2, 2) is 2 + 60 + 2 + 60 = 124 bytes; the face bytes run 0 to 17 in
    // order.
    Bytes b;
    for (unsigned count : {empties, fulls}) {
        putWord(b, count);
        for (unsigned i = 0; i < count; ++i) {
            putWord(b, 30000 + i);
            for (int k = 0; k < 5; ++k)
                putWord(b, 30000);
            for (int k = 0; k < 18; ++k)
                b.push_back(uint8_t(k));
        }
    }
    return b;
}

Block blockAt(double x1, double y1, double z1, double x2, double y2, double z2) {
    Block b;
    b.x1 = x1, b.y1 = y1, b.z1 = z1, b.x2 = x2, b.y2 = y2, b.z2 = z2;
    return b;
}

// Appends without newBlock: the count is raised first and the block stored at the new count, since
// slots run from 1.
void addBlock(Document &doc, ListKind list, const Block &b) {
    BlockList &bl = doc.lists[list];
    bl.at(++bl.count) = b;
}

// Gives an empty vector when the file cannot be opened, which then differs from any expected
// contents.
Bytes fileBytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return Bytes(data.begin(), data.end());
}

// On failure the ASSERT returns from this helper only; the calling test carries on.
void writeFile(const QString &path, const Bytes &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
}

} // namespace

// ------------------------------------------------------------------ map file

TEST(MapFile, NewBlockIsStoredAroundTheOrigin) {
    // Expected bytes: count 1, first corner (-1, 1, -1) as three 29900 words, second corner (1,
    // -1, 1) as three 30100 words, faces 1 to 6 of three bytes each, then a zero count for the
    // full list.
    Document doc;
    ASSERT_TRUE(newBlock(doc, EmptyList));
    doc.empty().at(1).faces[1] = Face{10, 2, 255};
    Bytes want = {0, 1};
    for (int k = 0; k < 3; ++k)
        putWord(want, 29900);
    for (int k = 0; k < 3; ++k)
        putWord(want, 30100);
    want.insert(want.end(), {10, 2, 255});
    want.insert(want.end(), {1, 0, 0}); // a new room's floor and walls
    for (int f = 3; f <= 6; ++f)
        want.insert(want.end(), {2, 0, 0});
    want.insert(want.end(), {0, 0});
    EXPECT_EQ(encodeMap(doc), want);
}

// Each coordinate becomes 30000 plus a hundred times its value, with y's sign flipped: 30.5 on x
// gives 33050 (0x811A), 1.0 on y gives 29900. Halves go to the even word (30012.5 to 30012,
// 30037.5 to 30038), and values past the 16-bit range come back unclamped as 65536 and -1.
TEST(MapFile, CoordinateWords) {
    struct Case {
        double c;
        int axis;
        double word;
    } cases[] = {
        {0.0, 0, 30000},    {1.0, 0, 0x7594},   {-1.0, 2, 0x74CC}, {-300.0, 0, 0},
        {355.35, 2, 65535}, {30.5, 0, 0x811A},  {0.125, 0, 30012}, {0.375, 0, 30038},
        {-0.125, 0, 29988}, {-0.125, 1, 30012}, {1.0, 1, 29900},   {-355.35, 1, 65535},
        {300.0, 1, 0},      {355.36, 0, 65536}, {-300.01, 0, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wordFromCoordinate(c.c, c.axis), c.word) << c.c << " axis " << c.axis;
    // The inverse: (0x811A - 30000) / 100 = 30.5 on x, and 29900 on y gives +1.
    EXPECT_DOUBLE_EQ(coordinateFromWord(0x811A, 0), 30.5);
    EXPECT_DOUBLE_EQ(coordinateFromWord(29900, 1), 1.0);
}

TEST(MapFile, RoundTripKeepsEveryValue) {
    Document doc;
    // Values at both ends of the file's range (-300, 355.35) and hundredths such as 0.01 must
    // survive encodeMap then decodeMap within 1e-9.
    Block a = blockAt(-3.5, 30.5, -300, 355.35, -1.25, 0.01);
    for (int f = 1; f <= 6; ++f)
        a.faces[size_t(f)] = Face{int16_t(f), int16_t(0x0D), int16_t(0x1A)};
    addBlock(doc, EmptyList, a);
    addBlock(doc, FullList, blockAt(1, 2, 3, 4, 5, 6));
    addBlock(doc, FullList, blockAt(-1, -2, -3, 10, 0.0, 12));

    Document back;
    // With false the read replaces the document's blocks; the import tests below pass true to
    // append.
    const ReadReport report = decodeMap(encodeMap(doc), back, false);
    EXPECT_TRUE(report.warning().isEmpty());
    ASSERT_EQ(back.empty().count, 1);
    ASSERT_EQ(back.full().count, 2);
    // k runs over the six coordinates: k / 3 picks the corner, k % 3 the axis.
    for (int l = 0; l < 2; ++l)
        for (int n = 1; n <= doc.lists[l].count; ++n)
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(back.lists[l].at(n).coord(k / 3, k % 3),
                            doc.lists[l].at(n).coord(k / 3, k % 3), 1e-9);
    EXPECT_EQ(back.empty().at(1).faces[6].spare, 0x1A);
    EXPECT_FALSE(back.empty().at(1).selected()); // loading leaves the flags alone
}

// Two zero count words: the read empties a document that held a block in each list, and warns of
// nothing.
TEST(MapFile, FourZeroBytesAreAnEmptyMap) {
    Document doc;
    newBlock(doc, EmptyList);
    newBlock(doc, FullList);
    const ReadReport report = decodeMap(Bytes{0, 0, 0, 0}, doc, false);
    EXPECT_TRUE(report.warning().isEmpty());
    EXPECT_EQ(doc.empty().count, 0);
    EXPECT_EQ(doc.full().count, 0);
}

// Cuts of mapBytes(2, 2): 0 or 1 byte holds no count word; 2 + 30 + 29 stops one byte short of the
// second empty block and keeps one; 2 + 60 ends before the full list's count; 2 + 60 + 2 + 30
// keeps one full block. Every cut is marked truncated and warned of.
TEST(MapFile, TruncatedFileKeepsWholeBlocksAndSaysSo) {
    struct Case {
        size_t keep;
        int empties, fulls;
    } cases[] = {
        {0, 0, 0}, {1, 0, 0}, {2 + 30 + 29, 1, 0}, {2 + 60, 2, 0}, {2 + 60 + 2 + 30, 2, 1},
    };
    const Bytes whole = mapBytes(2, 2);
    for (const Case &c : cases) {
        Document doc;
        const ReadReport report =
            decodeMap(Bytes(whole.begin(), whole.begin() + long(c.keep)), doc, false);
        EXPECT_TRUE(report.truncated) << c.keep;
        EXPECT_FALSE(report.warning().isEmpty());
        EXPECT_EQ(doc.empty().count, c.empties) << c.keep;
        EXPECT_EQ(doc.full().count, c.fulls) << c.keep;
    }
}

// 103 empty blocks overflow the list, so 3 are dropped, yet the reader still steps over their 90
// bytes: full block 2's x1 word 30001 reads back as 0.01, showing the second list starts where it
// should.
TEST(MapFile, LongListIsReadUpToCapacityAndTheSecondListStillFound) {
    Document doc;
    const ReadReport report = decodeMap(mapBytes(103, 2), doc, false);
    EXPECT_EQ(doc.empty().count, MaxBlocks);
    EXPECT_EQ(report.dropped[EmptyList], 3);
    EXPECT_EQ(doc.full().count, 2);
    EXPECT_DOUBLE_EQ(doc.full().at(2).x1, 0.01);
    EXPECT_TRUE(report.warning().contains(QStringLiteral("103")));

    // An import fills only the room that is left.
    Document held;
    // 99 held plus 3 imported leaves room for only one, so 2 of the 3 are dropped.
    for (int i = 0; i < 99; ++i)
        newBlock(held, EmptyList);
    const ReadReport imported = decodeMap(mapBytes(3, 0), held, true);
    EXPECT_EQ(held.empty().count, MaxBlocks);
    EXPECT_EQ(imported.dropped[EmptyList], 2);
}

// The first import selects its blocks and selectNone clears them; the second import must select
// only what it appends: empty 2 and full 3 and 4.
TEST(MapFile, ImportAppendsAndSelectsWhatItAdds) {
    const Bytes file = mapBytes(1, 2);
    Document doc;
    decodeMap(file, doc, true);
    selectNone(doc);
    decodeMap(file, doc, true);
    EXPECT_EQ(doc.empty().count, 2);
    EXPECT_EQ(doc.full().count, 4);
    EXPECT_FALSE(doc.empty().at(1).selected());
    EXPECT_TRUE(doc.empty().at(2).sel1 && doc.empty().at(2).sel2);
    EXPECT_FALSE(doc.full().at(2).selected());
    EXPECT_TRUE(doc.full().at(3).sel1 && doc.full().at(4).sel2);
}

// Each case spoils a document of one empty and two full blocks; save must refuse it, name the
// block, field and value in its message, and leave the good file already at the path byte for
// byte.
TEST(MapFile, UnstorableDocumentsAreRefusedAndTheFileKept) {
    struct Case {
        const char *what;
        std::function<void(Document &)> spoil;
        QStringList named;
    } cases[] = {
        {"x too far", [](Document &d) { d.full().at(2).x2 = 400; }, {"plein 2", "x2", "400"}},
        {"y too high", [](Document &d) { d.empty().at(1).y1 = 300.01; }, {"vide 1", "y1"}},
        {"z too low", [](Document &d) { d.empty().at(1).z1 = -300.01; }, {"vide 1", "z1"}},
        {"texture above a byte",
         [](Document &d) { d.full().at(1).faces[3].texture = 256; },
         {"plein 1", "texture", "256", "face 3"}},
        {"negative spare",
         [](Document &d) { d.empty().at(1).faces[6].spare = -1; },
         {"spare", "-1"}},
        {"100 full blocks",
         [](Document &d) {
             // newBlock refuses once the list holds GameMaxBlocks, ending the loop at the game's
             // limit; the count is then forced to MaxBlocks.
             while (newBlock(d, FullList)) {
             }
             d.full().count = MaxBlocks; // as a file read with one too many leaves it
         },
         {"100", "99"}},
    };
    // QTemporaryDir deletes the folder and the file in it when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.map"));
    const Bytes good = mapBytes(1, 1);
    for (const Case &c : cases) {
        writeFile(path, good);
        Document doc;
        newBlock(doc, EmptyList);
        newBlock(doc, FullList);
        newBlock(doc, FullList);
        c.spoil(doc);
        const SaveResult result = save(doc, path);
        EXPECT_FALSE(result.ok) << c.what;
        for (const QString &word : c.named)
            EXPECT_TRUE(result.message.contains(word))
                << c.what << ": " << result.message.toStdString();
        EXPECT_EQ(fileBytes(path), good) << c.what;
    }
    // Face values of the unsaved faces 0 and 7 are no concern of the file.
    Document doc;
    newBlock(doc, EmptyList);
    doc.empty().at(1).faces[7].texture = 999;
    EXPECT_TRUE(save(doc, path).ok);
}

TEST(MapFile, FailedWritesAreReportedAndLeaveTheOldFile) {
    QTemporaryDir dir;
    Document doc;
    newBlock(doc, FullList);

    // A path in a folder that does not exist, then the folder itself as the path: both must fail,
    // the first with a message.
    const SaveResult missing = save(doc, dir.filePath(QStringLiteral("nowhere/base1.map")));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.message.isEmpty());

    const SaveResult folder = save(doc, dir.path());
    EXPECT_FALSE(folder.ok);

    const QString locked = dir.filePath(QStringLiteral("locked.map"));
    const Bytes good = mapBytes(0, 0);
    writeFile(locked, good);
    // With read-only permissions the save fails, says so in French, and the file keeps its bytes.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const SaveResult readOnly = save(doc, locked);
    EXPECT_FALSE(readOnly.ok);
    EXPECT_TRUE(readOnly.message.contains(QStringLiteral("lecture seule")));
    EXPECT_EQ(fileBytes(locked), good);

    // A good save replaces a longer file entirely, and a Windows path works.
    const QString target = dir.filePath(QStringLiteral("base1.map"));
    // The old file, mapBytes(3, 3), is 184 bytes; the new one, an empty list and one full block,
    // is 2 + 2 + 30 = 34, so equality shows the file was cut to length. The backslashes must still
    // reach the same file.
    writeFile(target, mapBytes(3, 3));
    QString windowsPath = target;
    windowsPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const SaveResult ok = save(doc, windowsPath);
    EXPECT_TRUE(ok.ok) << ok.message.toStdString();
    EXPECT_EQ(fileBytes(target), encodeMap(doc));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left behind
}

// A failed open reports opened false and a warning, and the document keeps its one block.
TEST(MapFile, UnreadableFileChangesNothing) {
    Document doc;
    newBlock(doc, EmptyList);
    const ReadReport report = load(doc, QStringLiteral("/nonexistent/base1.map"));
    EXPECT_FALSE(report.opened);
    EXPECT_FALSE(report.warning().isEmpty());
    EXPECT_EQ(doc.empty().count, 1);
}

// ------------------------------------------------------------------ block operations

TEST(Blocks, NewBlocksHaveTheirOwnFacesWhateverTheSlotHeld) {
    // Collects the textures of faces 1 to 6 into a 0-based array for comparison.
    const auto faceTextures = [](const Block &b) {
        std::array<int, 6> t{};
        for (int f = 1; f <= 6; ++f)
            t[size_t(f - 1)] = b.faces[size_t(f)].texture;
        return t;
    };
    // A room: ceiling, floor and walls all drawn, nothing moving.
    Document fresh;
    newBlock(fresh, EmptyList);
    newBlock(fresh, FullList);
    EXPECT_EQ(faceTextures(fresh.empty().at(1)), (std::array<int, 6>{3, 1, 2, 2, 2, 2}));
    EXPECT_EQ(faceTextures(fresh.full().at(1)), (std::array<int, 6>{2, 2, 2, 2, 2, 2}));

    // The slot's old faces (an earlier map's, an animated crate's) do not come back.
    Document doc;
    // Slot 1 of each list is filled with faces {9, 2, 7}; nouveau then empties the document, and
    // the blocks made in those slots again must get fresh faces with motion and spare 0.
    for (ListKind list : {EmptyList, FullList}) {
        newBlock(doc, list);
        for (Face &f : doc.lists[list].at(1).faces)
            f = Face{9, 2, 7};
    }
    nouveau(doc);
    for (ListKind list : {EmptyList, FullList}) {
        newBlock(doc, list);
        newBlock(doc, list);
        const Block &b = doc.lists[list].at(1);
        EXPECT_EQ(faceTextures(b), faceTextures(fresh.lists[list].at(1))) << list;
        for (const Face &f : b.faces)
            EXPECT_TRUE(f.motion == 0 && f.spare == 0) << list;
        // Each new block comes with its corners selected: block 1 keeps sel1 after block 2 is
        // added.
        EXPECT_TRUE(b.sel1 && doc.lists[list].at(2).sel2);
    }
}

// The refusal is per list: the full list still takes a block after the empty list reaches
// GameMaxBlocks.
TEST(Blocks, ANewBlockPastWhatTheGameReadsIsRefused) {
    Document crowded;
    for (int i = 0; i < GameMaxBlocks; ++i)
        ASSERT_TRUE(newBlock(crowded, EmptyList));
    EXPECT_FALSE(newBlock(crowded, EmptyList));
    EXPECT_EQ(crowded.empty().count, GameMaxBlocks);
    EXPECT_TRUE(newBlock(crowded, FullList));
}

TEST(Blocks, DeleteClosesUpAndLeavesNothingSelected) {
    Document doc;
    for (int i = 1; i <= 4; ++i)
        addBlock(doc, EmptyList, blockAt(i, 0, 0, i + 1, 0, 0));
    addBlock(doc, FullList, blockAt(9, 0, 0, 9, 0, 0));
    addBlock(doc, FullList, blockAt(8, 0, 0, 8, 0, 0));
    doc.empty().at(2).sel1 = true;
    doc.empty().at(3).sel2 = true;
    doc.full().at(1).sel2 = true;
    // A block goes if either corner is selected: empty 2 and 3 and full 1, three in all. The rest
    // move down to close the gap, so empty 4 becomes empty 2.
    EXPECT_EQ(deleteSelected(doc), 3);
    ASSERT_EQ(doc.empty().count, 2);
    EXPECT_EQ(doc.empty().at(1).x1, 1);
    EXPECT_EQ(doc.empty().at(2).x1, 4);
    ASSERT_EQ(doc.full().count, 1);
    EXPECT_EQ(doc.full().at(1).x1, 8);
    // A freed slot that comes back into use is not selected.
    doc.empty().count = 4;
    doc.full().count = 2;
    for (int l = 0; l < 2; ++l)
        for (int n = 1; n <= doc.lists[l].count; ++n)
            EXPECT_FALSE(doc.lists[l].at(n).selected()) << l << " " << n;
}

TEST(Blocks, MirrorThenDebugMap) {
    Document doc;
    addBlock(doc, EmptyList, blockAt(1, 1, 1, 3, -1, 3));
    selectAll(doc);
    // Mirroring on x negates x of both selected corners: 1 to -1 and 3 to -3, leaving x1 above x2.
    mirror(doc, {true, false, false});
    const Block &b = doc.empty().at(1);
    EXPECT_EQ(b.x1, -1);
    EXPECT_EQ(b.x2, -3);
    // orderCorners then swaps so that x1 ≤ x2 and z1 ≤ z2, while y keeps the first corner above:
    // y1 1 over y2 -1.
    orderCorners(doc);
    EXPECT_EQ(b.x1, -3);
    EXPECT_EQ(b.y1, 1);
    EXPECT_EQ(b.z1, 1);
    EXPECT_EQ(b.x2, -1);
    EXPECT_EQ(b.y2, -1);
    EXPECT_EQ(b.z2, 3);

    // One selected corner: only that corner turns; no axis: nothing.
    Document one;
    addBlock(one, FullList, blockAt(1, 2, 3, 4, 5, 6));
    one.full().at(1).sel2 = true;
    // With only sel2 set, no axis leaves x2 at 4, and all three axes negate the second corner
    // only: x1 stays 1, while y2 and z2 become -5 and -6.
    mirror(one, {false, false, false});
    EXPECT_EQ(one.full().at(1).x2, 4);
    mirror(one, {true, true, true});
    EXPECT_EQ(one.full().at(1).x1, 1);
    EXPECT_EQ(one.full().at(1).y2, -5);
    EXPECT_EQ(one.full().at(1).z2, -6);
}

TEST(Blocks, SuperposeOnYOnly) {
    Document doc;
    addBlock(doc, EmptyList, blockAt(0, 9, 0, 1, 1, 1)); // not selected
    addBlock(doc, EmptyList, blockAt(2, 5, 2, 3, 4, 3));
    addBlock(doc, FullList, blockAt(6, 7, 8, 10, 11, 12));
    doc.empty().at(2).sel2 = true; // the reference: y 4
    doc.full().at(1).sel1 = doc.full().at(1).sel2 = true;
    // Every selected corner takes the reference's y on the chosen axis only. Empty 2's own
    // unselected first corner keeps y 5, and unselected empty 1 keeps 9.
    ASSERT_TRUE(superpose(doc, {false, true, false}));
    EXPECT_EQ(doc.empty().at(1).y1, 9);
    EXPECT_EQ(doc.empty().at(2).y1, 5);
    EXPECT_EQ(doc.full().at(1).y1, 4);
    EXPECT_EQ(doc.full().at(1).y2, 4);
    EXPECT_EQ(doc.full().at(1).x1, 6);
    EXPECT_EQ(doc.full().at(1).z2, 12);

    selectNone(doc);
    // With nothing selected there is no reference, so superpose returns false.
    EXPECT_FALSE(superpose(doc, {true, true, true}));
}

TEST(Blocks, MergeIsStrictAndKeepsRolesAndLists) {
    struct Case {
        double second;
        double after;
    } cases[] = {{0.4, 0.0}, {0.5, 0.5}, {-0.4, 0.0}, {-0.5, -0.5}};
    // Threshold 0.5 is strict: a gap of 0.4 pulls block 2's x1 onto block 1's 0, while a gap of
    // exactly 0.5 leaves it, on either side. Block 1 does not move in these cases.
    for (const Case &c : cases) {
        Document doc;
        addBlock(doc, EmptyList, blockAt(0, 0, 0, 5, 5, 5));
        addBlock(doc, EmptyList, blockAt(c.second, 20, 20, 20, 20, 20));
        merge(doc, 0.5, false);
        EXPECT_EQ(doc.empty().at(2).x1, c.after) << c.second;
        EXPECT_EQ(doc.empty().at(1).x1, 0.0);
    }
    // x2 is never pulled onto x1, and the lists stay apart.
    Document doc;
    addBlock(doc, EmptyList, blockAt(0, 0, 0, 5, 5, 5));
    addBlock(doc, EmptyList, blockAt(9, 9, 9, 0.2, 9, 9));
    addBlock(doc, FullList, blockAt(0.3, 9, 9, 9, 9, 9));
    merge(doc, 0.5, false);
    EXPECT_EQ(doc.empty().at(2).x2, 0.2);
    EXPECT_EQ(doc.full().at(1).x1, 0.3);

    // By selection: only the selected corner of block j moves; i may be unselected.
    Document sel;
    addBlock(sel, FullList, blockAt(0, 0, 0, 5, 5, 5));
    addBlock(sel, FullList, blockAt(0.2, 0.2, 0.2, 5.2, 5.2, 5.2));
    sel.full().at(2).sel2 = true;
    // Only block 2's selected second corner is pulled: x2 and z2 go from 5.2 to block 1's 5, while
    // its unselected x1 0.2 stays although within reach.
    merge(sel, 0.5, true);
    EXPECT_EQ(sel.full().at(2).x1, 0.2);
    EXPECT_EQ(sel.full().at(2).x2, 5.0);
    EXPECT_EQ(sel.full().at(2).z2, 5.0);
}

TEST(Blocks, MergeReportsProgressPerList) {
    Document doc;
    for (int i = 0; i < 4; ++i)
        newBlock(doc, EmptyList);
    newBlock(doc, FullList);
    std::vector<int> seen;
    // Progress is a percentage within each list: four empty blocks give 25, 50, 75 and 100, then
    // the one full block gives 100 again.
    merge(doc, 0, false, [&](int p) { seen.push_back(p); });
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100, 100}));
}

// ------------------------------------------------------------------ views

TEST(Views, NewBlockIsATwoUnitSquareAroundTheCentreInEveryView) {
    Document doc;
    newBlock(doc, EmptyList);
    for (int v = 0; v < 3; ++v) {
        Scene scene;
        // The default ViewState puts the origin at (20, 20), so the block's corners at -1 and 1
        // land on 19 and 21 in each of the three views.
        draw(scene, doc, v, ViewState{});
        ASSERT_EQ(scene.boxes.size(), 1u);
        const Box &b = scene.boxes[0];
        EXPECT_EQ(std::min(b.x1, b.x2), 19) << v;
        EXPECT_EQ(std::max(b.x1, b.x2), 21) << v;
        EXPECT_EQ(std::min(b.y1, b.y2), 19) << v;
        EXPECT_EQ(std::max(b.y1, b.y2), 21) << v;
        EXPECT_EQ(b.colour, colourTable[2]);
        EXPECT_EQ(scene.crosses.size(), 4u); // both corners selected
    }
    // One selected corner is enough for the selected colour, and only it has a cross.
    doc.empty().at(1).sel2 = false;
    newBlock(doc, FullList);
    doc.full().at(1).sel1 = doc.full().at(1).sel2 = false;
    Scene scene;
    draw(scene, doc, FrontView, ViewState{});
    EXPECT_EQ(scene.boxes[0].colour, colourTable[2]);
    EXPECT_EQ(scene.boxes[1].colour, colourTable[1]);
    ASSERT_EQ(scene.crosses.size(), 2u);
    EXPECT_EQ(scene.crosses[0].x1, 18.5); // on the first corner (-1, 1): view (19, 19)
    EXPECT_EQ(scene.crosses[0].y1, 18.5);
}

TEST(Views, GridHasFourteenLinesEachWayAtStepThree) {
    ViewState state;
    state.offH = 0.5f;
    Scene scene;
    // Vertical lines sit at offH plus multiples of the step: 0.5, 3.5, … 39.5, fourteen within the
    // span of 40. The vertical axis moves with them to 20.5.
    addGrid(scene, state, 3, GridColour);
    int vertical = 0, horizontal = 0;
    double lastVertical = 0;
    for (const Line &l : scene.grid) {
        if (l.x1 == l.x2) {
            ++vertical;
            lastVertical = l.x1;
        } else {
            ++horizontal;
        }
    }
    EXPECT_EQ(vertical, 14);
    EXPECT_EQ(horizontal, 14);
    EXPECT_EQ(lastVertical, 39.5);
    ASSERT_EQ(scene.axes.size(), 2u);
    EXPECT_EQ(scene.axes[1].x1, 20.5);

    // A view wider than its span draws the grid over all it shows.
    Scene wide;
    const ViewRect seen{-10, 0, 50, 40};
    addGrid(wide, state, 3, GridColour, &seen);
    double leftmost = 1e9;
    for (const Line &l : wide.grid)
        if (l.x1 == l.x2)
            leftmost = std::min(leftmost, l.x1);
    // With the visible rect starting at -10, the lines carry on left in the same series down to
    // 0.5 - 3 × 3 = -8.5.
    EXPECT_EQ(leftmost, -8.5);
}

TEST(Views, ANewFighterLandsWhereThePointerSaysOnTheFloorUnderIt) {
    // A room 10 wide and 4 high with its floor at y 0, and a crate 1 high in it.
    Document doc;
    newBlock(doc, EmptyList);
    newBlock(doc, FullList);
    Block &room = doc.empty().at(1);
    room.x1 = -5, room.y1 = 4, room.z1 = -5, room.x2 = 5, room.y2 = 0, room.z2 = 5;
    Block &crate = doc.full().at(1);
    crate.x1 = 2, crate.y1 = 0, crate.z1 = 2, crate.x2 = 4, crate.y2 = 1, crate.z2 = 4;
    const ViewState at{}; // the origin at (20, 20)
    struct Case {
        int view;
        float px, py;
        double snap;
        EditorPoint lands;
        bool onFloor;
    } cases[] = {
        {TopView, 21.3f, 19.2f, 0, {1.3, 0.48, -0.8}, true}, // feet on the room's floor
        {TopView, 21.3f, 19.2f, 0.5, {1.5, 0.48, -1}, true}, // the grid's step
        {TopView, 23, 23, 0, {3, 1.48, 3}, true},            // on the crate
        {FrontView, 21, 17, 0, {1, 0.48, 0}, true},          // from head height down
        {SideView, 18, 17, 0, {0, 0.48, -2}, true},          // the side view gives z
        {TopView, 35, 35, 0, {15, 2, 15}, false},            // over no room: stays
        {FrontView, 21, 22, 0, {1, -2, 0}, false},           // under the floor: stays
    };
    // In the top view the pointer gives x = px - 20 and z = py - 20, so (21.3, 19.2) is (1.3,
    // -0.8). The fighter drops to the first floor below, y 0, or to the crate's top, 1, and stands
    // 0.48 above it. Snap 0.5 rounds 1.3 to 1.5 and -0.8 to -1.
    for (const Case &c : cases) {
        // Starts opposite the expected answer, so a call that never wrote it would fail.
        bool onFloor = !c.onFloor;
        const EditorPoint p = placeAtPointer(doc, c.view, at, c.px, c.py, c.snap, 0, &onFloor);
        EXPECT_NEAR(p.x, c.lands.x, 1e-12) << c.view << " " << c.px;
        EXPECT_NEAR(p.y, c.lands.y, 1e-12) << c.view << " " << c.px;
        EXPECT_NEAR(p.z, c.lands.z, 1e-12) << c.view << " " << c.px;
        EXPECT_EQ(onFloor, c.onFloor) << c.view << " " << c.px;
    }
    // defaultPlace stands a fighter at x 0 on the room's floor, again 0.48 above it.
    const EditorPoint first = defaultPlace(doc, 0);
    EXPECT_NEAR(first.y, 0.48, 1e-9);
    EXPECT_EQ(first.x, 0);

    // The ghost is drawn where the one added will be, in its own colour.
    Scene ghost, added;
    // The ghost and a fighter added at the same point through setFromEditorPoint must give one
    // circle with the same centre and radius.
    drawGhost(ghost, {1.3, 0.48, -0.8}, false, TopView, at);
    MatchData m;
    m.fighters.push_back({});
    setFromEditorPoint(m.fighters[0].x, m.fighters[0].y, m.fighters[0].z, {1.3, 0.48, -0.8});
    drawMatch(added, m, MatchSelection{}, TopView, at);
    ASSERT_EQ(ghost.circles.size(), 1u);
    EXPECT_DOUBLE_EQ(ghost.circles[0].cx, added.circles[0].cx);
    EXPECT_DOUBLE_EQ(ghost.circles[0].cy, added.circles[0].cy);
    EXPECT_DOUBLE_EQ(ghost.circles[0].radius, added.circles[0].radius);
    EXPECT_EQ(ghost.circles[0].colour, GhostColour);
    // Over nothing to stand on, it says so by its colour.
    Scene inTheAir;
    drawGhost(inTheAir, {15, 2, 15}, true, FrontView, at, false);
    for (const Circle &c : inTheAir.circles)
        EXPECT_EQ(c.colour, GhostInTheAirColour);
    for (const Line &l : inTheAir.crosses)
        EXPECT_EQ(l.colour, GhostInTheAirColour);
}

// A new block's first corner sits at view (19, 19) in the front view. A pick hits only when both
// distances are under 0.5, so 19.49 hits, 19.5 and 18.5 miss, and (19.2, 18.6) hits at 0.2 and
// 0.4.
TEST(Views, PickToleranceIsStrict) {
    struct Case {
        float px, py;
        bool hit;
    } cases[] = {
        {19.0f, 19.0f, true}, // on the first corner (-1, 1)
        {19.49f, 19.0f, true}, {19.5f, 19.0f, false}, {18.5f, 19.0f, false},
        {19.0f, 19.5f, false}, {19.0f, 18.5f, false}, {19.2f, 18.6f, true},
    };
    for (const Case &c : cases) {
        Document doc;
        newBlock(doc, EmptyList);
        selectNone(doc);
        EXPECT_EQ(pickCorners(doc, FrontView, ViewState{}, c.px, c.py, false), c.hit ? 1 : 0)
            << c.px << "," << c.py;
        // A hit selects the first corner only; the second stays off, as selectNone left it.
        EXPECT_EQ(doc.empty().at(1).sel1, c.hit);
        EXPECT_FALSE(doc.empty().at(1).sel2);
    }
}

TEST(Views, MultipleSelectionTogglesEveryCornerUnderThePointer) {
    for (bool multi : {false, true}) {
        Document doc;
        newBlock(doc, FullList);
        newBlock(doc, EmptyList);
        // Both blocks' first corners share one spot in the top view. A single pick stops at the
        // empty block, while a multiple pick also toggles the full block's sel1 off.
        selectNone(doc);
        doc.full().at(1).sel1 = true; // a second click would deselect it
        // Top view: first corners at (x, z) = (-1, -1), view (19, 19).
        pickCorners(doc, TopView, ViewState{}, 19.1f, 19.1f, multi);
        EXPECT_TRUE(doc.empty().at(1).sel1); // empty blocks come first
        EXPECT_EQ(doc.full().at(1).sel1, !multi);
    }
}

TEST(Views, DragMovesSelectedCornersBySpeedTenths) {
    struct Case {
        int view;
        int speed;
        double dx, dy;
        double x, y, z; // second corner after the drag, from (1, -1, 1)
    } cases[] = {
        {FrontView, 10, 2, 1, 3, -2, 1}, {FrontView, 0, 2, 1, 1, -1, 1},
        {FrontView, 20, 2, 1, 5, -3, 1}, {TopView, 10, 2, 1, 3, -1, 2},
        {SideView, 10, 2, 1, 1, -2, 3},
    };
    // Selected corners move by the drag times speed / 10. Speed 10 with (2, 1) in the front view
    // takes the second corner from (1, -1, 1) to (3, -2, 1), downward lowering y; speed 20 doubles
    // that and speed 0 keeps it. The top view turns dy into z; the side view turns dx into z and
    // dy into y.
    for (const Case &c : cases) {
        Document doc;
        newBlock(doc, EmptyList);
        // Deselecting the first corner leaves only the second to move.
        doc.empty().at(1).sel1 = false;
        dragCorners(doc, c.view, c.dx, c.dy, 1.0, c.speed);
        const Block &b = doc.empty().at(1);
        EXPECT_EQ(b.x2, c.x) << c.view << " " << c.speed;
        EXPECT_EQ(b.y2, c.y) << c.view << " " << c.speed;
        EXPECT_EQ(b.z2, c.z) << c.view << " " << c.speed;
        EXPECT_EQ(b.x1, -1); // the unselected corner stays
    }
}

TEST(Views, PixelMapHasOneScaleAndCentresTheView) {
    struct Case {
        int w, h;
        double span, perUnit;
    } cases[] = {{400, 300, 40, 7.5}, {300, 400, 40, 7.5}, {800, 800, 20, 40}};
    for (const Case &c : cases) {
        // One scale for both axes, from the shorter side: 300 / 40 = 7.5 pixels a unit for both
        // 400 × 300 and 300 × 400, and 800 / 20 = 40.
        const PixelMap m = pixelMap(c.w, c.h, c.span);
        EXPECT_DOUBLE_EQ(m.pixelsPerUnit, c.perUnit);
        EXPECT_DOUBLE_EQ(m.toViewX(c.w / 2.0), c.span / 2);
        EXPECT_DOUBLE_EQ(m.toViewY(c.h / 2.0), c.span / 2);
        EXPECT_DOUBLE_EQ(m.toViewX(c.w / 2.0 + c.perUnit) - c.span / 2, 1); // one unit across
        EXPECT_DOUBLE_EQ(m.toViewY(c.h / 2.0 + c.perUnit) - c.span / 2, 1); // and down
        EXPECT_DOUBLE_EQ(m.toPixelX(m.toViewX(17)), 17);
        // The visible rect covers the whole widget in view units, so the longer side shows more
        // than the span: 400 / 7.5 = 53.3 across.
        const ViewRect seen = m.visible();
        EXPECT_NEAR(seen.right - seen.left, c.w / c.perUnit, 1e-9);
        EXPECT_NEAR(seen.bottom - seen.top, c.h / c.perUnit, 1e-9);
    }
}

TEST(Views, PanAndZoomDrags) {
    ViewState s;
    // Pan scales the drag by the last argument: (2, -1) × 1.5 gives offsets 3 and -1.5. zoomDrag
    // likewise adds 2 × 1.5 = 3 to the starting zoom of 20, giving 23, and the span follows as
    // twice the zoom, 46.
    panView(s, 2, -1, 1.5);
    EXPECT_FLOAT_EQ(s.offH, 3);
    EXPECT_FLOAT_EQ(s.offV, -1.5);
    zoomDrag(s, 2, 1.5); // downwards zooms out
    EXPECT_EQ(s.zoom, 23);
    EXPECT_EQ(s.span, 46);
    // A drag far up stops at MinZoom, and changeZoom(-1) from there stays put, with span 2 ×
    // MinZoom.
    zoomDrag(s, -100, 1);
    EXPECT_EQ(s.zoom, MinZoom); // never a view without extent
    EXPECT_GT(s.span, 0);
    changeZoom(s, -1);
    EXPECT_EQ(s.span, 2 * MinZoom);
}

TEST(Views, StatusTextUsesTheLocaleAndShowsNegatedCoordinates) {
    const QLocale french(QLocale::French, QLocale::France);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    ViewState s; // centre (20, 20)
    // Front view pointer (21.25, 17) is editor x 1.25, y 3, shown negated, with a decimal comma in
    // French and a point in English. Top view (18, 22.5) is x -2, z 2.5, shown as 2 and -2.5.
    EXPECT_EQ(statusText(FrontView, s, 21.25f, 17.0f, french), QStringLiteral("X:-1,25 Y:-3"));
    EXPECT_EQ(statusText(FrontView, s, 21.25f, 17.0f, english), QStringLiteral("X:-1.25 Y:-3"));
    EXPECT_EQ(statusText(TopView, s, 18.0f, 22.5f, english), QStringLiteral("X:2 Z:-2.5"));
    EXPECT_EQ(statusText(SideView, s, 20.0f, 20.0f, english), QStringLiteral("Z:0 Y:0"));
}

TEST(Views, LayoutAtTheDesignedSize) {
    const auto places = viewLayout(77.64, 57.24);
    EXPECT_NEAR(places[FrontView].width, 37.82, 1e-9);
    EXPECT_NEAR(places[FrontView].height, 23.62, 1e-9);
    EXPECT_NEAR(places[TopView].top, 33.62, 1e-9);
    EXPECT_NEAR(places[SideView].left, 39.82, 1e-9);
    EXPECT_NEAR(places[3].width, 37.32, 1e-9);
    // A tiny window gives sizes that cannot be applied.
    EXPECT_LT(viewLayout(5, 5)[FrontView].height, 0);
}

TEST(Views, TexturePictureNames) {
    // The number is padded to two digits after "wall".
    EXPECT_EQ(texturePicture(0), QStringLiteral("Textures/wall00.bmp"));
    EXPECT_EQ(texturePicture(3), QStringLiteral("Textures/wall03.bmp"));
    EXPECT_EQ(texturePicture(12), QStringLiteral("Textures/wall12.bmp"));
}

TEST(Views, GrabPixelsGivesRowsBottomUp) {
    // colour values with red in the low byte
    const uint32_t top[3] = {0x030201, 0x060504, 0x090807};
    const uint32_t bottom[3] = {0x0C0B0A, 0x0F0E0D, 0x121110};
    // Output is RGB bytes with row y = 1 first, so 0x0C0B0A opens the buffer as 10, 11, 12; a zero
    // width gives nothing at all.
    const Bytes got = GrabPixels(3, 2, [&](int x, int y) { return y == 0 ? top[x] : bottom[x]; });
    const Bytes want = {10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(GrabPixels(0, 5, [](int, int) { return 0u; }).empty());
}

// ------------------------------------------------------------------ match files

TEST(MatchFile, PersonnageHeader) {
    struct Case {
        const char *text;
        int mode, frag, regen;
        const char *description;
        int actors;
    } cases[] = {
        {"GameMode: 2 MaxFrag 10 Regeneration 1 Desc Arena Actors 4", 2, 10, 1, "Arena", 4},
        {"a 1\nb 010\tc 0 d x e 0x10", 1, 8, 0, "x", 16},
        {"a 1 b 5 c zz d desc e 3", 1, 5, 0, "", 0}, // stops at the first failure
        {"a 1 b 99999 c 1 d desc e 3", 1, 0, 0, "", 0},
        {"a -3 b 7", -3, 7, 0, "", 0},
    };
    // Labels are any word and are skipped, and values are read in order: mode, frag, regeneration,
    // one description word, actor count. Integers take prefixes as C literals do, so 010 reads 8
    // and 0x10 reads 16. At "zz" and at 99999 reading stops: that value becomes 0 and the later
    // ones keep 0 and an empty description.
    for (const Case &c : cases) {
        PersoValues v;
        readPersoHeader(c.text, v);
        EXPECT_EQ(v.gameMode, c.mode) << c.text;
        EXPECT_EQ(v.maxFrag, c.frag) << c.text;
        EXPECT_EQ(v.regeneration, c.regen) << c.text;
        EXPECT_EQ(v.description, QString::fromLatin1(c.description)) << c.text;
        EXPECT_EQ(v.actorCount, c.actors) << c.text;
    }
}

// A file that ends, even right after a label, leaves the values it did not
// reach as they were; only a word that is no number reads as 0.
TEST(MatchFile, PersonnageKeepsWhatTheFileDoesNotReach) {
    struct Case {
        const char *text;
        int mode, frag, actors;
    } cases[] = {
        {"a 1 b", 1, 7, 9},
        {"a", 3, 7, 9},
        {"a 1 b 2 c 0 d desc e", 1, 2, 9},
        {"a 1 b zz", 1, 0, 9},
    };
    // The text ending after "b" keeps maxFrag 7; ending after "a" keeps all three; ending after
    // "e" keeps the actor count; and "zz" after "b" sets maxFrag to 0.
    for (const Case &c : cases) {
        PersoValues v;
        v.gameMode = 3;
        v.maxFrag = 7;
        v.actorCount = 9;
        readPersoHeader(c.text, v);
        EXPECT_EQ(v.gameMode, c.mode) << c.text;
        EXPECT_EQ(v.maxFrag, c.frag) << c.text;
        EXPECT_EQ(v.actorCount, c.actors) << c.text;
    }
}

TEST(MatchFile, ScannerFollowsTheLexicalRules) {
    WordScanner in("12abc -4.5e1 .5 x 7");
    long long i = -1;
    double d = -1;
    std::string w;
    // An integer read stops at the first non-digit, so "12abc" gives 12 and then the word "abc".
    // Doubles take an exponent (-4.5e1 is -45) and a leading point (.5).
    EXPECT_TRUE(in.readInt(i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(in.readWord(w));
    EXPECT_EQ(w, "abc");
    EXPECT_TRUE(in.readDouble(d));
    EXPECT_EQ(d, -45);
    EXPECT_TRUE(in.readDouble(d));
    EXPECT_EQ(d, 0.5);
    EXPECT_FALSE(in.readDouble(d)); // "x": a real that is not there keeps the value
    EXPECT_EQ(d, 0.5);
    EXPECT_FALSE(in.readInt(i)); // everything after a failure fails
    EXPECT_TRUE(in.failed());
}

TEST(MatchFile, GameCfgActorsAndSpawnPoints) {
    const std::string text = "GameMode 1 MaxFrag 5 Regeneration 1 Description Arene Actors 2\n"
                             "x 1.5 y -2 z 3 h 100 k 0 w 1 c 1 t 1 team 0\n"
                             "x -4 y 0.25 z 6 h 80 k 3 w 2 c 2 t 1 team 1\n"
                             "Spawns 1 x 1 y 2 z 3 a 90\n";
    const MatchActors m = readMatchActors(text);
    EXPECT_EQ(m.actorCount, 2);
    EXPECT_EQ(m.spawnCount, 1);
    ASSERT_EQ(m.actorsRead, 2);
    EXPECT_EQ(m.actors[0].x, 1.5);
    EXPECT_EQ(m.actors[0].y, -2);
    EXPECT_EQ(m.actors[1].x, -4);
    EXPECT_EQ(m.actors[1].kind, 3);
    EXPECT_EQ(m.actors[1].control, 2);
    EXPECT_EQ(m.spawns[0].z, 3);

    // A file cut inside its second actor keeps the first.
    const MatchActors cut = readMatchActors(text.substr(0, text.find("h 80")));
    // Cut before "h 80", the second actor is unfinished: only the first counts, and the spawn line
    // is never reached.
    EXPECT_EQ(cut.actorsRead, 1);
    EXPECT_EQ(cut.spawnCount, 0);
}

// ------------------------------------------------------------------ map check

namespace {

// Editor coordinates: y up. Rooms stand on y = 0.
void box(Document &doc, ListKind list, double x1, double y1, double z1, double x2, double y2,
         double z2) {
    addBlock(doc, list, blockAt(x1, y1, z1, x2, y2, z2));
}

// Two rooms ten units apart, joined by a corridor two high and two wide.
Document twoRooms(double corridorHeight = 2) {
    Document doc;
    box(doc, EmptyList, -5, 4, -5, 5, 0, 5);
    box(doc, EmptyList, 20, 4, -5, 30, 0, 5);
    box(doc, EmptyList, 4, corridorHeight, -1, 21, 0, 1);
    return doc;
}

// A fighter of kind 0 standing at (x, z) of the map, feet on y = 0.
MatchActors standing(std::initializer_list<std::array<double, 3>> where, double kind = 0) {
    // Converts a map position to the actor's convention: x and z negated, y negated and lowered by
    // 0.48, so a fighter on the floor at y 0 gets y -0.48.
    MatchActors m;
    for (const auto &w : where) {
        MatchActor &a = m.actors[size_t(m.actorsRead++)];
        a.x = -w[0], a.y = -w[1] - 0.48, a.z = -w[2]; // the actor's own convention
        a.kind = kind;
    }
    m.actorCount = m.actorsRead;
    return m;
}

// One line expected from checkMap: its list and block (list -1 with block 0 for faults tied to no
// block) and words its text must contain.
struct Named {
    int list, block;
    const char *words;
};

void expectLines(const std::vector<CheckLine> &lines, const std::vector<Named> &want,
                 const char *what) {
    // All texts are gathered for the count-mismatch message; lines are then matched against want
    // in order.
    std::string all;
    for (const CheckLine &l : lines)
        all += "\n  " + l.text.toStdString();
    ASSERT_EQ(lines.size(), want.size()) << what << all;
    size_t i = 0;
    for (const Named &w : want) {
        EXPECT_EQ(lines[i].list, w.list) << what << " " << lines[i].text.toStdString();
        EXPECT_EQ(lines[i].block, w.block) << what << " " << lines[i].text.toStdString();
        EXPECT_TRUE(lines[i].text.contains(QString::fromUtf8(w.words)))
            << what << ": " << lines[i].text.toStdString();
        ++i;
    }
}

} // namespace

TEST(MapCheck, AGoodMapHasNothingToSay) {
    const Document doc = twoRooms();
    MatchActors m = standing({{0, 0, 0}, {25, 0, 0}});
    m.spawnCount = 1;
    // Spawn x -26 is map x 26, inside the second room, like the second fighter at 25.
    m.spawns[0] = MatchSpawn{-26, -0.48, -2};
    expectLines(checkMap(doc, &m, QStringLiteral("Game.cfg")), {}, "good");
    expectLines(checkMap(doc, nullptr, QString()), {}, "no match file");
}

TEST(MapCheck, EachFaultNamesItsBlock) {
    const QLocale before;
    // The C locale prints numbers in messages with a point, as in "n'a que 0.5 de haut"; the
    // default captured before is restored at the end.
    QLocale::setDefault(QLocale::c());
    const MatchActors one = standing({{0, 0, 0}});
    struct Case {
        const char *what;
        std::function<void(Document &)> make;
        const MatchActors *match;
        std::vector<Named> lines;
    } cases[] = {
        {"a list over 99",
         [](Document &d) {
             // Adding copies of room 1 until the list holds 100 flags only block 100.
             while (d.empty().count < 100)
                 box(d, EmptyList, -5, 4, -5, 5, 0, 5);
         },
         nullptr,
         {{EmptyList, 100, "le jeu n'en lit que 99"}}},
        {"a coordinate outside the file's range",
         [](Document &d) { box(d, FullList, 0, 1, 0, 400, 0, 1); },
         nullptr,
         {{FullList, 1, "x2 = 400 est hors des limites"}}},
        {"a face value over 255",
         [](Document &d) { d.empty().at(2).faces[3].motion = 300; },
         nullptr,
         {{EmptyList, 2, "face 3 : motion = 300"}}},
        {"a full block in no room",
         [](Document &d) {
             box(d, FullList, -1, 1, -1, 1, 0, 1); // a crate in the first room: fine
             box(d, FullList, 50, 2, 50, 52, 0, 52);
         },
         nullptr,
         {{FullList, 2, "en dehors de tout bloc vide"}}},
        {"a start inside a crate",
         [](Document &d) { box(d, FullList, -1, 2, -1, 1, 0, 1); },
         &one,
         {{FullList, 1, "Combattant 1 de Game.cfg"}}},
        {"a start beside a pillar, its body in it",
         [](Document &d) { box(d, FullList, 0.1, 4, -1, 1, 0, 1); },
         &one,
         {{FullList, 1, "Combattant 1 de Game.cfg"}}},
        {"a wall piece outside a room, against its wall",
         [](Document &d) {
             // A full block just outside room 1's wall, its textured face toward the room, is an
             // accepted wall piece: no line.
             box(d, FullList, -7, 4, -5, -5, 0, 5);
             d.full().at(1).faces[4].texture = 2;
         },
         nullptr,
         {}},
        {"a crate's side drawn in the plane of a wall",
         [](Document &d) {
             // Room 1's face 3 and the crate's face 3 both lie on x = -5 and are both textured, so
             // the check names the pair.
             d.empty().at(1).faces[3].texture = 2;
             box(d, FullList, -5, 1, -1, -4, 0, 1);
             d.full().at(1).faces[3].texture = 5;
         },
         nullptr,
         {{FullList, 1,
           "Bloc vide 1, face 3 et Bloc plein 1, face 3 sont dessinées dans le "
           "même plan"}}},
        {"a room nobody reaches",
         [](Document &d) { box(d, EmptyList, 60, 4, 60, 70, 0, 70); },
         &one,
         {{EmptyList, 4, "aucun combattant ne peut y arriver"}}},
        {"a doorway lower than a fighter",
         [](Document &d) { d.empty().at(3).y1 = 0.5; },
         &one,
         {{EmptyList, 3, "vers le bloc vide 1 n'a que 0.5 de haut"},
          {EmptyList, 3, "vers le bloc vide 2 n'a que 0.5 de haut"},
          {EmptyList, 2, "aucun combattant"}}},
        {"a corridor blocked by a full block",
         [](Document &d) { box(d, FullList, 10, 2, -1, 12, 0, 1); },
         &one,
         {{EmptyList, 2, "aucun combattant"}}},
    };
    for (const Case &c : cases) {
        Document doc = twoRooms();
        c.make(doc);
        const auto lines = checkMap(doc, c.match, QStringLiteral("Game.cfg"));
        expectLines(lines, c.lines, c.what);
    }
    // A start outside every room names no block.
    const MatchActors away = standing({{0, 0, 40}});
    expectLines(checkMap(twoRooms(), &away, QStringLiteral("Game.cfg")),
                {{-1, 0, "n'est pas debout dans un espace libre"}}, "start outside");
    QLocale::setDefault(before);
}

TEST(MapCheck, AnEmptyWorldIsOneLine) {
    Document doc;
    // With a full block alone, the check reports the missing empty block once and nothing else.
    box(doc, FullList, -1, 1, -1, 1, 0, 1);
    const MatchActors one = standing({{0, 0, 0}});
    expectLines(checkMap(doc, &one, QStringLiteral("Game.cfg")), {{-1, 0, "aucun bloc vide"}},
                "empty world");
}

// ------------------------------------------------------------------ doorways

namespace {

// Two rooms of the README, ten apart, and a corridor drawn into both, selected.
Document roomsAndCorridor() {
    Document doc;
    box(doc, EmptyList, -5, 4, -5, 5, 0, 5);
    box(doc, EmptyList, 15, 4, -5, 25, 0, 5);
    box(doc, EmptyList, 4, 3, -1, 16, 0, 1);
    for (int n = 1; n <= 3; ++n)
        doc.empty().at(n).faces = newFaces(EmptyList);
    doc.empty().at(3).sel1 = doc.empty().at(3).sel2 = true;
    return doc;
}

} // namespace

TEST(Doorway, TheCorridorsDoorwaysOpenAndTheWallsAroundThemStand) {
    Document doc = roomsAndCorridor();
    ASSERT_FALSE(checkMap(doc, nullptr, QString()).empty()); // the faces drawn twice
    const PassageResult done = openPassages(doc);
    ASSERT_TRUE(done.problem.isEmpty()) << done.problem.toStdString();
    const Block &first = doc.empty().at(1), &second = doc.empty().at(2),
                &corridor = doc.empty().at(3);
    // The walls across the passage and the corridor's ends are open; the rest stays.
    EXPECT_EQ(first.faces[4].texture, 0);
    EXPECT_EQ(second.faces[3].texture, 0);
    EXPECT_EQ(corridor.faces[3].texture, 0);
    EXPECT_EQ(corridor.faces[4].texture, 0);
    for (int f : {1, 2, 3, 5, 6})
        EXPECT_NE(first.faces[size_t(f)].texture, 0) << f;
    for (int f : {1, 2, 5, 6})
        EXPECT_NE(corridor.faces[size_t(f)].texture, 0) << f;
    // The corridor reaches no further into the rooms than their walls.
    EXPECT_NEAR(corridor.x1, 5 - PassageJoin, 1e-9);
    EXPECT_NEAR(corridor.x2, 15 + PassageJoin, 1e-9);
    // Three pieces round each doorway, outside the rooms, the room side
    // textured as the wall was; together they cover the wall but the opening.
    ASSERT_EQ(doc.full().count, 6);
    double area[2] = {0, 0};
    for (int n = 1; n <= 6; ++n) {
        const Block &p = doc.full().at(n);
        // First-room pieces end by x 5.5 and second-room pieces lie past that; nearFirst picks the
        // face that must look into the room, 3 for the first room and 4 for the second.
        const bool nearFirst = p.x2 <= 5.5 + 1e-9;
        EXPECT_DOUBLE_EQ(nearFirst ? p.x1 : p.x2, nearFirst ? 5 : 15) << n;
        const int inward = nearFirst ? 3 : 4;
        EXPECT_EQ(p.faces[size_t(inward)].texture, 2) << n;
        for (int f = 1; f <= 6; ++f) {
            if (f != inward) {
                EXPECT_EQ(p.faces[size_t(f)].texture, 0) << n << " face " << f;
            }
        }
        // y2 is a piece's lower y: a piece overlapping z -1 to 1 with its bottom under the
        // corridor's height 3 would block the doorway.
        EXPECT_FALSE(p.z1 < 1 && p.z2 > -1 && p.y2 < 3) << n << " stands in the opening";
        area[nearFirst ? 0 : 1] += (p.y1 - p.y2) * (p.z2 - p.z1);
    }
    // The wall is 10 wide by 4 high and the opening 2 wide by 3 high, so each side's pieces sum to
    // 34.
    EXPECT_DOUBLE_EQ(area[0], 40 - 6);
    EXPECT_DOUBLE_EQ(area[1], 40 - 6);
    // The check has nothing to say of it: no unseen piece, no face drawn twice.
    const auto lines = checkMap(doc, nullptr, QString());
    for (const CheckLine &l : lines)
        ADD_FAILURE() << l.text.toStdString();

    // Done twice, nothing more happens.
    const Document once = doc;
    // The second call reports a problem and must leave blocks and faces exactly as before.
    EXPECT_FALSE(openPassages(doc).problem.isEmpty());
    EXPECT_TRUE(sameContent(doc, once));
}

TEST(Doorway, RefusedWithoutOverlapOrPastTheGamesBlockCount) {
    Document apart = roomsAndCorridor();
    // The corridor from 6 to 14 overlaps neither room, whose walls are at 5 and 15, so there is no
    // doorway to open.
    apart.empty().at(3).x1 = 6, apart.empty().at(3).x2 = 14; // touching neither room
    const Document before = apart;
    EXPECT_FALSE(openPassages(apart).problem.isEmpty());
    EXPECT_TRUE(sameContent(apart, before));

    Document crowded = roomsAndCorridor();
    // Filling the full list to GameMaxBlocks - 2 leaves room for two blocks, short of the six
    // pieces the two doorways take; the refusal names 99 and changes nothing.
    while (crowded.full().count < GameMaxBlocks - 2)
        newBlock(crowded, FullList);
    // newBlock selects each block it makes; clearing them leaves only the corridor selected, as in
    // the other doorway tests.
    for (int n = 1; n <= crowded.full().count; ++n)
        crowded.full().at(n).sel1 = crowded.full().at(n).sel2 = false;
    const Document full = crowded;
    const PassageResult refused = openPassages(crowded);
    EXPECT_TRUE(refused.problem.contains(QStringLiteral("99"))) << refused.problem.toStdString();
    EXPECT_TRUE(sameContent(crowded, full));
}
