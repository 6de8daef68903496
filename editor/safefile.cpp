/*
 * Writes bytes to a path through QSaveFile. First, checks give a French reason for an empty path,
 * a missing folder, a path that is a folder, or a read-only file. Nothing is returned only after
 * the commit succeeded.
 */
#include "safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace mapper {

std::optional<QString> writeFileSafely(const QString &path, const QByteArray &bytes) {
    const auto failed = [&](const QString &why) {
        return QStringLiteral("Impossible d'enregistrer le fichier %1 : %2")
            .arg(QDir::toNativeSeparators(path), why);
    };
    if (path.isEmpty())
        return failed(QStringLiteral("aucun nom de fichier."));
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return failed(QStringLiteral("le dossier %1 n'existe pas.").arg(info.absolutePath()));
    if (info.isDir())
        return failed(QStringLiteral("c'est un dossier."));
    // The owner's write bit counts even for an administrator, who could replace the file anyway.
    if (info.exists() && (!(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable()))
        return failed(QStringLiteral("le fichier est en lecture seule."));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        // Cancelling means commit never runs, so the file already at the path is left as it was.
        file.cancelWriting();
        return failed(why);
    }
    if (!file.commit())
        return failed(file.errorString());
    return std::nullopt;
}

} // namespace mapper
