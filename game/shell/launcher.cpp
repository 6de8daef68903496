#include "shell/launcher.h"

#include "shell/sdl_desktop.h"
#include "shell/shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShortcutEvent>

static QListWidget *makeList(QWidget *parent, const QStringList &items, int x, int y, int w,
                             int h) {
    auto *list = new QListWidget(parent);
    list->setGeometry(x, y, w, h);
    list->setFrameShape(QFrame::StyledPanel);
    list->setFrameShadow(QFrame::Sunken);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->addItems(items);
    // The lists sort their items, so choices are read back by sorted index.
    list->sortItems();
    list->setCurrentRow(0);
    return list;
}

namespace {

// Its key (Alt and the underlined letter) acts as it is pressed: Qt would show
// the button held down for a tenth of a second first, and "&GO" would start late.
class LauncherButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    bool event(QEvent *e) override {
        if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(e)->isAmbiguous()) {
            click();
            return true;
        }
        return QPushButton::event(e);
    }
};

} // namespace

static QPushButton *makeButton(QWidget *parent, const QString &text, int y) {
    auto *b = new LauncherButton(text, parent);
    b->setGeometry(10, y, 120, 20);
    return b;
}

LauncherWindow::LauncherWindow() {
    setWindowTitle("KORVANE : Option");
    resize(600, 300);
    QPixmap bg("BG.bmp");
    if (!bg.isNull()) {
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, QBrush(bg));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    players_ = makeList(this, {"1 Joueur", "2 Joueur"}, 10, 150, 120, 60);
    resolutions_ = makeList(this, {"320x200", "800x600", "1024x768", "1152x864"}, 10, 80, 120, 66);
    displays_ = makeList(this, {"Plein Ecran", "Fenètre"}, 10, 200, 120, 60);
    go_ = makeButton(this, "&GO", 10);
    quit_ = makeButton(this, "&QUIT", 30);
    calibrate_ = makeButton(this, "&CALIBRER", 50);
    QObject::connect(go_, &QPushButton::clicked, this, [this] {
        if (onGo)
            onGo(players_->currentRow(), resolutions_->currentRow(), displays_->currentRow());
    });
    QObject::connect(quit_, &QPushButton::clicked, this, [] { QApplication::exit(0); });
    QObject::connect(calibrate_, &QPushButton::clicked, this,
                     [] { platform::runJoystickSettings(); });
}

void LauncherWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        shutdownGame();
        QApplication::exit(0);
        platform::exitProcess(0);
    }
}

void LauncherWindow::closeEvent(QCloseEvent *event) {
    event->accept();
    QApplication::exit(0);
    platform::exitProcess(0);
}
