// The main window driven as a user would, on the offscreen platform, with the
// message boxes and file dialogs replaced by recorders.
#include "fighternames.h"
#include "levellist.h"
#include "mainwindow.h"
#include "mapfile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QOpenGLContext>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>
#include <deque>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace mapper;

namespace {

// One record per prompt the window raised. Questions are stored with the Question icon whatever
// buttons they offered, so a test can tell a plain message from a question by `icon`. Counting
// `told` before and after a call tells how many prompts that call raised.
struct Told {
    QString title, text;
    QMessageBox::Icon icon;
};

// Fixture that builds a shown MainWindow whose prompts never block: messages go into `told`, and
// each answer comes from a queue or flag the test fills before the call that asks. The usual order
// in a test is: push the file names and button answers, run the command, then read `told` and the
// files on disk. `dir` is declared before `mainWindow`, so members are destroyed in reverse order
// and the temporary folder outlives the window and any files it still holds.
class EditorWindow : public ::testing::Test {
  protected:
    // The Prompts are filled in before the window exists because MainWindow takes them when it is
    // constructed. A copy is kept in `prompts` so that a test can build a second window, as in
    // `MainWindow second(prompts)`. That second window then reports into the same `told` and reads
    // the same queues.
    void SetUp() override {
        Prompts p;
        // Only records the message and returns nothing, so a warning or error never stops the
        // command that raised it.
        p.tell = [this](QWidget *, const QString &title, const QString &text,
                        QMessageBox::Icon icon) {
            told.push_back({title, text, icon});
        };
        // Answers yes/no questions such as the quit confirmation with `confirmAnswer`.
        // ClosingAsksFirst sets it to false to keep the window open. TearDown puts it back to true
        // so that the final close goes through.
        p.confirm = [this](QWidget *, const QString &title, const QString &text) {
            told.push_back({title, text, QMessageBox::Question});
            return confirmAnswer;
        };
        // Three-way question, such as "save the unsaved changes?". Each call takes the next
        // scripted button. With nothing scripted it answers Cancel, so a question a test did not
        // plan for stops the action instead of discarding or writing work. The buttons the window
        // offered are ignored.
        p.ask = [this](QWidget *, const QString &title, const QString &text,
                       QMessageBox::StandardButtons) {
            told.push_back({title, text, QMessageBox::Question});
            if (answers.empty())
                return QMessageBox::Cancel;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        };
        // The file dialog: it returns the next queued path. An empty queue returns an empty
        // string, which the window treats as a cancelled dialog; the third importMap in
        // ImportTwice shows this. Tests check `files.empty()` afterwards to prove that the dialog
        // was actually shown.
        p.chooseFile = [this](QWidget *, bool, const QString &) {
            if (files.empty())
                return QString();
            const QString f = files.front();
            files.pop_front();
            return f;
        };
        // The recovery offer made when a window starts and finds copies left by a killed Mapper.
        // It returns `offerAnswer`, so AfterAKill can take or refuse the copy. The two button
        // labels are ignored.
        p.offer = [this](QWidget *, const QString &title, const QString &text, const QString &,
                         const QString &) {
            told.push_back({title, text, QMessageBox::Question});
            return offerAnswer;
        };
        prompts = p;
        // Autosave copies go under this test's own temporary folder. It is set before the window
        // is built because constructing a MainWindow looks there for copies to offer back, as
        // AfterAKill shows.
        setRecoveryRoot(dir.filePath(QStringLiteral("recovery")));
        // Each test starts in a folder of its own, where no map/base1.map is.
        oldFolder = QDir::currentPath();
        // Relative paths used by the window, such as map/base1.map and Game.cfg, now resolve
        // inside `dir`. `oldFolder` lets TearDown put the process back where it was.
        QDir::setCurrent(dir.path());
        // The window gets its own copy of `p`. The fixture owns it through a unique_ptr so that
        // TearDown can destroy it while the folder and the recorders still exist.
        mainWindow = std::make_unique<MainWindow>(p);
        mainWindow->show();
        // The geometry tests need the views laid out at their real size. An ASSERT in SetUp ends
        // the test before its body if the offscreen window never becomes exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }
    // Restores the defaults the final close relies on. Confirm answers yes to the quit question,
    // and Discard answers any unsaved-work question, so closing neither blocks nor writes a file.
    // The window is destroyed before the current folder is restored because it may still resolve
    // relative paths while closing.
    void TearDown() override {
        confirmAnswer = true;
        answers = {QMessageBox::Discard};
        mainWindow->close();
        mainWindow.reset();
        QDir::setCurrent(oldFolder);
    }

    // Finds a descendant of the window by objectName. A missing name is reported as a test failure
    // that carries the name.
    template <class T> T *child(const char *name) {
        T *w = mainWindow->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Reads the text of a line edit found by its objectName. The tests use it for the path box and
    // the panel's fields.
    QString text(const char *name) { return child<QLineEdit>(name)->text(); }

    // Writes `doc` through encodeMap into the test folder and returns the full path. The name may
    // contain a subfolder, as "map/base1.map" does; the caller creates that folder first.
    QString writeMap(const QString &name, const Document &doc) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        const auto bytes = encodeMap(doc);
        f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    // Returns an empty array when the file cannot be opened. A file that was never written
    // therefore compares as zero bytes, and a removed file compares unequal to its old bytes.
    static QByteArray readAll(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Holds the current folder, the recovery root and every map the tests write. It is removed
    // when the fixture ends.
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> mainWindow;
    // Every message and question in the order the window raised it. Tests read `told.back()` or
    // index it after counting.
    std::vector<Told> told;
    // Paths handed out in order by chooseFile. Pushing one before a command both answers the
    // dialog and shows it was used once the queue is empty again.
    std::deque<QString> files;
    // Buttons handed out in order by `ask`. Tests usually script exactly one answer per expected
    // question.
    std::deque<QMessageBox::StandardButton> answers;
    bool confirmAnswer = true;
    bool offerAnswer = true;
    // The same callbacks the fixture's window has, kept for other windows a test builds.
    Prompts prompts;
    QString oldFolder;
};

// Packs each value as a big-endian 16-bit word, high byte first, the form the map file stores its
// counts and coordinates in. For example, 30012 becomes the bytes 0x75, 0x3C.
QByteArray words(std::initializer_list<unsigned> ws) {
    QByteArray b;
    for (unsigned w : ws) {
        b.append(char(w >> 8));
        b.append(char(w & 0xFF));
    }
    return b;
}

} // namespace

// In a folder with no map/base1.map, the window opens on an empty document with no file. Each of
// the three views starts at a span of 40 view units.
TEST_F(EditorWindow, StartsEmptyWithItsLabels) {
    EXPECT_EQ(child<QLabel>("EmptyCount")->text(), QStringLiteral("cube vide : 0"));
    EXPECT_EQ(child<QLabel>("FullCount")->text(), QStringLiteral("cube plein : 0"));
    EXPECT_EQ(text("FaceTexture"), QStringLiteral("-"));
    EXPECT_EQ(text("PathBox"), QString()); // no map/base1.map here: the document has no file
    EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("KORVANE MAP EDITOR"));
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(mainWindow->view(v).span, 40);
}

// ------------------------------------------------------------ never lose a map

Document blocks(int empties, int fulls) {
    // Builds a document with the given block counts. The loop after the newBlock calls tops each
    // list up with copies of its first block wherever newBlock left it short. That is how counts
    // past what the game reads, such as 100 in AListTheGameCannotHoldOpensWithAWarning, are
    // reached. With a count of 0 the loop never touches block 1.
    Document doc;
    for (int i = 0; i < empties; ++i)
        newBlock(doc, EmptyList);
    for (int i = 0; i < fulls; ++i)
        newBlock(doc, FullList);
    // Past what the game reads, as a file may hold.
    for (auto [list, count] : {std::pair{EmptyList, empties}, std::pair{FullList, fulls}})
        for (BlockList &l = doc.lists[list]; l.count < count; ++l.count)
            l.at(l.count + 1) = l.at(1);
    // The tests start with no corner picked. Tests that need a selection set sel1 or sel2
    // themselves.
    selectNone(doc);
    return doc;
}

// A window built while map/base1.map exists in the current folder opens that file. It shows the
// relative name in the path box and starts unmodified.
TEST_F(EditorWindow, StartsOnTheMapThePathBoxNamesWhenItReads) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("map")));
    const QString base = writeMap(QStringLiteral("map/base1.map"), blocks(2, 1));
    MainWindow second(prompts);
    EXPECT_EQ(second.document().empty().count, 2);
    EXPECT_EQ(second.document().full().count, 1);
    EXPECT_EQ(second.findChild<QLineEdit *>(QStringLiteral("PathBox"))->text(),
              QStringLiteral("map/base1.map"));
    EXPECT_FALSE(second.modified());

    // A damaged first map is not taken as the document's file: saving asks for a name.
    QFile::resize(base, 2 + 30 + 7);
    const QByteArray damaged = readAll(base);
    // This window reads the damaged file but does not take it as its own. It starts with 0 blocks
    // and an empty path box, so a later save has to ask for a name.
    MainWindow third(prompts);
    EXPECT_EQ(blockTotal(third.document()), 0);
    EXPECT_EQ(third.findChild<QLineEdit *>(QStringLiteral("PathBox"))->text(), QString());
    const QString chosen = dir.filePath(QStringLiteral("new.map"));
    // The name is queued before the save so that the save dialog has an answer ready.
    files.push_back(chosen);
    third.newBlockCommand(EmptyList);
    third.saveMap();
    EXPECT_TRUE(files.empty()); // the name was asked for
    // 34 bytes are the empty list's count (2), the one new block (30) and the full list's count
    // (2).
    EXPECT_EQ(readAll(chosen).size(), 34);
    // The damaged file is left exactly as it was; the save went only to the chosen name.
    EXPECT_EQ(readAll(base), damaged);
    EXPECT_EQ(third.findChild<QLineEdit *>(QStringLiteral("PathBox"))->text(), chosen);
}

TEST_F(EditorWindow, NouveauNeverSavesOverTheFileThatWasOpen) {
    const QString opened = writeMap(QStringLiteral("opened.map"), blocks(3, 1));
    const QByteArray openedBytes = readAll(opened);
    // The queued path answers openMap's file dialog, so this file becomes the document's file
    // before Nouveau.
    files.push_back(opened);
    mainWindow->openMap();
    mainWindow->newMap();
    EXPECT_EQ(text("PathBox"), QString());
    mainWindow->newBlockCommand(FullList);
    // The quit question names no file.
    answers = {QMessageBox::Cancel};
    mainWindow->close();
    EXPECT_TRUE(told.back().text.contains(QStringLiteral("« sans nom »")));
    const QString chosen = dir.filePath(QStringLiteral("nouvelle.map"));
    files.push_back(chosen);
    // With no file named, saveMap has to ask where to write instead of reusing the file opened
    // before Nouveau.
    mainWindow->saveMap();
    EXPECT_TRUE(files.empty()); // "Enregister" asked for a name
    EXPECT_EQ(readAll(opened), openedBytes);
    // Two empty count words plus the one full block added after Nouveau: 4 + 30 bytes.
    EXPECT_EQ(readAll(chosen).size(), 4 + 30);
    EXPECT_EQ(text("PathBox"), chosen);
}

TEST_F(EditorWindow, AfterNouveauTheMatchNamedAtStartIsNeverTakenInNorWritten) {
    // The level open at start, its match beside it.
    const QString match = dir.filePath(QStringLiteral("Game.cfg"));
    // A match with two fighters is written to Game.cfg and named as the window's match file.
    // Nouveau must then leave it behind.
    MatchData level;
    level.fighters = {MatchFighter{}, MatchFighter{}};
    ASSERT_EQ(saveMatch(level, match), std::nullopt);
    const QByteArray matchBytes = readAll(match);
    mainWindow->setMatchFile(match);
    mainWindow->newMap();
    // The map check of the new level must not read the match file named at start. It leaves the
    // session's match empty and without a path.
    mainWindow->showMapCheck(); // the check of the new level reads no match
    EXPECT_TRUE(mainWindow->session().match().fighters.empty());
    EXPECT_TRUE(mainWindow->session().matchPath().isEmpty());
    // Arms the placing of a fighter. The press in the top view that follows places it, so the
    // match gains exactly one fighter.
    mainWindow->newFighterCommand();
    mainWindow->viewPress(TopView, Qt::LeftButton, 20, 20);
    const QString mine = dir.filePath(QStringLiteral("salle.cfg"));
    files.push_back(mine);
    // The new match has no file, so saving it asks for a name. Game.cfg stays byte for byte as it
    // was written.
    mainWindow->saveMatchFile();
    EXPECT_TRUE(files.empty()); // it asked where the new match goes
    EXPECT_EQ(readAll(match), matchBytes);
    EXPECT_EQ(readMatchDataFile(mine).data.fighters.size(), 1u);
}

// The level list in Config.cfg links a map to its match. Opening map/salle.map finds the row
// naming that map and reads Salle.cfg with it, as the checks below show.
TEST_F(EditorWindow, OpeningALevelsMapBringsItsMatchFromTheLevelList) {
    // A level of the game's list in the current folder: its map and its match.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString map = writeMap(QStringLiteral("map/salle.map"), blocks(1, 0));
    MatchData level;
    level.fighters = {MatchFighter{}, MatchFighter{}};
    ASSERT_EQ(saveMatch(level, dir.filePath(QStringLiteral("Salle.cfg"))), std::nullopt);
    QFile config(dir.filePath(QStringLiteral("Config.cfg")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // One level row: the map and match paths the window matches against, plus settings it does not
    // use here.
    config.write("GameSpeed 1.50\nHitEffects 1\nSpare 0\nLevels 1\n\nMap map/salle.map\n"
                 "Match Salle.cfg\nWeapons wearpon.cfg\nGravity 0.0070\nTeamPlay 0\nFog 0\n");
    config.close();
    files.push_back(map);
    mainWindow->openMap();
    EXPECT_EQ(mainWindow->session().match().fighters.size(), 2u);
    EXPECT_EQ(mainWindow->session().matchPath(), dir.filePath(QStringLiteral("Salle.cfg")));
    EXPECT_FALSE(mainWindow->session().changed());
    // Reading the level's match together with the map adds no undo step and leaves the session
    // unchanged.
    EXPECT_EQ(mainWindow->undoStack()->count(), 0);
    // The match is shown at once: one circle per fighter in the top view.
    EXPECT_EQ(mainWindow->picture(TopView)->scene().circles.size(), 2u);

    // Unsaved match edits are not dropped by opening the map again.
    mainWindow->session().addStart(MatchStart{});
    files.push_back(map);
    mainWindow->openMap();
    EXPECT_EQ(mainWindow->session().match().starts.size(), 1u);

    // Nor is a level's match left out when Mapper starts on its map.
    ASSERT_TRUE(QFile::copy(map, dir.filePath(QStringLiteral("map/base1.map"))));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("GameSpeed 1.50\nHitEffects 1\nSpare 0\nLevels 1\n\nMap map/base1.map\n"
                 "Match Salle.cfg\nWeapons wearpon.cfg\nGravity 0.0070\nTeamPlay 0\nFog 0\n");
    config.close();
    MainWindow next(prompts);
    EXPECT_EQ(next.session().match().fighters.size(), 2u);
    EXPECT_EQ(next.picture(TopView)->scene().circles.size(), 2u);
    EXPECT_FALSE(next.session().changed());
}

TEST_F(EditorWindow, SavingFewerBlocksOverAFileAsksFirst) {
    // The file holds 3 blocks. Naming it in the path box makes it the target of saveMap without
    // opening it.
    const QString path = writeMap(QStringLiteral("three.map"), blocks(2, 1));
    child<QLineEdit>("PathBox")->setText(path);
    // Going by the cases, a question comes when the document has fewer blocks than the file, or
    // has none at all. Equal non-zero counts save without asking. Yes writes the file, while No
    // and Cancel keep it. Each case saves over what the case before it left in the file.
    struct Case {
        int blocksNow;
        bool asked;
        QMessageBox::StandardButton answer;
        int blocksAfter;
    } cases[] = {
        {0, true, QMessageBox::No, 3},  {0, true, QMessageBox::Cancel, 3},
        {1, true, QMessageBox::No, 3},  {3, false, QMessageBox::No, 3},
        {1, true, QMessageBox::Yes, 1}, {1, false, QMessageBox::No, 1}, // 1 over 1
        {0, true, QMessageBox::Yes, 0}, {0, true, QMessageBox::No, 0},  // empty over empty asks too
    };
    for (const Case &c : cases) {
        // The document is replaced directly, outside the undo stack, so each case starts from a
        // known block count.
        mainWindow->document() = blocks(c.blocksNow, 0);
        const size_t before = told.size();
        answers = {c.answer};
        mainWindow->saveMap();
        ASSERT_EQ(told.size() - before, c.asked ? 1u : 0u) << c.blocksNow;
        // An empty map is 4 bytes (two count words), and each block adds 30.
        EXPECT_EQ(readAll(path).size(), 4 + 30 * c.blocksAfter) << c.blocksNow;
        if (c.asked) {
            EXPECT_TRUE(told.back().text.startsWith(QStringLiteral("Remplacer ") + path +
                                                    QStringLiteral(" qui contient ")));
        }
    }
    // Rewrites the 3-block file so that the exact wording of the question can be checked: 3 blocks
    // in the file against 0 in the document.
    mainWindow->document() = blocks(0, 0);
    writeMap(QStringLiteral("three.map"), blocks(2, 1));
    answers = {QMessageBox::No};
    mainWindow->saveMap();
    EXPECT_EQ(told.back().text, QStringLiteral("Remplacer ") + path +
                                    QStringLiteral(" qui contient 3 blocs par une carte de 0 "
                                                   "blocs ?"));
}

TEST_F(EditorWindow, AfterSaveAsAndOpenThePathBoxNamesTheDocumentsFile) {
    const QString first = writeMap(QStringLiteral("first.map"), blocks(1, 1));
    const QByteArray firstBytes = readAll(first);
    files.push_back(first);
    mainWindow->openMap();
    EXPECT_EQ(text("PathBox"), first);
    const QString other = dir.filePath(QStringLiteral("other.map"));
    files.push_back(other);
    // Save As makes the chosen file the document's file. The following plain save therefore goes
    // to other.map, and first.map is never written again.
    mainWindow->saveMapAs();
    EXPECT_EQ(text("PathBox"), other);
    mainWindow->newBlockCommand(FullList);
    mainWindow->saveMap();
    // The opened 1 + 1 blocks plus the new full block: 3 records after the 4 count bytes.
    EXPECT_EQ(readAll(other).size(), 4 + 30 * 3);
    EXPECT_EQ(readAll(first), firstBytes);
}

TEST_F(EditorWindow, UnsavedChangesAreMarkedAndAskedForBeforeTheyGo) {
    const QString path = writeMap(QStringLiteral("kept.map"), blocks(1, 0));
    files.push_back(path);
    mainWindow->openMap();
    // The title carries a trailing " *" only while there is unsaved work.
    EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("KORVANE MAP EDITOR"));
    mainWindow->newBlockCommand(FullList);
    EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("KORVANE MAP EDITOR *"));
    // The selection is not part of the saved map, so changing it does not clear the modified
    // state.
    mainWindow->selectNoneCommand(); // selection is not a change
    EXPECT_TRUE(mainWindow->modified());

    // Cancel keeps everything: the window, the document, no dialog shown.
    answers = {QMessageBox::Cancel};
    mainWindow->close();
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_TRUE(told.back().text.contains(QStringLiteral("non enregistrées")));
    answers = {QMessageBox::Cancel};
    // quitNow goes through the same unsaved-work question as a close, and Cancel keeps the window
    // open.
    mainWindow->quitNow();
    EXPECT_TRUE(mainWindow->isVisible());
    files.push_back(path);
    answers = {QMessageBox::Cancel};
    // The question comes before the file dialog. After Cancel the queued path is still unused, and
    // the document still has its added block.
    mainWindow->openMap();
    EXPECT_EQ(files.size(), 1u); // the open dialog was not shown
    EXPECT_EQ(mainWindow->document().full().count, 1);
    files.clear();

    // Save writes the named file, then the window closes without the second question.
    answers = {QMessageBox::Save};
    const size_t before = told.size();
    mainWindow->close();
    EXPECT_FALSE(mainWindow->isVisible());
    EXPECT_EQ(told.size(), before + 1);
    // The opened block plus the added one: 4 + 30 × 2 bytes.
    EXPECT_EQ(readAll(path).size(), 4 + 30 * 2);
}

