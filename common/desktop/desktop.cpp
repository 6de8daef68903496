/*
 * Loads Qt's own "qtbase" translations for the user's locale into the application, and builds the
 * program's icon from whichever sizes are compiled into the resources.
 */
#include "desktop/desktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace desktop {

bool installQtTranslations(QCoreApplication &app) {
    // Parented to the app, so it lives as long as the app; a failed load deletes it at once
    // instead.
    auto *qt = new QTranslator(&app);
    // QLocale() follows the user's language settings (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    if (!qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    app.installTranslator(qt);
    return true;
}

QIcon programIcon(const QString &name) {
    QIcon icon;
    // Sizes missing from the resources are skipped; if none exist, the icon stays null.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(name);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

} // namespace desktop
