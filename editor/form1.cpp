/*
 * Runs the Mapper main window. PictureView paints one view's Scene in pixels and hands mouse,
 * wheel, key and enter events back through callbacks. Form1 wires three such views, the menus, the
 * top strip and the properties panel to a MapSession. Edits go through the session (change,
 * changeMerging, gestures) or through changing on doc_, and the commands then call refreshAll,
 * which rebuilds the three scenes and refills the panel. File commands ask through Prompts before
 * unsaved work is replaced, a 5-second timer feeds autosave into the recovery store, and a trial
 * run saves a copy to a scratch folder and starts the game there.
 */
#include "form1.h"

#include "doorway.h"
#include "fighternames.h"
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
#include <QPainter>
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

namespace {

// Pixels per layout unit: TwipsPerLayoutUnit twips per unit over TwipsPerPixel twips per pixel. lu
// multiplies by it, and layoutForm divides the client size by it, so both directions use one
// factor.
constexpr double PixelsPerLayoutUnit = TwipsPerLayoutUnit / TwipsPerPixel;

// Twips to whole pixels, rounded to the nearest; used for the fixed sizes of the zoom buttons, the
// texture preview and the pointer label.
int tw(int twips) {
    return int(std::lround(twips / TwipsPerPixel));
}
// Layout units to whole pixels, rounded to the nearest.
int lu(double units) {
    return int(std::lround(units * PixelsPerLayoutUnit));
}

// Each edge value is rounded on its own, so the width is the rounded width, not the gap between
// two rounded edges.
QRect units(double left, double top, double width, double height) {
    return QRect(lu(left), lu(top), lu(width), lu(height));
}

// Rgb channels go to QColor unchanged, so each is expected in 0..255; the -1 channels in
// paintEvent are only a marker and are never drawn.
QColor qcolour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

// ---------------------------------------------------------------- PictureView

PictureView::PictureView(QWidget *parent) : QWidget(parent) {
    // With mouse tracking, moves with no button held reach onMove, which the ghost of a fighter or
    // start being placed follows.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // paintEvent fills its whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The scene is moved in; span and pen width are kept for the pixel mapping and the strokes, and
// update() asks for one repaint.
void PictureView::setScene(Scene scene, double span, int penWidth) {
    scene_ = std::move(scene);
    span_ = span;
    penWidth_ = penWidth;
    update();
}

void PictureView::setCaption(const QString &caption) {
    caption_ = caption;
    update();
}

// Widget pixels to view units through the same PixelMap the painter uses, so a click lands where
// the drawing shows it.
QPointF PictureView::toView(QPointF pixels) const {
    const PixelMap m = pixelMap();
    return QPointF(m.toViewX(pixels.x()), m.toViewY(pixels.y()));
}

void PictureView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The fill comes before the early return, so a view with no span or no size still paints its
    // whole area.
    p.fillRect(rect(), palette().color(QPalette::Midlight));
    if (span_ <= 0 || width() <= 0 || height() <= 0)
        return;
    // Drawn in pixels, with no transform: Qt strokes a line under a scale
    // transform far more slowly. Runs of one colour go in one call, in order.
    const PixelMap m = pixelMap();
    const auto at = [&](double vx, double vy) { return QPointF(m.toPixelX(vx), m.toPixelY(vy)); };
    p.setBrush(Qt::NoBrush);
    std::vector<QLineF> run;
    // No real colour has -1 channels, so the first line always opens a new run.
    Rgb runColour{-1, -1, -1};
    // Draws the gathered run with one pen and empties it; with nothing gathered it does nothing.
    const auto flush = [&] {
        if (run.empty())
            return;
        p.setPen(QPen(qcolour(runColour), penWidth_));
        p.drawLines(run.data(), int(run.size()));
        run.clear();
    };
    // Adds a segment, flushing first when the colour changes. Order is kept: a red grid line, then
    // a blue axis, then a red cross make three runs, not two, so later lines still cover earlier
    // ones.
    const auto line = [&](QPointF a, QPointF b, Rgb c) {
        if (!(c == runColour)) {
            flush();
            runColour = c;
        }
        run.emplace_back(a, b);
    };
    // Grid, then axes, then crosses, so crosses lie over the grid and the axes.
    for (const auto *lines : {&scene_.grid, &scene_.axes, &scene_.crosses})
        for (const Line &l : *lines)
            line(at(l.x1, l.y1), at(l.x2, l.y2), l.colour);
    // A box is drawn as its four edges in turn, added to the same runs as the lines.
    for (const Box &b : scene_.boxes) {
        const QPointF a = at(b.x1, b.y1), c = at(b.x2, b.y2);
        line(a, QPointF(c.x(), a.y()), b.colour);
        line(QPointF(c.x(), a.y()), c, b.colour);
        line(c, QPointF(a.x(), c.y()), b.colour);
        line(QPointF(a.x(), c.y()), a, b.colour);
    }
    // The last run goes out before the circles, which set their own pens.
    flush();
    for (const Circle &c : scene_.circles) {
        p.setPen(QPen(qcolour(c.colour), penWidth_));
        // The radius is in view units; pixelsPerUnit scales it as the centre is scaled.
        const double r = c.radius * m.pixelsPerUnit;
        p.drawEllipse(at(c.cx, c.cy), r, r);
    }
    if (!caption_.isEmpty()) {
        // The text's bounds, widened by 3 pixels each side and 1 above and below.
        const QRect box = p.fontMetrics().boundingRect(caption_).adjusted(-3, -1, 3, 1);
        // Moved so the box's top-left corner sits at (4, 3) in the view, whatever offset
        // boundingRect reported.
        const QRect captionBox = box.translated(4 - box.left(), 3 - box.top());
        // Alpha 200 of 255: the drawing shows faintly through the caption's background.
        p.fillRect(captionBox, QColor(255, 255, 255, 200));
        p.setPen(QColor(40, 40, 40));
        p.drawText(captionBox, Qt::AlignCenter, caption_);
    }
}

void PictureView::enterEvent(QEnterEvent *event) {
    // Runs before the base handler; Form1 uses it to hand the keys to the view under the pointer.
    if (onEnter)
        onEnter();
    QWidget::enterEvent(event);
}

void PictureView::mousePressEvent(QMouseEvent *event) {
    // Each mouse handler converts the position to view units and passes them as floats; press and
    // release pass the button that changed, a move passes every button held.
    const QPointF v = toView(event->position());
    if (onPress)
        onPress(event->button(), float(v.x()), float(v.y()));
}

void PictureView::mouseMoveEvent(QMouseEvent *event) {
    const QPointF v = toView(event->position());
    if (onMove)
        onMove(event->buttons(), float(v.x()), float(v.y()));
}

void PictureView::mouseReleaseEvent(QMouseEvent *event) {
    const QPointF v = toView(event->position());
    if (onRelease)
        onRelease(event->button(), float(v.x()), float(v.y()));
}

void PictureView::wheelEvent(QWheelEvent *event) {
    // Deltas come in eighths of a degree, 120 per notch, and integer division drops part notches:
    // 240 gives 2, while 60 from a fine wheel gives 0 and goes to the base handler, as it does
    // with no onWheel.
    const int notches = event->angleDelta().y() / 120;
    if (onWheel && notches != 0)
        onWheel(notches);
    else
        QWidget::wheelEvent(event);
}

void PictureView::keyPressEvent(QKeyEvent *event) {
    // With onKey set, every key is taken here and none reaches the base handler.
    if (onKey)
        onKey(event->key());
    else
        QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- Form1

Form1::Form1(const Prompts &prompts, QWidget *parent) : QMainWindow(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KORVANE MAP EDITOR"));
    // Shipped files (the game, textures, weapons) are looked for beside the program, not in the
    // current folder.
    runFolder_ = QCoreApplication::applicationDirPath();
    // startDetached fills pid only when the program starts; a failed start gives 0, which
    // playTestMap reads as failure.
    startGame = [](const QString &program, const QString &folder) {
        qint64 pid = 0;
        return QProcess::startDetached(program, {}, folder, &pid) ? pid : qint64(0);
    };
    // startGame and gameRunning are plain members set here, so tests can swap them after
    // construction.
    gameRunning = gameRunsIn;
    // Folders left by games that ended after an earlier Mapper had quit.
    removeEndedTrialFolders(QDir::tempPath(), gameRunning);
    // Every 2 seconds, but started only when a trial game is launched; tidyTrials stops it once no
    // game is left.
    trialTimer_ = new QTimer(this);
    trialTimer_->setInterval(2000);
    connect(trialTimer_, &QTimer::timeout, this, [this] { tidyTrials(); });
    // Set before startWith, which replaces it when the start map's level names its own match file.
    matchPath_ = startMatchFile();
    // After an undo or redo restores content, a click toggle still waiting for its release is
    // dropped, and every view and field is redrawn from the restored state.
    session_.onRestored = [this] {
        pendingToggle_.clear();
        refreshAll();
    };
    client_ = new QWidget(this);
    // The controls are placed and sized for a small dialog font.
    QFont small = client_->font();
    small.setPixelSize(10);
    client_->setFont(small);
    // Through eventFilter, the client's resizes run layoutForm and its font changes run
    // fitCaptions.
    client_->installEventFilter(this);
    setCentralWidget(client_);
    buildMenus();
    buildStrip(client_);
    static const char *const names[3] = {"Picture0", "Picture1", "Picture2"};
    // The directions in which the pointer readout's numbers grow.
    static const char *const captions[3] = {"Face   X ←  Y ↓", "Dessus   X ←  Z ↑",
                                            "Côté   Z ←  Y ↓"};
    for (int v = 0; v < 3; ++v) {
        auto *pic = new PictureView(client_);
        pic->setObjectName(QLatin1String(names[v]));
        pic->setCaption(QString::fromUtf8(captions[v]));
        // Each callback captures its view's index v, so one set of Form1 handlers serves all three
        // views.
        pic->onPress = [this, v](Qt::MouseButton b, float x, float y) { viewPress(v, b, x, y); };
        pic->onMove = [this, v](Qt::MouseButtons b, float x, float y) { viewMove(v, b, x, y); };
        pic->onRelease = [this, v](Qt::MouseButton b, float x, float y) {
            viewRelease(v, b, x, y);
        };
        pic->onWheel = [this](int notches) { viewWheel(notches); };
        pic->onEnter = [this, pic] {
            // A panel field being typed in keeps the keys; else they follow the pointer.
            QWidget *focus = QApplication::focusWidget();
            // Only while Mapper is the active window, so passing over it from another window takes
            // no focus; the path box counts as not being typed in, as in keysToViews.
            if (isActiveWindow() && (focus == pathBox_ || !qobject_cast<QLineEdit *>(focus)))
                pic->setFocus(Qt::MouseFocusReason);
        };
        pictures_[size_t(v)] = pic;
    }
    // Each view takes the keys when clicked or when the pointer comes over it.
    for (int v = 0; v < 3; ++v) {
        // Click focus and onEnter are the only ways in: a view never takes the keys by Tab.
        pictures_[size_t(v)]->setFocusPolicy(Qt::ClickFocus);
        pictures_[size_t(v)]->onKey = [this, v](int key) { viewKey(v, key); };
    }
    // A window-wide shortcut, so Escape ends placing whichever child holds the focus.
    auto *giveUp = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(giveUp, &QShortcut::activated, this, [this] { cancelPlacing(); });
    buildFrame(client_);

    // Shown only while mergeBlocks runs, filled by its progress callback.
    mergeProgress_ = new QProgressBar(client_);
    mergeProgress_->setObjectName(QStringLiteral("Bar1"));
    mergeProgress_->setRange(0, 100);
    mergeProgress_->setTextVisible(false);
    mergeProgress_->setGeometry(units(3.6, 26.4, 68.52, 1.32));
    mergeProgress_->hide();

    // Captions are fitted before the first resize reaches layoutForm through the event filter.
    fitCaptions();
    resize(1000, 760);
    // A relative path, read from the current folder; when it does not read, the document stays
    // empty and unnamed.
    startWith(QStringLiteral("map/base1.map"));
    // After startWith, so the views, panel, path box and title show what was read.
    refreshAll();
    // Offered once the window and its views exist, because accepting a copy redraws them.
    offerRecovery();
    // Ticks every 5 seconds; autosaveTick decides from its own times whether a copy is due.
    auto *autosave = new QTimer(this);
    autosave->setInterval(5000);
    connect(autosave, &QTimer::timeout, this, [this] { autosaveTick(); });
    autosave->start();
}

void Form1::offerRecovery() {
    // With no offer prompt set, nothing is offered and no copy is removed.
    if (!prompts_.offer)
        return;
    // Copies are taken in turn; those the files already match are removed without a question.
    for (const RecoveryCopy &copy : recovery_.leftBehind()) {
        // Named by what differs from the files as they are now.
        MapSession held;
        // A throwaway session holds the copy, so unsavedFiles compares it with the files on disk
        // while the open document stays untouched.
        held.recover(copy.content, copy.mapPath, copy.matchPath);
        const QString what = unsavedFiles(held, true);
        if (what.isEmpty()) {
            RecoveryStore::remove(copy); // the files already hold all of it
            continue;
        }
        const QString text =
            QStringLiteral("Mapper s'est arrêté sans enregistrer %1. Une copie de secours du %2 "
                           "garde le travail non enregistré.")
                .arg(what, QLocale().toString(copy.savedAt, QStringLiteral("dd/MM/yyyy à HH:mm")));
        // Declining removes that copy for good and goes on to the next one.
        if (!prompts_.offer(this, ProgramTitle, text, QStringLiteral("Récupérer"),
                            QStringLiteral("Supprimer la copie"))) {
            RecoveryStore::remove(copy);
            continue;
        }
        // The copy replaces the session's content, with the map and match paths it was saved with.
        session_.recover(copy.content, copy.mapPath, copy.matchPath);
        // Kept in this Mapper's own copy before the old one goes.
        recovery_.write(session_.content(), session_.path(), session_.matchPath(), clock());
        RecoveryStore::remove(copy);
        refreshAll();
        return; // any older copy is offered at a later start
    }
}

void Form1::autosaveTick() {
    const QDateTime now = clock();
    // With the map and the match both saved, the copy is removed and the unsaved clock starts
    // again from nothing.
    if (!session_.modified() && !session_.matchModified()) {
        recovery_.discard();
        unsavedSince_ = QDateTime();
        return;
    }
    // The first tick that sees unsaved work starts the clock, so edits made before it count from
    // this tick.
    if (!unsavedSince_.isValid())
        unsavedSince_ = now;
    // The minute runs from the later of the first unsaved tick and the last copy. Example: unsaved
    // first seen at 10:00:00; the 10:00:55 tick writes nothing, 10:01:00 writes, and the next copy
    // can come at 10:02:00 at the earliest.
    const QDateTime since =
        lastAutosave_.isValid() && lastAutosave_ > unsavedSince_ ? lastAutosave_ : unsavedSince_;
    if (since.secsTo(now) < 60)
        return;
    // Content unchanged since the last copy writes nothing, so an idle unsaved session does not
    // rewrite the file every minute.
    if (recovery_.hasCopy() && sameContent(autosaved_, session_.content()))
        return; // the copy already holds this
    // A failed write leaves lastAutosave_ and autosaved_ as they were, so the next tick tries
    // again.
    if (recovery_.write(session_.content(), session_.path(), session_.matchPath(), now)) {
        autosaved_ = session_.content();
        lastAutosave_ = now;
    }
}

bool Form1::startWith(const QString &path) {
    // Checked first, on the path localPath gives, so a missing start map is not read at all.
    if (QFileInfo(localPath(path)).isFile()) {
        const ReadReport report = session_.open(path);
        // Kept only when the session took a path and readWarning is empty, which also rejects a
        // list longer than the game reads.
        if (!session_.path().isEmpty() && readWarning(report).isEmpty()) {
            // The path is stored as it was given, which is what the path box will show.
            session_.setPath(path);
            openLevelMatch(); // its fighters and starts in the views from the start
            return true;
        }
    }
    // Saving an empty document over a map that failed to read would lose it: name no file.
    session_.reset();
    return false;
}

void Form1::buildMenus() {
    // The menu gets an object name, as every action does, so it can be found by name.
    const auto menu = [&](const QString &caption, const char *name) {
        QMenu *m = menuBar()->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // Adds one action that runs run; a non-empty key becomes its shortcut.
    const auto entry = [&](QMenu *m, const QString &caption, const char *name,
                           std::function<void()> run, QKeySequence key = {}) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        // run is moved into the slot, so each action owns its own function.
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return a;
    };
    QMenu *file = menu(QStringLiteral("&Fichier"), "file");
    entry(file, QStringLiteral("Nouveau"), "nouveau", [this] { newMap(); });
    entry(file, QStringLiteral("Ouvrir"), "open", [this] { openMap(); });
    entry(file, QStringLiteral("Enregister"), "saveS", [this] { saveMap(); });
    entry(file, QStringLiteral("Enregistrer sous"), "saveM", [this] { saveMapAs(); });
    entry(file, QStringLiteral("Enregistrer le match"), "enregistrerMatch",
          [this] { saveMatchFile(); });
    file->addSeparator();
    entry(file, QStringLiteral("&Importer"), "imperter", [this] { importMap(); });
    file->addSeparator();
    // quitNow asks about unsaved work itself and sets quitting_, so closeEvent does not ask again.
    entry(file, QStringLiteral("&Quitter"), "exit", [this] { quitNow(); });

    file->addSeparator();
    entry(
        file, QStringLiteral("Tester la carte (F5)"), "tester", [this] { playTestMap(); },
        QKeySequence(Qt::Key_F5));
    entry(file, QStringLiteral("Ajouter au jeu"), "ajouterAuJeu", [this] { addToGame(); });

    QMenu *edit = menu(QStringLiteral("&Edition"), "edit");
    entry(
        edit, QStringLiteral("Nouveau blok plein (F1)"), "NouveaublokPlein",
        [this] { newBlockCommand(FullList); }, QKeySequence(Qt::Key_F1));
    entry(
        edit, QStringLiteral("Nouveau blok vide (F2)"), "Nouveaublokvide",
        [this] { newBlockCommand(EmptyList); }, QKeySequence(Qt::Key_F2));
    entry(
        edit, QStringLiteral("Tous Selectionner (F3)"), "TousSelectionner",
        [this] { selectAllCommand(); }, QKeySequence(Qt::Key_F3));
    entry(
        edit, QStringLiteral("Tous Déselectionner (F4)"), "TousDeselectionner",
        [this] { selectNoneCommand(); }, QKeySequence(Qt::Key_F4));
    entry(edit, QStringLiteral("Inverser la seletion"), "Inverserlaseletion",
          [this] { invertCommand(); });
    entry(
        edit, QStringLiteral("Supprimer (suppr)"), "supprimer", [this] { deleteSelection(); },
        QKeySequence(Qt::Key_Delete));
    entry(edit, QStringLiteral("Renverser"), "renvcerser", [this] { mirrorSelection(); });
    edit->addSeparator();
    entry(edit, QStringLiteral("Nouveau combattant"), "NouveauCombattant",
          [this] { newFighterCommand(); });
    entry(edit, QStringLiteral("Nouveau départ"), "NouveauDepart", [this] { newStartCommand(); });
    entry(edit, QStringLiteral("Poser au sol"), "PoserAuSol", [this] { standOnFloorCommand(); });
    edit->addSeparator();
    // Undo and redo act on the session's stack.
    QAction *undo = entry(
        edit, QStringLiteral("Annuler (Ctrl+Z)"), "annuler", [this] { session_.undo(); },
        QKeySequence::Undo);
    QAction *redo =
        entry(edit, QStringLiteral("Rétablir (Ctrl+Y)"), "retablir", [this] { session_.redo(); });
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Both start disabled; the stack's signals report only changes, so the starting state must be
    // set here.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(undoStack(), &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(undoStack(), &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);

    QMenu *tool = menu(QStringLiteral("&Outil"), "tool");
    // The same mirror as in Edition: a user picking it expects it to do something.
    entry(tool, QStringLiteral("Renverser"), "renvercer", [this] { mirrorSelection(); });
    entry(tool, QStringLiteral("Personnage"), "persoConfig", [this] { showMatchSettings(); });
    entry(tool, QStringLiteral("Regarder"), "Regarder", [this] { show3DView(); });
    entry(
        tool, QStringLiteral("Superposer (F9)"), "superpsser", [this] { lineUpSelection(); },
        QKeySequence(Qt::Key_F9));
    entry(tool, QStringLiteral("Fusionner"), "fusion", [this] { mergeBlocks(false); });
    entry(tool, QStringLiteral("Fusionner par Selection"), "fisionpS",
          [this] { mergeBlocks(true); });
    entry(tool, QStringLiteral("Debug Map"), "debugmap", [this] { orderCornersCommand(); });
    entry(tool, QStringLiteral("Ouvrir un passage"), "ouvrirPassage",
          [this] { openPassageCommand(); });
    tool->addSeparator();
    entry(tool, QStringLiteral("Vérifier la carte"), "verifier", [this] { showMapCheck(); });
    entry(tool, QStringLiteral("Fichier de partie..."), "fichierPartie",
          [this] { chooseMatchFile(); });
    entry(tool, QStringLiteral("Jouer la partie"), "jouerPartie", [this] { playLevel(); });

    QMenu *help = menu(QStringLiteral("&?"), "aidemenu");
    entry(
        help, QStringLiteral("A propos (F12)"), "about", [this] { about(); },
        QKeySequence(Qt::Key_F12));
}

void Form1::buildStrip(QWidget *client) {
    pathBox_ = new QLineEdit(client);
    pathBox_->setObjectName(QStringLiteral("Text1"));
    pathBox_->setPlaceholderText(QStringLiteral("(sans nom : Enregister demandera un nom)"));
    pathBox_->setGeometry(units(1.2, 1.2, 37.32, 2.88));
    // What the user types here is where "Enregister" writes.
    connect(pathBox_, &QLineEdit::textChanged, this,
            [this](const QString &text) { session_.setPath(text); });
    // Enter hands the keys back to the views.
    connect(pathBox_, &QLineEdit::returnPressed, this, [this] { keysToViews(); });
    auto *refresh = new QPushButton(QStringLiteral("&Rafraîchir"), client);
    refresh->setObjectName(QStringLiteral("Command2"));
    refresh->setGeometry(units(39.6, 1.2, 8.52, 2.52));
    connect(refresh, &QPushButton::clicked, this, [this] { refreshAll(); });
    auto *gameCfgButton = new QPushButton(QStringLiteral("Game.cfg"), client);
    gameCfgButton->setObjectName(QStringLiteral("Command10"));
    gameCfgButton->setGeometry(units(48, 1.2, 8.52, 2.52));
    connect(gameCfgButton, &QPushButton::clicked, this, [this] { readGameCfg(); });
    auto *param = new QLabel(QStringLiteral("Param :"), client);
    param->setObjectName(QStringLiteral("Label3"));
    param->move(lu(57.6), lu(1.2) + 2);
    // The tolerance starts as 0.5 written with the user's decimal sign, so it reads back.
    mergeToleranceBox_ = new QLineEdit(QLocale().toString(0.5), client);
    mergeToleranceBox_->setObjectName(QStringLiteral("Text5"));
    mergeToleranceBox_->setGeometry(units(64.8, 1.2, 3.72, 2.88));
    // The grid the dragged corners snap to.
    auto *snapLabel = new QLabel(QStringLiteral("Aimanter :"), client);
    snapLabel->setObjectName(QStringLiteral("SnapLabel"));
    snapLabel->move(lu(70), lu(1.2) + 2);
    // Each item carries its step as data, 0 for "Non"; the current item's data becomes snapStep_,
    // passed when placing and dragging.
    snapBox_ = new QComboBox(client);
    snapBox_->setObjectName(QStringLiteral("Snap"));
    snapBox_->addItem(QStringLiteral("Non"), 0.0);
    for (const double step : {0.1, 0.25, 0.5, 1.0})
        snapBox_->addItem(QLocale().toString(step), step);
    snapBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    snapBox_->move(lu(70) + snapLabel->sizeHint().width() + 4, lu(1.2));
    connect(snapBox_, &QComboBox::currentIndexChanged, this,
            [this] { snapStep_ = snapBox_->currentData().toDouble(); });
}

void Form1::buildFrame(QWidget *client) {
    propertiesFrame_ = new QGroupBox(QStringLiteral("Properties"), client);
    propertiesFrame_->setObjectName(QStringLiteral("Frame1"));
    QWidget *f = propertiesFrame_;
    const auto label = [&](const QString &text, const char *name) {
        auto *l = new QLabel(text, f);
        if (name)
            l->setObjectName(QLatin1String(name));
        return l;
    };
    // Two columns laid out by their contents, so every field shows its value
    // and its caption whatever the font.
    auto *columns = new QHBoxLayout(f);
    columns->setContentsMargins(6, 4, 6, 4);
    columns->setSpacing(12);
    auto *left = new QGridLayout;
    auto *right = new QGridLayout;
    left->setVerticalSpacing(3);
    right->setVerticalSpacing(3);
    columns->addLayout(left);
    columns->addLayout(right, 1);

    emptyCountLabel_ = label(QStringLiteral("-"), "L_ndcube1");
    fullCountLabel_ = label(QStringLiteral("-"), "L_ndcube2");
    left->addWidget(emptyCountLabel_, 0, 0, 1, 2);
    left->addWidget(fullCountLabel_, 1, 0, 1, 2);
    multiSelectBox_ = new QCheckBox(QStringLiteral("Multiselection par CK"), f);
    multiSelectBox_->setObjectName(QStringLiteral("Ch1"));
    left->addWidget(multiSelectBox_, 2, 0, 1, 2);

    // Scroll bars used as sliders: a page step of 1 makes a click on the track move one step.
    const auto hbar = [&](const char *name, int lo, int hi, int start) {
        auto *bar = new QScrollBar(Qt::Horizontal, f);
        bar->setObjectName(QLatin1String(name));
        bar->setRange(lo, hi);
        bar->setPageStep(1);
        bar->setValue(start);
        bar->setMinimumWidth(90);
        return bar;
    };
    // Drag speed from 0 to 20, starting at 10, passed to the drag functions in viewMove.
    dragSpeedBar_ = hbar("speedbar", 0, 20, 10);
    left->addWidget(dragSpeedBar_, 3, 0);
    left->addWidget(label(QStringLiteral("SPEED"), "Label5"), 3, 1);

    gridLabel_ = label(QStringLiteral("Grille"), "Label1");
    gridLabel_->setAlignment(Qt::AlignCenter);
    left->addWidget(gridLabel_, 4, 0, 1, 2);
    // Grid step from 1 to 15, starting at 3, the value openMap resets it to; each change redraws.
    gridStepBar_ = hbar("HScroll1", 1, 15, 3);
    left->addWidget(gridStepBar_, 5, 0, 1, 2);
    connect(gridStepBar_, &QScrollBar::valueChanged, this, [this](int value) {
        gridStep_ = value;
        gridLabel_->setText(QStringLiteral("Grille : "));
        refreshAll();
    });
    auto *label2 = label(QStringLiteral("Epaisseur Ligne"), "Label2");
    label2->setAlignment(Qt::AlignCenter);
    left->addWidget(label2, 6, 0, 1, 2);
    // Line width in pixels from 1 to 20: the pen width in every view.
    lineWidthBar_ = hbar("HScroll2", 1, 20, 1);
    left->addWidget(lineWidthBar_, 7, 0, 1, 2);
    connect(lineWidthBar_, &QScrollBar::valueChanged, this, [this](int value) {
        lineWidth_ = value;
        refreshAll();
    });
    auto *zoomRow = new QHBoxLayout;
    auto *plus = new QPushButton(QStringLiteral("+"), f);
    plus->setObjectName(QStringLiteral("Command1"));
    plus->setFixedSize(tw(252) + 4, tw(252) + 4);
    // "+" zooms in with -1 and "-" out with +1, the same signs the A and Q keys use in viewKey.
    connect(plus, &QPushButton::clicked, this, [this] { zoomAll(-1); });
    auto *minus = new QPushButton(QStringLiteral("-"), f);
    minus->setObjectName(QStringLiteral("Command3"));
    minus->setFixedSize(tw(252) + 4, tw(252) + 4);
    connect(minus, &QPushButton::clicked, this, [this] { zoomAll(1); });
    zoomRow->addWidget(plus);
    zoomRow->addWidget(minus);
    zoomRow->addWidget(label(QStringLiteral("ZOOM"), "Label4"));
    zoomRow->addStretch();
    left->addLayout(zoomRow, 8, 0, 1, 2);
    left->setRowStretch(9, 1);

    faceChooser_ = new QComboBox(f);
    faceChooser_->setObjectName(QStringLiteral("Combo1"));
    // A list of the six faces, named by where they lie; no free text.
    faceChooser_->addItems({QStringLiteral("1 - Plafon"), QStringLiteral("2 - Sol"),
                            QStringLiteral("3 - Gauche (X1)"), QStringLiteral("4 - Droite (X2)"),
                            QStringLiteral("5 - Fond (Z1)"), QStringLiteral("6 - Devant (Z2)")});
    faceChooser_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Picking another face refills the three value boxes for the shown block.
    connect(faceChooser_, &QComboBox::currentIndexChanged, this, [this] { showFaceValues(); });
    right->addWidget(faceChooser_, 0, 0, 1, 3, Qt::AlignLeft);

    texturePreview_ = new QLabel(f);
    texturePreview_->setObjectName(QStringLiteral("Image1"));
    texturePreview_->setFrameShape(QFrame::Box);
    texturePreview_->setScaledContents(true);
    texturePreview_->setAlignment(Qt::AlignCenter);
    texturePreview_->setFixedSize(tw(492), tw(492));
    right->addWidget(texturePreview_, 0, 3, 3, 1, Qt::AlignTop | Qt::AlignRight);

    // The name tables line up by index: box i, bar i, axis i and corner box i belong to the same
    // column.
    static const char *const boxNames[3] = {"Text2", "Text3", "Text4"};
    static const char *const barNames[3] = {"VScroll1", "VScroll2", "VScroll3"};
    static const char *const axisNames[3] = {"OptionX", "OptionY", "OptionZ"};
    static const char *const axisCaptions[3] = {"X", "Y", "Z"};
    static const char *const valueCaptions[3] = {"texture", "motion", "spare"};
    static const char *const cornerNames[3] = {"CornerX", "CornerY", "CornerZ"};
    for (int i = 0; i < 3; ++i) {
        auto *caption = label(QLatin1String(valueCaptions[i]), nullptr);
        right->addWidget(caption, 1, i);
        auto *cell = new QHBoxLayout;
        cell->setSpacing(1);
        auto *box = new QLineEdit(QStringLiteral("0"), f);
        box->setObjectName(QLatin1String(boxNames[i]));
        box->setAlignment(Qt::AlignCenter);
        box->setMinimumWidth(42);
        // textEdited fires only on the user's typing, not on setText, so refilling the boxes
        // writes nothing back.
        connect(box, &QLineEdit::textEdited, this, [this] { writeFaceValues(); });
        faceBoxes_[size_t(i)] = box;
        auto *bar = new QScrollBar(Qt::Vertical, f);
        bar->setObjectName(QLatin1String(barNames[i]));
        // 0..32767 is the top half of the int16 range that writeFaceValues accepts.
        bar->setRange(0, 32767);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setFixedSize(14, 24);
        // filling_ is set while showFaceValues or writeFaceValues move the bars, so their setValue
        // is not taken for a user change.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!filling_)
                spinBarChanged();
        });
        spinBars_[size_t(i)] = bar;
        cell->addWidget(box, 1);
        cell->addWidget(bar);
        right->addLayout(cell, 2, i);

        auto *axis = new QCheckBox(QLatin1String(axisCaptions[i]), f);
        axis->setObjectName(QLatin1String(axisNames[i]));
        axisBoxes_[size_t(i)] = axis;
        right->addWidget(axis, 3, i);

        // The selected corners' coordinates, read and typed as the pointer readout shows them.
        auto *cornerCell = new QHBoxLayout;
        cornerCell->setSpacing(2);
        cornerCell->addWidget(
            label(QLatin1String(axisCaptions[i]) + QStringLiteral(" :"), nullptr));
        auto *corner = new QLineEdit(QStringLiteral("-"), f);
        corner->setObjectName(QLatin1String(cornerNames[i]));
        corner->setAlignment(Qt::AlignCenter);
        corner->setMinimumWidth(48);
        // Each corner box writes its own axis i.
        connect(corner, &QLineEdit::textEdited, this, [this, i] { writeCornerValue(i); });
        cornerBoxes_[size_t(i)] = corner;
        cornerCell->addWidget(corner, 1);
        right->addLayout(cornerCell, 5, i);
    }
    right->addWidget(label(QStringLiteral("Coins sélectionnés :"), "CornerCaption"), 4, 0, 1, 3);