TEST_F(EditorWindow, UnsavedMatchEditsAreMarkedAndAskedForOnQuit) {
    const QString map = writeMap(QStringLiteral("kept.map"), blocks(1, 0));
    files.push_back(map);
    mainWindow->openMap();
    // Arms the placing of a start. The press in the front view places it into the match, not into
    // the map.
    mainWindow->newStartCommand();
    mainWindow->viewPress(FrontView, Qt::LeftButton, 20, 20);
    // Only the match has changed. The map still equals its file, yet the title shows " *" because
    // the title counts match changes as unsaved work too.
    EXPECT_FALSE(mainWindow->modified()); // the map is as its file
    EXPECT_EQ(mainWindow->windowTitle(), QStringLiteral("KORVANE MAP EDITOR *"));

    answers = {QMessageBox::Cancel};
    mainWindow->close();
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(told.back().text, QStringLiteral("Le match « sans nom » a des modifications non "
                                               "enregistrées. Les enregistrer ?"));
    // Opening another map would replace the match: it asks first, and Cancel keeps both.
    const size_t asked = told.size();
    answers = {QMessageBox::Cancel};
    // Opening a map would replace the match, so the unsaved match is asked about first. Cancel
    // keeps the start and shows no file dialog.
    mainWindow->openMap();
    EXPECT_EQ(told.size(), asked + 1);
    EXPECT_EQ(mainWindow->session().match().starts.size(), 1u);

    // Save asks where the match goes, writes it, and the window closes.
    answers = {QMessageBox::Save};
    // A name without an extension is queued. The file read back as "duel.cfg" shows that the save
    // adds ".cfg".
    const QString match = dir.filePath(QStringLiteral("duel"));
    files.push_back(match);
    mainWindow->close();
    EXPECT_FALSE(mainWindow->isVisible());
    const MatchRead read = readMatchDataFile(match + QStringLiteral(".cfg"));
    ASSERT_TRUE(read.opened);
    EXPECT_EQ(read.data.starts.size(), 1u);
}

TEST_F(EditorWindow, AListTheGameCannotHoldOpensWithAWarning) {
    // The 100 empty blocks come from blocks() topping the list up past what newBlock adds.
    const QString path = writeMap(QStringLiteral("hundred.map"), blocks(100, 2));
    files.push_back(path);
    mainWindow->openMap();
    EXPECT_EQ(mainWindow->document().empty().count, 100);
    // The whole list is kept in the document (100 blocks), with a single warning naming the list
    // and the game's limit of 99.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("blocs vides compte 100 blocs : le jeu n'en "
                                                     "lit que 99")));
    const QString fine = writeMap(QStringLiteral("ninetynine.map"), blocks(99, 99));
    files.push_back(fine);
    mainWindow->openMap();
    // No new entry in `told`: 99 blocks per list is within what the game reads.
    EXPECT_EQ(told.size(), 1u); // 99 in each list: no warning
}

// ------------------------------------------------------------ undo and redo

std::vector<uint8_t> bytesOf(const Document &doc) {
    // Tests compare whole encoded files, so an undo must restore every saved field to the exact
    // value that encodes the same bytes.
    return encodeMap(doc);
}

TEST_F(EditorWindow, EveryChangeUndoesToTheExactBytesAndRedoes) {
    // The starting values include non-whole coordinates, a face with texture, motion and spare
    // set, and reversed corners. Each command therefore has something to change, and each undo has
    // something it could get wrong.
    Document start = blocks(3, 2);
    start.empty().at(2).x2 = 4.25;
    start.empty().at(2).x1 = -1.3;
    start.empty().at(3).x1 = 5; // corners in the wrong order, for Debug Map
    start.full().at(1).y1 = 0.4;
    start.full().at(2).faces[1] = Face{4, 2, 9};
    files.push_back(writeMap(QStringLiteral("start.map"), start));
    mainWindow->openMap();
    Document &d = mainWindow->document();
    // The selection is set by hand and then pushed to the views and panel with refreshAll, so
    // every command acts on one corner-selected empty block and one corner-selected full block.
    d.empty().at(2).sel1 = d.full().at(2).sel2 = true;
    mainWindow->refreshAll();
    const auto before = bytesOf(d);
    const QString other = writeMap(QStringLiteral("other.map"), blocks(1, 1));
    // Both axes and a wide tolerance are set so that mirror, superpose and merge each change the
    // map. Otherwise the ASSERT_NE check below would stop the loop.
    child<QCheckBox>("AxisX")->setChecked(true);
    child<QCheckBox>("AxisY")->setChecked(true);
    child<QLineEdit>("MergeTolerance")->setText(QStringLiteral("5"));

    struct Case {
        const char *name;
        std::function<void()> run;
    } cases[] = {
        {"nouveau", [&] { mainWindow->newMap(); }},
        {"new full block", [&] { mainWindow->newBlockCommand(FullList); }},
        {"new empty block", [&] { mainWindow->newBlockCommand(EmptyList); }},
        {"delete", [&] { mainWindow->deleteSelection(); }},
        {"mirror", [&] { mainWindow->mirrorSelection(); }},
        {"superpose", [&] { mainWindow->lineUpSelection(); }},
        {"merge", [&] { mainWindow->mergeBlocks(false); }},
        {"merge into the selection", [&] { mainWindow->mergeBlocks(true); }},
        {"debug map", [&] { mainWindow->orderCornersCommand(); }},
        {"face value",
         [&] {
             child<QScrollBar>("FaceTextureStep")
                 ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         }},
        {"import",
         [&] {
             files.push_back(other);
             mainWindow->importMap();
         }},
        {"drag",
         [&] {
             // From inside a picked block: a drag from empty space picks instead.
             mainWindow->selectAllCommand();
             mainWindow->viewPress(TopView, Qt::LeftButton, 20.2f, 20.2f);
             for (int step = 1; step <= 5; ++step)
                 mainWindow->viewMove(TopView, Qt::LeftButton, 20.2f + float(step), 20.2f);
             mainWindow->viewRelease(TopView, Qt::LeftButton, 25.2f, 20.2f);
         }},
    };
    // Each command runs from the same bytes, because each iteration ends undone. index() is used,
    // not count(): an undone step stays on the stack until the next push replaces it, so count()
    // would not show one new step per command.
    for (const Case &c : cases) {
        const int steps = mainWindow->undoStack()->index();
        c.run();
        const auto after = bytesOf(d);
        // A command that left the bytes alone would make the undo and redo checks pass trivially,
        // so this is an ASSERT that stops the loop.
        ASSERT_NE(after, before) << c.name;
        EXPECT_EQ(mainWindow->undoStack()->index(), steps + 1) << c.name; // one step each
        mainWindow->undoStack()->undo();
        EXPECT_EQ(bytesOf(d), before) << c.name;
        mainWindow->undoStack()->redo();
        EXPECT_EQ(bytesOf(d), after) << c.name;
        mainWindow->undoStack()->undo();
        // Undo restores the selection as well as the bytes. Empty block 2's first corner is picked
        // again after every command, including Nouveau and delete.
        EXPECT_TRUE(d.empty().at(2).sel1) << c.name; // the selection comes back too
    }
    // After every command was undone, the document again equals the file it was opened from.
    EXPECT_FALSE(mainWindow->modified());
}

TEST_F(EditorWindow, UndoGoesBackAHundredStepsAndPastASave) {
    const QString path = dir.filePath(QStringLiteral("steps.map"));
    child<QLineEdit>("PathBox")->setText(path);
    // 60 rounds of two commands give 120 blocks and 120 undo steps, all before one save.
    for (int i = 0; i < 60; ++i) {
        mainWindow->newBlockCommand(EmptyList);
        mainWindow->newBlockCommand(FullList);
    }
    mainWindow->saveMap();
    EXPECT_FALSE(mainWindow->modified());
    // Activating the window lets the Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z shortcuts reach its actions.
    mainWindow->activateWindow();
    QApplication::setActiveWindow(mainWindow.get());
    QTest::keyClick(mainWindow.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(blockTotal(mainWindow->document()), 119);
    EXPECT_TRUE(mainWindow->modified()); // undo after a save is a change
    EXPECT_TRUE(mainWindow->windowTitle().endsWith(QLatin1Char('*')));
    QTest::keyClick(mainWindow.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(blockTotal(mainWindow->document()), 120);
    EXPECT_FALSE(mainWindow->modified());
    // Ctrl+Shift+Z redoes as Ctrl+Y does, so the total is back at 120 after one undo and one redo.
    QTest::keyClick(mainWindow.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(mainWindow.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(blockTotal(mainWindow->document()), 120);
    // 100 undos from 120 blocks leave 20. At least 100 steps are kept, and undo goes on past the
    // state that was saved.
    for (int i = 0; i < 100; ++i)
        mainWindow->undoStack()->undo();
    EXPECT_EQ(blockTotal(mainWindow->document()), 20);
}

// ------------------------------------------------------------ map check, play the map

TEST_F(EditorWindow, MapCheckListsProblemsAndAClickSelectsTheBlock) {
    const QString match = dir.filePath(QStringLiteral("duel.cfg"));
    QFile f(match);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two fighters stand in the room at (0, 0) and (3, 3). The map built below gives the check
    // something else to report.
    f.write("GameMode 1 MaxFrag 5 Regeneration 1 Description Duel Actors 2\n"
            "X 0 Y -0.48 Z 0 Health 100 Kind 0 Weapon 1 Control 1 Targetable 1 Team 0\n"
            "X 3 Y -0.48 Z 3 Health 100 Kind 0 Weapon 1 Control 2 Targetable 1 Team 1\n"
            "Spawns 0\n");
    f.close();
    // Reads the match into the session directly, the way the menu's match command does.
    mainWindow->session().openMatch(match); // as "Fichier de partie..." opens it
    Document &d = mainWindow->document();
    d = blocks(2, 1);
    d.empty().at(1) = Block{};
    Block room;
    // An empty block from (-5, 4, -5) to (5, 0, 5) that the fighters stand in.
    room.x1 = -5, room.y1 = 4, room.z1 = -5, room.x2 = 5, room.y2 = 0, room.z2 = 5;
    d.empty().at(1) = room;
    // The same room moved to x 40..50, so no fighter is inside it.
    room.x1 = 40, room.x2 = 50; // a second room nobody reaches
    d.empty().at(2) = room;
    d.full().at(1).x1 = 90, d.full().at(1).x2 = 92; // a full block in no room
    mainWindow->refreshAll();
    // Two lines are expected in this order: one about full block 1, then one that names the match
    // file and concerns the second room.
    mainWindow->showMapCheck();
    MapCheckWindow *check = mainWindow->checkWindow();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->windowTitle(), QStringLiteral("Vérifier la carte"));
    ASSERT_EQ(check->lines().size(), 2u);
    EXPECT_TRUE(check->lines()[0].text.startsWith(QStringLiteral("Bloc plein 1")));
    EXPECT_TRUE(check->lines()[1].text.contains(QStringLiteral("duel.cfg")));
    QListWidget *list = check->list();
    // Clicks the middle of the second line, the way a user would pick it in the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    // The click selects both corners of the block that the line is about and clears the selection
    // of everything else.
    EXPECT_TRUE(d.empty().at(2).sel1 && d.empty().at(2).sel2);
    EXPECT_FALSE(d.empty().at(1).selected());
    EXPECT_FALSE(d.full().at(1).selected());
}

TEST_F(EditorWindow, AMapCheckLineAboutAFighterOrStartSelectsItInTheViews) {
    Document &d = mainWindow->document();
    d = blocks(1, 1);
    Block room;
    room.x1 = -5, room.y1 = 4, room.z1 = -5, room.x2 = 5, room.y2 = 0, room.z2 = 5;
    d.empty().at(1) = room;
    Block crate;
    crate.x1 = 1, crate.y1 = 0, crate.z1 = 1, crate.x2 = 2, crate.y2 = 1, crate.z2 = 2;
    d.full().at(1) = crate;
    MapSession &s = mainWindow->session();
    // The match is set in a single change so that it is one step. pickNone inside the change means
    // no fighter or start is picked when the check runs.
    s.change(QStringLiteral("match"), [](Content &c) {
        MatchFighter f;
        f.y = -0.48;
        c.match.fighters = {f, f};
        c.match.fighters[0].control = ControlPlayer;
        c.match.fighters[1].x = -1.5, c.match.fighters[1].z = -1.5; // in the crate
        c.match.starts = {{3, -0.48, 3, 0}, {3, -0.48, 3, 90}};     // in each other
        pickNone(c);
    });
    // The crate's corner is picked first, so the test can show that clicking a fighter line
    // replaces that selection.
    d.full().at(1).sel1 = true;
    mainWindow->refreshAll();
    mainWindow->showMapCheck();
    const std::vector<CheckLine> &lines = mainWindow->checkWindow()->lines();
    QListWidget *list = mainWindow->checkWindow()->list();
    // Finds the check line about the given fighter and start, with -1 meaning "none of that kind",
    // and clicks it. It returns false when no such line exists.
    const auto click = [&](int fighter, int start) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].fighter == fighter && lines[i].start == start) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(int(i))).center());
                return true;
            }
        return false;
    };
    // The indices are zero-based: fighter 1 is the second fighter, the one placed in the crate,
    // and its pick is the vector {false, true}.
    ASSERT_TRUE(click(1, -1)) << "no line about the fighter in the crate";
    EXPECT_EQ(s.picked().fighters, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.picked().starts, (std::vector<bool>{false, false}));
    EXPECT_FALSE(d.full().at(1).selected()); // the fighter, not the crate it stands in
    // The views are centred on it: the top view shows it in its middle.
    const Circle &shown = mainWindow->picture(TopView)->scene().circles[1];
    EXPECT_NEAR(shown.cx, mainWindow->view(TopView).span / 2, 1e-6);
    EXPECT_NEAR(shown.cy, mainWindow->view(TopView).span / 2, 1e-6);

    // Start 1 is the second start. Clicking its line moves the pick from the fighter to that
    // start.
    ASSERT_TRUE(click(-1, 1)) << "no line about the starts in each other";
    EXPECT_EQ(s.picked().starts, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.picked().fighters, (std::vector<bool>{false, false}));
}

