// The main window's side of the file commands: the keys back to the views
// after a file dialog, the recent files menu, quitting.
#include "mainwindow.h"

#include "doorway.h"
#include "fighternames.h"
#include "layoutunits.h"
#include "levellist.h"
#include "mapcheck.h"
#include "mapfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace mapper {

void MainWindow::keysToViews() {
    // Left in the path box, Ctrl+Z and Suppr would edit the path, and letters
    // meant for the views would rename the file.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == pathBox_ || !isAncestorOf(focus))
        pictures_[FrontView]->setFocus(Qt::OtherFocusReason);
}

void MainWindow::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList paths = recentFiles();
    for (const QString &path : paths) {
        QAction *a = recentMenu_->addAction(QDir::toNativeSeparators(path));
        connect(a, &QAction::triggered, this, [this, path] { openMapAt(path); });
    }
    if (paths.isEmpty())
        recentMenu_->addAction(QStringLiteral("(aucun)"))->setEnabled(false);
}

void MainWindow::openMap() {
    openMapAt(QString());
}

void MainWindow::openMapAt(const QString &path) {
    files_.openMapAt(path);
}

void MainWindow::quitNow() {
    if (!files_.changesSettled(true))
        return;
    quitting_ = true;
    close();
    QCoreApplication::exit(0);
}

} // namespace mapper