    // Row 9 of the left column; the stretch moves to row 10, so spare height goes below the
    // readout.
    pointerLabel_ = label(QStringLiteral("X:0 Y:0 Z:0"), "Label6");
    pointerLabel_->setAlignment(Qt::AlignCenter);
    pointerLabel_->setWordWrap(true);
    pointerLabel_->setMinimumWidth(tw(1092));
    left->addWidget(pointerLabel_, 9, 0, 1, 2);
    left->setRowStretch(9, 0);
    left->setRowStretch(10, 1);

    // The picked fighter or start point of the match.
    actorCaption_ = label(QString(), "ActorCaption");
    actorCaption_->setWordWrap(true);
    right->addWidget(actorCaption_, 6, 0, 1, 4);
    auto *actor = new QGridLayout;
    actor->setHorizontalSpacing(4);
    actor->setVerticalSpacing(3);
    // Builds a combo of count items, item i carrying i as data, so findData and currentData work
    // on the game's own numbers; it writes on activated, which fires only on a user's choice.
    const auto combo = [&](const char *name, int count, QString (*text)(int)) {
        auto *box = new QComboBox(f);
        box->setObjectName(QLatin1String(name));
        for (int i = 0; i < count; ++i)
            box->addItem(text(i), i);
        connect(box, &QComboBox::activated, this, [this] { writeActorValues(); });
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(7);
        return box;
    };
    kindBox_ = combo("Kind", MatchKinds, kindName);
    weaponBox_ = combo("Weapon", MatchWeapons, weaponName);
    controlBox_ = new QComboBox(f);
    controlBox_->setObjectName(QStringLiteral("Control"));
    controlBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    controlBox_->setMinimumContentsLength(7);
    // The control combo carries the control constants as data, not item indexes.
    for (int c : {ControlPlayer, ControlComputer, ControlNone})
        controlBox_->addItem(controlName(c), c);
    connect(controlBox_, &QComboBox::activated, this, [this] { writeActorValues(); });
    // Teams show from 1 and are stored from 0: the item "1" carries 0.
    teamBox_ = combo("Team", MatchTeams, [](int t) { return QString::number(t + 1); });
    healthBox_ = new QLineEdit(f);
    healthBox_->setObjectName(QStringLiteral("Health"));
    healthBox_->setMinimumWidth(42);
    connect(healthBox_, &QLineEdit::textEdited, this, [this] { writeActorValues(); });
    headingBox_ = new QLineEdit(f);
    headingBox_->setObjectName(QStringLiteral("Heading"));
    headingBox_->setMinimumWidth(42);
    connect(headingBox_, &QLineEdit::textEdited, this, [this] { writeActorValues(); });
    targetableBox_ = new QCheckBox(QStringLiteral("Ciblable"), f);
    targetableBox_->setObjectName(QStringLiteral("Targetable"));
    // clicked rather than toggled, so setChecked in showActorValues writes nothing back.
    connect(targetableBox_, &QCheckBox::clicked, this, [this] { writeActorValues(); });
    actor->addWidget(label(QStringLiteral("Genre :"), nullptr), 0, 0);
    actor->addWidget(kindBox_, 0, 1);
    actor->addWidget(label(QStringLiteral("Arme :"), nullptr), 0, 2);
    actor->addWidget(weaponBox_, 0, 3);
    actor->addWidget(label(QStringLiteral("Contrôle :"), nullptr), 1, 0);
    actor->addWidget(controlBox_, 1, 1);
    actor->addWidget(label(QStringLiteral("Équipe :"), nullptr), 1, 2);
    actor->addWidget(teamBox_, 1, 3);
    actor->addWidget(label(QStringLiteral("Santé :"), nullptr), 2, 0);
    actor->addWidget(healthBox_, 2, 1);
    actor->addWidget(targetableBox_, 2, 2, 1, 2);
    actor->addWidget(label(QStringLiteral("Cap (°) :"), nullptr), 3, 0);
    actor->addWidget(headingBox_, 3, 1);
    right->addLayout(actor, 7, 0, 1, 4);
    right->setRowStretch(8, 1);
}