TEST_F(EditorWindow, AMatchFileChosenShowsItsFightersAndStartsAtOnce) {
    const QString match = dir.filePath(QStringLiteral("duel.cfg"));
    MatchData duel;
    duel.fighters = {MatchFighter{}, MatchFighter{}};
    duel.fighters[1].x = 3;
    duel.starts = {MatchStart{}};
    // Two fighters and one start make three circles in each view.
    ASSERT_EQ(saveMatch(duel, match), std::nullopt);
    files.push_back(match);
    mainWindow->chooseMatchFile(); // "Outil › Fichier de partie..."
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(mainWindow->picture(v)->scene().circles.size(), 3u) << v;
    EXPECT_EQ(mainWindow->session().matchPath(), match);
}

TEST_F(EditorWindow, TesterLaCarteStartsKorvaneOnAScratchCopy) {
    // A run folder with a stand-in for the game and its read-only files.
    QTemporaryDir run;
    // An executable file named as the game, in a run folder that also holds the game's textures
    // folder and weapons file.
    QFile game(run.filePath(QStringLiteral("Korvane")));
    ASSERT_TRUE(game.open(QIODevice::WriteOnly));
    game.write("#!/bin/sh\n");
    game.close();
    game.setPermissions(game.permissions() | QFileDevice::ExeOwner);
    ASSERT_TRUE(QDir(run.path()).mkdir(QStringLiteral("Textures")));
    QFile weapons(run.filePath(QStringLiteral("wearpon.cfg")));
    ASSERT_TRUE(weapons.open(QIODevice::WriteOnly));
    weapons.close();
    // The run folder is where the game's program and files are looked for. The match file is the
    // one named at start.
    mainWindow->setRunFolder(run.path());
    const QString match = writeMap(QStringLiteral("match.cfg"), Document{}); // any bytes
    mainWindow->setMatchFile(match);

    // The user's own map, open and changed but not saved.
    const QString mine = writeMap(QStringLiteral("mine.map"), blocks(1, 0));
    files.push_back(mine);
    mainWindow->openMap();
    const QByteArray mineBefore = readAll(mine);
    mainWindow->newBlockCommand(FullList);
    // x1 is made larger than x2 so the test can show that the copy sent to the game has its
    // corners ordered while the document keeps them as they are.
    mainWindow->document().full().at(1).x1 = 5; // the wrong way round
    QString startedProgram, startedIn;
    // Launching is replaced: the program and folder are recorded, and a fixed process id is
    // returned.
    mainWindow->startGame = [&](const QString &program, const QString &folder) {
        startedProgram = program;
        startedIn = folder;
        return qint64(4242);
    };
    bool gameRuns = true;
    // The window asks through this callback whether its game still runs. `gameRuns` lets the test
    // end the game later without any process.
    mainWindow->gameRunning = [&](qint64 pid, const QString &) { return pid == 4242 && gameRuns; };
    mainWindow->activateWindow();
    QApplication::setActiveWindow(mainWindow.get());
    // F5 reaches the play command through the active window's shortcut.
    QTest::keyClick(mainWindow.get(), Qt::Key_F5);
    ASSERT_TRUE(told.empty()) << told[0].text.toStdString();
    EXPECT_EQ(startedProgram, run.filePath(QStringLiteral("Korvane")));
    EXPECT_EQ(startedIn, mainWindow->scratchFolder());
    const QDir scratch(startedIn);
    // The game runs in a folder of its own, never in the user's folder.
    EXPECT_NE(QDir(startedIn).canonicalPath(), QDir(dir.path()).canonicalPath());
    // The map written for the game is the document with its corners ordered, encoded as a save
    // would encode it.
    Document ordered = mainWindow->document();
    orderCorners(ordered);
    const auto want = encodeMap(ordered);
    EXPECT_EQ(readAll(scratch.filePath(QStringLiteral("essai.map"))),
              QByteArray(reinterpret_cast<const char *>(want.data()), qsizetype(want.size())));
    EXPECT_EQ(readAll(scratch.filePath(QStringLiteral("Game.cfg"))), readAll(match));
    const QByteArray config = readAll(scratch.filePath(QStringLiteral("Config.cfg")));
    EXPECT_TRUE(config.contains("Levels 1"));
    EXPECT_TRUE(config.contains("Map essai.map"));
    EXPECT_TRUE(config.contains("Match Game.cfg"));
    // The textures folder and the weapons file are linked into the scratch folder, not copied.
    EXPECT_TRUE(QFileInfo(scratch.filePath(QStringLiteral("Textures"))).isSymLink());
    EXPECT_TRUE(QFileInfo(scratch.filePath(QStringLiteral("wearpon.cfg"))).isSymLink());
    // Nothing of the user's changed: not the file, not the document, not its state.
    EXPECT_EQ(readAll(mine), mineBefore);
    // Playing does not save: the user's file, the unordered corner and the unsaved state are all
    // left as they were.
    EXPECT_EQ(mainWindow->document().full().at(1).x1, 5);
    EXPECT_TRUE(mainWindow->modified());

    // A match edited in the views is played as it is, not as its file was.
    mainWindow->session().addStart(MatchStart{1, -0.48, 2, 90});
    // The match now differs from its file, and the game is given the match as it is in memory,
    // encoded by encodeMatch.
    mainWindow->playTestMap();
    ASSERT_TRUE(told.empty()) << told[0].text.toStdString();
    const std::string edited = encodeMatch(mainWindow->session().match());
    EXPECT_EQ(readAll(QDir(startedIn).filePath(QStringLiteral("Game.cfg"))),
              QByteArray::fromStdString(edited));

    // Without the game beside Mapper, it says so and starts nothing.
    mainWindow->setRunFolder(dir.filePath(QStringLiteral("nowhere")));
    startedProgram.clear();
    mainWindow->playTestMap();
    EXPECT_TRUE(startedProgram.isEmpty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("Korvane")));

    // The scratch folder stays while the game plays and goes when it ends;
    // the links go, not what they point at.
    mainWindow->tidyTrials();
    EXPECT_TRUE(QFileInfo(startedIn).isDir());
    gameRuns = false;
    // Once the game has ended, tidying removes the scratch folder and its links. What the links
    // point at stays.
    mainWindow->tidyTrials();
    EXPECT_FALSE(QFileInfo::exists(startedIn));
    EXPECT_TRUE(QFileInfo(run.filePath(QStringLiteral("Textures"))).isDir());
}

TEST_F(EditorWindow, ScratchFoldersOfEndedGamesGoAtTheNextStart) {
    QTemporaryDir root;
    QString why;
    // Three scratch folders under one root. Only two are marked with a process id; the third is
    // left unmarked.
    const QString ended = makeTrialFolder(root.path(), &why);
    const QString playing = makeTrialFolder(root.path(), &why);
    const QString unmarked = makeTrialFolder(root.path(), &why);
    const QString someoneElses = root.filePath(QStringLiteral("other-folder"));
    ASSERT_TRUE(QDir().mkpath(someoneElses));
    ASSERT_TRUE(markTrialFolder(ended, 111));
    ASSERT_TRUE(markTrialFolder(playing, 222));
    // A link inside the ended folder points at the test folder, so the test can show that removing
    // the scratch folder leaves what the link points to.
    QFile::link(dir.path(), QDir(ended).filePath(QStringLiteral("Textures")));
    // The callback reports only process 222 as running. Only the marked folder whose process has
    // ended is removed, and the count says so.
    const int removed = removeEndedTrialFolders(
        root.path(), [](qint64 pid, const QString &) { return pid == 222; });
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_TRUE(QFileInfo(playing).isDir());
    EXPECT_TRUE(QFileInfo(unmarked).isDir()); // no mark: not known to be Mapper's game
    EXPECT_TRUE(QFileInfo(someoneElses).isDir());
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());

    // The real test of a running game: this very process, in its own folder.
    EXPECT_TRUE(gameRunsIn(QCoreApplication::applicationPid(), QDir::currentPath()));
    EXPECT_FALSE(gameRunsIn(QCoreApplication::applicationPid(), root.path()));
}

// ------------------------------------------------------------ guards of the views and panel

TEST_F(EditorWindow, InverserLaSeletionFlipsEveryCorner) {
    mainWindow->newBlockCommand(EmptyList);
    mainWindow->newBlockCommand(FullList);
    Document &d = mainWindow->document();
    // The empty block starts with only its first corner picked and the full block with none. Every
    // corner then has a different flag to flip.
    d.empty().at(1).sel2 = false; // first corner only
    d.full().at(1).sel1 = d.full().at(1).sel2 = false;
    QAction *invert = mainWindow->findChild<QAction *>(QStringLiteral("inverserSelection"));
    ASSERT_NE(invert, nullptr);
    EXPECT_EQ(invert->text(), QStringLiteral("Inverser la seletion"));
    // Each corner flag is flipped on its own, so a half-picked block becomes picked at its other
    // corner.
    invert->trigger();
    EXPECT_FALSE(d.empty().at(1).sel1);
    EXPECT_TRUE(d.empty().at(1).sel2);
    EXPECT_TRUE(d.full().at(1).sel1 && d.full().at(1).sel2);
}

TEST_F(EditorWindow, AResizeResetsTheSpansButKeepsTheZooms) {
    for (int v = 0; v < 3; ++v) {
        // From the other tests, span is twice the zoom: zoom 25 gives span 50.
        mainWindow->view(v).zoom = 25;
        setSpanFromZoom(mainWindow->view(v), 25);
    }
    // A resize brings each span back to 40 but leaves the zoom values as they were.
    mainWindow->resize(mainWindow->width() + 37, mainWindow->height() + 23);
    QCoreApplication::processEvents();
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(mainWindow->view(v).span, 40) << v;
        EXPECT_EQ(mainWindow->view(v).zoom, 25) << v;
    }
    // "+" steps the zoom down by one from the kept 25, to 24, which gives a span of 48, not one
    // computed from the reset span.
    QTest::mouseClick(child<QWidget>("ZoomIn"), Qt::LeftButton); // "+": the zoom goes on from 25
    EXPECT_EQ(mainWindow->view(FrontView).span, 48);
}

TEST_F(EditorWindow, TheSideViewPicksByZAndY) {
    mainWindow->newBlockCommand(EmptyList);
    mainWindow->selectNoneCommand();
    Block &b = mainWindow->document().empty().at(1);
    // The x values 6 and 9 put the block where a view using x would show it in other places, so a
    // pick by x and y would be caught picking the wrong corner.
    b.x1 = 6, b.y1 = 2, b.z1 = -4, b.x2 = 9, b.y2 = -1, b.z2 = 3;
    mainWindow->refreshAll();
    // The first corner lies at (z, y) = (-4, 2): view (16, 18) in the side view.
    mainWindow->viewPress(SideView, Qt::LeftButton, 16.1f, 18.1f);
    mainWindow->viewRelease(SideView, Qt::LeftButton, 16.1f, 18.1f);
    EXPECT_TRUE(b.sel1);
    EXPECT_FALSE(b.sel2);
    // Where x and y would put it (26, 18) is empty space in the side view.
    mainWindow->viewPress(SideView, Qt::LeftButton, 26.0f, 18.0f);
    mainWindow->viewRelease(SideView, Qt::LeftButton, 26.0f, 18.0f);
    EXPECT_TRUE(b.sel1);
    EXPECT_FALSE(b.sel2);
    // The second corner, (z, y) = (3, -1): view (23, 21).
    mainWindow->viewPress(SideView, Qt::LeftButton, 23.0f, 21.0f);
    mainWindow->viewRelease(SideView, Qt::LeftButton, 23.0f, 21.0f);
    EXPECT_TRUE(b.sel2);
}

// The empty and full blocks use the same picture number, but the picture is looked up in different
// folders: red from the current folder, blue from the run folder.
TEST_F(EditorWindow, PreviewOfEmptyBlocksFromTheCurrentFolderOfFullBlocksFromTheProgramFolder) {
    QTemporaryDir run;
    const auto picture = [](const QString &folder, QColor colour) {
        QDir(folder).mkpath(QStringLiteral("Textures"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder + QStringLiteral("/Textures/wall05.bmp"), "BMP"));
    };
    picture(dir.path(), Qt::red);  // the current folder
    picture(run.path(), Qt::blue); // the program's folder
    mainWindow->setRunFolder(run.path());
    QLabel *preview = child<QLabel>("TexturePreview");
    const auto shown = [&] { return preview->pixmap().toImage().pixelColor(1, 1); };

    mainWindow->newBlockCommand(EmptyList);
    mainWindow->document().empty().at(1).faces[1].texture = 5;
    mainWindow->refreshAll();
    EXPECT_EQ(shown(), QColor(Qt::red));
    // Only the new full block is selected, so the preview shows the full block's face.
    mainWindow->selectNoneCommand();
    mainWindow->newBlockCommand(FullList);
    mainWindow->document().full().at(1).faces[1].texture = 5;
    mainWindow->refreshAll();
    EXPECT_EQ(shown(), QColor(Qt::blue));
}

TEST_F(EditorWindow, SaveWritesTheNewBlockAndOrdersDraggedCorners) {
    const QString path = dir.filePath(QStringLiteral("base1.map"));
    child<QLineEdit>("PathBox")->setText(path);
    mainWindow->newBlockCommand(EmptyList);
    mainWindow->selectNoneCommand();
    // Select the first corner (-1, 1) in the front view and drag it 4 units right.
    mainWindow->viewPress(FrontView, Qt::LeftButton, 19.0f, 19.0f);
    ASSERT_TRUE(mainWindow->document().empty().at(1).sel1);
    mainWindow->viewMove(FrontView, Qt::LeftButton, 23.0f, 19.0f);
    mainWindow->viewRelease(FrontView, Qt::LeftButton, 23.0f, 19.0f);
    EXPECT_NEAR(mainWindow->document().empty().at(1).x1, 3, 1e-4);
    // A click on empty space keeps every corner as it was.
    mainWindow->viewPress(FrontView, Qt::LeftButton, 0, 0);
    mainWindow->viewRelease(FrontView, Qt::LeftButton, 0, 0);
    EXPECT_TRUE(mainWindow->document().empty().at(1).sel1);
    EXPECT_FALSE(mainWindow->document().empty().at(1).sel2);
    mainWindow->document().empty().at(1).x1 = 3; // drop the pointer's rounding

    mainWindow->saveMap();
    EXPECT_TRUE(told.empty());
    // Each coordinate is stored as 30000 + 100 × value, so x1 = 1 is 30100 and x2 = 3 is 30300.
    // The corners appear in the order the save gives them.
    QByteArray want = words({1, 30100, 29900, 29900, 30300, 30100, 30100});
    for (int f = 1; f <= 6; ++f)
        want.append(char(newFaces(EmptyList)[size_t(f)].texture)).append(2, '\0');
    // The full list is empty: its count is a zero word after the single empty record.
    want.append(words({0}));
    EXPECT_EQ(readAll(path), want);
    EXPECT_EQ(mainWindow->document().empty().at(1).x1, 1); // the editor holds the swapped order too
    EXPECT_EQ(mainWindow->document().empty().at(1).x2, 3);
}

TEST_F(EditorWindow, HalfwayValuesGoToTheEvenWord) {
    const QString path = dir.filePath(QStringLiteral("half.map"));
    child<QLineEdit>("PathBox")->setText(path);
    mainWindow->newBlockCommand(FullList);
    Block &b = mainWindow->document().full().at(1);
    // 0.125 × 100 gives 12.5 and 0.375 × 100 gives 37.5. Both halves go to the even word: 30012
    // and 30038.
    b.x1 = 0.125, b.x2 = 0.375;
    mainWindow->saveMap();
    const QByteArray file = readAll(path);
    // The record starts at byte 4, after the empty list's count and the full list's count. x1 is
    // at 4 and x2 six bytes later, at 10.
    ASSERT_EQ(file.size(), 34);
    EXPECT_EQ(file.mid(4, 2), words({30012}));
    EXPECT_EQ(file.mid(10, 2), words({30038}));
}

