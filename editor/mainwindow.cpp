// The main window: menus, the strip at the top, the three views and the
// panel laid out, the commands of the Edition and Outil menus.
#include "mainwindow.h"

#include "doorway.h"
#include "fighternames.h"
#include "layoutunits.h"
#include "levellist.h"
#include "mapcheck.h"
#include "mapfile.h"
#include "selection.h"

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

// files_ is built from session_ and prompts_, which the class declares before it, so both already
// exist when it is made; the callbacks set next are how the file commands reach back to the views,
// the panel and the side windows.
MainWindow::MainWindow(const Prompts &prompts, QWidget *parent)
    : QMainWindow(parent), prompts_(prompts), files_(session_, prompts_, this) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("KORVANE MAP EDITOR"));
    files_.onShow = [this] { refreshAll(); };
    files_.onKeysBack = [this] { keysToViews(); };
    // Every view goes back to zoom 20, span 40 and no offset, and the grid to its default step and
    // colour. panel_ is only created further down, so nothing may fire this callback before then;
    // files_.startWith is only called after it.
    files_.onOpening = [this] {
        for (ViewState &v : views_) {
            v.zoom = 20;
            v.span = 40;
            v.offH = v.offV = 0;
        }
        panel_->resetGridStep();
        gridColour_ = GridColour;
    };
    // A new match file changes what the map check reports, so an open check window is filled
    // again; a hidden or never opened one stays as it is.
    files_.onMatchChosen = [this] {
        if (checkWindow_ && checkWindow_->isVisible())
            showMapCheck();
    };
    // On a restore the pick tool drops its gesture state before the views and the panel are
    // redrawn from the restored content.
    session_.onRestored = [this] {
        pick_.forget();
        refreshAll();
    };
    client_ = new QWidget(this);
    // The controls are placed and sized for a small dialog font.
    QFont small = client_->font();
    small.setPixelSize(10);
    client_->setFont(small);
    // The window filters the client's events: a resize lays the views out again and a font change
    // refits the captions, both in eventFilter.
    client_->installEventFilter(this);
    setCentralWidget(client_);
    buildMenus();
    buildStrip(client_);
    static const char *const names[3] = {"FrontView", "TopView", "SideView"};
    // The directions in which the pointer readout's numbers grow.
    static const char *const captions[3] = {"Face   X ←  Y ↓", "Dessus   X ←  Z ↑",
                                            "Côté   Z ←  Y ↓"};
    // Each view's callbacks capture its index v, so one set of handlers serves all three views and
    // knows which one an event came from; names and captions follow the same order: front, top,
    // side.
    for (int v = 0; v < 3; ++v) {
        auto *pic = new OrthoView(client_);
        pic->setObjectName(QLatin1String(names[v]));
        pic->setCaption(QString::fromUtf8(captions[v]));
        pic->onPress = [this, v](Qt::MouseButton b, float x, float y, Qt::KeyboardModifiers m) {
            viewPress(v, b, x, y, m);
        };
        pic->onMove = [this, v](Qt::MouseButtons b, float x, float y) { viewMove(v, b, x, y); };
        pic->onRelease = [this, v](Qt::MouseButton b, float x, float y) {
            viewRelease(v, b, x, y);
        };
        pic->onWheel = [this, v](int notches, Qt::KeyboardModifiers m, float x, float y) {
            viewWheel(v, notches, m, x, y);
        };
        pic->onEnter = [this, pic] {
            // A panel field being typed in keeps the keys; else they follow the pointer.
            QWidget *focus = QApplication::focusWidget();
            // Only while this window is active, so passing over it does not pull the focus away
            // from another window; the path box is the one line edit that still gives up the keys.
            if (isActiveWindow() && (focus == pathBox_ || !qobject_cast<QLineEdit *>(focus)))
                pic->setFocus(Qt::MouseFocusReason);
        };
        pictures_[size_t(v)] = pic;
    }
    // Each view takes the keys when clicked or when the pointer comes over it.
    for (int v = 0; v < 3; ++v) {
        pictures_[size_t(v)]->setFocusPolicy(Qt::ClickFocus);
        pictures_[size_t(v)]->onKey = [this, v](int key, Qt::KeyboardModifiers m) {
            viewKey(v, key, m);
        };
    }
    auto *giveUp = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Not over the side windows' own Échap, which closes them.
    giveUp->setContext(Qt::WidgetWithChildrenShortcut);
    connect(giveUp, &QShortcut::activated, this, [this] { escapeCommand(); });
    // The panel works on the same session and placing tool as the views; after its edits or look
    // changes everything is redrawn, and its zoom control zooms all three views at once.
    panel_ = new PropertiesPanel(session_, place_, client_);
    panel_->setRunFolder(files_.runFolder);
    panel_->onEdited = [this] { refreshAll(); };
    panel_->onLook = [this] { refreshAll(); };
    panel_->onZoom = [this](double delta) { zoomAll(delta); };

    // Hidden until a merge runs; the range 0 to 100 matches the percent that merge reports back in
    // mergeBlocks.
    mergeProgress_ = new QProgressBar(client_);
    mergeProgress_->setObjectName(QStringLiteral("MergeProgress"));
    mergeProgress_->setRange(0, 100);
    mergeProgress_->setTextVisible(false);
    mergeProgress_->setGeometry(units(3.6, 26.4, 68.52, 1.32));
    mergeProgress_->hide();

    // fitCaptions also fits the panel's chooser, so it has to come after panel_ exists.
    fitCaptions();
    resize(1000, 760);
    files_.startWith(QStringLiteral("map/base1.map"));
    refreshAll();
    files_.offerRecovery();
    // The timer only sets the pace, a tick every five seconds; whether a recovery copy is written
    // or removed is decided in autosaveTick. The window is the timer's parent, so the timer goes
    // with it.
    auto *autosave = new QTimer(this);
    autosave->setInterval(5000);
    connect(autosave, &QTimer::timeout, this, [this] { autosaveTick(); });
    autosave->start();
}

