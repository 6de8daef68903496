// The editing session: the map and match being edited, the file each belongs
// to, what was last saved and the undo stack. The windows show it and send it
// commands; it knows nothing of widgets.
#pragma once

#include "document.h"
#include "mapfile.h"
#include "matchdata.h"

#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

namespace mapper {

// Which fighters and start points are selected, one flag per entry.
struct MatchSelection {
    std::vector<bool> fighters;
    std::vector<bool> starts;
};

// The files a step of "Nouveau" leaves and gives back: each one's path and
// what it held.
struct FileState {
    QString path;
    Document saved;
    QString matchPath;
    MatchData savedMatch;
};

// Everything an undo step puts back: the blocks with their selection, the
// match with its selection.
struct Content {
    Document map;
    MatchData match;
    MatchSelection picked; // kept as long as the match's lists
};

class MapSession {
  public:
    MapSession();
    ~MapSession();
    MapSession(const MapSession &) = delete;
    MapSession &operator=(const MapSession &) = delete;

    Document &map() { return content_.map; }
    const Document &map() const { return content_.map; }
    MatchData &match() { return content_.match; }
    const MatchData &match() const { return content_.match; }
    const MatchSelection &picked() const { return content_.picked; }
    // Picking is no edit, as with corners: no undo step of its own.
    MatchSelection &picked() { return content_.picked; }
    // Clears the picks, one flag per fighter and start.
    void pickNone();
    const Content &content() const { return content_; }

    // The map file "Enregister" writes; empty when the document has none yet.
    const QString &path() const { return path_; }
    void setPath(const QString &path) { path_ = path; }
    // The map differs from the file it was read from or saved to (or, without
    // a file, from an empty map).
    bool modified() const;
    const Document &savedMap() const { return saved_; }

    // The match file the match belongs to, and whether it differs from it.
    const QString &matchPath() const { return matchPath_; }
    void setMatchPath(const QString &path) { matchPath_ = path; }
    bool matchModified() const;
    // After the match was written to matchPath (or read from it).
    void markMatchSaved();
    // Work that a quit would lose: the map's or the match's. The title's star,
    // the quit question and autosave go by it.
    bool changed() const { return modified() || matchModified(); }

    // ---- file commands
    // "Ouvrir": the file's blocks in place of the document. A file that cannot
    // be read whole leaves the document without a file, so a save cannot write
    // the part that was read over the rest.
    ReadReport open(const QString &path);
    // An empty map without a file and no undo steps, as after a failed start.
    void reset();
    // Work given back after a crash: the content in place, under its files, with
    // what those files hold as the saved state, and no undo steps.
    void recover(const Content &content, const QString &mapPath, const QString &matchPath);
    // No match and no match file, as for a map without a level; no undo step.
    void closeMatch();
    // "Nouveau": no blocks, no fighters or starts, no files; one undo step,
    // which gives them back.
    void startNew();
    // "Importer": the file's blocks added and selected; the document keeps its file.
    ReadReport importMap(const QString &path);
    // Orders the corners (no undo step) and writes the map to path; on success
    // the session remembers it as saved. The path does not change.
    SaveResult saveTo(const QString &path);
    // Reads the match file: the match and its file in place of the old ones,
    // as one undo step.
    MatchRead openMatch(const QString &path);

    // ---- edits
    // Runs edit on the content; one undo step named what when it changed anything.
    template <class F> bool change(const QString &what, F &&edit) {
        const Content before = content_;
        edit(content_);
        return record(before, what, QString());
    }
    // As change, but successive edits with the same key (one face typed into,
    // one field, one scroll bar) merge into one step, until a save or another step.
    template <class F> bool changeMerging(const QString &what, const QString &key, F &&edit) {
        const Content before = content_;
        edit(content_);
        return record(before, what, key);
    }
    // A drag: the content before it, held until the release records one step.
    void beginGesture() { gesture_ = content_; }
    const Content &gestureStart() const { return gesture_; }
    bool endGesture(const QString &what);

    // Match commands; false when the game's table is full. What is added
    // becomes the selection of the match.
    bool addFighter(const MatchFighter &fighter);
    bool addStart(const MatchStart &start);
    // Removes the selected fighters and starts; how many went.
    int removeSelectedActors();
    // The match's rules, as the match settings window edits them; typing on in
    // the window's fields merges into one step.
    bool setRules(int gameMode, int maxFrag, int regeneration, const std::string &description);

    QUndoStack *undoStack() const { return undo_.get(); }
    bool undo();
    bool redo();
    // Called after undo or redo put content back, so the windows redraw.
    std::function<void()> onRestored;

    // For undo steps.
    void restore(const Content &content);
    void restoreFile(const FileState &files);

  private:
    bool record(const Content &before, const QString &what, const QString &mergeKey);

    Content content_;
    Content gesture_;
    QString path_;
    Document saved_;
    QString matchPath_;
    MatchData savedMatch_;
    std::unique_ptr<QUndoStack> undo_;
};

// The files with unsaved work, as a sentence names them: "la carte « … »",
// "le match « … »" or both ("sans nom" for one never saved); with withMatch
// false only the map counts. Empty when all is saved.
QString unsavedFiles(const MapSession &session, bool withMatch);

// The question asked before unsaved work goes, naming each file that has
// changes ("sans nom" for one never saved); with withMatch false only the
// map counts. Empty when there is nothing to ask.
QString unsavedQuestion(const MapSession &session, bool withMatch);

// The same question about the match alone.
QString unsavedMatchQuestion(const MapSession &session);

// Nothing of the match picked, one flag per fighter and start.
void pickNone(Content &c);

// Same blocks and match; selection does not count.
bool sameContent(const Content &a, const Content &b);

} // namespace mapper