TEST_F(EditorWindow, OpenFourZeroBytes) {
    const QString path = dir.filePath(QStringLiteral("zero.map"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two zero count words: an empty map with nothing after it.
    f.write(QByteArray(4, '\0'));
    f.close();
    mainWindow->newBlockCommand(FullList);
    // The front view's zoom is changed so the test can show that opening a map resets it to 20.
    mainWindow->view(FrontView).zoom = 7;
    files.push_back(path);
    // Discard answers the question about the unsaved block; this is the one entry expected in
    // `told`.
    answers = {QMessageBox::Discard};
    mainWindow->openMap();
    EXPECT_EQ(told.size(), 1u); // only the question about the unsaved block
    EXPECT_EQ(mainWindow->document().full().count, 0);
    EXPECT_EQ(child<QLabel>("EmptyCount")->text(), QStringLiteral("cube vide : 0"));
    EXPECT_EQ(child<QLabel>("FullCount")->text(), QStringLiteral("cube plein : 0"));
    EXPECT_EQ(text("PathBox"), path);
    EXPECT_EQ(mainWindow->view(FrontView).zoom, 20);
}

TEST_F(EditorWindow, OpeningADamagedFileWarnsAndKeepsWholeBlocks) {
    Document doc;
    newBlock(doc, EmptyList);
    newBlock(doc, EmptyList);
    const QString path = writeMap(QStringLiteral("cut.map"), doc);
    // The file is cut to a count, one whole block and 10 bytes of the second block. Only the whole
    // block is kept.
    QFile::resize(path, 2 + 30 + 10);
    files.push_back(path);
    mainWindow->openMap();
    EXPECT_EQ(mainWindow->document().empty().count, 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("incomplet")));
    EXPECT_FALSE(mainWindow->document().empty().at(1).selected());
    // The file was closed: it can be removed and written again at once.
    EXPECT_TRUE(QFile::remove(path));
}

TEST_F(EditorWindow, ImportTwiceDoublesTheCountsAndSelectsTheSecondCopy) {
    Document doc;
    newBlock(doc, EmptyList);
    newBlock(doc, FullList);
    newBlock(doc, FullList);
    doc.full().at(2).x2 = 7;
    const QString path = writeMap(QStringLiteral("part.map"), doc);
    // The same file answers both import dialogs. A third import finds the queue empty and is
    // cancelled.
    files = {path, path};
    mainWindow->importMap();
    mainWindow->importMap();
    Document &d = mainWindow->document();
    EXPECT_EQ(d.empty().count, 2);
    EXPECT_EQ(d.full().count, 4);
    EXPECT_FALSE(d.empty().at(1).selected());
    EXPECT_FALSE(d.full().at(2).selected());
    // Each import selects exactly the blocks it added and clears the previous selection, so only
    // the second copy is picked.
    EXPECT_TRUE(d.empty().at(2).sel1 && d.empty().at(2).sel2);
    EXPECT_TRUE(d.full().at(3).selected() && d.full().at(4).selected());
    // The copied block keeps its values: the fourth full block is the file's second, with x2 = 7.
    EXPECT_EQ(d.full().at(4).x2, 7);
    EXPECT_EQ(child<QLabel>("FullCount")->text(), QStringLiteral("cube plein : 4"));
    mainWindow->importMap(); // cancelled: nothing changes
    EXPECT_EQ(d.full().count, 4);
}

TEST_F(EditorWindow, DeleteAndMirrorThenDebugMap) {
    for (int i = 0; i < 4; ++i)
        mainWindow->newBlockCommand(EmptyList);
    mainWindow->selectNoneCommand();
    Document &d = mainWindow->document();
    for (int n = 1; n <= 4; ++n)
        d.empty().at(n).x1 = n;
    // Block 2 has only its first corner picked and block 3 only its second, yet both are deleted.
    // Blocks 1 and 4 remain, so x1 of the new block 2 is 4.
    d.empty().at(2).sel1 = d.empty().at(3).sel2 = true;
    mainWindow->deleteSelection();
    ASSERT_EQ(d.empty().count, 2);
    EXPECT_EQ(d.empty().at(2).x1, 4);
    // With no selection left, the texture field shows "-".
    EXPECT_EQ(text("FaceTexture"), QStringLiteral("-"));

    Block &b = d.empty().at(1);
    b.x1 = 1, b.y1 = 1, b.z1 = 1, b.x2 = 3, b.y2 = -1, b.z2 = 3;
    b.sel1 = b.sel2 = true;
    // With only X checked, mirroring negates x and keeps the corner order: x1 1 → -1 and x2 3 →
    // -3. Ordering the corners afterwards swaps them.
    child<QCheckBox>("AxisX")->setChecked(true);
    mainWindow->mirrorSelection();
    EXPECT_EQ(b.x1, -1);
    EXPECT_EQ(b.x2, -3);
    mainWindow->orderCornersCommand();
    EXPECT_EQ(b.x1, -3);
    EXPECT_EQ(b.x2, -1);
}

TEST_F(EditorWindow, SuperposeWithoutSelectionSaysSo) {
    mainWindow->newBlockCommand(EmptyList);
    mainWindow->selectNoneCommand();
    // With no corner picked, superpose only reports it, with the window's own title.
    mainWindow->lineUpSelection();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, QStringLiteral("Pas de face selectionnée"));
    EXPECT_EQ(told[0].title, QStringLiteral("Mapper Korvane"));

    mainWindow->newBlockCommand(FullList);
    mainWindow->document().full().at(1).y1 = 6;
    mainWindow->document().full().at(1).x2 = 9;
    // Only Y is checked, so the picked block's y2 is brought to y1 (6) and x2 keeps its 9.
    child<QCheckBox>("AxisY")->setChecked(true);
    mainWindow->lineUpSelection();
    EXPECT_EQ(mainWindow->document().full().at(1).y2, 6);
    EXPECT_EQ(mainWindow->document().full().at(1).x2, 9);
}

// Each case builds two empty blocks whose x1 values differ by `second` and merges them with the
// typed tolerance. A difference below the tolerance moves block 2 onto 0. A difference equal to it
// (0.5 against 0.5) or above it leaves block 2 alone, and so does a text that is not a number.
TEST_F(EditorWindow, MergeToleranceTakesEitherDecimalSign) {
    struct Case {
        QLocale locale;
        QString tolerance;
        double second, after;
    } cases[] = {
        {QLocale(QLocale::French, QLocale::France), QStringLiteral("0,5"), 0.4, 0.0},
        {QLocale(QLocale::French, QLocale::France), QStringLiteral("0.5"), 0.4, 0.0},
        {QLocale(QLocale::French, QLocale::France), QStringLiteral("0,5"), 0.5, 0.5},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("0.5"), 0.4, 0.0},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("0,5"), 0.4, 0.0},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("0,05"), 0.04, 0.0},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("0,05"), 0.4, 0.4},
        {QLocale(QLocale::French, QLocale::France), QStringLiteral("abc"), 0.1, 0.1},
    };
    // The default locale is saved here and restored after the loop, so other tests parse and show
    // numbers as before.
    const QLocale before;
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        // Nouveau starts each case from an empty map. The fixture's answer queue lets it go ahead
        // even though the previous case left unsaved blocks.
        mainWindow->newMap();
        mainWindow->newBlockCommand(EmptyList);
        mainWindow->newBlockCommand(EmptyList);
        mainWindow->document().empty().at(1).x1 = 0;
        mainWindow->document().empty().at(2).x1 = c.second;
        child<QLineEdit>("MergeTolerance")->setText(c.tolerance);
        mainWindow->mergeBlocks(false);
        EXPECT_EQ(mainWindow->document().empty().at(2).x1, c.after)
            << c.tolerance.toStdString() << " " << c.second;
        // The progress bar is hidden again once the merge ends.
        EXPECT_FALSE(child<QWidget>("MergeProgress")->isVisible());
    }
    QLocale::setDefault(before);
}

TEST_F(EditorWindow, MergeToleranceStartsInTheUsersDecimalForm) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Built under a French default locale, this window shows the starting tolerance with a decimal
    // comma.
    MainWindow french(Prompts{});
    EXPECT_EQ(french.findChild<QLineEdit *>(QStringLiteral("MergeTolerance"))->text(),
              QStringLiteral("0,5"));
    QLocale::setDefault(before);
}

TEST_F(EditorWindow, RefusedSaveNamesTheValueAndKeepsTheFile) {
    const QString path = dir.filePath(QStringLiteral("good.map"));
    Document good;
    newBlock(good, FullList);
    writeMap(QStringLiteral("good.map"), good);
    const QByteArray before = readAll(path);
    child<QLineEdit>("PathBox")->setText(path);

    mainWindow->newBlockCommand(FullList);
    mainWindow->newBlockCommand(FullList);
    // A face stores motion in one of its three bytes, so 300 cannot be written. The save is
    // refused, and its message names the block and the value.
    mainWindow->document().full().at(2).faces[4].motion = 300;
    mainWindow->saveMap();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("plein 2")));
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("motion = 300")));
    EXPECT_EQ(readAll(path), before);

    // Save as to a missing folder is reported too.
    mainWindow->document().full().at(2).faces[4].motion = 3;
    // The folder "missing" does not exist, so the write fails and is reported with the Critical
    // icon.
    files.push_back(dir.filePath(QStringLiteral("missing/other.map")));
    mainWindow->saveMapAs();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].icon, QMessageBox::Critical);
    // A failed Save As leaves the document's file as it was.
    EXPECT_EQ(text("PathBox"), path); // save as leaves the path box alone
}

TEST_F(EditorWindow, SaveAsWritesTheChosenFileOnly) {
    mainWindow->newBlockCommand(EmptyList);
    const QString chosen = dir.filePath(QStringLiteral("copy"));
    files.push_back(chosen);
    mainWindow->saveMapAs();
    EXPECT_TRUE(told.empty());
    // ".map" is added to a chosen name without an extension. The written file becomes the
    // document's file.
    EXPECT_EQ(readAll(chosen + QStringLiteral(".map")).size(), 34);
    EXPECT_EQ(text("PathBox"), chosen + QStringLiteral(".map"));
}

TEST_F(EditorWindow, PanelWithNothingSelectedWritesNothing) {
    mainWindow->newBlockCommand(EmptyList);
    mainWindow->selectNoneCommand();
    QLineEdit *textureBox = child<QLineEdit>("FaceTexture");
    EXPECT_EQ(textureBox->text(), QStringLiteral("-"));
    textureBox->selectAll();
    // With nothing selected, typing into the field changes no block: face 1 keeps the texture a
    // new block gets.
    QTest::keyClicks(textureBox, QStringLiteral("7"));
    EXPECT_EQ(mainWindow->document().empty().at(1).faces[1].texture,
              newFaces(EmptyList)[1].texture);
}

TEST_F(EditorWindow, SpinBarClickWritesEverySelectedBlock) {
    mainWindow->newBlockCommand(EmptyList);
    mainWindow->newBlockCommand(FullList);
    mainWindow->newBlockCommand(FullList);
    Document &d = mainWindow->document();
    // Full block 2 is deselected so the test can show that the arrow writes only the selected
    // blocks.
    d.full().at(2).sel1 = d.full().at(2).sel2 = false;
    for (Block *b : {&d.empty().at(1), &d.full().at(1), &d.full().at(2)})
        b->faces[1] = Face{4, 2, 9};
    mainWindow->refreshAll();
    QScrollBar *bar = child<QScrollBar>("FaceTextureStep");
    EXPECT_EQ(bar->value(), 4);
    // One step from 4 gives 5 in every selected block's face 1. Motion and spare stay as they
    // were, and so do the other faces.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // the lower arrow
    EXPECT_EQ(d.empty().at(1).faces[1].texture, 5);
    EXPECT_EQ(d.full().at(1).faces[1].texture, 5);
    EXPECT_EQ(d.full().at(1).faces[1].spare, 9);
    EXPECT_EQ(d.full().at(2).faces[1].texture, 4);  // not selected
    EXPECT_EQ(d.empty().at(1).faces[2].texture, 1); // other faces untouched
    EXPECT_EQ(text("FaceTexture"), QStringLiteral("5"));

    // Typing into a box writes the chosen face; the chooser is a list of named faces.
    QComboBox *combo = child<QComboBox>("FaceChooser");
    EXPECT_FALSE(combo->isEditable());
    ASSERT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("2 - Sol"));
    EXPECT_TRUE(combo->itemText(2).size() > 4); // side faces are named too
    // Choosing the second face (index 1) shows that face's texture, and typing into a field then
    // writes that face only.
    combo->setCurrentIndex(1);
    EXPECT_EQ(text("FaceTexture"), QStringLiteral("1"));
    QLineEdit *motionBox = child<QLineEdit>("FaceMotion");
    motionBox->selectAll();
    QTest::keyClicks(motionBox, QStringLiteral("6"));
    EXPECT_EQ(d.full().at(1).faces[2].motion, 6);
    EXPECT_EQ(d.full().at(1).faces[1].motion, 2);
}

TEST_F(EditorWindow, ViewDragsPanAndZoom) {
    mainWindow->newBlockCommand(EmptyList);
    Document &d = mainWindow->document();
    QScrollBar *speed = child<QScrollBar>("DragSpeed");
    struct Case {
        int speed;
        double moved;
    } cases[] = {{0, 0}, {10, 1}, {20, 2}};
    for (const Case &c : cases) {
        speed->setValue(c.speed);
        const double before = d.empty().at(1).z2;
        // A right press records only the last point. The left-button move that follows drags from
        // 30, 30 without any pick having happened.
        mainWindow->viewPress(TopView, Qt::RightButton, 30, 30); // sets the last point only
        mainWindow->viewMove(TopView, Qt::LeftButton, 30.0f, 31.0f);
        EXPECT_NEAR(d.empty().at(1).z2 - before, c.moved, 1e-4) << c.speed;
    }
    // A right press right on a corner does not pick it.
    mainWindow->selectNoneCommand();
    mainWindow->viewPress(FrontView, Qt::RightButton, 19.0f, 19.0f);
    EXPECT_FALSE(d.empty().at(1).selected());
    mainWindow->viewPress(FrontView, Qt::LeftButton, 19.0f, 19.0f);
    EXPECT_TRUE(d.empty().at(1).sel1); // while the left button does

    mainWindow->viewPress(SideView, Qt::RightButton, 10, 10);
    // A right drag of 2 view units pans the side view by 2.
    mainWindow->viewMove(SideView, Qt::RightButton, 12, 10);
    EXPECT_NEAR(mainWindow->view(SideView).offH, 2, 1e-4);
    // With both buttons held, a move of one unit down zooms: zoom 20 → 21 and span 42.
    mainWindow->viewMove(SideView, Qt::LeftButton | Qt::RightButton, 12, 11);
    EXPECT_NEAR(mainWindow->view(SideView).zoom, 21, 1e-4);
    EXPECT_NEAR(mainWindow->view(SideView).span, 42, 1e-4);
    EXPECT_TRUE(child<QLabel>("PointerReadout")->text().startsWith(QStringLiteral("Z:")));
}

// Where a document point of view v lies on the widget, in pixels.
QPointF pixelOf(MainWindow &mainWindow, int v, double x, double y, double z) {
    // Converts the point into view units for view v, then into widget pixels through the view's
    // current pixel map.
    const ViewPoint p = viewPosition(v, mainWindow.view(v), x, y, z);
    const PixelMap m = mainWindow.picture(v)->pixelMap();
    return QPointF(m.toPixelX(p.x), m.toPixelY(p.y));
}

