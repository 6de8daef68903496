/*
 * Holds the map and match being edited, the file each belongs to, the copies last saved there and
 * an undo stack of whole-content snapshots. Each edit copies Content, runs, and record() pushes a
 * ContentStep with the before and after copies only when sameContent sees a difference. Undo and
 * redo write a snapshot back through restore(), and also through restoreFile() for a "Nouveau"
 * step, then call onRestored. modified() and matchModified() compare the live content with saved_
 * and savedMatch_, which open, recover, saveTo, openMatch, startNew, closeMatch and markMatchSaved
 * set; the unsaved* functions build French sentences from those two flags.
 */
#include "session.h"

#include <QDir>
#include <QUndoCommand>

namespace mapper {

namespace {

// One step: the content before and after; a "Nouveau" also carries the file it
// left, so undoing it gives the map its file back.
class ContentStep : public QUndoCommand {
  public:
    ContentStep(MapSession *session, const Content &before, const Content &after,
                const QString &what, const QString &mergeKey)
        : QUndoCommand(what), session_(session), before_(before), after_(after), key_(mergeKey) {}

    void carryFile(const FileState &before, const FileState &after) {
        fileBefore_ = before;
        fileAfter_ = after;
        carriesFile_ = true;
    }
    Content &after() { return after_; }