void MainWindow::buildMenus() {
    // Two local helpers keep each menu line to one call: menu adds a named top-level menu; entry
    // adds a named action, sets a shortcut only when one is given, and moves the command into the
    // slot, so the connection owns it.
    const auto menu = [&](const QString &caption, const char *name) {
        QMenu *m = menuBar()->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    const auto entry = [&](QMenu *m, const QString &caption, const char *name,
                           std::function<void()> run, QKeySequence key = {}) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return a;
    };
    QMenu *file = menu(QStringLiteral("&Fichier"), "file");
    entry(
        file, QStringLiteral("Nouveau"), "nouveau", [this] { newMap(); }, QKeySequence::New);
    entry(
        file, QStringLiteral("Ouvrir"), "open", [this] { openMap(); }, QKeySequence::Open);
    recentMenu_ = file->addMenu(QStringLiteral("Fichiers récents"));
    recentMenu_->setObjectName(QStringLiteral("recents"));
    // The recent list is rebuilt each time the submenu is about to open, so it shows the latest
    // maps.
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
    entry(
        file, QStringLiteral("Enregister"), "enregistrer", [this] { saveMap(); },
        QKeySequence::Save);
    entry(file, QStringLiteral("Enregistrer sous"), "enregistrerSous", [this] { saveMapAs(); });
    entry(file, QStringLiteral("Enregistrer le match"), "enregistrerMatch",
          [this] { saveMatchFile(); });
    file->addSeparator();
    entry(file, QStringLiteral("&Importer"), "importer", [this] { importMap(); });
    file->addSeparator();
    entry(file, QStringLiteral("&Quitter"), "exit", [this] { quitNow(); });

    file->addSeparator();
    entry(
        file, QStringLiteral("Tester la carte (F5)"), "tester", [this] { playTestMap(); },
        QKeySequence(Qt::Key_F5));
    entry(file, QStringLiteral("Ajouter au jeu"), "ajouterAuJeu", [this] { addToGame(); });

    QMenu *edit = menu(QStringLiteral("&Edition"), "edit");
    // F1 and F2 make a block in the full or the empty list; both go through newBlockCommand, which
    // tells the user when that list is full.
    entry(
        edit, QStringLiteral("Nouveau blok plein (F1)"), "nouveauBlocPlein",
        [this] { newBlockCommand(FullList); }, QKeySequence(Qt::Key_F1));
    entry(
        edit, QStringLiteral("Nouveau blok vide (F2)"), "nouveauBlocVide",
        [this] { newBlockCommand(EmptyList); }, QKeySequence(Qt::Key_F2));
    entry(
        edit, QStringLiteral("Tous Selectionner (F3)"), "TousSelectionner",
        [this] { selectAllCommand(); }, QKeySequence(Qt::Key_F3));
    entry(
        edit, QStringLiteral("Tous Déselectionner (F4)"), "TousDeselectionner",
        [this] { selectNoneCommand(); }, QKeySequence(Qt::Key_F4));
    entry(edit, QStringLiteral("Inverser la seletion"), "inverserSelection",
          [this] { invertCommand(); });
    entry(
        edit, QStringLiteral("Supprimer (suppr)"), "supprimer", [this] { deleteSelection(); },
        QKeySequence(Qt::Key_Delete));
    entry(edit, QStringLiteral("Renverser"), "renverser", [this] { mirrorSelection(); });
    edit->addSeparator();
    entry(
        edit, QStringLiteral("Copier (Ctrl+C)"), "copier", [this] { copyCommand(); },
        QKeySequence::Copy);
    entry(
        edit, QStringLiteral("Couper (Ctrl+X)"), "couper", [this] { cutCommand(); },
        QKeySequence::Cut);
    entry(
        edit, QStringLiteral("Coller (Ctrl+V)"), "coller", [this] { pasteCommand(); },
        QKeySequence::Paste);
    entry(
        edit, QStringLiteral("Dupliquer (Ctrl+D)"), "dupliquer", [this] { duplicateCommand(); },
        QKeySequence(Qt::CTRL | Qt::Key_D));
    edit->addSeparator();
    entry(edit, QStringLiteral("Nouveau combattant"), "NouveauCombattant",
          [this] { newFighterCommand(); });
    entry(edit, QStringLiteral("Nouveau départ"), "NouveauDepart", [this] { newStartCommand(); });
    entry(edit, QStringLiteral("Poser au sol"), "PoserAuSol", [this] { standOnFloorCommand(); });
    edit->addSeparator();
    QAction *undo = entry(
        edit, QStringLiteral("Annuler (Ctrl+Z)"), "annuler", [this] { session_.undo(); },
        QKeySequence::Undo);
    QAction *redo =
        entry(edit, QStringLiteral("Rétablir (Ctrl+Y)"), "retablir", [this] { session_.redo(); });
    // Redo takes two shortcuts, Ctrl+Y and Ctrl+Shift+Z; setShortcuts sets the whole list, and
    // entry gave it none.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Both start disabled because the stack's canUndoChanged and canRedoChanged only report
    // changes, not the state at connection time; from then on each action follows its flag.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(undoStack(), &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(undoStack(), &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);

    QMenu *tool = menu(QStringLiteral("&Outil"), "tool");
    // The same mirror as in Edition: a user picking it expects it to do something.
    entry(tool, QStringLiteral("Renverser"), "renverserOutil", [this] { mirrorSelection(); });
    entry(tool, QStringLiteral("Personnage"), "personnage", [this] { showMatchSettings(); });
    entry(tool, QStringLiteral("Regarder"), "Regarder", [this] { show3DView(); });
    entry(
        tool, QStringLiteral("Superposer (F9)"), "superposer", [this] { lineUpSelection(); },
        QKeySequence(Qt::Key_F9));
    // Fusionner passes false and Fusionner par Selection true as selectionOnly to the one merge
    // command, which reads its tolerance from the Param box.
    entry(tool, QStringLiteral("Fusionner"), "fusionner", [this] { mergeBlocks(false); });
    entry(tool, QStringLiteral("Fusionner par Selection"), "fusionnerSelection",
          [this] { mergeBlocks(true); });
    entry(tool, QStringLiteral("Debug Map"), "debugMap", [this] { orderCornersCommand(); });
    entry(tool, QStringLiteral("Ouvrir un passage"), "ouvrirPassage",
          [this] { openPassageCommand(); });
    tool->addSeparator();
    entry(tool, QStringLiteral("Vérifier la carte"), "verifier", [this] { showMapCheck(); });
    entry(tool, QStringLiteral("Fichier de partie..."), "fichierPartie",
          [this] { chooseMatchFile(); });
    entry(tool, QStringLiteral("Jouer la partie"), "jouerPartie", [this] { playLevel(); });

    QMenu *help = menu(QStringLiteral("&?"), "aide");
    entry(
        help, QStringLiteral("A propos (F12)"), "about", [this] { about(); },
        QKeySequence(Qt::Key_F12));
}