void Form1::showMatchRules() {
    // Nothing to fill until the settings window has been opened once.
    if (!matchSettingsWindow_)
        return;
    const MatchData &m = session_.match();
    matchSettingsWindow_->showRules(m.gameMode, m.maxFrag, m.regeneration,
                                    QString::fromStdString(m.description), session_.matchPath());
}

int Form1::pickedActor(bool start) const {
    // Finds the first picked fighter, or start, among indexes present in both the flags and the
    // match; -1 when none. Example: flags {false, true, true} with two fighters gives 1.
    const std::vector<bool> &flags = start ? session_.picked().starts : session_.picked().fighters;
    const size_t size = start ? session_.match().starts.size() : session_.match().fighters.size();
    for (size_t i = 0; i < flags.size() && i < size; ++i)
        if (flags[i])
            return int(i);
    return -1;
}

void Form1::showActorValues() {
    const int fighter = pickedActor(false);
    // A picked fighter wins: a start is looked for only when no fighter is picked.
    const int start = fighter < 0 ? pickedActor(true) : -1;
    // The fighter fields are enabled only for a fighter, the heading only for a start.
    for (QWidget *w : std::initializer_list<QWidget *>{kindBox_, weaponBox_, controlBox_, teamBox_,
                                                       healthBox_, targetableBox_})
        w->setEnabled(fighter >= 0);
    headingBox_->setEnabled(start >= 0);
    // Adding 0.0 turns -0 into 0, so the caption never shows "-0.00".
    const auto pointText = [](double x, double y, double z) {
        const QLocale l;
        return QStringLiteral("X:%1 Y:%2 Z:%3")
            .arg(l.toString(x + 0.0, 'f', 2), l.toString(y + 0.0, 'f', 2),
                 l.toString(z + 0.0, 'f', 2));
    };
    if (fighter >= 0) {
        const MatchFighter &f = session_.match().fighters[size_t(fighter)];
        actorCaption_->setText(
            QStringLiteral("Combattant %1   %2").arg(fighter + 1).arg(pointText(f.x, f.y, f.z)));
        // findData looks for the stored number; a value with no item gives -1, which leaves the
        // combo blank.
        kindBox_->setCurrentIndex(kindBox_->findData(f.kind));
        weaponBox_->setCurrentIndex(weaponBox_->findData(f.weapon));
        controlBox_->setCurrentIndex(controlBox_->findData(f.control));
        teamBox_->setCurrentIndex(teamBox_->findData(f.team));
        // A field being typed in is not rewritten; else each keystroke's refresh would reformat
        // the number under the caret.
        if (!healthBox_->hasFocus())
            healthBox_->setText(QLocale().toString(f.health, 'g', QLocale::FloatingPointShortest));
        targetableBox_->setChecked(f.targetable != 0);
    } else if (start >= 0) {
        const MatchStart &st = session_.match().starts[size_t(start)];
        actorCaption_->setText(
            QStringLiteral("Départ %1   %2").arg(start + 1).arg(pointText(st.x, st.y, st.z)));
        if (!headingBox_->hasFocus())
            headingBox_->setText(
                QLocale().toString(st.heading, 'g', QLocale::FloatingPointShortest));
    } else {
        actorCaption_->setText(QStringLiteral("Aucun combattant ni départ choisi"));
    }
    // While placing, the caption shows the instruction instead, with a note when the ghost has no
    // floor under it.
    if (placing_ != Placing::Nothing)
        actorCaption_->setText(
            (placing_ == Placing::Start
                 ? QStringLiteral("Cliquez dans une vue où placer le départ (Échap : annuler)")
                 : QStringLiteral("Cliquez dans une vue où placer le combattant (Échap : "
                                  "annuler)")) +
            (ghostOnFloor_ ? QString() : QStringLiteral(" ; ici, rien dessous pour s'y tenir")));
}