TEST_F(EditorWindow, AMouseDragKeepsTheCornerUnderThePointerAtAnySize) {
    for (const QSize size : {QSize(1000, 760), QSize(640, 480), QSize(1500, 600)}) {
        mainWindow->resize(size);
        QCoreApplication::processEvents();
        // Discard lets Nouveau go ahead although the previous size left unsaved work.
        answers = {QMessageBox::Discard};
        mainWindow->newMap();
        mainWindow->newBlockCommand(EmptyList);
        mainWindow->selectNoneCommand();
        Block &b = mainWindow->document().empty().at(1);
        OrthoView *front = mainWindow->picture(FrontView);
        const QPoint start =
            pixelOf(*mainWindow, FrontView, 1, -1, 1).toPoint(); // the second corner
        const QPoint end = start + QPoint(100, -60);
        QTest::mousePress(front, Qt::LeftButton, {}, start);
        // The press picked the unselected corner. The move drags it right away, and the top view's
        // box follows mid-drag, before the release.
        QTest::mouseMove(front, start + QPoint(50, -30));
        // Every view follows the drag, not only the one under the pointer.
        const ViewPoint inTop = viewPosition(TopView, mainWindow->view(TopView), b.x2, b.y2, b.z2);
        ASSERT_FALSE(mainWindow->picture(TopView)->scene().boxes.empty());
        EXPECT_NEAR(mainWindow->picture(TopView)->scene().boxes[0].x2, inTop.x, 1e-9);
        QTest::mouseMove(front, end);
        QTest::mouseRelease(front, Qt::LeftButton, {}, end);
        const QPointF now = pixelOf(*mainWindow, FrontView, b.x2, b.y2, b.z2);
        const double onePixel = 1.0;
        // After the release, the corner is drawn within a pixel of where the pointer ended, at
        // every window size.
        EXPECT_NEAR(now.x(), end.x(), onePixel) << size.width() << "x" << size.height();
        EXPECT_NEAR(now.y(), end.y(), onePixel) << size.width() << "x" << size.height();
        EXPECT_TRUE(b.sel2); // pressed while unselected: picked and moved
        EXPECT_FALSE(b.sel1);

        // Pressing the selected corner and dragging moves it; it stays selected.
        const double x2 = b.x2;
        QTest::mousePress(front, Qt::LeftButton, {}, end);
        QTest::mouseMove(front, end + QPoint(40, 0));
        QTest::mouseRelease(front, Qt::LeftButton, {}, end + QPoint(40, 0));
        EXPECT_NEAR(pixelOf(*mainWindow, FrontView, b.x2, b.y2, b.z2).x(), end.x() + 40, onePixel);
        EXPECT_GT(b.x2, x2);
        EXPECT_TRUE(b.sel2);
        // A click without a drag toggles it off.
        const QPoint at = pixelOf(*mainWindow, FrontView, b.x2, b.y2, b.z2).toPoint();
        // Press and release at one point with no drag unpicks the corner.
        QTest::mouseClick(front, Qt::LeftButton, {}, at);
        EXPECT_FALSE(b.sel2);

        // A right drag pans by exactly the pointer's travel.
        const QPointF centre = pixelOf(*mainWindow, FrontView, 0, 0, 0);
        QTest::mousePress(front, Qt::RightButton, {}, at);
        QTest::mouseMove(front, at + QPoint(-70, 30));
        QTest::mouseRelease(front, Qt::RightButton, {}, at + QPoint(-70, 30));
        const QPointF moved = pixelOf(*mainWindow, FrontView, 0, 0, 0);
        EXPECT_NEAR(moved.x() - centre.x(), -70, onePixel);
        EXPECT_NEAR(moved.y() - centre.y(), 30, onePixel);
        EXPECT_FALSE(b.selected()); // the right button picks nothing
        // The pan offsets are cleared so the next size starts from a centred view.
        mainWindow->view(FrontView).offH = mainWindow->view(FrontView).offV = 0;
    }
}

TEST_F(EditorWindow, ViewsKeepASquareScaleAndSayWhatTheyShow) {
    mainWindow->resize(1500, 600); // views much wider than tall
    QCoreApplication::processEvents();
    mainWindow->newBlockCommand(EmptyList);
    OrthoView *front = mainWindow->picture(FrontView);
    ASSERT_GT(front->width(), front->height() * 2);
    const QImage shot = front->grab().toImage();
    // The colour of a selected block. Its bounding box on the widget measures the drawn square.
    const QColor outline(230, 0, 0);
    int left = shot.width(), right = -1, top = shot.height(), bottom = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == outline) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_GT(right - left, 10);
    // The new block is 2 × 2 units. Equal width and height within a pixel mean the same scale on
    // both axes, even in a view much wider than tall.
    EXPECT_NEAR(right - left, bottom - top, 1); // the 2 x 2 square is drawn square
    EXPECT_TRUE(front->caption().startsWith(QStringLiteral("Face")));
    EXPECT_TRUE(mainWindow->picture(TopView)->caption().startsWith(QStringLiteral("Dessus")));
    EXPECT_TRUE(mainWindow->picture(SideView)->caption().startsWith(QStringLiteral("Côté")));
    // Each caption's arrows point where the readout's numbers grow.
    struct Caption {
        int view;
        const char *arrows;
        // Each row says which caption arrow to check and which way to step the pointer.
        float dx, dy; // a step of the pointer along the arrows
        int index;    // of the number that grows in the readout
    } captions[] = {{FrontView, "X ←", -1, 0, 0}, {FrontView, "Y ↓", 0, 1, 1},
                    {TopView, "X ←", -1, 0, 0},   {TopView, "Z ↑", 0, -1, 1},
                    {SideView, "Z ←", -1, 0, 0},  {SideView, "Y ↓", 0, 1, 1}};
    for (const Caption &c : captions) {
        EXPECT_TRUE(mainWindow->picture(c.view)->caption().contains(QString::fromUtf8(c.arrows)))
            << c.arrows;
        // A move with no button held updates only the readout. The number is read after the ':' of
        // the word at the given index, in the current locale.
        const auto number = [&](float px, float py) {
            mainWindow->viewMove(c.view, Qt::NoButton, px, py);
            const QStringList parts =
                child<QLabel>("PointerReadout")->text().split(QLatin1Char(' '));
            return QLocale().toDouble(parts[c.index].section(QLatin1Char(':'), 1));
        };
        EXPECT_GT(number(20 + c.dx, 20 + c.dy), number(20, 20)) << c.arrows;
    }
}

TEST_F(EditorWindow, CaptionsAreNeverClipped) {
    mainWindow->showMatchSettings();
    auto *perso = mainWindow->findChild<MatchSettingsWindow *>();
    ASSERT_NE(perso, nullptr);
    // Both font sizes are applied to the main window and to the match settings window. Every
    // one-line label and every check box must then be at least as large as it asks to be.
    for (const int pixels : {10, 13}) { // the dialog font, and at 125 %
        for (QWidget *client : {mainWindow->centralWidget(), perso->centralWidget()}) {
            QFont f = client->font();
            f.setPixelSize(pixels);
            client->setFont(f);
            QCoreApplication::processEvents();
            const auto fits = [&](QWidget *w, const QString &what) {
                EXPECT_LE(w->sizeHint().width(), w->width()) << what.toStdString() << " " << pixels;
                EXPECT_LE(w->sizeHint().height(), w->height()) << what.toStdString();
            };
            for (QLabel *l : client->findChildren<QLabel *>())
                if (!l->wordWrap() && !l->text().isEmpty())
                    fits(l, l->text());
            for (QCheckBox *c : client->findChildren<QCheckBox *>())
                fits(c, c->text());
        }
        QLabel *readout = child<QLabel>("PointerReadout");
        // A wide readout value must still fit in the readout's width, and its height must hold the
        // text at that width.
        readout->setText(QStringLiteral("X:-355,35 Y:-300,01"));
        const QFontMetrics fm(readout->font());
        EXPECT_LE(fm.horizontalAdvance(QStringLiteral("X:-355,35")),
                  readout->contentsRect().width());
        EXPECT_LE(readout->heightForWidth(readout->width()), readout->height());
    }
}

TEST_F(EditorWindow, ARoomCanBeMadeExactWithTheGridAndTheCornerFields) {
    mainWindow->newBlockCommand(EmptyList);
    Document &d = mainWindow->document();
    OrthoView *front = mainWindow->picture(FrontView);
    // The view units of a 2-pixel move depend on the view's size, so the move is computed from
    // pixels per unit.
    const double ppu = front->pixelMap().pixelsPerUnit;
    // A press and a move of fewer pixels than the slack is a click: the
    // selected corner under the pointer is dropped, nothing moves.
    const float cx = 20, cy = 20;
    mainWindow->viewPress(FrontView, Qt::LeftButton, cx - 1, cy - 1);
    // The pointer moves 2 pixels, within the click slack. The release therefore counts as a click:
    // the picked first corner under the pointer is dropped and x1 stays -1.
    mainWindow->viewMove(FrontView, Qt::LeftButton, cx - 1 + float(2 / ppu), cy - 1);
    mainWindow->viewRelease(FrontView, Qt::LeftButton, cx - 1 + float(2 / ppu), cy - 1);
    EXPECT_FALSE(d.empty().at(1).sel1);
    EXPECT_EQ(d.empty().at(1).x1, -1);
    mainWindow->selectAllCommand();

    // With the grid at 0,5 a drag of 1,3 units lands on 1,5 from the start.
    mainWindow->setSnapStep(0.5);
    EXPECT_EQ(child<QComboBox>("Snap")->currentText(), QLocale().toString(0.5));
    const int steps = mainWindow->undoStack()->count();
    // The drag covers 1.3 units in two moves and lands on a multiple of the 0.5 grid from the
    // start: 1.5. So x1 goes -1 → 0.5 and x2 goes 1 → 2.5.
    mainWindow->viewPress(FrontView, Qt::LeftButton, 20.2f, 20.2f); // inside the picked room
    mainWindow->viewMove(FrontView, Qt::LeftButton, 20.8f, 20.2f);
    mainWindow->viewMove(FrontView, Qt::LeftButton, 21.5f, 20.2f);
    mainWindow->viewRelease(FrontView, Qt::LeftButton, 21.5f, 20.2f);
    EXPECT_DOUBLE_EQ(d.empty().at(1).x1, 0.5);
    EXPECT_DOUBLE_EQ(d.empty().at(1).x2, 2.5);
    EXPECT_EQ(mainWindow->undoStack()->count(), steps + 1);

    // The fields speak as the readout does: X shows -x; typing 10 puts x at -10.
    mainWindow->selectNoneCommand();
    d.empty().at(1).sel2 = true;
    mainWindow->refreshAll();
    QLineEdit *x = child<QLineEdit>("CornerX");
    // The X field shows the negated x: x2 2.5 shows as -2.50 in locale form.
    EXPECT_EQ(x->text(), QLocale().toString(-2.5, 'f', 2));
    x->setFocus();
    x->selectAll();
    // Typing 10 puts x2 at -10. The Y field takes -4, which puts y2 at 4, since that field is
    // negated too.
    QTest::keyClicks(x, QStringLiteral("10"));
    child<QLineEdit>("CornerY")->setText(QString());
    QTest::keyClicks(child<QLineEdit>("CornerY"), QStringLiteral("-4"));
    EXPECT_EQ(d.empty().at(1).x2, -10);
    EXPECT_EQ(d.empty().at(1).y2, 4);
    EXPECT_EQ(d.empty().at(1).x1, 0.5);                     // the other corner stays
    // The drag plus one step for each field: a field's keystrokes merge into one step.
    EXPECT_EQ(mainWindow->undoStack()->count(), steps + 3); // one step per field, not per key

    // With nothing selected, the field typed into shows nothing either.
    QApplication::setActiveWindow(mainWindow.get());
    QLineEdit *y = child<QLineEdit>("CornerY");
    y->setFocus();
    ASSERT_TRUE(y->hasFocus());
    mainWindow->selectNoneCommand();
    // Clearing the selection while the field has focus still shows "-" and disables it.
    EXPECT_EQ(y->text(), QStringLiteral("-"));
    EXPECT_FALSE(y->isEnabled());
}

TEST_F(EditorWindow, EveryPanelFieldShowsItsValueAndCaptionAt1000By760) {
    mainWindow->resize(1000, 760);
    mainWindow->newBlockCommand(EmptyList);
    QCoreApplication::processEvents();
    QWidget *frame = child<QWidget>("Properties");
    const QRect inside = frame->contentsRect();
    std::vector<QWidget *> shown;
    // Only the panel's direct visible children are checked: their geometry must lie inside the
    // frame and no two may overlap.
    for (QWidget *w : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            shown.push_back(w);
    ASSERT_GT(shown.size(), 20u);
    for (QWidget *w : shown) {
        const std::string name =
            (w->objectName() + QLatin1Char(' ') +
             (qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w)->text() : QString()))
                .toStdString();
        EXPECT_TRUE(inside.contains(w->geometry())) << name;
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            // A push button must be at least its text's width plus 6 pixels; any other widget
            // except a scroll bar must meet its minimum size hint.
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 6)
                << name;
        } else if (!qobject_cast<QScrollBar *>(w)) {
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name;
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
        }
        if (auto *box = qobject_cast<QLineEdit *>(w)) { // the widest value it may show
            // "-300,00" is used as the widest value a field may have to show in full.
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("-300,00")))
                << name;
        }
        for (QWidget *other : shown)
            if (other != w && other->geometry().intersects(w->geometry()))
                ADD_FAILURE() << name << " covers " << other->objectName().toStdString();
    }
    EXPECT_GE(child<QComboBox>("FaceChooser")->width(),
              child<QComboBox>("FaceChooser")->sizeHint().width()); // face names whole
}

TEST_F(EditorWindow, FightersAndStartsArePlacedPickedDraggedAndSetInTheViews) {
    Document &d = mainWindow->document();
    mainWindow->newBlockCommand(EmptyList);
    // The block is reset and then made into a 10 × 10 room with its floor at y 0, so placed actors
    // have something to stand on.
    d.empty().at(1) = Block{};
    d.empty().at(1).x1 = -5, d.empty().at(1).y1 = 4, d.empty().at(1).z1 = -5;
    d.empty().at(1).x2 = 5, d.empty().at(1).y2 = 0, d.empty().at(1).z2 = 5;
    mainWindow->refreshAll();
    MapSession &s = mainWindow->session();

    // Before it is placed, a ghost shows where it would land: at first in the
    // room's middle, then under the pointer, in every view.
    mainWindow->newFighterCommand();
    EXPECT_TRUE(s.match().fighters.empty());
    ASSERT_TRUE(mainWindow->ghost());
    EXPECT_DOUBLE_EQ(mainWindow->ghost()->y, 0.48);
    mainWindow->viewMove(TopView, Qt::NoButton, 23, 21);
    EXPECT_DOUBLE_EQ(mainWindow->ghost()->x, 3);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(mainWindow->picture(v)->scene().circles.size(), 1u) << v;
    EXPECT_EQ(mainWindow->picture(FrontView)->scene().circles[0].colour, GhostColour);
    // Over no room the ghost changes colour, and the caption says there is nothing underneath.
    mainWindow->viewMove(TopView, Qt::NoButton, 35, 35); // over no room: nothing to stand on
    EXPECT_EQ(mainWindow->picture(FrontView)->scene().circles[0].colour, GhostInTheAirColour);
    EXPECT_TRUE(child<QLabel>("ActorCaption")->text().contains(QStringLiteral("rien dessous")));
    // Échap gives up: nothing added, no ghost left.
    QTest::keyClick(mainWindow.get(), Qt::Key_Escape);
    EXPECT_FALSE(mainWindow->ghost());
    EXPECT_TRUE(mainWindow->picture(TopView)->scene().circles.empty());
    // After Échap, a click in the top view is an ordinary click and places nothing.
    mainWindow->viewPress(TopView, Qt::LeftButton, 23, 21); // an ordinary click again
    EXPECT_TRUE(s.match().fighters.empty());

    const int added = mainWindow->undoStack()->count();
    mainWindow->newFighterCommand();
    mainWindow->viewMove(TopView, Qt::NoButton, 20, 20);
    mainWindow->viewPress(TopView, Qt::LeftButton, 20, 20);
    // The release places the fighter at the pointer: one undo step, and no ghost left.
    mainWindow->viewRelease(TopView, Qt::LeftButton, 20, 20);
    ASSERT_EQ(s.match().fighters.size(), 1u);
    EXPECT_FALSE(mainWindow->ghost());
    EXPECT_EQ(mainWindow->undoStack()->count(), added + 1);
    const MatchFighter &f = s.match().fighters[0];
    // In the room's middle, its feet on the floor (the map's Y points down).
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.z, 0);
    // The feet are stored on the floor at -0.48. After an undo and a redo the fighter lands at the
    // same height.
    EXPECT_DOUBLE_EQ(f.y, -0.48);
    mainWindow->undoStack()->undo();
    mainWindow->undoStack()->redo(); // lands where it was placed, on the floor
    EXPECT_DOUBLE_EQ(s.match().fighters[0].y, -0.48);
    mainWindow->newStartCommand();
    // The start placed in the front view is picked, and the fighter's pick is cleared.
    mainWindow->viewPress(FrontView, Qt::LeftButton, 20, 18);
    ASSERT_EQ(s.match().starts.size(), 1u);
    EXPECT_DOUBLE_EQ(s.match().starts[0].y, -0.48);
    EXPECT_TRUE(s.picked().starts[0]);
    EXPECT_FALSE(s.picked().fighters[0]);

    // Picked by a click in the top view, dragged 2 units to the right: the
    // editor's x grows, the stored x (the actor convention) falls.
    const int steps = mainWindow->undoStack()->count();
    // A press on the fighter picks it alone. The two one-unit moves drag it 2 units, and the
    // stored x goes to -2.
    mainWindow->viewPress(TopView, Qt::LeftButton, 20.1f, 20.1f);
    EXPECT_TRUE(s.picked().fighters[0]);
    EXPECT_FALSE(s.picked().starts[0]);
    mainWindow->viewMove(TopView, Qt::LeftButton, 21.1f, 20.1f);
    mainWindow->viewMove(TopView, Qt::LeftButton, 22.1f, 20.1f);
    mainWindow->viewRelease(TopView, Qt::LeftButton, 22.1f, 20.1f);
    EXPECT_NEAR(s.match().fighters[0].x, -2, 1e-6);
    EXPECT_EQ(mainWindow->undoStack()->count(), steps + 1);
    EXPECT_EQ(d.empty().at(1).x1, -5); // the room did not move

    // Its values in French, as the game names them.
    auto *weapon = child<QComboBox>("Weapon");
    EXPECT_EQ(weapon->currentText(), QStringLiteral("Lance-roquettes"));
    weapon->setCurrentIndex(weapon->findData(4));
    // setCurrentIndex does not emit `activated`, which Qt emits only for user choices, so the
    // signal is sent by hand as a user's choice would send it.
    Q_EMIT weapon->activated(weapon->currentIndex());
    EXPECT_EQ(s.match().fighters[0].weapon, 4);
    auto *control = child<QComboBox>("Control");
    EXPECT_EQ(control->currentData(), ControlPlayer); // the first is player 1
    control->setCurrentIndex(control->findData(ControlComputer));
    Q_EMIT control->activated(control->currentIndex());
    EXPECT_EQ(s.match().fighters[0].control, ControlComputer);
    // Both field changes on the one fighter merge into a single step.
    EXPECT_EQ(mainWindow->undoStack()->count(), steps + 2); // one fighter's fields, one step

    // Ctrl and the wheel over a view turn the picked start; the bare wheel zooms.
    mainWindow->viewPress(TopView, Qt::LeftButton, 20.1f, 20.1f); // the fighter again
    mainWindow->viewRelease(TopView, Qt::LeftButton, 20.1f, 20.1f);
    s.pickNone();
    s.picked().starts[0] = true;
    const int before = mainWindow->undoStack()->count();
    // One wheel notch of -120 with Ctrl held. Two notches turn the start from 0 to 330, which is
    // 15 degrees each the other way round.
    QWheelEvent notch(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(mainWindow->picture(TopView), &notch);
    QCoreApplication::sendEvent(mainWindow->picture(TopView), &notch);
    EXPECT_EQ(s.match().starts[0].heading, 330);
    // The two notches merge into one step, and the Heading field shows the new value.
    EXPECT_EQ(mainWindow->undoStack()->count(), before + 1); // turning on is one step
    EXPECT_EQ(child<QLineEdit>("Heading")->text(), QStringLiteral("330"));
    s.picked().fighters[0] = true;

    // Both the fighter and the start are picked. Deleting removes the start, and the first undo
    // brings back both with the weapon set.
    mainWindow->deleteSelection();
    EXPECT_TRUE(s.match().starts.empty());
    mainWindow->undoStack()->undo();
    ASSERT_EQ(s.match().fighters.size(), 1u);
    EXPECT_EQ(s.match().fighters[0].weapon, 4);
    // The three undos after it go back through the turn, the fighter's fields and the drag, which
    // leaves the fighter at x 0.
    mainWindow->undoStack()->undo();
    mainWindow->undoStack()->undo();
    mainWindow->undoStack()->undo();
    EXPECT_NEAR(s.match().fighters[0].x, 0, 1e-9);
}

