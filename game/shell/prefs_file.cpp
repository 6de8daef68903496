/*
 * Locates, reads and writes the settings file under the user's generic config folder. savePrefs
 * creates the folder first, writes the whole text through QSaveFile and commits only after every
 * byte went out, so a short write cancels and leaves the old file in place; each failing step
 * returns false.
 */
#include "shell/prefs_file.h"

#include "rules/prefs/prefs.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

std::string prefsFilePath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("korvane/reglages.cfg")).toStdString();
}

void loadPrefs() {
    prefs = readPrefsFile(prefsFilePath().c_str());
}

bool savePrefs() {
    const QString path = QString::fromStdString(prefsFilePath());
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = writePrefsText(prefs);
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
