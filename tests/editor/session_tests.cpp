// The editing session without a window: its file, what counts as a change,
// undo steps and how edits merge, the match it holds.
#include "mapfile.h"
#include "session.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace mapper;

namespace {

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray imageOf(const Document &doc) {
    const std::vector<uint8_t> bytes = encodeMap(doc);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

Document blocks(int empties, int fulls) {
    Document doc;
    for (int i = 0; i < empties; ++i)
        newBlock(doc, EmptyList);
    for (int i = 0; i < fulls; ++i)
        newBlock(doc, FullList);
    for (int n = 1; n <= doc.empty().count; ++n)
        doc.empty().at(n).x2 = n; // blocks that differ
    selectNone(doc);
    return doc;
}

QString writeMap(const QTemporaryDir &dir, const QString &name, const Document &doc) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(imageOf(doc));
    return path;
}

void setTexture(Content &c, int texture) {
    c.map.empty().at(1).faces[1].texture = int16_t(texture);
}

} // namespace

namespace {

// A map file image: per list its count, then blocks whose corners are in
// order (as a save leaves them) and whose words and face bytes cover their
// whole ranges.
QByteArray orderedMapImage(int empties, int fulls) {
    QByteArray out;
    const auto word = [&](unsigned w) {
        out.append(char(w >> 8));
        out.append(char(w & 0xFF));
    };
    unsigned seed = 12345;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int count : {empties, fulls}) {
        word(unsigned(count));
        for (int n = 0; n < count; ++n) {
            unsigned low[3], high[3];
            for (int a = 0; a < 3; ++a) {
                const unsigned p = next(), q = next();
                low[a] = std::min(p, q), high[a] = std::max(p, q);
            }
            for (unsigned w : low)
                word(w);
            for (unsigned w : high)
                word(w);
            for (int k = 0; k < 18; ++k)
                out.append(char(next() & 0xFF));
        }
    }
    return out;
}

QString writeImage(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

// An untouched open and save writes back the bytes read: the shipped levels,
// and the fullest lists the game reads.
TEST(Session, OpenThenSaveWritesTheSameBytes) {
    QTemporaryDir dir;
    QStringList paths;
    for (const char *level : {"base1.map", "base2.map", "base3.map"})
        paths << QStringLiteral(KORVANE_RUN_DIR "/map/") + QLatin1String(level);
    paths << writeImage(dir, QStringLiteral("full.map"), orderedMapImage(99, 99));
    for (const QString &path : paths) {
        const QByteArray before = fileBytes(path);
        ASSERT_FALSE(before.isEmpty()) << path.toStdString();
        MapSession s;
        ASSERT_TRUE(s.open(path).warning().isEmpty()) << path.toStdString();
        const QString copy = dir.filePath(QStringLiteral("copy.map"));
        ASSERT_TRUE(s.saveTo(copy).ok) << path.toStdString();
        EXPECT_EQ(fileBytes(copy), before) << path.toStdString();
    }
}

// A map from an earlier Mapper with 100 blocks a list opens whole; its save is
// refused and leaves the file, and once the 100th blocks go, the rest is
// written as it was read.
TEST(Session, AHundredBlocksAListOpenWholeAndSaveOnceTrimmed) {
    QTemporaryDir dir;
    const QByteArray hundred = orderedMapImage(100, 100);
    const QString path = writeImage(dir, QStringLiteral("hundred.map"), hundred);
    MapSession s;
    const ReadReport report = s.open(path);
    EXPECT_EQ(report.dropped, (std::array<int, 2>{0, 0}));
    ASSERT_EQ(s.map().empty().count, 100);
    ASSERT_EQ(s.map().full().count, 100);
    EXPECT_FALSE(s.saveTo(path).ok);
    EXPECT_EQ(fileBytes(path), hundred);

    s.change(QStringLiteral("Supprimer"), [](Content &c) {
        selectNone(c.map);
        c.map.empty().at(100).sel1 = true;
        c.map.full().at(100).sel2 = true;
        deleteSelected(c.map);
    });
    ASSERT_TRUE(s.saveTo(path).ok);
    QByteArray trimmed = hundred;
    const int record = 30, fullCount = 2 + 100 * record;
    trimmed.remove(fullCount + 2 + 99 * record, record);
    trimmed[fullCount + 1] = char(99);
    trimmed.remove(2 + 99 * record, record);
    trimmed[1] = char(99);
    EXPECT_EQ(fileBytes(path), trimmed);
}

TEST(Session, SaveUndoAndChangedWithoutAWindow) {
    QTemporaryDir dir;
    const QString path = writeMap(dir, QStringLiteral("room.map"), blocks(2, 1));
    MapSession s;
    s.open(path);
    EXPECT_EQ(s.path(), path);
    EXPECT_FALSE(s.modified());
    EXPECT_EQ(s.undoStack()->count(), 0);

    s.change(QStringLiteral("Nouveau blok"), [](Content &c) { newBlock(c.map, FullList); });
    s.change(QStringLiteral("nothing"), [](Content &) {}); // no change, no step
    EXPECT_EQ(s.undoStack()->count(), 1);
    EXPECT_TRUE(s.modified());
    s.change(QStringLiteral("Déplacer"), [](Content &c) { c.map.full().at(2).x1 = 7; });

    const SaveResult saved = s.saveTo(path);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    EXPECT_EQ(s.undoStack()->count(), 2); // the save is no step
    EXPECT_FALSE(s.modified());
    EXPECT_EQ(s.map().full().at(2).x1, 1); // the save ordered the corners
    EXPECT_EQ(fileBytes(path), imageOf(s.map()));

    ASSERT_TRUE(s.undo());
    EXPECT_TRUE(s.modified());
    EXPECT_EQ(s.map().full().at(2).x1, -1);
    ASSERT_TRUE(s.redo());
    EXPECT_FALSE(s.modified()); // the redo lands on the map as it was saved
    ASSERT_TRUE(s.undo());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.map().full().count, 1);
    EXPECT_FALSE(s.undo());
}

