/*
 * Starts the editor: a Qt application named, translated and given its icon, then one main window
 * shown and the event loop run until it ends.
 */
#include "desktop/desktop.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mapper"));
    desktop::installQtTranslations(app);
    QApplication::setWindowIcon(desktop::programIcon(QStringLiteral("korvane-mapper")));
    mapper::MainWindow window;
    window.show();
    return app.exec();
}
