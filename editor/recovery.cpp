/*
 * Stores and finds recovery copies. On its first write, a RecoveryStore makes a unique "copy-"
 * folder under its root and locks it with a lock file it holds for as long as it lives. Each write
 * then replaces the single "document" file in that folder. The file is a QDataStream: a magic
 * marker, the save time, the two paths, the block lists and the match. readCopy reads it back in
 * that same order. leftBehind takes up other folders only if their lock can be taken, and returns
 * the readable ones newest first.
 */
#include "recovery.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

namespace mapper {

namespace {

const QString CopyName = QStringLiteral("document");
const QString LockName = QStringLiteral("lock");
const QByteArray Magic = "Mapper recovery 1";

// A function-level static, so an empty override falls back to the standard location in
// recoveryRoot.
QString &rootOverride() {
    static QString root;
    return root;
}

// Each list gives its count, then blocks 1..count; readMap must read the fields in exactly this
// order.
void writeMap(QDataStream &out, const Document &doc) {
    for (const BlockList &list : doc.lists) {
        out << qint32(list.count);
        for (int n = 1; n <= list.count; ++n) {
            const Block &b = list.at(n);
            out << b.x1 << b.y1 << b.z1 << b.x2 << b.y2 << b.z2 << b.sel1 << b.sel2;
            for (const Face &f : b.faces)
                out << f.texture << f.motion << f.spare;
        }
    }
}

bool readMap(QDataStream &in, Document &doc) {
    for (BlockList &list : doc.lists) {
        qint32 count = 0;
        in >> count;
        // A bad count is refused before any block is written into the list.
        if (count < 0 || count > MaxBlocks)
            return false;
        list.count = count;
        for (int n = 1; n <= count; ++n) {
            Block &b = list.at(n);
            in >> b.x1 >> b.y1 >> b.z1 >> b.x2 >> b.y2 >> b.z2 >> b.sel1 >> b.sel2;
            for (Face &f : b.faces)
                in >> f.texture >> f.motion >> f.spare;
        }
    }
    // A file cut short leaves the stream's status not Ok, so a truncated copy is refused.
    return in.status() == QDataStream::Ok;
}

void writeMatch(QDataStream &out, const MatchData &m) {
    out << qint32(m.gameMode) << qint32(m.maxFrag) << qint32(m.regeneration)
        << QByteArray::fromStdString(m.description) << qint32(m.fighters.size());
    for (const MatchFighter &f : m.fighters)
        out << f.x << f.y << f.z << f.health << qint32(f.kind) << qint32(f.weapon)
            << qint32(f.control) << qint32(f.targetable) << qint32(f.team);
    out << qint32(m.starts.size());
    for (const MatchStart &s : m.starts)
        out << s.x << s.y << s.z << s.heading;
}

bool readMatch(QDataStream &in, MatchData &m) {
    qint32 mode = 0, frag = 0, regen = 0, fighters = 0, starts = 0;
    QByteArray description;
    in >> mode >> frag >> regen >> description >> fighters;
    if (fighters < 0 || fighters > 255)
        return false;
    m.gameMode = mode, m.maxFrag = frag, m.regeneration = regen;
    m.description = description.toStdString();
    m.fighters.resize(size_t(fighters));
    for (MatchFighter &f : m.fighters) {
        // The int fields come through qint32 in the order writeMatch wrote them.
        qint32 v[5] = {};
        in >> f.x >> f.y >> f.z >> f.health >> v[0] >> v[1] >> v[2] >> v[3] >> v[4];
        f.kind = v[0], f.weapon = v[1], f.control = v[2], f.targetable = v[3], f.team = v[4];
    }
    in >> starts;
    if (starts < 0 || starts > 255)
        return false;
    m.starts.resize(size_t(starts));
    for (MatchStart &s : m.starts)
        in >> s.x >> s.y >> s.z >> s.heading;
    return in.status() == QDataStream::Ok;
}

bool readCopy(const QString &folder, RecoveryCopy &copy) {
    QFile file(QDir(folder).filePath(CopyName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    // Must match the version write sets, or the stream reads the values differently.
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray magic;
    in >> magic;
    if (magic != Magic)
        return false;
    in >> copy.savedAt >> copy.mapPath >> copy.matchPath;
    copy.folder = folder;
    if (!readMap(in, copy.content.map) || !readMatch(in, copy.content.match))
        return false;
    // The file holds no picks, so every fighter and start starts unpicked, with lengths matching
    // the match.
    copy.content.picked.fighters.assign(copy.content.match.fighters.size(), false);
    copy.content.picked.starts.assign(copy.content.match.starts.size(), false);
    return true;
}

} // namespace

QString recoveryRoot() {
    if (!rootOverride().isEmpty())
        return rootOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/korvane/mapper-recovery");
}

void setRecoveryRoot(const QString &folder) {
    rootOverride() = folder;
}

RecoveryStore::RecoveryStore(const QString &root) : root_(root) {}

RecoveryStore::~RecoveryStore() = default;

bool RecoveryStore::write(const Content &content, const QString &mapPath, const QString &matchPath,
                          const QDateTime &at) {
    if (folder_.isEmpty()) {
        if (!QDir().mkpath(root_))
            return false;
        // The X's give a unique folder name; setAutoRemove(false) keeps the folder after the
        // QTemporaryDir goes out of scope.
        QTemporaryDir made(root_ + QStringLiteral("/copy-XXXXXX"));
        if (!made.isValid())
            return false;
        made.setAutoRemove(false);
        auto lock = std::make_unique<QLockFile>(QDir(made.path()).filePath(LockName));
        lock->setStaleLockTime(0); // only a lock whose process is gone is stale
        // tryLock(0) does not wait; on failure the new folder is removed and folder_ stays empty,
        // so the next write tries again.
        if (!lock->tryLock(0)) {
            QDir(made.path()).removeRecursively();
            return false;
        }
        folder_ = made.path();
        lock_ = std::move(lock);
    }
    // QSaveFile replaces the old copy only on commit, so a failed write leaves the previous copy
    // whole.
    QSaveFile file(QDir(folder_).filePath(CopyName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << Magic << at << mapPath << matchPath;
    writeMap(out, content.map);
    writeMatch(out, content.match);
    return out.status() == QDataStream::Ok && file.commit();
}

void RecoveryStore::discard() {
    if (folder_.isEmpty())
        return;
    // After discard, hasCopy is false and the next write makes a new folder and lock.
    lock_->unlock();
    lock_.reset();
    QDir(folder_).removeRecursively();
    folder_.clear();
}

std::vector<RecoveryCopy> RecoveryStore::leftBehind() const {
    std::vector<RecoveryCopy> copies;
    const QDir root(root_);
    for (const QString &name :
         root.entryList({QStringLiteral("copy-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = root.filePath(name);
        if (folder == folder_)
            continue;
        // A running Mapper holds its lock; a lock whose process is gone is taken.
        QLockFile lock(QDir(folder).filePath(LockName));
        lock.setStaleLockTime(0);
        // A lock still held by a running Mapper cannot be taken, so that folder is skipped.
        if (!lock.tryLock(0))
            continue;
        RecoveryCopy copy;
        const bool read = readCopy(folder, copy);
        lock.unlock();
        if (read)
            copies.push_back(std::move(copy));
    }
    // Newest savedAt first.
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy &a, const RecoveryCopy &b) { return a.savedAt > b.savedAt; });
    return copies;
}

// No lock is taken here; the folder is removed as it stands.
void RecoveryStore::remove(const RecoveryCopy &copy) {
    QDir(copy.folder).removeRecursively();
}

} // namespace mapper