TEST_F(EditorWindow, EveryLineCornerAndCircleIsDrawnWithinAPixelOfItsPlace) {
    Document &d = mainWindow->document();
    mainWindow->newBlockCommand(EmptyList);
    d.empty().at(1).x1 = -7.3, d.empty().at(1).y1 = 5.15;
    mainWindow->newBlockCommand(FullList);
    d.full().at(1).x2 = 3.7, d.full().at(1).y2 = -2.2;
    MatchFighter f;
    f.x = 4, f.y = -1;
    mainWindow->session().match().fighters.push_back(f);
    mainWindow->session().pickNone();
    // Without this refresh, the fighter pushed straight into the match and the changed block
    // values would not be drawn.
    mainWindow->refreshAll();
    for (int v = 0; v < 3; ++v) {
        OrthoView *view = mainWindow->picture(v);
        const QImage shot = view->grab().toImage();
        const PixelMap m = view->pixelMap();
        // Rounds the view point to a pixel and searches the 3 × 3 pixels around it for the exact
        // colour. Being drawn within a pixel of its place passes.
        const auto near = [&](double vx, double vy, Rgb c) {
            const int x = int(std::lround(m.toPixelX(vx))), y = int(std::lround(m.toPixelY(vy)));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint p(x + dx, y + dy);
                    if (shot.rect().contains(p) && shot.pixelColor(p) == QColor(c.r, c.g, c.b))
                        return true;
                }
            return false;
        };
        const Scene &scene = view->scene();
        // For each box, the four corners and the middle of its first edge; for each cross and
        // axis, its middle; for the circle, its rightmost and top points.
        for (const Box &b : scene.boxes)
            for (const auto &[x, y] : {std::pair{b.x1, b.y1},
                                       {b.x2, b.y2},
                                       {b.x1, b.y2},
                                       {b.x2, b.y1},
                                       {(b.x1 + b.x2) / 2, b.y1}})
                EXPECT_TRUE(near(x, y, b.colour)) << v << " box at " << x << "," << y;
        for (const Line &l : scene.crosses)
            EXPECT_TRUE(near((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2, l.colour)) << v;
        for (const Line &l : scene.axes)
            EXPECT_TRUE(near((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2, l.colour)) << v;
        ASSERT_EQ(scene.circles.size(), 1u);
        const Circle &c = scene.circles[0];
        EXPECT_TRUE(near(c.cx + c.radius, c.cy, c.colour)) << v;
        EXPECT_TRUE(near(c.cx, c.cy - c.radius, c.colour)) << v;
    }
}

// The README's walk-through of a level from nothing, steps 1 to 3, as a user does them.
TEST_F(EditorWindow, TheReadmesFirstRoomComesOutExact) {
    mainWindow->newMap();
    mainWindow->newBlockCommand(EmptyList);
    EXPECT_EQ(text("PathBox"), QString());
    const auto typeInto = [&](const char *name, const QString &value) {
        QLineEdit *box = child<QLineEdit>(name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, value);
    };
    const auto shown = [&](double v) { return QLocale().toString(v, 'f', 2); };
    mainWindow->selectNoneCommand();
    // Picks the first corner of a new block, (-1, 1, -1). The fields show each value negated: 1,
    // -1, 1.
    mainWindow->viewPress(FrontView, Qt::LeftButton, 19.1f, 19.1f); // the top-left cross
    mainWindow->viewRelease(FrontView, Qt::LeftButton, 19.1f, 19.1f);
    EXPECT_EQ(text("CornerX"), shown(1));
    EXPECT_EQ(text("CornerY"), shown(-1));
    EXPECT_EQ(text("CornerZ"), shown(1));
    // Typing 5, -4 and 5 into the negated fields puts the corner at (-5, 4, -5).
    typeInto("CornerX", QStringLiteral("5"));
    typeInto("CornerY", QStringLiteral("-4"));
    typeInto("CornerZ", QStringLiteral("5"));
    mainWindow->selectNoneCommand();
    mainWindow->viewPress(FrontView, Qt::LeftButton, 20.9f, 20.9f); // the bottom-right corner
    mainWindow->viewRelease(FrontView, Qt::LeftButton, 20.9f, 20.9f);
    EXPECT_EQ(text("CornerX"), shown(-1));
    // The second corner starts at x 1 and shows -1. Typing -5, 0 and -5 puts it at (5, 0, 5),
    // which gives the room of the walk-through.
    typeInto("CornerX", QStringLiteral("-5"));
    typeInto("CornerY", QStringLiteral("0"));
    typeInto("CornerZ", QStringLiteral("-5"));
    const Block &room = mainWindow->document().empty().at(1);
    EXPECT_EQ(room.x1, -5);
    EXPECT_EQ(room.y1, 4);
    EXPECT_EQ(room.z1, -5);
    EXPECT_EQ(room.x2, 5);
    EXPECT_EQ(room.y2, 0);
    EXPECT_EQ(room.z2, 5);
}

TEST_F(EditorWindow, KeysZoomTheViewThatHasThem) {
    OrthoView *front = mainWindow->picture(FrontView);
    // A zooms out one step in the view that has the focus: zoom 20 → 19 and span 38. Q zooms in.
    QTest::keyClick(front, Qt::Key_A);
    EXPECT_EQ(mainWindow->view(FrontView).zoom, 19);
    EXPECT_EQ(mainWindow->view(FrontView).span, 38);
    QTest::keyClick(front, Qt::Key_Q);
    QTest::keyClick(front, Qt::Key_Q);
    EXPECT_EQ(mainWindow->view(FrontView).zoom, 21);
    // Keys go only to the view that has them: the top view changes while the front view keeps 21.
    QTest::keyClick(mainWindow->picture(TopView), Qt::Key_A);
    EXPECT_EQ(mainWindow->view(TopView).zoom, 19);
    EXPECT_EQ(mainWindow->view(FrontView).zoom, 21);
    QTest::keyClick(mainWindow->picture(TopView), Qt::Key_Q);
    child<QWidget>("ZoomIn")->setFocus();
    // The "+" button steps every view in by one: top 20 → 19, front 21 → 20.
    QTest::mouseClick(child<QWidget>("ZoomIn"), Qt::LeftButton);
    EXPECT_EQ(mainWindow->view(TopView).zoom, 19);
    EXPECT_EQ(mainWindow->view(FrontView).zoom, 20);
}

TEST_F(EditorWindow, GameCfgButtonShowsCountsAndCirclesInTheFrontView) {
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // With no Game.cfg in the folder there is a warning and nothing is drawn.
    mainWindow->readGameCfg();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(mainWindow->picture(FrontView)->scene().circles.empty());

    QFile f(QStringLiteral("Game.cfg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Short key names are read too. The file has two fighters and three starts.
    f.write("GameMode 1 MaxFrag 5 Regeneration 1 Description Duel Actors 2\n"
            "x 2 y -1 z 0 h 100 k 0 w 1 c 1 t 1 team 0\n"
            "x -3 y 0 z 4 h 100 k 1 w 1 c 2 t 1 team 1\n"
            "Spawns 3 x 0 y 0 z 0 a 0 x 1 y 0 z 1 a 90 x 2 y 0 z 2 a 180\n");
    f.close();
    mainWindow->readGameCfg();
    QDir::setCurrent(old);
    ASSERT_EQ(told.size(), 2u);
    // The message gives the two counts: fighters, then starts.
    EXPECT_EQ(told[1].text, QStringLiteral("2   3"));
    mainWindow->refreshAll(); // shown at once; a redraw shows the same
    // Two fighters and three starts, where they stand, in every view: the
    // fighter stored at x 2 stands at the editor's x -2.
    for (int v = 0; v < 3; ++v)
        ASSERT_EQ(mainWindow->picture(v)->scene().circles.size(), 5u);
    EXPECT_EQ(mainWindow->picture(FrontView)->scene().circles[0].cx, 18);
    EXPECT_EQ(mainWindow->picture(FrontView)->scene().circles[0].cy, 19);
    EXPECT_EQ(mainWindow->session().match().fighters.size(), 2u);
}

TEST_F(EditorWindow, ClosingAsksFirst) {
    confirmAnswer = false;
    // When the quit confirmation is refused, the window stays open with its question recorded.
    mainWindow->close();
    EXPECT_TRUE(mainWindow->isVisible());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, QStringLiteral("Voulez vous vaiment quitter ?"));
    EXPECT_EQ(told[0].title, QStringLiteral("Map KORVANE"));
    confirmAnswer = true;
    mainWindow->close();
    EXPECT_FALSE(mainWindow->isVisible());
}

TEST_F(EditorWindow, PersonnageShowsTheHeader) {
    const QString path = dir.filePath(QStringLiteral("match.cfg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A header written with colons after its keys. The values still come out, including the actor
    // count 4 after "N".
    f.write("GameMode: 2 MaxFrag: 12 Regeneration: 1 Descritpion: Arene N 4\n");
    f.close();
    mainWindow->showMatchSettings();
    auto *perso = mainWindow->findChild<MatchSettingsWindow *>();
    ASSERT_NE(perso, nullptr);
    EXPECT_EQ(perso->windowTitle(), QStringLiteral("Personnage"));
    // The file dialog finds the queue empty, so nothing is read and the path stays empty.
    perso->open(); // cancelled
    EXPECT_TRUE(perso->findChild<QLineEdit *>(QStringLiteral("MatchPath"))->text().isEmpty());
    files.push_back(path);
    perso->open();
    EXPECT_EQ(perso->findChild<QLineEdit *>(QStringLiteral("MatchPath"))->text(), path);
    EXPECT_EQ(perso->findChild<QLineEdit *>(QStringLiteral("GameMode"))->text(),
              QStringLiteral("2"));
    EXPECT_EQ(perso->findChild<QLineEdit *>(QStringLiteral("MaxFrag"))->text(),
              QStringLiteral("12"));
    EXPECT_TRUE(perso->findChild<QCheckBox *>(QStringLiteral("Regeneration"))->isChecked());
    EXPECT_EQ(perso->findChild<QLineEdit *>(QStringLiteral("Description"))->text(),
              QStringLiteral("Arene"));
    EXPECT_EQ(perso->values().actorCount, 4);
}

TEST_F(EditorWindow, TheMatchRulesAreEditedInTheirWindowAndUndone) {
    mainWindow->showMatchSettings();
    auto *perso = mainWindow->findChild<MatchSettingsWindow *>();
    ASSERT_NE(perso, nullptr);
    auto *frags = perso->findChild<QLineEdit *>(QStringLiteral("MaxFrag"));
    EXPECT_EQ(frags->text(), QStringLiteral("5")); // the match's own values
    // Typing 12 into the field and unticking regeneration are two edits that the window merges
    // into one step.
    frags->clear();
    QTest::keyClicks(frags, QStringLiteral("12"));
    auto *regeneration = perso->findChild<QCheckBox *>(QStringLiteral("Regeneration"));
    QTest::mouseClick(regeneration, Qt::LeftButton, {}, QPoint(regeneration->width() - 6, 6));
    MapSession &s = mainWindow->session();
    EXPECT_EQ(s.match().maxFrag, 12);
    EXPECT_EQ(s.match().regeneration, 0);
    EXPECT_TRUE(s.matchModified());
    // One undo restores both values, and the window's widgets show them again.
    mainWindow->undoStack()->undo(); // the window's typing is one step
    EXPECT_EQ(s.match().maxFrag, 5);
    EXPECT_EQ(s.match().regeneration, 1);
    EXPECT_EQ(frags->text(), QStringLiteral("5"));
    EXPECT_TRUE(regeneration->isChecked());
}

TEST_F(EditorWindow, AboutBoxWithoutSystemInformationSaysSo) {
    Prompts p;
    p.tell = [this](QWidget *, const QString &title, const QString &text, QMessageBox::Icon icon) {
        told.push_back({title, text, icon});
    };
    const QByteArray path = qgetenv("PATH");
    // An empty PATH leaves the about box no system information program to find.
    qputenv("PATH", dir.path().toLocal8Bit()); // no program to find
    AboutBox about(p);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("À propos de KORVANE  MAP EDITOR"));
    about.showSystemInfo();
    // PATH is restored before the ASSERT below, so a failed check cannot leave the process with an
    // empty PATH for the tests that follow.
    qputenv("PATH", path);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text,
              QStringLiteral("Les informations système ne sont pas disponibles actuellement"));
}

TEST_F(EditorWindow, FrontViewShowsTheNewBlockInTheSelectedColour) {
    mainWindow->newBlockCommand(EmptyList);
    OrthoView *front = mainWindow->picture(FrontView);
    const QImage shot = front->grab().toImage();
    // The square spans view units 19..21 around the centre; its left edge runs at 19.
    const PixelMap m = front->pixelMap();
    // The left edge at view x 19 is looked for within 2 pixels around its computed pixel.
    const int x = int(m.toPixelX(19));
    const int y = int(m.toPixelY(20));
    bool found = false;
    for (int dx = -2; dx <= 2 && !found; ++dx)
        found = shot.pixelColor(x + dx, y) == QColor(230, 0, 0);
    EXPECT_TRUE(found);
    // A pixel far from the square, at the left edge of the view, must not have the selected
    // colour.
    EXPECT_NE(shot.pixelColor(2, front->height() / 3), QColor(230, 0, 0));
}

TEST_F(EditorWindow, RegarderShowsTheSameLitSphereEveryTimeOrSaysWhyNot) {
    // Without OpenGL, the 3D view is never created, and a single fatal message says so.
    if (!openGLAvailable()) {
        RecordProperty("opengl", "none");
        mainWindow->show3DView();
        EXPECT_EQ(mainWindow->findChild<PreviewWindow *>(), nullptr);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].title, QStringLiteral("Erreur Fatale"));
        EXPECT_EQ(told[0].text, QStringLiteral("Erreur lors de la sélection du format des pixels"));
        return;
    }
    RecordProperty("opengl", "sphere drawn");
    // The test program's folder has no tex000.bmp or tex001.bmp: the sphere is plain grey.
    std::vector<QColor> centres;
    // The view is opened and closed twice. The two centre colours must match, so a second open
    // draws as the first did.
    for (int round = 0; round < 2; ++round) {
        mainWindow->show3DView();
        auto *view = mainWindow->findChild<PreviewWindow *>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        ASSERT_TRUE(view->ready());
        EXPECT_EQ(view->windowTitle(), QStringLiteral("View"));
        const QImage frame = view->grabFramebuffer();
        const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
        EXPECT_GT(centre.red(), 40);
        EXPECT_EQ(centre.red(), centre.green()); // grey
        EXPECT_EQ(centre.green(), centre.blue());
        EXPECT_EQ(frame.pixelColor(2, 2), QColor(0, 0, 0));
        centres.push_back(centre);
        view->close();
        // A closed view is deleted later. Running the posted deletes here ensures findChild no
        // longer finds it before the next round opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(mainWindow->findChild<PreviewWindow *>(), nullptr);
    }
    EXPECT_EQ(centres[0], centres[1]);
    EXPECT_TRUE(told.empty());
}