TEST(Session, EditsOfOneFaceMergeUntilASaveOrAnotherStep) {
    QTemporaryDir dir;
    const QString path = writeMap(dir, QStringLiteral("one.map"), blocks(1, 0));
    MapSession s;
    s.open(path);
    const QString face1 = QStringLiteral("face 1: 0.1"), face2 = QStringLiteral("face 2: 0.1");
    // "1", "12", "123" typed into the texture box.
    for (int typed : {1, 12, 123})
        s.changeMerging(QStringLiteral("Face"), face1, [&](Content &c) { setTexture(c, typed); });
    EXPECT_EQ(s.undoStack()->count(), 1);
    s.changeMerging(QStringLiteral("Face"), face2,
                    [](Content &c) { c.map.empty().at(1).faces[2].texture = 4; });
    EXPECT_EQ(s.undoStack()->count(), 2); // another face is another step
    s.changeMerging(QStringLiteral("Face"), face1, [](Content &c) { setTexture(c, 9); });
    EXPECT_EQ(s.undoStack()->count(), 3); // the same face again, after another step

    ASSERT_TRUE(s.saveTo(path).ok);
    s.changeMerging(QStringLiteral("Face"), face1, [](Content &c) { setTexture(c, 10); });
    EXPECT_EQ(s.undoStack()->count(), 4); // a save closes the step
    s.undo();
    EXPECT_FALSE(s.modified());
    EXPECT_EQ(s.map().empty().at(1).faces[1].texture, 9);
    s.undo();
    s.undo();
    EXPECT_EQ(s.map().empty().at(1).faces[1].texture, 123);
    s.undo();
    EXPECT_EQ(s.map().empty().at(1).faces[1].texture, newFaces(EmptyList)[1].texture)
        << "three keystrokes, one undo";
}