void MainWindow::buildStrip(QWidget *client) {
    pathBox_ = new QLineEdit(client);
    pathBox_->setObjectName(QStringLiteral("PathBox"));
    pathBox_->setPlaceholderText(QStringLiteral("(sans nom : Enregister demandera un nom)"));
    pathBox_->setGeometry(units(1.2, 1.2, 37.32, 2.88));
    // What the user types here is where "Enregister" writes.
    connect(pathBox_, &QLineEdit::textChanged, this,
            [this](const QString &text) { session_.setPath(text); });
    connect(pathBox_, &QLineEdit::returnPressed, this, [this] { keysToViews(); });
    auto *refresh = new QPushButton(QStringLiteral("&Rafraîchir"), client);
    refresh->setObjectName(QStringLiteral("Refresh"));
    refresh->setGeometry(units(39.6, 1.2, 8.52, 2.52));
    connect(refresh, &QPushButton::clicked, this, [this] { refreshAll(); });
    auto *gameCfgButton = new QPushButton(QStringLiteral("Game.cfg"), client);
    gameCfgButton->setObjectName(QStringLiteral("ReadGameCfg"));
    gameCfgButton->setGeometry(units(48, 1.2, 8.52, 2.52));
    connect(gameCfgButton, &QPushButton::clicked, this, [this] { readGameCfg(); });
    auto *param = new QLabel(QStringLiteral("Param :"), client);
    param->setObjectName(QStringLiteral("MergeToleranceCaption"));
    // lu turns layout units into pixels; the labels sit two pixels below the top of the fields
    // beside them.
    param->move(lu(57.6), lu(1.2) + 2);
    // The tolerance starts as 0.5 written with the user's decimal sign, so it reads back.
    mergeToleranceBox_ = new QLineEdit(QLocale().toString(0.5), client);
    mergeToleranceBox_->setObjectName(QStringLiteral("MergeTolerance"));
    mergeToleranceBox_->setGeometry(units(64.8, 1.2, 3.72, 2.88));
    // The grid the dragged corners snap to.
    auto *snapLabel = new QLabel(QStringLiteral("Aimanter :"), client);
    snapLabel->setObjectName(QStringLiteral("SnapLabel"));
    snapLabel->move(lu(70), lu(1.2) + 2);
    snapBox_ = new QComboBox(client);
    snapBox_->setObjectName(QStringLiteral("Snap"));
    // Each item carries its step as data, so snapStep_ never depends on how the locale writes the
    // number; "Non" carries 0, which means snapping is off.
    snapBox_->addItem(QStringLiteral("Non"), 0.0);
    for (const double step : {0.1, 0.25, 0.5, 1.0})
        snapBox_->addItem(QLocale().toString(step), step);
    snapBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    snapBox_->move(lu(70) + snapLabel->sizeHint().width() + 4, lu(1.2));
    connect(snapBox_, &QComboBox::currentIndexChanged, this, [this] {
        snapStep_ = snapBox_->currentData().toDouble();
        refreshAll(); // the grid follows the step
    });
}