void Form1::writeActorValues() {
    const int fighter = pickedActor(false);
    const int start = fighter < 0 ? pickedActor(true) : -1;
    // Reads a number with either decimal sign: "12,5" becomes "12.5" and is read in the C locale.
    const auto number = [](const QLineEdit *box, bool &ok) {
        QString written = box->text().trimmed();
        written.replace(QLatin1Char(','), QLatin1Char('.'));
        return QLocale::c().toDouble(written, &ok);
    };
    if (fighter >= 0) {
        bool ok = false;
        const double health = number(healthBox_, ok);
        // The key names the fighter, so successive edits of one fighter merge into one undo step;
        // every combo and the checkbox are written from their current state together.
        session_.changeMerging(QStringLiteral("Combattant"),
                               QStringLiteral("fighter %1").arg(fighter), [&](Content &c) {
                                   MatchFighter &f = c.match.fighters[size_t(fighter)];
                                   f.kind = kindBox_->currentData().toInt();
                                   f.weapon = weaponBox_->currentData().toInt();
                                   f.control = controlBox_->currentData().toInt();
                                   f.team = teamBox_->currentData().toInt();
                                   f.targetable = targetableBox_->isChecked() ? 1 : 0;
                                   // A health that does not read or is not above 0 keeps the old
                                   // one; the other fields are still written.
                                   if (ok && health > 0)
                                       f.health = health;
                               });
    } else if (start >= 0) {
        bool ok = false;
        const double heading = number(headingBox_, ok);
        // A heading that does not read writes nothing at all.
        if (ok)
            session_.changeMerging(
                QStringLiteral("Départ"), QStringLiteral("start %1").arg(start),
                [&](Content &c) { c.match.starts[size_t(start)].heading = heading; });
    }
    refreshAll();
}