TEST_F(EditorWindow, RegarderCarteShowsTheMapWithItsWallPictures) {
    if (!openGLAvailable()) {
        RecordProperty("opengl", "none");
        return; // the sphere test checks what is said then
    }
    QTemporaryDir run;
    QDir(run.path()).mkpath(QStringLiteral("Textures"));
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    ASSERT_TRUE(green.save(run.filePath(QStringLiteral("Textures/wall03.bmp")), "BMP"));
    mainWindow->setRunFolder(run.path());
    Document &d = mainWindow->document();
    d = blocks(1, 0);
    Block &room = d.empty().at(1);
    room.x1 = -5, room.y1 = 4, room.z1 = -5, room.x2 = 5, room.y2 = 0, room.z2 = 5;
    // Every face of the room uses picture 3, the green file written into the run folder.
    for (int f = 1; f <= 6; ++f)
        room.faces[size_t(f)] = Face{3, 0, 0};
    mainWindow->refreshAll();
    mainWindow->show3DView();
    auto *view = mainWindow->findChild<PreviewWindow *>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    view->setMode(PreviewWindow::MapMode);
    // The camera is reset into the room, facing its far wall, so the centre pixel shows that
    // wall's picture.
    view->resetCamera(); // in the room, looking at its far wall (face 5, z = -5)
    const auto centre = [&] {
        const QImage frame = view->grabFramebuffer();
        return frame.pixelColor(frame.width() / 2, frame.height() / 2);
    };
    const auto yellow = [&] {
        const QImage frame = view->grabFramebuffer();
        int count = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                count += frame.pixelColor(x, y) == QColor(255, 255, 0);
        return count;
    };
    EXPECT_EQ(centre(), QColor(0, 200, 0)); // the wall picture's own colour
    EXPECT_EQ(yellow(), 0);

    // Changes to the document show: a face without texture is not drawn, a
    // selected block is outlined.
    room.faces[5].texture = 0;
    mainWindow->selectAllCommand();
    EXPECT_EQ(centre(), QColor(0, 0, 0));
    EXPECT_GT(yellow(), 0);

    // The camera flies: backing out through the open wall shows the room from outside.
    QTest::keyClick(view, Qt::Key_S);
    EXPECT_GT(view->camera().z, 0.4);
    view->setMode(PreviewWindow::SphereMode);
    EXPECT_GT(centre().red(), 40); // the sphere is still there
    view->close();
}

// ------------------------------------------------------------ no work lost

namespace {

// Lists the autosave copies under the root: one folder per copy, with names starting "copy-".
QStringList copiesIn(const QString &root) {
    return QDir(root).entryList({QStringLiteral("copy-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Run as a child: opens the map, adds a block, lets a minute pass for the
// autosave, then dies as a kill -9 would kill it.
int autosaveThenDie(const QString &root, const QString &map) {
    // This runs in a child process: it uses the given recovery root and answers no questions,
    // since `tell` is silent.
    setRecoveryRoot(root);
    Prompts quiet;
    quiet.tell = [](QWidget *, const QString &, const QString &, QMessageBox::Icon) {};
    MainWindow mainWindow(quiet);
    QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(21, 40));
    // The window's clock is replaced so that the minute before an autosave passes at once.
    mainWindow.clock = [&] { return now; };
    mainWindow.session().open(map);
    mainWindow.newBlockCommand(FullList);
    // The first tick after the change starts the minute. The second, 61 seconds later, writes the
    // copy.
    mainWindow.autosaveTick();
    now = now.addSecs(61);
    mainWindow.autosaveTick();
    ::kill(::getpid(), SIGKILL);
    return 0;
}

} // namespace

// Drives the autosave only through autosaveTick and a replaced clock, so no real time passes.
TEST_F(EditorWindow, AutosaveKeepsUnsavedWorkAMinuteOldAndASaveOrQuitRemovesIt) {
    const QString root = dir.filePath(QStringLiteral("recovery"));
    const QString path = writeMap(QStringLiteral("work.map"), blocks(1, 0));
    files.push_back(path);
    mainWindow->openMap();
    QDateTime now(QDate(2026, 12, 14), QTime(10, 0));
    mainWindow->clock = [&] { return now; };
    // With nothing unsaved, a tick writes no copy.
    mainWindow->autosaveTick();
    EXPECT_TRUE(copiesIn(root).isEmpty()); // nothing unsaved
    mainWindow->newBlockCommand(EmptyList);
    mainWindow->autosaveTick();
    // 59 seconds after the change is not yet a minute. One more second writes the copy.
    now = now.addSecs(59);
    mainWindow->autosaveTick();
    EXPECT_TRUE(copiesIn(root).isEmpty()); // not yet a minute
    now = now.addSecs(1);
    mainWindow->autosaveTick();
    ASSERT_EQ(copiesIn(root).size(), 1);
    // A copy of a Mapper that runs is not offered to another.
    EXPECT_TRUE(RecoveryStore(root).leftBehind().empty());
    // Saving removes the copy. The user's file then holds the two blocks the user saved, written
    // only by that save.
    mainWindow->saveMap();
    EXPECT_TRUE(copiesIn(root).isEmpty());
    EXPECT_TRUE(readAll(path).size() == 4 + 30 * 2); // the user's file, saved by the user only

    mainWindow->newBlockCommand(FullList);
    mainWindow->autosaveTick();
    now = now.addSecs(60);
    mainWindow->autosaveTick();
    ASSERT_EQ(copiesIn(root).size(), 1);
    // Discarding at close also removes the copy, and the file keeps what was last saved.
    answers = {QMessageBox::Discard};
    mainWindow->close();
    EXPECT_FALSE(mainWindow->isVisible());
    EXPECT_TRUE(copiesIn(root).isEmpty());
    EXPECT_EQ(readAll(path).size(), 4 + 30 * 2);
}

TEST_F(EditorWindow, AfterAKillTheNextStartOffersTheWorkBackOrDeletesIt) {
    const QString root = dir.filePath(QStringLiteral("recovery"));
    const QString path = writeMap(QStringLiteral("crash.map"), blocks(2, 0));
    const QByteArray original = readAll(path);
    // Runs this same test program in its child mode, which saves a copy and kills itself. The copy
    // must be left behind.
    const auto crash = [&] {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--autosave-then-die"), root, path});
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(copiesIn(root).size(), 1);
    };

    crash();
    told.clear();
    offerAnswer = true;
    {
        // The recovery offer comes from the constructor. With the offer taken, the window opens
        // the crashed work under the crashed document's file, still unsaved.
        MainWindow next(prompts);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].text.contains(QDir::toNativeSeparators(path)));
        // The offer also states when the copy was written, as day/month/year at the hour and
        // minute.
        EXPECT_TRUE(told[0].text.contains(QStringLiteral("14/12/2026 à 21:41")));
        EXPECT_EQ(next.document().full().count, 1); // the work given back
        EXPECT_EQ(next.document().empty().count, 2);
        EXPECT_EQ(next.session().path(), path);
        EXPECT_TRUE(next.modified());
        EXPECT_EQ(copiesIn(root).size(), 1); // now this Mapper's own copy
        // Discard at close removes the copy that this window took over.
        answers = {QMessageBox::Discard};
        next.close();
    }
    EXPECT_TRUE(copiesIn(root).isEmpty());

    crash();
    told.clear();
    // Refusing the offer deletes the copy, and the user's file stays as it was.
    offerAnswer = false;
    {
        MainWindow next(prompts);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(next.document().full().count, 0);
        EXPECT_TRUE(copiesIn(root).isEmpty()); // refused: the copy is deleted
    }
    EXPECT_EQ(readAll(path), original);
}

// ------------------------------------------------------------ keys, picks and questions

TEST_F(EditorWindow, AfterTheFileCommandsAndAClickTheKeysGoToTheMapNotThePathBox) {
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    auto *path = child<QLineEdit>("PathBox");
    // Sends a key to whatever widget has the focus now, the way a user's keystroke would arrive.
    const auto typeIntoFocus = [](QKeySequence key) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keySequence(focus, key);
    };
    const QString opened = writeMap(QStringLiteral("undo.map"), blocks(1, 0));
    // After each command the focus has left the path box. A and Q zoom instead of typing into it,
    // and Delete and Undo act on the map.
    for (const char *command : {"nouveau", "open"}) {
        path->setFocus();
        answers = {QMessageBox::Discard};
        if (QByteArray(command) == "open")
            files.push_back(opened);
        child<QAction>(command)->trigger();
        const QString named = path->text();
        typeIntoFocus(QKeySequence(Qt::Key_A));
        typeIntoFocus(QKeySequence(Qt::Key_Q));
        EXPECT_EQ(path->text(), named) << command;
        mainWindow->newBlockCommand(FullList);
        const int blocksBefore = blockTotal(mainWindow->document());
        typeIntoFocus(QKeySequence(Qt::Key_Delete));
        EXPECT_EQ(blockTotal(mainWindow->document()), blocksBefore - 1) << command;
        typeIntoFocus(QKeySequence::Undo);
        EXPECT_EQ(blockTotal(mainWindow->document()), blocksBefore) << command;
    }
    // A click in any view takes the keys from the path box.
    path->setFocus();
    // A click in a view takes the focus from the path box.
    QTest::mouseClick(mainWindow->picture(SideView), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(QApplication::focusWidget(), mainWindow->picture(SideView));
}

TEST_F(EditorWindow, SelectingNothingUnpicksFightersAndStartsToo) {
    mainWindow->session().addFighter(MatchFighter{});
    mainWindow->session().addStart(MatchStart{});
    mainWindow->newBlockCommand(EmptyList);
    // Adding a fighter picks it. The deselect command must clear that pick along with the blocks'
    // selection.
    mainWindow->session().addFighter(MatchFighter{}); // picked, as a placed one is
    child<QAction>("TousDeselectionner")->trigger();
    mainWindow->selectBlock(EmptyList, 1);
    // Only the block picked afterwards is deleted; the two fighters and the start stay.
    child<QAction>("supprimer")->trigger();
    EXPECT_EQ(mainWindow->document().empty().count, 0);
    EXPECT_EQ(mainWindow->session().match().fighters.size(), 2u);
    EXPECT_EQ(mainWindow->session().match().starts.size(), 1u);
}

TEST_F(EditorWindow, TheBlockPastWhatTheGameReadsIsRefusedWhenAdded) {
    for (int i = 0; i < GameMaxBlocks; ++i)
        mainWindow->newBlockCommand(FullList);
    EXPECT_TRUE(told.empty());
    // Adding past the game's limit is refused through the action too, with one message.
    child<QAction>("nouveauBlocPlein")->trigger();
    EXPECT_EQ(mainWindow->document().full().count, GameMaxBlocks);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("le jeu n'en lit que 99")));
}

TEST_F(EditorWindow, MapCheckJudgesTheLevelsOwnMatchAndSaysWhichItIs) {
    // The match file named at start belongs to no level of a new map.
    const QString startMatch = dir.filePath(QStringLiteral("Game.cfg"));
    MatchData other;
    other.fighters = {MatchFighter{}, MatchFighter{}};
    ASSERT_EQ(saveMatch(other, startMatch), std::nullopt);
    mainWindow->setMatchFile(startMatch);
    mainWindow->newMap();
    Block room;
    room.x1 = -5, room.y1 = 4, room.z1 = -5, room.x2 = 5, room.y2 = 0, room.z2 = 5;
    // A room is added as one step. The new level's match stays empty because the start match file
    // is not taken in.
    mainWindow->session().change(QString(),
                                 [&](Content &c) { appendBlock(c.map, EmptyList, room); });
    mainWindow->showMapCheck();
    // With no fighters or starts, the check's heading says they are not checked, and the check has
    // no lines.
    auto *heading = mainWindow->checkWindow()->findChild<QLabel *>(QStringLiteral("MatchFile"));
    EXPECT_TRUE(heading->text().contains(QStringLiteral("ne sont pas vérifiés")));
    EXPECT_TRUE(mainWindow->checkWindow()->lines().empty());
    EXPECT_TRUE(mainWindow->session().match().fighters.empty());

    // Fighters placed and not saved are checked, under the panel's own words.
    MatchFighter stuck;
    stuck.x = -40; // outside the room
    // A fighter placed outside the room is checked. Its line names it "Combattant 1", not
    // "Personnage".
    mainWindow->session().addFighter(stuck);
    mainWindow->showMapCheck();
    EXPECT_FALSE(heading->text().contains(QStringLiteral("ne sont pas vérifiés")));
    bool named = false;
    for (const CheckLine &line : mainWindow->checkWindow()->lines()) {
        EXPECT_FALSE(line.text.contains(QStringLiteral("Personnage"))) << line.text.toStdString();
        named = named || line.text.startsWith(QStringLiteral("Combattant 1 "));
    }
    EXPECT_TRUE(named);
}

TEST_F(EditorWindow, ReplacingAnUnsavedMatchAsksFirstAndOpeningAMapLeavesTheOldFighters) {
    const QString other = writeMap(QStringLiteral("autre.map"), blocks(1, 0));
    QFile gameCfg(dir.filePath(QStringLiteral("Game.cfg")));
    ASSERT_TRUE(gameCfg.open(QIODevice::WriteOnly));
    gameCfg.write("GameMode 1 MaxFrag 5 Regeneration 1 Description D Actors 1\n"
                  "X 0 Y 0 Z 0 Health 100 Kind 0 Weapon 1 Control 1 Targetable 1 Team 0\n"
                  "Spawns 0\n");
    gameCfg.close();
    mainWindow->session().addFighter(MatchFighter{});
    mainWindow->session().addFighter(MatchFighter{});

    // The "Game.cfg" button: Cancel keeps the match; Discard takes the file's.
    answers = {QMessageBox::Cancel};
    // Reading Game.cfg over an unsaved match asks first. Cancel keeps the two fighters; Discard
    // reads the file's one fighter.
    child<QPushButton>("ReadGameCfg")->click();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("Le match")));
    EXPECT_EQ(mainWindow->session().match().fighters.size(), 2u);
    answers = {QMessageBox::Discard};
    child<QPushButton>("ReadGameCfg")->click();
    EXPECT_EQ(mainWindow->session().match().fighters.size(), 1u);
    EXPECT_EQ(mainWindow->picture(TopView)->scene().circles.size(),
              1u); // the views show it at once

    // "Ouvrir" asks about the unsaved match; the map opened has none of its fighters.
    mainWindow->session().addFighter(MatchFighter{});
    told.clear();
    answers = {QMessageBox::Discard};
    files.push_back(other);
    // The unsaved fighter makes opening a map ask. After Discard, the opened map brings no match,
    // and the views show no circles.
    mainWindow->openMap();
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("match")));
    EXPECT_EQ(mainWindow->document().empty().count, 1);
    EXPECT_TRUE(mainWindow->session().match().fighters.empty());
    EXPECT_TRUE(mainWindow->picture(TopView)->scene().circles.empty());
}