// Events are only watched, never consumed: whatever the base class decides is returned.
bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == client_ && event->type() == QEvent::Resize)
        layoutViews();
    if (watched == client_ && event->type() == QEvent::FontChange)
        fitCaptions();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::fitCaptions() {
    fitToText(client_);
    panel_->fitChooser();
}

void MainWindow::layoutViews() {
    // The client size in layout units; viewLayout places the three views and the panel within it.
    const double w = client_->width() / PixelsPerLayoutUnit;
    const double h = client_->height() / PixelsPerLayoutUnit;
    const std::array<LayoutRect, 4> places = viewLayout(w, h);
    QWidget *const widgets[4] = {pictures_[0], pictures_[1], pictures_[2], panel_};
    for (int i = 0; i < 4; ++i) {
        const LayoutRect &r = places[size_t(i)];
        if (r.width > 0 && r.height > 0) // a size that cannot be applied is skipped
            widgets[i]->setGeometry(units(r.left, r.top, r.width, r.height));
    }
    // After each layout every view's span is back to 40, the same value a map opening sets, and
    // all views are redrawn for their new size.
    for (ViewState &v : views_)
        v.span = 40;
    refreshAll();
}

// Layers go into the scene in this order: grid, map, match, the ghost of a fighter or start being
// placed, then the selection band.
void MainWindow::redrawView(int v) {
    const ViewState &state = views_[size_t(v)];
    Scene scene;
    const PixelMap pixels =
        mapper::pixelMap(pictures_[size_t(v)]->width(), pictures_[size_t(v)]->height(), state.span);
    const ViewRect visible = pixels.visible();
    // With snapping on, the grid shows the places corners snap to.
    const double step =
        snapStep_ > 0 ? gridForSnap(snapStep_, pixels.pixelsPerUnit) : panel_->gridStep();
    addGrid(scene, state, step, gridColour_, &visible);
    draw(scene, doc_, v, state);
    drawMatch(scene, session_.match(), session_.picked(), v, state);
    if (place_.ghost())
        drawGhost(scene, *place_.ghost(), place_.placingStart(), v, state, place_.ghostOnFloor());
    // The band's rectangle is shared, but it is shown only in the view the drag started in.
    if (const auto band = pick_.band(); band && drag_.pressedIn(v))
        scene.boxes.push_back({band->left, band->top, band->right, band->bottom, BandColour});
    pictures_[size_t(v)]->setScene(std::move(scene), state.span, panel_->lineWidth());
}