TEST(Session, NouveauLeavesTheDocumentWithoutAFileAndUndoGivesItBack) {
    QTemporaryDir dir;
    const QString path = writeMap(dir, QStringLiteral("kept.map"), blocks(3, 2));
    MapSession s;
    s.open(path);
    // The level's match, read from its file, then edited.
    const QString match = dir.filePath(QStringLiteral("kept.cfg"));
    MatchData kept;
    kept.fighters = {MatchFighter{}, MatchFighter{}};
    ASSERT_EQ(saveMatch(kept, match), std::nullopt);
    s.openMatch(match);
    s.addStart(MatchStart{});
    s.startNew();
    EXPECT_TRUE(s.path().isEmpty());
    EXPECT_EQ(blockTotal(s.map()), 0);
    // A new level: no fighters or starts, no match file a save could go over.
    EXPECT_TRUE(s.match().fighters.empty() && s.match().starts.empty());
    EXPECT_TRUE(s.matchPath().isEmpty());
    EXPECT_FALSE(s.changed()); // an empty new level has nothing to lose
    s.change(QStringLiteral("Nouveau blok"), [](Content &c) { newBlock(c.map, EmptyList); });
    EXPECT_TRUE(s.modified());
    s.undo();
    s.undo();
    EXPECT_EQ(s.path(), path);
    EXPECT_EQ(blockTotal(s.map()), 5);
    EXPECT_FALSE(s.modified());
    EXPECT_EQ(s.matchPath(), match);
    EXPECT_EQ(s.match().starts.size(), 1u);
    EXPECT_TRUE(s.matchModified()); // the start added was never saved
    s.redo();
    EXPECT_TRUE(s.path().isEmpty());
    EXPECT_TRUE(s.matchPath().isEmpty());
}

TEST(Session, AFileReadOnlyInPartIsNotTheDocumentsFile) {
    QTemporaryDir dir;
    const QString whole = writeMap(dir, QStringLiteral("whole.map"), blocks(1, 0));
    const QString cut = writeMap(dir, QStringLiteral("cut.map"), blocks(2, 1));
    QFile::resize(cut, 2 + 30 + 7);
    Document tooMany;
    tooMany.empty().count = 100;
    QByteArray long_ = imageOf(tooMany);
    long_[0] = 0, long_[1] = char(101); // one more block than the editor holds
    long_.insert(2, QByteArray(30, '\x75'));
    const QString over = dir.filePath(QStringLiteral("over.map"));
    QFile f(over);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(long_);
    f.close();

    struct Case {
        QString file;
        QString pathAfter; // empty: no file
        int blocksAfter;
        bool modifiedAfter;
    } cases[] = {
        {cut, QString(), 1, true},                      // the whole blocks read, under no name
        {over, QString(), 100, true},                   // what fits, under no name
        {dir.filePath("missing.map"), whole, 1, false}, // nothing read: nothing changes
    };
    for (const Case &c : cases) {
        MapSession s;
        s.open(whole);
        s.open(c.file);
        EXPECT_EQ(s.path(), c.pathAfter) << c.file.toStdString();
        EXPECT_EQ(blockTotal(s.map()), c.blocksAfter) << c.file.toStdString();
        EXPECT_EQ(s.modified(), c.modifiedAfter) << c.file.toStdString();
    }
}

TEST(Session, ImportAddsToTheDocumentAndKeepsItsFile) {
    QTemporaryDir dir;
    const QString mine = writeMap(dir, QStringLiteral("mine.map"), blocks(1, 0));
    const QString other = writeMap(dir, QStringLiteral("other.map"), blocks(2, 2));
    MapSession s;
    s.open(mine);
    s.importMap(other);
    EXPECT_EQ(s.path(), mine);
    EXPECT_EQ(blockTotal(s.map()), 5);
    s.startNew();
    s.importMap(other);
    EXPECT_TRUE(s.path().isEmpty()); // the imported file never becomes the document's
}