void Form1::newFighterCommand() {
    startPlacing(false);
}

void Form1::newStartCommand() {
    startPlacing(true);
}

void Form1::startPlacing(bool start) {
    // Refuses once the match holds as many starts, or fighters, as the game takes; otherwise
    // placing lasts until a click places the actor or Escape cancels.
    const bool full = start ? int(session_.match().starts.size()) >= MatchMaxStarts
                            : int(session_.match().fighters.size()) >= MatchMaxFighters;
    if (full) {
        prompts_.tell(
            this, ProgramTitle,
            start ? QStringLiteral("Le jeu ne prend que %1 départs.").arg(MatchMaxStarts)
                  : QStringLiteral("Le jeu ne prend que %1 combattants.").arg(MatchMaxFighters),
            QMessageBox::Information);
        return;
    }
    placing_ = start ? Placing::Start : Placing::Fighter;
    // Shown at once where it would go with no pointer: the first room's middle.
    ghost_ = defaultPlace(doc_, 0, &ghostOnFloor_);
    for (PictureView *pic : pictures_)
        pic->setCursor(Qt::CrossCursor);
    refreshAll();
}

void Form1::cancelPlacing() {
    if (placing_ == Placing::Nothing)
        return;
    placing_ = Placing::Nothing;
    ghost_.reset();
    for (PictureView *pic : pictures_)
        pic->unsetCursor();
    refreshAll();
}

void Form1::placeAt(const EditorPoint &at) {
    // Read before cancelPlacing, which resets placing_ to Nothing.
    const bool start = placing_ == Placing::Start;
    // Placing ends before the actor is added, so the refresh after it shows no ghost and the
    // normal cursor.
    cancelPlacing();
    if (start) {
        MatchStart st;
        setFromEditorPoint(st.x, st.y, st.z, at);
        session_.addStart(st);
    } else {
        MatchFighter f;
        setFromEditorPoint(f.x, f.y, f.z, at);
        // The game's first entry is player 1 whatever its control says.
        if (session_.match().fighters.empty())
            f.control = ControlPlayer;
        session_.addFighter(f);
    }
    refreshAll();
}

void Form1::standOnFloorCommand() {
    bool all = true;
    // One undoable step; standOnFloor answers false when some picked actor had nothing beneath it.
    session_.change(QStringLiteral("Poser au sol"),
                    [&](Content &c) { all = standOnFloor(c.match, c.picked, c.map); });
    if (!all)
        prompts_.tell(this, ProgramTitle,
                      QStringLiteral("Rien sous un des personnages choisis : il reste où il est."),
                      QMessageBox::Information);
    refreshAll();
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    if (watched == client_ && event->type() == QEvent::Resize)
        layoutForm();
    if (watched == client_ && event->type() == QEvent::FontChange)
        fitCaptions();
    // The base filter's answer is returned, so the client still receives these events.
    return QMainWindow::eventFilter(watched, event);
}

void Form1::fitCaptions() {
    fitToText(client_);
    faceChooser_->adjustSize();
}

void Form1::layoutForm() {
    // The client size in layout units; viewLayout gives the three views' and the panel's
    // rectangles.
    const double w = client_->width() / PixelsPerLayoutUnit;
    const double h = client_->height() / PixelsPerLayoutUnit;
    const std::array<LayoutRect, 4> places = viewLayout(w, h);
    QWidget *const widgets[4] = {pictures_[0], pictures_[1], pictures_[2], propertiesFrame_};
    for (int i = 0; i < 4; ++i) {
        const LayoutRect &r = places[size_t(i)];
        if (r.width > 0 && r.height > 0) // a size that cannot be applied is skipped
            widgets[i]->setGeometry(units(r.left, r.top, r.width, r.height));
    }
    // Every resize sets every view's span back to 40.
    for (ViewState &v : views_)
        v.span = 40;
    refreshAll();
}

// ---------------------------------------------------------------- drawing

void Form1::redrawView(int v) {
    const ViewState &state = views_[size_t(v)];
    Scene scene;
    // The area each view shows, in view units, from the widget's current size and span, so addGrid
    // can limit the grid to it.
    const ViewRect visible =
        mapper::pixelMap(pictures_[size_t(v)]->width(), pictures_[size_t(v)]->height(), state.span)
            .visible();
    // Drawn in layers: grid, then blocks, then the match, then the ghost on top.
    addGrid(scene, state, gridStep_, gridColour_, &visible);
    draw(scene, doc_, v, state);
    drawMatch(scene, session_.match(), session_.picked(), v, state);
    if (ghost_)
        drawGhost(scene, *ghost_, placing_ == Placing::Start, v, state, ghostOnFloor_);
    pictures_[size_t(v)]->setScene(std::move(scene), state.span, lineWidth_);
}

void Form1::refreshAll() {
    // Rebuilds all three scenes and refills the panel, counts, path box and title from the current
    // document and match.
    for (int v = 0; v < 3; ++v)
        redrawView(v);
    showFaceValues();
    emptyCountLabel_->setText(QStringLiteral("cube vide : %1").arg(doc_.empty().count));
    emptyCountLabel_->adjustSize();
    fullCountLabel_->setText(QStringLiteral("cube plein : %1").arg(doc_.full().count));
    fullCountLabel_->adjustSize();
    showActorValues();
    showMatchRules();
    // Written only when it differs: setText would fire textChanged and move the caret.
    if (pathBox_->text() != session_.path())
        pathBox_->setText(session_.path());
    showModified();
    if (view3d_)
        view3d_->update(); // the map mode shows the document as it is now
}

void Form1::showModified() {
    // The title carries a star while the session reports changes.
    setWindowTitle(session_.changed() ? QStringLiteral("KORVANE MAP EDITOR *")
                                      : QStringLiteral("KORVANE MAP EDITOR"));
}

// ---------------------------------------------------------------- file commands

void Form1::tellReport(const QString &warning) {
    // An empty warning shows nothing.
    if (!warning.isEmpty())
        prompts_.tell(this, ProgramTitle, warning, QMessageBox::Warning);
}

void Form1::newMap() {
    session_.startNew();
    // Nor is the match file named at start this level's: checks and saves
    // must not take it in.
    matchPath_.clear();
    // The path box and views show the empty document, and the keys go to the views.
    refreshAll();
    keysToViews();
}

QString Form1::startMatchFile() {
    // The match file shipped beside the program, unless the current folder has its own.
    return QFileInfo::exists(QStringLiteral("Game.cfg"))
               ? QDir::current().absoluteFilePath(QStringLiteral("Game.cfg"))
               : QCoreApplication::applicationDirPath() + QStringLiteral("/Game.cfg");
}

void Form1::keysToViews() {
    // Left in the path box, Ctrl+Z and Suppr would edit the path, and letters
    // meant for the views would rename the file.
    QWidget *focus = QApplication::focusWidget();
    // The front view also takes the keys when nothing has focus or the focus is outside this
    // window; a panel field inside it keeps them.
    if (!focus || focus == pathBox_ || !isAncestorOf(focus))
        pictures_[FrontView]->setFocus(Qt::OtherFocusReason);
}

QString Form1::readWarning(const ReadReport &report) const {
    QStringList parts;
    if (!report.warning().isEmpty())
        parts << report.warning();
    // Both lists are checked: with the limit L and a list of L+5 blocks, the message asks to
    // delete 5. Lines are joined by newlines; the result is empty when all is well.
    for (int l = 0; l < 2; ++l)
        if (doc_.lists[l].count > GameMaxBlocks)
            parts << QStringLiteral("La liste des blocs %1 compte %2 blocs : le jeu n'en lit "
                                    "que %3. Supprimez-en %4 avant d'enregistrer.")
                         .arg(l == FullList ? QStringLiteral("pleins") : QStringLiteral("vides"))
                         .arg(doc_.lists[l].count)
                         .arg(GameMaxBlocks)
                         .arg(doc_.lists[l].count - GameMaxBlocks);
    return parts.join(QLatin1Char('\n'));
}

bool Form1::changesSettled(bool withMatch) {
    const QString question = unsavedQuestion(session_, withMatch);
    // An empty question means nothing is unsaved, so nothing is asked.
    if (question.isEmpty())
        return true;
    const auto answer =
        prompts_.ask(this, ProgramTitle, question,
                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Discard)
        return true;
    // Cancel, or the box closed, counts as no.
    if (answer != QMessageBox::Save)
        return false;
    // The map comes first: if it is still unsaved after saveMap (name dialog cancelled, replace
    // refused or write failed), the match is not saved either.
    if (modified()) {
        saveMap();
        if (modified())
            return false; // not saved: nothing else is written either
    }
    if (withMatch && session_.matchModified())
        saveMatchFile();
    // Asked again rather than assumed: true only when nothing is left unsaved.
    return unsavedQuestion(session_, withMatch).isEmpty();
}