void MainWindow::setSnapStep(double step) {
    // findData compares the stored doubles, so only an offered step is found; anything else falls
    // back to index 0, "Non". Example: setSnapStep(0.3) finds -1, selects "Non", and snapStep_
    // ends up 0.
    const int at = snapBox_->findData(step);
    snapBox_->setCurrentIndex(at >= 0 ? at : 0);
}

void MainWindow::showMatchRules() {
    // Nothing to fill while the match settings window has not been opened or has been deleted; the
    // QPointer then reads null.
    if (!matchSettingsWindow_)
        return;
    const MatchData &m = session_.match();
    matchSettingsWindow_->showRules(m.gameMode, m.maxFrag, m.regeneration,
                                    QString::fromStdString(m.description), session_.matchPath());
}

// The run folder is held by both the file commands and the panel, so both are set together.
void MainWindow::setRunFolder(const QString &folder) {
    files_.runFolder = folder;
    panel_->setRunFolder(folder);
}

// Redraws all that shows the session: the three views, the panel's values and counts, the match
// rules, the path box, the title and the 3D view when open.
void MainWindow::refreshAll() {
    for (int v = 0; v < 3; ++v)
        redrawView(v);
    panel_->showFaceValues();
    panel_->showCounts();
    panel_->showActorValues();
    showMatchRules();
    // Written only when it differs: setText emits textChanged, which sets the session path again,
    // and it moves the cursor to the end while the user types.
    if (pathBox_->text() != session_.path())
        pathBox_->setText(session_.path());
    showModified();
    if (view3d_)
        view3d_->update(); // the map mode shows the document as it is now
}

void MainWindow::showModified() {
    setWindowTitle(session_.changed() ? QStringLiteral("KORVANE MAP EDITOR *")
                                      : QStringLiteral("KORVANE MAP EDITOR"));
}

void MainWindow::about() {
    AboutBox box(prompts_, this);
    box.exec();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // With quitting_ set the window closes without a question; otherwise a refusal ignores the
    // event, and the window stays open with nothing closed.
    if (!quitting_) {
        // With unsaved changes the save question replaces the plain one.
        const bool leave = session_.changed()
                               ? files_.changesSettled(true)
                               : prompts_.confirm(this, QStringLiteral("Map KORVANE"),
                                                  QStringLiteral("Voulez vous vaiment quitter ?"));
        if (!leave) {
            event->ignore();
            return;
        }
    }
    if (matchSettingsWindow_)
        matchSettingsWindow_->close();
    if (view3d_)
        view3d_->close();
    files_.discardRecovery(); // saved, or left on purpose
    event->accept();
}