TEST(Session, FightersAndStartsWithinTheGamesTablesAndUndone) {
    MapSession s;
    for (int i = 0; i < MatchMaxFighters; ++i) {
        MatchFighter f;
        f.x = i;
        EXPECT_TRUE(s.addFighter(f));
    }
    EXPECT_FALSE(s.addFighter(MatchFighter{}));
    EXPECT_TRUE(s.picked().fighters.back()); // the one added is the selection
    for (int i = 0; i < MatchMaxStarts; ++i)
        EXPECT_TRUE(s.addStart(MatchStart{double(i), 0, 0, 90}));
    EXPECT_FALSE(s.addStart(MatchStart{}));
    EXPECT_FALSE(s.picked().fighters.back());
    const int steps = s.undoStack()->count();
    EXPECT_EQ(s.removeSelectedActors(), 1);
    EXPECT_EQ(s.match().starts.size(), size_t(MatchMaxStarts - 1));
    EXPECT_EQ(s.match().starts.back().x, MatchMaxStarts - 2);
    EXPECT_TRUE(s.matchModified());
    s.undo();
    EXPECT_EQ(s.match().starts.size(), size_t(MatchMaxStarts));
    EXPECT_TRUE(s.picked().starts.back()); // the selection comes back with it
    EXPECT_EQ(s.undoStack()->count(), steps + 1);

    s.setRules(1, 1, 1, "Duel");
    s.setRules(1, 12, 1, "Duel");                 // typed on in the same field
    EXPECT_EQ(s.undoStack()->count(), steps + 1); // the undone removal was replaced
    EXPECT_EQ(s.match().maxFrag, 12);
    s.undo();
    EXPECT_EQ(s.match().maxFrag, 5);
}

TEST(Session, TheMatchFileReadIsTheSavedMatch) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("duel.cfg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GameMode 2 MaxFrag 7 Regeneration 0 Description Duel Actors 1\n"
            "X 1.5 Y -0.48 Z 2 Health 100 Kind 0 Weapon 1 Control 1 Tg 1 Team 0\n"
            "Spawns 1 X 0 Y -0.48 Z 0 H 180\n");
    f.close();
    MapSession s;
    s.openMatch(path);
    EXPECT_EQ(s.match().maxFrag, 7);
    ASSERT_EQ(s.picked().fighters.size(), 1u);
    EXPECT_FALSE(s.matchModified());
    EXPECT_EQ(s.matchPath(), path);
    s.undo(); // the match read is one step
    EXPECT_TRUE(s.match().fighters.empty());
}

TEST(Session, MatchEditsAreUnsavedWorkAndTheQuestionNamesEachFile) {
    QTemporaryDir dir;
    const QString map = writeMap(dir, QStringLiteral("room.map"), blocks(1, 0));
    MapSession s;
    s.open(map);
    EXPECT_FALSE(s.changed());
    EXPECT_EQ(unsavedQuestion(s, true), QString());

    s.addFighter(MatchFighter{}); // a match never saved
    EXPECT_TRUE(s.changed());
    EXPECT_FALSE(s.modified());
    EXPECT_EQ(unsavedQuestion(s, true),
              QStringLiteral("Le match « sans nom » a des modifications non enregistrées. Les "
                             "enregistrer ?"));
    EXPECT_EQ(unsavedQuestion(s, false), QString()); // opening another map keeps the match

    s.change(QStringLiteral("Nouveau blok"), [](Content &c) { newBlock(c.map, FullList); });
    const QString match = dir.filePath(QStringLiteral("duel.cfg"));
    s.setMatchPath(match);
    EXPECT_EQ(unsavedQuestion(s, true),
              QStringLiteral("La carte « %1 » et le match « %2 » ont des modifications non "
                             "enregistrées. Les enregistrer ?")
                  .arg(map, match));
    EXPECT_EQ(unsavedQuestion(s, false),
              QStringLiteral("La carte « %1 » a des modifications non enregistrées. Les "
                             "enregistrer ?")
                  .arg(map));
    // The same files named in a sentence, as the offer after a crash does.
    EXPECT_EQ(unsavedFiles(s, true),
              QStringLiteral("la carte « %1 » et le match « %2 »").arg(map, match));

    s.markMatchSaved();
    s.undo(); // the block goes: the map is as its file again
    EXPECT_FALSE(s.changed());
    s.setRules(2, 5, 1, "Partie"); // the match settings count too
    EXPECT_TRUE(s.changed());
    s.undo();
    EXPECT_FALSE(s.changed());
}