bool Form1::matchSettled() {
    const QString question = unsavedMatchQuestion(session_);
    if (question.isEmpty())
        return true;
    const auto answer =
        prompts_.ask(this, ProgramTitle, question,
                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    saveMatchFile();
    // True only when the match file was really written.
    return !session_.matchModified();
}

bool Form1::confirmReplace(const QString &path) {
    Document onDisk;
    // The file on disk is read to count the blocks it holds.
    const ReadReport report = load(onDisk, path);
    // No file at the path, or one that does not read, needs no question.
    if (!QFileInfo(localPath(path)).isFile() || !report.opened)
        return true;
    const int had = report.inFile[0] + report.inFile[1];
    const int now = blockTotal(doc_);
    // Example: the file holds 10 blocks; a document of 12 is written without a question, one of 4
    // asks. An empty document always asks, even over an empty file.
    if (now >= had && now > 0)
        return true;
    return prompts_.ask(this, ProgramTitle,
                        QStringLiteral("Remplacer %1 qui contient %2 blocs par une carte de %3 "
                                       "blocs ?")
                            .arg(QDir::toNativeSeparators(localPath(path)))
                            .arg(had)
                            .arg(now),
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool Form1::saveTo(const QString &path) {
    if (!confirmReplace(path))
        return false;
    const SaveResult result = session_.saveTo(path);
    // The recovery copy goes only when the map and the match are both saved; with match edits left
    // it still holds them.
    if (result.ok && !session_.matchModified()) {
        recovery_.discard();
        unsavedSince_ = QDateTime();
    }
    // Before the error, so the title and path box already show the state after the failed save.
    refreshAll();
    if (!result.ok)
        prompts_.tell(this, ProgramTitle, result.message, QMessageBox::Critical);
    return result.ok;
}

void Form1::openMap() {
    // Another level: its match replaces this one, so both are asked about.
    if (!changesSettled(true))
        return;
    // Every slot, not only those in use, so the blocks read come in unselected.
    clearAllSlotFlags(doc_);
    refreshAll();
    for (ViewState &v : views_) {
        v.zoom = 20;
        v.span = 40;
        v.offH = v.offV = 0;
    }
    gridStep_ = 3;
    gridColour_ = GridColour;
    const QString path = prompts_.chooseFile(this, false, QStringLiteral("*.map"));
    if (!path.isEmpty()) {
        const ReadReport report = session_.open(path);
        // Only a map that opened changes the match; a read that failed still shows its warning
        // below.
        if (report.opened) {
            // The old level's fighters do not belong on this map: its own
            // level's match comes instead, or none.
            if (!session_.matchPath().isEmpty() && matchPath_ == session_.matchPath())
                matchPath_ = startMatchFile();
            // The old match is closed first, so a map whose level names no match is left with
            // none.
            session_.closeMatch();
            openLevelMatch();
        }
        refreshAll();
        keysToViews();
        tellReport(readWarning(report));
        return;
    }
    refreshAll();
    keysToViews();
}

void Form1::openLevelMatch() {
    if (session_.path().isEmpty() || session_.matchModified())
        return; // unsaved match edits stay
    const std::optional<LevelRow> row = levelRow();
    if (!row)
        return;
    // The row's match file is relative to the current folder, like Config.cfg.
    const QString match = QDir::current().filePath(QString::fromStdString(row->matchFile));
    if (!QFileInfo(match).isFile())
        return;
    const MatchRead read = session_.openMatch(match);
    if (!read.opened)
        return;
    // matchPath_ follows the level's match, which trial runs fall back on.
    matchPath_ = match;
    session_.undoStack()->clear(); // opened together: one document, nothing to undo
    if (!read.warning.isEmpty())
        prompts_.tell(this, ProgramTitle, read.warning, QMessageBox::Warning);
}

void Form1::importMap() {
    const QString path = prompts_.chooseFile(this, false, QStringLiteral("*.map"));
    if (path.isEmpty())
        return;
    // Read through the session's import; the same warnings as an open are shown.
    const ReadReport report = session_.importMap(path);
    refreshAll();
    keysToViews();
    tellReport(readWarning(report));
}

void Form1::saveMap() {
    if (session_.path().isEmpty()) {
        saveMapAs(); // no file named yet: ask for one
        return;
    }
    // Written to the session's path, which the path box may have changed.
    saveTo(session_.path());
}

void Form1::saveMapAs() {
    QString path = prompts_.chooseFile(this, true, QStringLiteral("*.map"));
    if (path.isEmpty()) {
        refreshAll();
        return;
    }
    // Example: "niveau" becomes "niveau.map", while "niveau.txt" keeps its suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".map");
    // From now on "Enregister" writes where the document was saved.
    if (saveTo(path)) {
        // The session keeps the localPath form of the name just written.
        session_.setPath(localPath(path));
        refreshAll();
    }
    keysToViews();
}

void Form1::quitNow() {
    if (!changesSettled(true))
        return;
    // Set before close, so closeEvent skips the questions changesSettled has just asked.
    quitting_ = true;
    close();
    QCoreApplication::exit(0);
}

void Form1::about() {
    FrmAbout box(prompts_, this);
    box.exec();
}

void Form1::closeEvent(QCloseEvent *event) {
    if (!quitting_) {
        // With unsaved changes the save question replaces the plain one.
        const bool leave = session_.changed()
                               ? changesSettled(true)
                               : prompts_.confirm(this, QStringLiteral("Map KORVANE"),
                                                  QStringLiteral("Voulez vous vaiment quitter ?"));
        if (!leave) {
            event->ignore();
            return;
        }
    }
    // The settings and 3D windows close with the main window.
    if (matchSettingsWindow_)
        matchSettingsWindow_->close();
    if (view3d_)
        view3d_->close();
    recovery_.discard(); // saved, or left on purpose
    event->accept();
}

// ---------------------------------------------------------------- block commands

void Form1::newBlockCommand(ListKind list) {
    bool made = false;
    // The edit on doc_ runs inside changing as one step named "Nouveau blok"; newBlock answers
    // false when the list is full.
    changing(QStringLiteral("Nouveau blok"), [&] { made = newBlock(doc_, list); });
    if (!made)
        prompts_.tell(
            this, ProgramTitle,
            QStringLiteral("La liste des blocs %1 est pleine : le jeu n'en lit que %2.")
                .arg(list == FullList ? QStringLiteral("pleins") : QStringLiteral("vides"))
                .arg(GameMaxBlocks),
            QMessageBox::Information);
    refreshAll();
}

void Form1::selectAllCommand() {
    // Selecting changes doc_ directly and makes no undo step.
    selectAll(doc_);
    refreshAll();
}

void Form1::selectNoneCommand() {
    selectNone(doc_);
    session_.pickNone(); // else a Suppr after it would take them with the blocks
    refreshAll();
}

void Form1::invertCommand() {
    invertSelection(doc_);
    refreshAll();
}

void Form1::deleteSelection() {
    int removed = 0;
    // Selected blocks go as one undo step, then the session removes the picked actors.
    changing(QStringLiteral("Supprimer"), [&] { removed = deleteSelected(doc_); });
    session_.removeSelectedActors();
    // The preview is cleared only when blocks went, since the shown block may have been one of
    // them.
    if (removed > 0) {
        texturePreview_->clear();
        previewPath_.clear();
    }
    // The face boxes show "-" until the next refresh fills them from a shown block.
    for (QLineEdit *box : faceBoxes_)
        box->setText(QStringLiteral("-"));
    refreshAll();
}

std::array<bool, 3> Form1::checkedAxes() const {
    // The X, Y and Z boxes, in that order, as mirror and superpose take them.
    return {axisBoxes_[0]->isChecked(), axisBoxes_[1]->isChecked(), axisBoxes_[2]->isChecked()};
}

void Form1::mirrorSelection() {
    // One undo step named "Renverser" over the checked axes.
    changing(QStringLiteral("Renverser"), [&] { mirror(doc_, checkedAxes()); });
    refreshAll();
}

void Form1::lineUpSelection() {
    bool done = false;
    changing(QStringLiteral("Superposer"), [&] { done = superpose(doc_, checkedAxes()); });
    // Nothing to line up: the message is shown and nothing is redrawn.
    if (!done) {
        prompts_.tell(this, ProgramTitle, QStringLiteral("Pas de face selectionnée"),
                      QMessageBox::Information);
        return;
    }
    refreshAll();
}

void Form1::mergeBlocks(bool selectionOnly) {
    // "0,5" and "0.5" are the same tolerance, whatever the user's decimal sign.
    QString written = mergeToleranceBox_->text().trimmed();
    written.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double tolerance = QLocale::c().toDouble(written, &ok);
    // A tolerance that does not read becomes 0.
    if (!ok)
        tolerance = 0;
    // The bar starts at 0 and follows the percentages merge reports while it runs.
    mergeProgress_->setValue(0);
    mergeProgress_->show();
    changing(QStringLiteral("Fusionner"), [&] {
        merge(doc_, tolerance, selectionOnly,
              [this](int percent) { mergeProgress_->setValue(percent); });
    });
    mergeProgress_->hide();
    refreshAll();
}

void Form1::openPassageCommand() {
    PassageResult result;
    changing(QStringLiteral("Ouvrir un passage"), [&] { result = openPassages(doc_); });
    if (!result.problem.isEmpty())
        prompts_.tell(this, ProgramTitle, result.problem, QMessageBox::Information);
    refreshAll();
}

void Form1::orderCornersCommand() {
    changing(QStringLiteral("Debug Map"), [&] { orderCorners(doc_); });
    refreshAll();
}

void Form1::showMatchSettings() {
    // Made once and kept: later calls show and raise the same window.
    if (!matchSettingsWindow_) {
        matchSettingsWindow_ = new MatchSettingsWindow(prompts_, this);
        matchSettingsWindow_->onEdit = [this](int mode, int frag, int regen,
                                              const QString &description) {
            session_.setRules(mode, frag, regen, description.toStdString());
            refreshAll();
        };
        // A match opened from the settings window first asks about unsaved match edits; declining
        // keeps the current match.
        matchSettingsWindow_->onOpened = [this](const QString &path) {
            if (matchSettled())
                session_.openMatch(path);
            refreshAll();
        };
    }
    showMatchRules();
    matchSettingsWindow_->show();
    matchSettingsWindow_->raise();
}

void Form1::show3DView() {
    // OpenGL is checked only before the window is made; once it exists it is shown again.
    if (!view3d_ && !openGLAvailable()) {
        prompts_.tell(this, QStringLiteral("Erreur Fatale"),
                      QStringLiteral("Erreur lors de la sélection du format des pixels"),
                      QMessageBox::Critical);
        return;
    }
    if (!view3d_) {
        view3d_ = new Form2(prompts_, this);
        // The window gets a pointer to doc_, not a copy, and refreshAll asks it to repaint after
        // each change.
        view3d_->setDocument(&doc_, runFolder_);
    }
    view3d_->show();
    view3d_->raise();
}

void Form1::readGameCfg() {
    // Read from the current folder, not from beside the program.
    const auto text = readTextFile(QStringLiteral("Game.cfg"));
    if (!text) {
        prompts_.tell(this, ProgramTitle,
                      QStringLiteral("Impossible d'ouvrir le fichier Game.cfg dans le dossier "
                                     "%1 : aucun personnage n'a été lu.")
                          .arg(QDir::toNativeSeparators(QDir::currentPath())),
                      QMessageBox::Warning);
        return;
    }
    // After the read, so a missing file is reported before any question about unsaved match edits.
    if (!matchSettled())
        return;
    // The counts as the file gives them; the session keeps what the game reads.
    const MatchActors counted = readMatchActors(*text);
    // The session opens it by absolute path, so it still names the file after the current folder
    // changes.
    session_.openMatch(QDir::current().absoluteFilePath(QStringLiteral("Game.cfg")));
    refreshAll(); // its fighters and starts in the views at once
    // The two counts as the file states them, actors then spawns.
    prompts_.tell(this, ProgramTitle,
                  QStringLiteral("%1   %2").arg(counted.actorCount).arg(counted.spawnCount),
                  QMessageBox::NoIcon);
}

void Form1::showMapCheck() {
    // The session's match, from its file or made here; none when there is
    // neither (the match file named at start belongs to no level of this map).
    const QString file = session_.matchPath();
    const MatchData *match =
        !file.isEmpty() || session_.matchModified() ? &session_.match() : nullptr;
    const QString name = file.isEmpty() ? QStringLiteral("ce match") : QFileInfo(file).fileName();
    if (!checkWindow_) {
        checkWindow_ = new MapCheckWindow(this);
        // Picks in the check window select the block or actor; recheck runs this method again.
        checkWindow_->onPick = [this](int list, int block) { selectBlock(list, block); };
        checkWindow_->onPickActor = [this](bool start, int index) { selectActor(start, index); };
        checkWindow_->onRecheck = [this] { showMapCheck(); };
        checkWindow_->onChooseMatch = [this] { chooseMatchFile(); };
    }
    const std::optional<LevelRow> row = levelRow();
    // teamPlay is 0 when Config.cfg has no row for this map.
    checkWindow_->showLines(checkMap(doc_, match, name, row ? row->teamPlay : 0), file,
                            match != nullptr);
    checkWindow_->show();
    checkWindow_->raise();
}

Form1::~Form1() = default;

void Form1::tidyTrials() {
    // Games still running are kept; each ended game's folder goes with its entry.
    std::erase_if(trials_, [this](const Trial &t) {
        if (gameRunning(t.pid, t.folder))
            return false;
        QDir(t.folder).removeRecursively(); // links go, not what they point at
        return true;
    });
    if (trials_.empty())
        trialTimer_->stop();
}

void Form1::playTestMap() {
    // Every failure below ends with this message and returns; the scratch folder then goes with
    // drop.
    const auto fail = [&](const QString &why) {
        prompts_.tell(this, ProgramTitle, QStringLiteral("Impossible de tester la carte : ") + why,
                      QMessageBox::Critical);
    };
    // A fixed program beside Mapper; nothing typed by the user reaches its command line.
    const QString game = runFolder_ + QStringLiteral("/Korvane");
    if (!QFileInfo(game).isExecutable())
        return fail(QStringLiteral("Korvane est introuvable à côté de Mapper (%1).")
                        .arg(QDir::toNativeSeparators(game)));
    QString why;
    // An empty result means no folder was made, and why holds the reason.
    const QString made = makeTrialFolder(QDir::tempPath(), &why);
    if (made.isEmpty())
        return fail(why);
    const QDir folder(made);
    // Whatever stops the game from starting, its folder does not stay behind.
    struct Drop {
        QString path;
        ~Drop() {
            if (!path.isEmpty())
                QDir(path).removeRecursively();
        }
    } drop{made};

    // The user's document and files stay as they are: the copy is ordered and saved here.
    Document copy = doc_;
    // The copy gets orderCorners, as "Debug Map" does, and is written as essai.map.
    orderCorners(copy);
    const SaveResult saved = save(copy, folder.filePath(QStringLiteral("essai.map")));
    if (!saved.ok)
        return fail(saved.message);
    // The match as the views show it, edits included; with none of its own
    // yet, the match file named at start.
    const QString trialMatch = folder.filePath(QStringLiteral("Game.cfg"));
    // QFile::copy does not overwrite, so an old Game.cfg is removed first.
    QFile::remove(trialMatch);
    // The session's match is saved when it has a file or edits; else the start file is copied, and
    // with no start file either there is nothing to play.
    if (!session_.matchPath().isEmpty() || session_.matchModified()) {
        if (const auto problem = saveMatch(session_.match(), trialMatch))
            return fail(*problem);
    } else if (matchPath_.isEmpty()) {
        return fail(QStringLiteral("la carte n'a pas encore de match : placez des combattants "
                                   "(Edition › Nouveau combattant) ou choisissez un fichier de "
                                   "partie (Outil › Fichier de partie...)."));
    } else if (!QFile::copy(matchPath_, trialMatch)) {
        return fail(QStringLiteral("le fichier de partie %1 ne peut pas être lu.")
                        .arg(QDir::toNativeSeparators(matchPath_)));
    }
    // Played as the level's own row plays it (teams, fog, gravity, weapons),
    // when Config.cfg lists this map.
    LevelRow row;
    // Without a level row, the weapons come from wearpon.cfg beside the program.
    row.weaponsFile = "wearpon.cfg";
    QString weaponsFrom = runFolder_ + QStringLiteral("/wearpon.cfg");
    if (const std::optional<LevelRow> own = levelRow()) {
        row = *own;
        const QString named = QString::fromStdString(own->weaponsFile);
        weaponsFrom = QDir::current().filePath(named);
        // The row names the weapons file by its bare name, since it is linked into the scratch
        // folder under that name.
        row.weaponsFile = QFileInfo(named).fileName().toStdString();
    }
    // Whatever the row said, the map and match are the copies in the scratch folder.
    row.mapFile = "essai.map";
    row.matchFile = "Game.cfg";
    // QSaveFile writes Config.cfg whole: a failed write or commit leaves no partial file.
    QSaveFile settings(folder.filePath(QStringLiteral("Config.cfg")));
    const QByteArray level = QByteArray("GameSpeed 1.50\nHitEffects 1\nSpare 0\nLevels 1\n\n") +
                             QByteArray::fromStdString(levelRowText(row)) + '\n';
    if (!settings.open(QIODevice::WriteOnly) || settings.write(level) != level.size() ||
        !settings.commit())
        return fail(settings.errorString());
    // The game's read-only files are linked, not copied.
    for (const char *name : {"Textures", "model", "Model", "Sounds", "BG.bmp"}) {
        const QString from = runFolder_ + QLatin1Char('/') + QLatin1String(name);
        const QString to = folder.filePath(QLatin1String(name));
        // Linked only when the source exists and no link is there yet; a failed link is not
        // reported.
        if (QFileInfo::exists(from) && !QFileInfo(to).isSymLink())
            QFile::link(from, to);
    }
    const QString weaponsTo = folder.filePath(QString::fromStdString(row.weaponsFile));
    if (QFileInfo::exists(weaponsFrom) && !QFileInfo(weaponsTo).isSymLink())
        QFile::link(QFileInfo(weaponsFrom).absoluteFilePath(), weaponsTo);
    // Started in the scratch folder, so the game finds Config.cfg and the links there.
    const qint64 pid = startGame(game, folder.path());
    if (pid <= 0)
        return fail(QStringLiteral("Korvane n'a pas pu être lancé."));
    // The folder is marked with the game's process number before drop is cleared.
    markTrialFolder(made, pid);
    drop.path.clear();
    lastTrial_ = made;
    trials_.push_back({pid, made});
    // The timer checks every 2 seconds for the game's end.
    trialTimer_->start();
}

void Form1::chooseMatchFile() {
    if (!matchSettled())
        return;
    const QString path = prompts_.chooseFile(this, false, QStringLiteral("*.cfg"));
    if (path.isEmpty())
        return;
    // Chosen by hand, it becomes the fallback match for trials too.
    matchPath_ = path;
    session_.openMatch(path);
    refreshAll(); // its fighters and starts in the views
    // An open check window is redone against the new match.
    if (checkWindow_ && checkWindow_->isVisible())
        showMapCheck();
}

void Form1::selectBlock(int list, int block) {
    // Blocks are numbered from 1 and lists are 0 or 1; anything else does nothing.
    if (list < 0 || list > 1 || block < 1 || block > doc_.lists[list].count)
        return;
    selectNone(doc_);
    // Both corners selected: the whole block.
    doc_.lists[list].at(block).sel1 = doc_.lists[list].at(block).sel2 = true;
    refreshAll();
}

void Form1::selectActor(bool start, int index) {
    const MatchData &m = session_.match();
    // An index outside the match's starts or fighters does nothing.
    if (index < 0 || size_t(index) >= (start ? m.starts.size() : m.fighters.size()))
        return;
    selectNone(doc_);
    session_.pickNone();
    (start ? session_.picked().starts : session_.picked().fighters)[size_t(index)] = true;
    const EditorPoint at =
        start ? editorPointOf(m.starts[size_t(index)].x, m.starts[size_t(index)].y,
                              m.starts[size_t(index)].z)
              : editorPointOf(m.fighters[size_t(index)].x, m.fighters[size_t(index)].y,
                              m.fighters[size_t(index)].z);
    // All views centre on the actor, so it shows wherever it lies.
    centreViewsOn(at);
    refreshAll();
}

// ---------------------------------------------------------------- views

void Form1::zoomAll(double delta) {
    // Every view zooms by the same step and is redrawn.
    for (int v = 0; v < 3; ++v) {
        changeZoom(views_[size_t(v)], delta);
        redrawView(v);
    }
}

void Form1::viewPress(int v, Qt::MouseButton button, float px, float py) {
    ViewState &state = views_[size_t(v)];
    // Recorded for every button, so a right-drag pan measures its first move from here.
    state.lastPx = px;
    state.lastPy = py;
    if (button != Qt::LeftButton)
        return;
    // While placing, a left click places the actor where the ghost was and starts no gesture.
    if (placing_ != Placing::Nothing) {
        // Where the ghost showed it: the click puts it there.
        placeAt(placeAtPointer(doc_, v, state, px, py, snapStep_, 0));
        return;
    }
    // The gesture begins before anything moves, so the whole drag becomes one undo step at
    // release.
    session_.beginGesture();
    pressView_ = v;
    pressPx_ = px;
    pressPy_ = py;
    dragging_ = false;
    pendingToggle_.clear();
    const ActorRef actor = actorUnder(session_.match(), v, state, px, py);
    // An actor under the pointer is dragged instead of corners.
    actorDrag_ = actor.index >= 0;
    if (actorDrag_) {
        MatchSelection &picked = session_.picked();
        // Without multiselection, the click replaces the picked actors.
        if (!multiSelectBox_->isChecked())
            session_.pickNone();
        std::vector<bool> &flags = actor.start ? picked.starts : picked.fighters;
        // Sized to the match, so the flag can be set even when the flags were shorter.
        flags.resize(actor.start ? session_.match().starts.size()
                                 : session_.match().fighters.size());
        flags[size_t(actor.index)] = true;
        session_.beginGesture();
        refreshAll();
        return;
    }
    // The corners under the pointer, with multiselection passed on.
    const std::vector<CornerRef> hits =
        cornersUnder(doc_, v, state, px, py, multiSelectBox_->isChecked());
    const bool allSelected =
        !hits.empty() && std::all_of(hits.begin(), hits.end(),
                                     [](const CornerRef &h) { return h.block->flag(h.corner); });
    // If every hit corner is already selected, the toggle waits for release; otherwise each hit
    // toggles now.
    if (allSelected)
        pendingToggle_ = hits; // "click a corner, then drag it" must not drop it
    else
        for (const CornerRef &h : hits)
            h.block->flag(h.corner) = !h.block->flag(h.corner);
    refreshAll();
}

void Form1::viewMove(int v, Qt::MouseButtons buttons, float px, float py) {
    ViewState &state = views_[size_t(v)];
    // The readout follows the pointer whatever the buttons.
    pointerLabel_->setText(statusText(v, state, px, py));
    // While placing with no button held, the ghost follows the pointer and the caption says
    // whether it stands on a floor.
    if (placing_ != Placing::Nothing && buttons == Qt::NoButton) {
        ghost_ = placeAtPointer(doc_, v, state, px, py, snapStep_, 0, &ghostOnFloor_);
        showActorValues();
        for (int w = 0; w < 3; ++w)
            redrawView(w); // it shows in every view at once
        return;
    }
    if (buttons == Qt::LeftButton && !dragging_) {
        // A hand's tremble during a click is not a drag.
        const double slack = ClickSlackPixels / pictures_[size_t(v)]->pixelMap().pixelsPerUnit;
        // Example: at a slack of 3 view units, a move of 2 from the press is ignored; the first
        // move past it starts the drag and drops the waiting toggle.
        if (pressView_ == v && std::abs(px - pressPx_) < slack && std::abs(py - pressPy_) < slack)
            return;
        dragging_ = true;
        pendingToggle_.clear();
    }
    // Offsets since the last move, used for panning, zoom drags and drags begun in another widget.
    const double dx = double(px) - state.lastPx, dy = double(py) - state.lastPy;
    // Actors dragged from their places at the gesture's start, by the total offset since the
    // press.
    if (buttons == Qt::LeftButton && actorDrag_ && pressView_ == v) {
        dragActorsFrom(session_.match(), session_.gestureStart().match, session_.picked(), v,
                       double(px) - pressPx_, double(py) - pressPy_, DragFactor,
                       dragSpeedBar_->value(), snapStep_);
    } else if (buttons == Qt::LeftButton && pressView_ == v)
        // From where the drag began, so the snapped corners do not drift.
        dragCornersFrom(doc_, session_.gestureStart().map, v, double(px) - pressPx_,
                        double(py) - pressPy_, DragFactor, dragSpeedBar_->value(), snapStep_);
    else if (buttons == Qt::LeftButton) // the press went to another widget
        dragCorners(doc_, v, dx, dy, DragFactor, dragSpeedBar_->value());
    else if (buttons == Qt::RightButton)
        panView(state, dx, dy, DragFactor);
    else if (buttons == (Qt::LeftButton | Qt::RightButton))
        zoomDrag(state, dy, DragFactor);
    else
        return;
    // The last position is updated only after a handled move; an unhandled one returns above.
    state.lastPx = px;
    state.lastPy = py;
    // A left drag changes the document, so every view and the panel follow; pan and zoom touch
    // only this view.
    if (buttons == Qt::LeftButton)
        refreshAll(); // the moved corners show in every view at once
    else
        redrawView(v);
}

void Form1::viewRelease(int, Qt::MouseButton button, float, float) {
    if (button != Qt::LeftButton)
        return;
    // A click with no drag applies the toggle held back at press; after a drag it is dropped, the
    // toggles made at press being kept.
    const bool clicked = !dragging_ && !pendingToggle_.empty();
    for (const CornerRef &h : clicked ? pendingToggle_ : std::vector<CornerRef>{})
        h.block->flag(h.corner) = !h.block->flag(h.corner);
    pendingToggle_.clear();
    const bool dragged = dragging_;
    dragging_ = false;
    actorDrag_ = false;
    pressView_ = -1;
    // Only a drag ends the gesture, as one undo step named "Déplacer".
    if (dragged)
        session_.endGesture(QStringLiteral("Déplacer")); // the whole drag is one step
    if (clicked)
        refreshAll();
}

void Form1::viewWheel(int notches) {
    // The key lists the picked starts, so successive turns of the same starts merge into one undo
    // step.
    QString key = QStringLiteral("heading");
    for (size_t i = 0; i < session_.picked().starts.size(); ++i)
        if (session_.picked().starts[i])
            key += QStringLiteral(" %1").arg(i);
    session_.changeMerging(QStringLiteral("Cap"), key, [&](Content &c) {
        for (size_t i = 0; i < c.match.starts.size() && i < c.picked.starts.size(); ++i)
            if (c.picked.starts[i]) {
                // Each notch turns 15°, wrapped into 0..360: 350 with 2 notches gives 20; 5 with
                // -1 notch gives -10, then 350.
                const double turned = std::fmod(c.match.starts[i].heading + 15.0 * notches, 360.0);
                c.match.starts[i].heading = turned < 0 ? turned + 360 : turned;
            }
    });
    refreshAll();
}

void Form1::viewKey(int v, int key) {
    double delta = 0;
    // A and + zoom closer, Q and - farther; any other key does nothing.
    if (key == Qt::Key_A || key == Qt::Key_Plus)
        delta = -1; // closer
    else if (key == Qt::Key_Q || key == Qt::Key_Minus)
        delta = 1; // farther
    else
        return;
    changeZoom(views_[size_t(v)], delta);
    redrawView(v);
}

// ---------------------------------------------------------------- properties panel

void Form1::showCornerValues() {
    const Block *first = nullptr;
    int corner = 0;
    // The first selected corner, in list order then block then corner, is the one whose values
    // show.
    for (const BlockList &list : doc_.lists)
        for (int n = 1; n <= list.count && !first; ++n)
            for (int c = 0; c < 2 && !first; ++c)
                if (list.at(n).flag(c))
                    first = &list.at(n), corner = c;
    for (int a = 0; a < 3; ++a) {
        QLineEdit *box = cornerBoxes_[size_t(a)];
        if (box->hasFocus() && first)
            continue; // the user is typing there; with nothing selected it empties
        // The negated coordinate with 2 decimals; adding 0.0 shows 0 as "0.00", not "-0.00".
        box->setText(first ? QLocale().toString(-first->coord(corner, a) + 0.0, 'f', 2)
                           : QStringLiteral("-"));
        box->setEnabled(first != nullptr);
    }
}

int Form1::chosenFace() const {
    // Item 0 is face 1; -1 when the chooser has no current item.
    const int index = faceChooser_->currentIndex();
    return index >= 0 ? index + 1 : -1;
}

void Form1::showFaceValues() {
    showCornerValues();
    const Block *shown = shownBlock(doc_);
    const int f = chosenFace();
    // With no shown block or no face, the boxes show "-".
    if (!shown || f < 0) {
        for (QLineEdit *box : faceBoxes_)
            box->setText(QStringLiteral("-"));
        return;
    }
    const Face &face = shown->faces[size_t(f)];
    const int values[3] = {face.texture, face.motion, face.spare};
    // filling_ keeps the bars' valueChanged from writing the values back.
    filling_ = true;
    for (int i = 0; i < 3; ++i) {
        const QString text = QString::number(values[i]);
        // Leave a box the user is typing in alone when it already says the same.
        if (faceBoxes_[size_t(i)]->text() != text)
            faceBoxes_[size_t(i)]->setText(text);
        // Set every time; filling_ is still on here.
        spinBars_[size_t(i)]->setValue(values[i]);
    }
    filling_ = false;

    if (face.texture == 0) {
        // An open face has no picture: the last one shown would say otherwise.
        texturePreview_->clear();
        texturePreview_->setText(QStringLiteral("ouverte"));
        previewPath_.clear();
        return;
    }
    // A pointer inside the full list's blocks marks a full block, whose picture is looked up
    // beside the program; an empty-list block's picture path is relative to the current folder.
    const bool full = shown >= &doc_.full().blocks.front() && shown <= &doc_.full().blocks.back();
    const QString relative = texturePicture(face.texture);
    const QString path = full ? runFolder_ + QLatin1Char('/') + relative : relative;
    if (path == previewPath_)
        return; // already shown: a redraw reads no picture file
    const QPixmap picture(path);
    if (!picture.isNull()) { // a picture that cannot be loaded leaves the preview as it was
        texturePreview_->setPixmap(picture);
        previewPath_ = path;
    }
}

void Form1::writeFaceValues() {
    if (filling_)
        return;
    const int f = chosenFace();
    if (f < 0)
        return;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // A box reading "-" or outside the int16 range makes the whole write do nothing.
        const int v = faceBoxes_[size_t(i)]->text().trimmed().toInt(&ok);
        if (!ok || v < INT16_MIN || v > INT16_MAX)
            return; // "-" or no whole number: nothing is written
        values[i] = v;
    }
    // Each keystroke or scroll step on one face of the same blocks is one step in all.
    QString key = QStringLiteral("face %1:").arg(f);
    // The key names the face and each selected block, so one face edited on the same blocks merges
    // into one undo step.
    forEachBlock(doc_, [&](int l, int n, Block &b) {
        if (b.selected())
            key += QStringLiteral(" %1.%2").arg(l).arg(n);
    });
    session_.changeMerging(QStringLiteral("Face"), key, [&](Content &c) {
        forEachBlock(c.map, [&](int, int, Block &b) {
            if (b.selected())
                b.faces[size_t(f)] =
                    Face{int16_t(values[0]), int16_t(values[1]), int16_t(values[2])};
        });
    });
    // The bars follow the typed values; filling_ keeps them from writing back.
    filling_ = true;
    for (int i = 0; i < 3; ++i)
        spinBars_[size_t(i)]->setValue(values[i]);
    filling_ = false;
    showFaceValues();
}

void Form1::setSnapStep(double step) {
    // A step with no item selects "Non".
    const int at = snapBox_->findData(step);
    snapBox_->setCurrentIndex(at >= 0 ? at : 0);
}

void Form1::writeCornerValue(int axis) {
    QString written = cornerBoxes_[size_t(axis)]->text().trimmed();
    written.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double shown = QLocale::c().toDouble(written, &ok);
    if (!ok)
        return;
    // The key names the axis and each selected block with its corner flags, so typing in one box
    // merges into one step while the same corners stay selected.
    QString key = QStringLiteral("corner %1:").arg(axis);
    forEachBlock(doc_, [&](int l, int n, Block &b) {
        if (b.selected())
            key += QStringLiteral(" %1.%2.%3%4").arg(l).arg(n).arg(b.sel1).arg(b.sel2);
    });
    session_.changeMerging(QStringLiteral("Coin"), key, [&](Content &c) {
        forEachBlock(c.map, [&](int, int, Block &b) {
            for (int corner = 0; corner < 2; ++corner)
                if (b.flag(corner))
                    b.coord(corner, axis) = -shown + 0.0; // the readout shows the negation
        });
    });
    refreshAll();
}

void Form1::spinBarChanged() {
    // All three boxes take the bars' values, then writeFaceValues writes them to the selected
    // blocks.
    for (int i = 0; i < 3; ++i)
        faceBoxes_[size_t(i)]->setText(QString::number(spinBars_[size_t(i)]->value()));
    writeFaceValues();
}

} // namespace mapper