void MainWindow::newBlockCommand(ListKind list) {
    bool made = false;
    // newBlock returning false is told as that list being full; the views are redrawn either way.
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

void MainWindow::selectAllCommand() {
    // The selection commands act on doc_ directly, outside changing(), and then only redraw.
    selectAll(doc_);
    refreshAll();
}

void MainWindow::selectNoneCommand() {
    selectNone(doc_);
    session_.pickNone(); // else a Suppr after it would take them with the blocks
    refreshAll();
}

void MainWindow::invertCommand() {
    invertSelection(doc_);
    refreshAll();
}

void MainWindow::deleteSelection() {
    int removed = 0;
    // deleteSelected counts the removed blocks; the picked fighters and starts go in a separate
    // session call after it. The panel forgets its face only when a block went, but its face
    // fields are blanked every time.
    changing(QStringLiteral("Supprimer"), [&] { removed = deleteSelected(doc_); });
    session_.removeSelectedActors();
    if (removed > 0)
        panel_->forgetFace();
    panel_->blankFace();
    refreshAll();
}

void MainWindow::mirrorSelection() {
    // Both Renverser entries land here; the axes come from the panel's check boxes.
    changing(QStringLiteral("Renverser"), [&] { mirror(doc_, panel_->checkedAxes()); });
    refreshAll();
}

void MainWindow::lineUpSelection() {
    bool done = false;
    changing(QStringLiteral("Superposer"), [&] { done = superpose(doc_, panel_->checkedAxes()); });
    // Nothing to line up: the message is shown and the return skips the redraw.
    if (!done) {
        prompts_.tell(this, ProgramTitle, QStringLiteral("Pas de face selectionnée"),
                      QMessageBox::Information);
        return;
    }
    refreshAll();
}

void MainWindow::mergeBlocks(bool selectionOnly) {
    // "0,5" and "0.5" are the same tolerance, whatever the user's decimal sign.
    QString written = mergeToleranceBox_->text().trimmed();
    written.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // Parsed with the C locale after the comma swap; text that does not parse gives a tolerance of
    // 0. Example: " 0,5 " becomes "0.5" and then 0.5, while "abc" gives 0.
    double tolerance = QLocale::c().toDouble(written, &ok);
    if (!ok)
        tolerance = 0;
    // The bar starts at 0 and is shown only for the merge; merge calls back with each percent, and
    // the bar is hidden again once it returns.
    mergeProgress_->setValue(0);
    mergeProgress_->show();
    changing(QStringLiteral("Fusionner"), [&] {
        merge(doc_, tolerance, selectionOnly,
              [this](int percent) { mergeProgress_->setValue(percent); });
    });
    mergeProgress_->hide();
    refreshAll();
}

double MainWindow::moveStep() const {
    // One snap step; with snapping off, the smallest step it offers.
    return snapStep_ > 0 ? snapStep_ : 0.1;
}

void MainWindow::copyCommand() {
    // An empty copy leaves the clipboard as it was, so copying with nothing picked keeps the
    // earlier contents for Ctrl+V.
    const Clipboard copied = copySelection(session_.content());
    if (!copied.empty())
        clipboard_ = copied;
}

void MainWindow::cutCommand() {
    // Cut is a copy followed by the same delete as Suppr, with that delete's own undo step.
    copyCommand();
    deleteSelection();
}

void MainWindow::pasteCommand() {
    if (clipboard_.empty())
        return;
    // The paste lands one move step off in x and z and none in y: with snapping at 0.25 it lands
    // 0.25 aside on both, with snapping off 0.1.
    const double step = moveStep();
    bool fits = true;
    session_.change(QStringLiteral("Coller"),
                    [&](Content &c) { fits = paste(c, clipboard_, step, 0, step); });
    // paste returning false is told as a game limit on blocks, fighters or starts; the views are
    // redrawn either way.
    if (!fits)
        prompts_.tell(this, ProgramTitle,
                      QStringLiteral("Rien n'est collé : le jeu ne lit que %1 blocs par liste, "
                                     "%2 combattants et %3 départs.")
                          .arg(GameMaxBlocks)
                          .arg(MatchMaxFighters)
                          .arg(MatchMaxStarts),
                      QMessageBox::Information);
    refreshAll();
}

void MainWindow::duplicateCommand() {
    const Clipboard kept = clipboard_;
    copyCommand();
    pasteCommand();
    clipboard_ = kept; // the copy made by Ctrl+C stays for Ctrl+V
}

void MainWindow::escapeCommand() {
    // While a fighter or start is being placed, Échap only ends the placing and the pick stays.
    if (place_.active()) {
        cancelPlacing();
        return;
    }
    session_.change(QString(), [](Content &c) { pickNothing(c); });
    refreshAll();
}

void MainWindow::openPassageCommand() {
    PassageResult result;
    // openPassages reports a problem as text; only a non-empty text is shown.
    changing(QStringLiteral("Ouvrir un passage"), [&] { result = openPassages(doc_); });
    if (!result.problem.isEmpty())
        prompts_.tell(this, ProgramTitle, result.problem, QMessageBox::Information);
    refreshAll();
}

void MainWindow::orderCornersCommand() {
    changing(QStringLiteral("Debug Map"), [&] { orderCorners(doc_); });
    refreshAll();
}

void MainWindow::showMatchSettings() {
    // The window is made once, on first use, with this window as parent; later calls show and
    // raise the same one. Its edits set the session's rules, and a match it opens is taken only
    // when files_.matchSettled() agrees.
    if (!matchSettingsWindow_) {
        matchSettingsWindow_ = new MatchSettingsWindow(prompts_, this);
        matchSettingsWindow_->onEdit = [this](int mode, int frag, int regen,
                                              const QString &description) {
            session_.setRules(mode, frag, regen, description.toStdString());
            refreshAll();
        };
        matchSettingsWindow_->onOpened = [this](const QString &path) {
            if (files_.matchSettled())
                session_.openMatch(path);
            refreshAll();
        };
    }
    showMatchRules();
    matchSettingsWindow_->show();
    matchSettingsWindow_->raise();
}

void MainWindow::show3DView() {
    // The OpenGL check runs only before the preview window exists; once made, it is reused.
    if (!view3d_ && !openGLAvailable()) {
        prompts_.tell(this, QStringLiteral("Erreur Fatale"),
                      QStringLiteral("Erreur lors de la sélection du format des pixels"),
                      QMessageBox::Critical);
        return;
    }
    if (!view3d_) {
        view3d_ = new PreviewWindow(prompts_, this);
        // The preview gets the addresses of doc_ and of the session's match, along with the run
        // folder.
        view3d_->setDocument(&doc_, files_.runFolder);
        view3d_->setMatch(&session_.match());
    }
    view3d_->show();
    view3d_->raise();
}

void MainWindow::showMapCheck() {
    // The session's match, from its file or made here; none when there is
    // neither (the match file named at start belongs to no level of this map).
    const QString file = session_.matchPath();
    // A match counts when it has a file or has been changed here; name is that file's name, or "ce
    // match" without a file.
    const MatchData *match =
        !file.isEmpty() || session_.matchModified() ? &session_.match() : nullptr;
    const QString name = file.isEmpty() ? QStringLiteral("ce match") : QFileInfo(file).fileName();
    // Made once; its lines lead back here: a picked line selects that block, fighter or start, a
    // recheck reruns this method, and choosing a match uses the same chooser as the Outil menu.
    if (!checkWindow_) {
        checkWindow_ = new MapCheckWindow(this);
        checkWindow_->onPick = [this](int list, int block) { selectBlock(list, block); };
        checkWindow_->onPickActor = [this](bool start, int index) { selectActor(start, index); };
        checkWindow_->onRecheck = [this] { showMapCheck(); };
        checkWindow_->onChooseMatch = [this] { chooseMatchFile(); };
    }
    // Without a Config.cfg row for this map, the check runs as for teamPlay 0, no teams.
    const std::optional<LevelRow> row = levelRow();
    checkWindow_->showLines(checkMap(doc_, match, name, row ? row->teamPlay : 0), file,
                            match != nullptr);
    checkWindow_->show();
    checkWindow_->raise();
}

MainWindow::~MainWindow() = default;

} // namespace mapper