    // QUndoStack only offers a merge between commands of the same id other than -1, so every keyed
    // step shares id 1 and mergeWith compares the keys; a step without a key returns -1 and never
    // merges.
    int id() const override { return key_.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override {
        const auto *next = static_cast<const ContentStep *>(other);
        // A step that carries files never merges, so the file state of a "Nouveau" stays with its
        // own step.
        if (next->key_ != key_ || next->carriesFile_ || carriesFile_)
            return false;
        // The merged step keeps its own before_ and takes the later after_, so one undo goes back
        // past the whole run of edits.
        after_ = next->after_;
        return true;
    }
    void undo() override {
        session_->restore(before_);
        if (carriesFile_)
            session_->restoreFile(fileBefore_);
        // onRestored may be left empty, and calling an empty std::function throws.
        if (session_->onRestored)
            session_->onRestored();
    }
    void redo() override {
        // The first redo is the command itself, already done.
        if (!done_) {
            done_ = true;
            return;
        }
        session_->restore(after_);
        if (carriesFile_)
            session_->restoreFile(fileAfter_);
        if (session_->onRestored)
            session_->onRestored();
    }

  private:
    MapSession *session_;
    Content before_, after_;
    QString key_;
    bool done_ = false;
    bool carriesFile_ = false;
    FileState fileBefore_, fileAfter_;
};

// A list read whole, with nothing left out: the file can be written back.
bool readWhole(const ReadReport &report) {
    // The file counts as read whole only when it opened, was not truncated and both dropped counts
    // are zero.
    return report.opened && !report.truncated && report.dropped[0] == 0 && report.dropped[1] == 0;
}

} // namespace

bool sameContent(const Content &a, const Content &b) {
    // picked is left out, so a change of selection alone never records a step.
    return sameContent(a.map, b.map) && a.match == b.match;
}

namespace {

// Builds the sentence from the two flags. For example, with the map changed and no file, it gives
// "la carte « sans nom »"; with both changed, it gives "la carte « … » et le match « … »"; with
// nothing changed, it gives an empty string.
QString unsavedNamed(const MapSession &session, bool withMap, bool withMatch) {
    const auto named = [](const QString &path) {
        return path.isEmpty() ? QStringLiteral("sans nom") : QDir::toNativeSeparators(path);
    };
    const QString map = QStringLiteral("la carte « %1 »").arg(named(session.path()));
    const QString match = QStringLiteral("le match « %1 »").arg(named(session.matchPath()));
    const bool mapChanged = withMap && session.modified();
    const bool matchChanged = withMatch && session.matchModified();
    if (mapChanged && matchChanged)
        return map + QStringLiteral(" et ") + match;
    return mapChanged ? map : matchChanged ? match : QString();
}

QString questionAbout(const MapSession &session, bool withMap, bool withMatch) {
    QString who = unsavedNamed(session, withMap, withMatch);
    if (who.isEmpty())
        return who;
    // The same two conditions as in unsavedNamed pick the plural verb "ont" over "a".
    const bool both = withMap && session.modified() && withMatch && session.matchModified();
    // Capitalizes the sentence's first letter, so "la carte" becomes "La carte".
    who[0] = who[0].toUpper();
    return who + (both ? QStringLiteral(" ont") : QStringLiteral(" a")) +
           QStringLiteral(" des modifications non enregistrées. Les enregistrer ?");
}

} // namespace

QString unsavedFiles(const MapSession &session, bool withMatch) {
    return unsavedNamed(session, true, withMatch);
}

QString unsavedQuestion(const MapSession &session, bool withMatch) {
    return questionAbout(session, true, withMatch);
}

QString unsavedMatchQuestion(const MapSession &session) {
    return questionAbout(session, false, true);
}

// One flag per entry, none set.
void pickNone(Content &c) {
    c.picked.fighters.assign(c.match.fighters.size(), false);
    c.picked.starts.assign(c.match.starts.size(), false);
}

MapSession::MapSession() : undo_(std::make_unique<QUndoStack>()) {
    // Past 200 steps, the stack drops the oldest ones.
    undo_->setUndoLimit(200);
}

MapSession::~MapSession() = default;

void MapSession::pickNone() {
    mapper::pickNone(content_);
}

bool MapSession::modified() const {
    // Only the map is compared; with no file saved_ is an empty Document, so any block makes the
    // map count as modified.
    return !sameContent(content_.map, saved_);
}

bool MapSession::matchModified() const {
    return !(content_.match == savedMatch_);
}

void MapSession::markMatchSaved() {
    savedMatch_ = content_.match;
}

bool MapSession::record(const Content &before, const QString &what, const QString &mergeKey) {
    // An edit that changed nothing pushes no step and returns false; importMap relies on this.
    if (sameContent(before, content_))
        return false;
    undo_->push(new ContentStep(this, before, content_, what, mergeKey));
    return true;
}

bool MapSession::endGesture(const QString &what) {
    // The before state is the copy made by beginGesture, so a drag released where it began records
    // nothing.
    return record(gesture_, what, QString());
}

void MapSession::restore(const Content &content) {
    content_ = content;
}

void MapSession::restoreFile(const FileState &files) {
    path_ = files.path;
    saved_ = files.saved;
    matchPath_ = files.matchPath;
    savedMatch_ = files.savedMatch;
}

bool MapSession::undo() {
    if (!undo_->canUndo())
        return false;
    undo_->undo();
    return true;
}

bool MapSession::redo() {
    if (!undo_->canRedo())
        return false;
    undo_->redo();
    return true;
}

ReadReport MapSession::open(const QString &path) {
    // Loading into a copy leaves content_ untouched when the file does not open.
    Document read = content_.map;
    // Every slot, not only those in use, so the blocks read come in unselected.
    clearAllSlotFlags(read);
    const ReadReport report = load(read, path);
    if (!report.opened)
        return report; // nothing was read: the document stays as it was
    content_.map = read;
    // The old steps are cleared even for a partial read, since the content was still replaced.
    undo_->clear(); // another map: the old steps do not apply to it
    if (readWhole(report)) {
        path_ = localPath(path);
        saved_ = read;
    } else {
        // Without a path and with an empty saved copy, a partly read map shows as modified and
        // cannot be saved over the file it came from.
        path_.clear();
        saved_ = Document{};
    }
    return report;
}

void MapSession::reset() {
    // Only the map side is reset; the match, its file and its saved copy stay.
    content_.map = Document{};
    path_.clear();
    saved_ = Document{};
    undo_->clear();
}

void MapSession::recover(const Content &content, const QString &mapPath, const QString &matchPath) {
    content_ = content;
    path_ = mapPath;
    // saved_ stays empty when there is no file or the file no longer reads whole, so the recovered
    // map shows as modified.
    saved_ = Document{};
    if (!mapPath.isEmpty()) {
        Document onDisk;
        if (!readWhole(load(onDisk, mapPath)))
            path_.clear(); // the file is no longer one a save may write over
        else
            saved_ = onDisk;
    }
    matchPath_ = matchPath;
    // When the match file does not open, the saved match stays empty, so any recovered fighter or
    // start counts as unsaved.
    savedMatch_ = MatchData{};
    if (!matchPath.isEmpty()) {
        const MatchRead read = readMatchDataFile(matchPath);
        if (read.opened)
            savedMatch_ = read.data;
    }
    undo_->clear();
}

void MapSession::closeMatch() {
    // The undo stack is left as it is, so earlier steps still hold the previous match.
    content_.match = MatchData{};
    mapper::pickNone(content_);
    matchPath_.clear();
    savedMatch_ = MatchData{};
}

void MapSession::startNew() {
    const Content before = content_;
    // The file state left behind is captured before anything changes, so undoing the step gives it
    // back.
    const FileState left{path_, saved_, matchPath_, savedMatch_};
    nouveau(content_.map);
    // A new level: its match starts empty too, so nothing saved later can go
    // over the files of the level that was open.
    content_.match = MatchData{};
    mapper::pickNone(content_);
    path_.clear();
    matchPath_.clear();
    // An empty map and match without files have nothing to lose.
    saved_ = Document{};
    savedMatch_ = MatchData{};
    const FileState now{path_, saved_, matchPath_, savedMatch_};
    // Pushed directly rather than through record(), so the step exists even when the content was
    // already empty, and it carries the file state.
    auto *step = new ContentStep(this, before, content_, QStringLiteral("Nouveau"), QString());
    step->carryFile(left, now);
    undo_->push(step);
}

ReadReport MapSession::importMap(const QString &path) {
    const Content before = content_;
    // Undo gives the selection back as well.
    clearAllSlotFlags(content_.map);
    const ReadReport report = Importe(content_.map, path);
    // When the import changed nothing, the copy is put back, which also restores the selection
    // cleared above, and no step is pushed.
    if (!record(before, QStringLiteral("Importer"), QString()))
        content_ = before;
    return report;
}

SaveResult MapSession::saveTo(const QString &path) {
    // A failed write puts this unordered copy back, so the map is left as it was.
    const Document unordered = content_.map;
    orderCorners(content_.map);
    const SaveResult result = save(content_.map, path);
    if (!result.ok) {
        content_.map = unordered;
        return result;
    }
    // The ordering is part of the save, not a step; the last step's result
    // takes it, so a redo lands on the map as saved.
    if (undo_->index() > 0) {
        // The step just below the stack's index is the one whose after_ a redo would restore; it
        // is reordered only when it matches the map as it was before ordering.
        auto *top = const_cast<QUndoCommand *>(undo_->command(undo_->index() - 1));
        if (auto *step = dynamic_cast<ContentStep *>(top);
            step && sameContent(step->after().map, unordered))
            orderCorners(step->after().map);
    }
    saved_ = content_.map;
    undo_->setClean(); // typing on after a save starts a new step
    return result;
}

MatchRead MapSession::openMatch(const QString &path) {
    MatchRead read = readMatchDataFile(path);
    // A file that does not open changes nothing.
    if (!read.opened)
        return read;
    const Content before = content_;
    content_.match = read.data;
    mapper::pickNone(content_);
    matchPath_ = path;
    savedMatch_ = read.data;
    // The result is ignored: a file equal to the current match records no step, but the path and
    // the saved copy are still set.
    record(before, QStringLiteral("Fichier de partie"), QString());
    return read;
}

bool MapSession::addFighter(const MatchFighter &fighter) {
    // With a full table the call returns false and records no step.
    if (int(content_.match.fighters.size()) >= MatchMaxFighters)
        return false;
    return change(QStringLiteral("Ajouter un combattant"), [&](Content &c) {
        c.match.fighters.push_back(fighter);
        mapper::pickNone(c);
        // back() is valid because pickNone has just sized the flags to the list that now holds the
        // new entry.
        c.picked.fighters.back() = true;
    });
}

bool MapSession::addStart(const MatchStart &start) {
    if (int(content_.match.starts.size()) >= MatchMaxStarts)
        return false;
    return change(QStringLiteral("Ajouter un départ"), [&](Content &c) {
        c.match.starts.push_back(start);
        mapper::pickNone(c);
        c.picked.starts.back() = true;
    });
}

int MapSession::removeSelectedActors() {
    int removed = 0;
    change(QStringLiteral("Supprimer"), [&](Content &c) {
        // Compacts each list in place. For example, fighters [A,B,C] with picks [false,true,false]
        // become [A,C], and removed grows by 1. Resizing picked first makes missing flags count as
        // unpicked.
        const auto keep = [&](auto &list, std::vector<bool> &picked) {
            picked.resize(list.size(), false);
            size_t kept = 0;
            for (size_t i = 0; i < list.size(); ++i)
                if (!picked[i])
                    list[kept++] = list[i];
            removed += int(list.size() - kept);
            list.resize(kept);
        };
        keep(c.match.fighters, c.picked.fighters);
        keep(c.match.starts, c.picked.starts);
        mapper::pickNone(c);
    });
    return removed;
}

bool MapSession::setRules(int gameMode, int maxFrag, int regeneration,
                          const std::string &description) {
    // Every rules edit uses the key "settings", so a run of edits in the settings window merges
    // into one step.
    return changeMerging(QStringLiteral("Règles de la partie"), QStringLiteral("settings"),
                         [&](Content &c) {
                             c.match.gameMode = gameMode;
                             c.match.maxFrag = maxFrag;
                             c.match.regeneration = regeneration;
                             c.match.description = description;
                         });
}

} // namespace mapper
