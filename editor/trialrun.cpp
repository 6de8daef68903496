#include "trialrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace mapper {

namespace {

const QString Pattern = QStringLiteral("mapper-essai-");
const QString Mark = QStringLiteral(".mapper-essai");

} // namespace

QString makeTrialFolder(const QString &root, QString *why) {
    QTemporaryDir dir(root + QLatin1Char('/') + Pattern + QStringLiteral("XXXXXX"));
    if (!dir.isValid()) {
        if (why)
            *why = dir.errorString();
        return QString();
    }
    // The game reads the map again at every restart, maybe after Mapper has quit.
    dir.setAutoRemove(false);
    return dir.path();
}

bool markTrialFolder(const QString &folder, qint64 pid) {
    QFile mark(QDir(folder).filePath(Mark));
    if (!mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return mark.write(QByteArray::number(pid)) > 0;
}

bool gameRunsIn(qint64 pid, const QString &folder) {
    if (pid <= 0)
        return false;
    // A process number used again by another program is not the game.
    const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
    return !cwd.isEmpty() && cwd == QFileInfo(folder).canonicalFilePath();
}

int removeEndedTrialFolders(const QString &root, const GameRunning &running) {
    int removed = 0;
    const QDir dir(root);
    for (const QFileInfo &entry :
         dir.entryInfoList({Pattern + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink() || entry.ownerId() != uint(::getuid()))
            continue;
        QFile mark(QDir(entry.filePath()).filePath(Mark));
        if (!mark.open(QIODevice::ReadOnly))
            continue; // not made by Mapper, or still being filled
        bool ok = false;
        const qint64 pid = mark.readAll().trimmed().toLongLong(&ok);
        mark.close();
        if (ok && running(pid, entry.filePath()))
            continue;
        // Links to the game's files go, not what they point at.
        if (QDir(entry.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace mapper