TEST_F(EditorWindow, ADescriptionIsOneWordAsTypedAndAnOpenFaceShowsNoPicture) {
    mainWindow->showMatchSettings();
    auto *perso = mainWindow->findChild<MatchSettingsWindow *>();
    auto *description = perso->findChild<QLineEdit *>(QStringLiteral("Description"));
    description->clear();
    // A space typed into the description becomes an underscore, both in the field and in the
    // match.
    QTest::keyClicks(description, QStringLiteral("ma salle"));
    EXPECT_EQ(description->text(), QStringLiteral("ma_salle"));
    EXPECT_EQ(mainWindow->session().match().description, "ma_salle");

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Textures")));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("Textures/wall02.bmp"))));
    mainWindow->newBlockCommand(EmptyList);
    // Face index 2 is a wall whose picture is number 2, so the preview finds wall02.bmp in the
    // current folder.
    child<QComboBox>("FaceChooser")->setCurrentIndex(2); // a wall: texture 2
    auto *preview = child<QLabel>("TexturePreview");
    EXPECT_FALSE(preview->pixmap().isNull());
    auto *texture = child<QLineEdit>("FaceTexture");
    texture->clear();
    // Texture 0 leaves the face open, with no picture in the preview.
    QTest::keyClicks(texture, QStringLiteral("0"));
    EXPECT_TRUE(preview->pixmap().isNull());
}

TEST_F(EditorWindow, TesterLaCartePlaysTheLevelsOwnRow) {
    QTemporaryDir run;
    QFile game(run.filePath(QStringLiteral("Korvane")));
    ASSERT_TRUE(game.open(QIODevice::WriteOnly));
    game.close();
    game.setPermissions(game.permissions() | QFileDevice::ExeOwner);
    mainWindow->setRunFolder(run.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString map = writeMap(QStringLiteral("map/salle.map"), blocks(1, 0));
    MatchData level;
    level.fighters = {MatchFighter{}, MatchFighter{}};
    ASSERT_EQ(saveMatch(level, dir.filePath(QStringLiteral("Salle.cfg"))), std::nullopt);
    QFile weapons(dir.filePath(QStringLiteral("armes.cfg")));
    ASSERT_TRUE(weapons.open(QIODevice::WriteOnly));
    weapons.write("own weapons");
    weapons.close();
    QFile config(dir.filePath(QStringLiteral("Config.cfg")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The level's row sets its own weapons file, gravity, team play and fog. The scratch
    // Config.cfg must keep these while pointing at the scratch map.
    config.write("GameSpeed 1.50\nHitEffects 1\nSpare 0\nLevels 1\n\nMap map/salle.map\n"
                 "Match Salle.cfg\nWeapons armes.cfg\nGravity 0.0050\nTeamPlay 1\nFog 1\n");
    config.close();
    files.push_back(map);
    mainWindow->openMap();
    QString startedIn;
    mainWindow->startGame = [&](const QString &, const QString &folder) {
        startedIn = folder;
        return qint64(4343);
    };
    // Reporting the game as never running lets the final tidy remove the scratch folder.
    mainWindow->gameRunning = [](qint64, const QString &) { return false; };
    mainWindow->playTestMap();
    ASSERT_TRUE(told.empty()) << told[0].text.toStdString();
    const QDir scratch(startedIn);
    const LevelList played =
        readLevelList(readAll(scratch.filePath(QStringLiteral("Config.cfg"))).toStdString());
    ASSERT_EQ(played.rows.size(), 1u);
    EXPECT_EQ(played.rows[0].mapFile, "essai.map");
    EXPECT_EQ(played.rows[0].weaponsFile, "armes.cfg");
    EXPECT_EQ(played.rows[0].teamPlay, 1);
    EXPECT_EQ(played.rows[0].fog, 1);
    EXPECT_FLOAT_EQ(played.rows[0].gravity, 0.005f);
    // The level's own weapons file reaches the scratch folder with its content.
    EXPECT_EQ(readAll(scratch.filePath(QStringLiteral("armes.cfg"))), QByteArray("own weapons"));
    mainWindow->tidyTrials();
}

// ------------------------------------------------------------ picking, moving, copying

namespace {

// A block of the given list from (x1, z1) to (x2, z2) across the top view, 0 to 2 high.
void putBlock(MainWindow &w, ListKind list, double x1, double z1, double x2, double z2) {
    // Appended directly, with no undo step. refreshAll brings the views and panel up to date.
    Block b;
    b.x1 = x1, b.y1 = 2, b.z1 = z1, b.x2 = x2, b.y2 = 0, b.z2 = z2;
    b.faces = newFaces(list);
    appendBlock(w.document(), list, b);
    w.refreshAll();
}

// True only when both corners of the block are picked.
bool whole(const Block &b) {
    return b.sel1 && b.sel2;
}

} // namespace

// In the top view a point's view x is 20 + x and its view y is 20 + z, as the block comments give.
// The room spans 12..16 by 17..23.
TEST_F(EditorWindow, AClickInsideABlockPicksItWholeAndARectanglePicksWhatItHolds) {
    putBlock(*mainWindow, EmptyList, -8, -3, -4, 3); // view 12..16 across
    putBlock(*mainWindow, FullList, 0, -1, 2, 1);    // view 20..22
    putBlock(*mainWindow, FullList, 5, -1, 7, 1);    // view 25..27
    Document &d = mainWindow->document();
    const auto click = [&](float x, float y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        mainWindow->viewPress(TopView, Qt::LeftButton, x, y, m);
        mainWindow->viewRelease(TopView, Qt::LeftButton, x, y);
    };
    // A click inside the room picks both of its corners. Shift adds the first crate, Ctrl toggles
    // the room off, and a bare click replaces the pick.
    click(14, 18);
    EXPECT_TRUE(whole(d.empty().at(1)));
    EXPECT_FALSE(d.full().at(1).selected() || d.full().at(2).selected());
    click(21, 20, Qt::ShiftModifier);
    EXPECT_TRUE(whole(d.empty().at(1)) && whole(d.full().at(1)));
    click(14, 18, Qt::ControlModifier);
    EXPECT_FALSE(d.empty().at(1).selected());
    EXPECT_TRUE(whole(d.full().at(1)));
    click(26, 20); // a bare click replaces
    EXPECT_FALSE(d.full().at(1).selected());
    EXPECT_TRUE(whole(d.full().at(2)));
    // Escape clears the picks and deletes nothing.
    mainWindow->escapeCommand();
    EXPECT_EQ(blockTotal(d), 3);
    forEachBlock(d, [](int, int, Block &b) { EXPECT_FALSE(b.selected()); });

    // A rectangle from empty space holds the two crates and one corner of the room.
    mainWindow->viewPress(TopView, Qt::LeftButton, 15, 10);
    mainWindow->viewMove(TopView, Qt::LeftButton, 20, 15);
    mainWindow->viewMove(TopView, Qt::LeftButton, 30, 30);
    mainWindow->viewRelease(TopView, Qt::LeftButton, 30, 30);
    EXPECT_TRUE(whole(d.full().at(1)) && whole(d.full().at(2)));
    EXPECT_FALSE(d.empty().at(1).sel1);
    EXPECT_TRUE(d.empty().at(1).sel2);
    EXPECT_EQ(mainWindow->undoStack()->count(), 0); // picking is no step

    // Corners at one place are picked together.
    mainWindow->escapeCommand();
    // With the new block's heights set to 0 and 2, its first corner equals the first crate's
    // second corner, (2, 0, 1), view (22, 21). One click picks both.
    putBlock(*mainWindow, FullList, 2, 1, 4, 3); // its first corner meets the first crate's second
    d.full().at(3).y1 = 0, d.full().at(3).y2 = 2;
    mainWindow->viewPress(TopView, Qt::LeftButton, 22, 21);
    mainWindow->viewRelease(TopView, Qt::LeftButton, 22, 21);
    EXPECT_TRUE(d.full().at(1).sel2);
    EXPECT_TRUE(d.full().at(3).sel1);
}

TEST_F(EditorWindow, PickedBlocksAndFightersMoveCopyAndPasteAsOneStepEach) {
    putBlock(*mainWindow, FullList, 0, -1, 2, 1);
    putBlock(*mainWindow, FullList, 5, -1, 7, 1);
    MapSession &s = mainWindow->session();
    s.addFighter(MatchFighter{}); // picked, as a placed one is
    Document &d = mainWindow->document();
    d.full().at(1).sel1 = d.full().at(1).sel2 = true;
    mainWindow->setSnapStep(0.5);
    const int start = mainWindow->undoStack()->count();

    // With a 0.5 snap, Right moves everything picked by one step. The crate's x rises by 0.5 and
    // the fighter's stored x falls by 0.5.
    mainWindow->viewKey(TopView, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(d.full().at(1).x1, 0.5);
    EXPECT_DOUBLE_EQ(d.full().at(1).x2, 2.5);
    EXPECT_DOUBLE_EQ(s.match().fighters[0].x, -0.5); // the match keeps the actor's convention
    // Shift moves ten steps: z -1 + 10 × 0.5 = 4. Each key press is one step.
    mainWindow->viewKey(TopView, Qt::Key_Down, Qt::ShiftModifier); // ten steps, down the view: +z
    EXPECT_DOUBLE_EQ(d.full().at(1).z1, 4);
    EXPECT_DOUBLE_EQ(d.full().at(2).z1, -1); // not picked
    EXPECT_EQ(mainWindow->undoStack()->count(), start + 2);
    s.undo();
    s.undo();
    EXPECT_DOUBLE_EQ(d.full().at(1).x1, 0);
    EXPECT_DOUBLE_EQ(d.full().at(1).z1, -1);

    // The paste lands one snap step aside on x and z, is the new selection, and adds a copy of the
    // fighter, all as one step.
    child<QAction>("copier")->trigger();
    child<QAction>("coller")->trigger();
    ASSERT_EQ(d.full().count, 3);
    EXPECT_DOUBLE_EQ(d.full().at(3).x1, 0.5); // one snap step aside
    EXPECT_DOUBLE_EQ(d.full().at(3).z1, -0.5);
    EXPECT_TRUE(whole(d.full().at(3)));
    EXPECT_FALSE(d.full().at(1).selected()); // the paste is the selection
    ASSERT_EQ(s.match().fighters.size(), 2u);
    EXPECT_EQ(s.picked().fighters, (std::vector<bool>{false, true}));
    EXPECT_EQ(mainWindow->undoStack()->count(), start + 1);
    s.undo();
    EXPECT_EQ(d.full().count, 2);
    EXPECT_EQ(s.match().fighters.size(), 1u);

    // Duplicating and cutting each change the count. The cut material then pastes back a step
    // aside again.
    child<QAction>("dupliquer")->trigger();
    EXPECT_EQ(d.full().count, 3);
    child<QAction>("couper")->trigger();
    EXPECT_EQ(d.full().count, 2);
    EXPECT_EQ(s.match().fighters.size(), 1u);
    child<QAction>("coller")->trigger(); // what was cut comes back, a step aside again
    EXPECT_EQ(d.full().count, 3);
    EXPECT_DOUBLE_EQ(d.full().at(3).x1, 1);

    // Past what the game reads, nothing is pasted and it says so.
    while (d.full().count < GameMaxBlocks)
        mainWindow->newBlockCommand(FullList);
    told.clear();
    child<QAction>("coller")->trigger();
    EXPECT_EQ(d.full().count, GameMaxBlocks);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(EditorWindow, TheTextureBrowserAndAllFacesDressThePickedBlocks) {
    QTemporaryDir run;
    ASSERT_TRUE(QDir(run.path()).mkdir(QStringLiteral("Textures")));
    for (const char *name : {"Textures/wall01.bmp", "Textures/wall05.bmp"}) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(run.filePath(QLatin1String(name))));
    }
    mainWindow->setRunFolder(run.path());
    auto *browser = child<QListWidget>("Textures");
    // Only the two existing pictures are listed. The second item is labelled by its number, 5.
    ASSERT_EQ(browser->count(), 2);
    EXPECT_EQ(browser->item(1)->text(), QStringLiteral("5"));
    mainWindow->newBlockCommand(FullList);
    mainWindow->newBlockCommand(FullList);
    child<QComboBox>("FaceChooser")->setCurrentIndex(2); // face 3
    const int start = mainWindow->undoStack()->count();
    // Clicking picture 5 sets face 3 of both picked blocks in one step. Face 4 keeps the 2 it
    // started with.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                      browser->visualItemRect(browser->item(1)).center());
    const Document &d = mainWindow->document();
    EXPECT_EQ(d.full().at(1).faces[3].texture, 5);
    EXPECT_EQ(d.full().at(2).faces[3].texture, 5);
    EXPECT_EQ(d.full().at(1).faces[4].texture, 2);
    EXPECT_EQ(mainWindow->undoStack()->count(), start + 1);
    // The picked block's six faces show at once.
    EXPECT_EQ(child<QToolButton>("FaceButton3")->text(), QStringLiteral("3:5"));
    EXPECT_EQ(child<QToolButton>("FaceButton4")->text(), QStringLiteral("4:2"));

    // One press sets all six faces of every picked block, as one more step.
    child<QPushButton>("ToutesLesFaces")->click();
    for (int f = 1; f <= 6; ++f)
        EXPECT_EQ(d.full().at(2).faces[size_t(f)].texture, 5) << f;
    EXPECT_EQ(mainWindow->undoStack()->count(), start + 2);
}

TEST_F(EditorWindow, TheWheelZoomsAboutThePointerHomeFitsAndTheGridFollowsTheSnap) {
    // The pixel under the pointer shows the same place before and after.
    const ViewState before = mainWindow->view(TopView);
    const PixelMap pixelsBefore = mainWindow->picture(TopView)->pixelMap();
    // The place under pixel (30, 25) before the wheel is compared with the place under the same
    // pixel after it, mapped through both pixel maps.
    const ViewPoint under = pointerInPlane(TopView, before, 30, 25);
    mainWindow->viewWheel(TopView, 2, Qt::NoModifier, 30, 25);
    const ViewState &after = mainWindow->view(TopView);
    EXPECT_LT(after.span, before.span);
    const PixelMap pixelsAfter = mainWindow->picture(TopView)->pixelMap();
    const ViewPoint still =
        pointerInPlane(TopView, after, float(pixelsAfter.toViewX(pixelsBefore.toPixelX(30))),
                       float(pixelsAfter.toViewY(pixelsBefore.toPixelY(25))));
    EXPECT_NEAR(still.x, under.x, 1e-3);
    EXPECT_NEAR(still.y, under.y, 1e-3);

    putBlock(*mainWindow, EmptyList, 40, 50, 60, 56);
    // Home fits the view to the map: both corners of the block fall within 0..span, and the span
    // shrinks below 30.
    QTest::keyClick(mainWindow->picture(TopView), Qt::Key_Home);
    const ViewState &fitted = mainWindow->view(TopView);
    const ViewPoint a = viewPosition(TopView, fitted, 40, 0, 50);
    const ViewPoint b = viewPosition(TopView, fitted, 60, 0, 56);
    for (double c : {a.x, a.y, b.x, b.y}) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, fitted.span);
    }
    EXPECT_LT(fitted.span, 30.0);

    mainWindow->setSnapStep(1.0);
    const Scene &scene = mainWindow->picture(FrontView)->scene();
    ASSERT_GE(scene.grid.size(), 2u);
    // With a snap of 1, neighbouring grid lines are one unit apart.
    EXPECT_NEAR(std::abs(scene.grid[1].x1 - scene.grid[0].x1), 1.0, 1e-9);
}

TEST_F(EditorWindow, SideWindowsCloseWithAButtonAndEscape) {
    mainWindow->showMatchSettings();
    auto *perso = mainWindow->findChild<MatchSettingsWindow *>();
    ASSERT_TRUE(perso->isVisible());
    // Both side windows close on their own close button. The settings window also closes on
    // Escape.
    perso->findChild<QPushButton *>(QStringLiteral("Fermer"))->click();
    EXPECT_FALSE(perso->isVisible());
    mainWindow->showMapCheck();
    ASSERT_TRUE(mainWindow->checkWindow()->isVisible());
    mainWindow->checkWindow()->findChild<QPushButton *>(QStringLiteral("Fermer"))->click();
    EXPECT_FALSE(mainWindow->checkWindow()->isVisible());
    mainWindow->showMatchSettings();
    perso->activateWindow();
    QApplication::setActiveWindow(perso);
    QWidget *field = perso->findChild<QLineEdit *>(QStringLiteral("GameMode"));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(perso->isVisible());
}

int main(int argc, char **argv) {
    // Child mode, used by AfterAKill: it has exactly three arguments, the flag, the recovery root
    // and the map. The offscreen platform is set before QApplication is built, because Qt picks
    // the platform at construction.
    if (argc == 4 && QByteArray(argv[1]) == "--autosave-then-die") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return autosaveThenDie(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    // Otherwise the normal test run: the application exists before any test builds a window.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
