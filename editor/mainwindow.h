// The main window of the editor: menus, the three views, the properties panel.
// Its commands are spread over mainwindow*.cpp by what they work on.
#pragma once

#include "document.h"
#include "filecommands.h"
#include "gamewindows.h"
#include "mapfile.h"
#include "matchfile.h"
#include "orthoview.h"
#include "previewwindow.h"
#include "propertiespanel.h"
#include "recovery.h"
#include "selection.h"
#include "session.h"
#include "sidewindows.h"
#include "trialrun.h"
#include "viewmath.h"
#include "viewtools.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTimer;
class QUndoStack;
class QGridLayout;
class QListWidget;
class QToolButton;

namespace mapper {

class MainWindow : public QMainWindow {
    Q_OBJECT
    // First, so the members after them can refer to them.
    Prompts prompts_;
    MapSession session_;
    FileCommands files_;

  public:
    explicit MainWindow(const Prompts &prompts = Prompts::standard(), QWidget *parent = nullptr);
    ~MainWindow() override;

    // The session holds the document; the window shows it and sends it commands.
    MapSession &session() { return session_; }
    Document &document() { return session_.map(); }
    ViewState &view(int v) { return views_[size_t(v)]; }
    OrthoView *picture(int v) { return pictures_[size_t(v)]; }

    // Unsaved changes: the document differs from the file it was read from or saved to.
    bool modified() const { return session_.modified(); }
    QUndoStack *undoStack() const { return session_.undoStack(); }

    // File commands (filecommands.h)
    FileCommands &files() { return files_; }
    void newMap() { files_.newMap(); }
    void openMap();
    void saveMap() { files_.saveMap(); }
    void saveMapAs() { files_.saveMapAs(); }
    void importMap() { files_.importMap(); }
    void quitNow();
    void about();
    void refreshAll();
    void redrawView(int v);

    // Edition and Outil
    void newBlockCommand(ListKind list);
    void selectAllCommand();
    void selectNoneCommand();
    void invertCommand();
    void deleteSelection();
    void mirrorSelection();
    void lineUpSelection();
    void mergeBlocks(bool selectionOnly);
    void orderCornersCommand();
    // "Ouvrir un passage" on the selected empty blocks and those they overlap.
    void openPassageCommand();
    // Whole blocks with a picked corner and the picked fighters and starts;
    // a paste lands one snap step aside (x and z) and becomes the selection.
    void copyCommand();
    void cutCommand();
    void pasteCommand();
    void duplicateCommand();
    // Échap: gives up placing, else picks nothing.
    void escapeCommand();
    // One arrow key's move (or a paste's offset): the snap step, 0.1 without one.
    double moveStep() const;
    // The maps opened or saved last, newest first.
    QStringList recentFiles() const { return files_.recentFiles(); }
    // Opens the map at path (after asking about unsaved work), as "Ouvrir"
    // does with the file chosen; an empty path asks for one.
    void openMapAt(const QString &path);
    void showMatchSettings();
    void show3DView();
    void readGameCfg() { files_.readGameCfg(); }
    void showMapCheck();
    // "Tester la carte": the document, saved to a scratch folder, played by Korvane.
    void playTestMap() { files_.playTestMap(); }
    // The folder of the shipped files: Korvane, its pictures, models and sounds,
    // and the full blocks' previews. The program's own folder; tests point it elsewhere.
    QString runFolder() const { return files_.runFolder; }
    void setRunFolder(const QString &folder);
    PropertiesPanel *panel() const { return panel_; }
    // The folder of the last game started.
    QString scratchFolder() const { return files_.scratchFolder(); }
    // Starts a program detached in a folder and gives its process number (0 when
    // it did not start); tests replace it.
    std::function<qint64(const QString &program, const QString &folder)> &startGame =
        files_.startGame;
    // Whether a game started by "Tester la carte" still runs; tests replace it.
    GameRunning &gameRunning = files_.gameRunning;
    // Removes the scratch folders of the games that have ended.
    void tidyTrials() { files_.tidyTrials(); }

    // The time autosave goes by; tests replace it.
    std::function<QDateTime()> &clock = files_.clock;
    // Run every few seconds: with unsaved work a minute old, a copy goes to the
    // recovery folder; with none, the copy goes.
    void autosaveTick() { files_.autosaveTick(); }
    const RecoveryStore &recovery() const { return files_.recovery(); }
    void chooseMatchFile() { files_.chooseMatchFile(); }
    // Fighters and start points of the match: the command shows where the new
    // one would land (a ghost that follows the pointer over the views, snapped
    // to the grid and stood on the floor under it) and a left click in a view
    // adds it there, picked; Échap gives up.
    void newFighterCommand();
    void newStartCommand();
    void cancelPlacing();
    // Where the one being placed lands, while it is being placed.
    const std::optional<EditorPoint> &ghost() const { return place_.ghost(); }
    // Stands the picked fighters and starts on the floor under them.
    void standOnFloorCommand();
    // The match's rules in the match settings window, when it is open.
    void showMatchRules();
    // Selects the one block, for a line of the map check.
    void selectBlock(int list, int block);
    // Selects the one fighter (or start) and centres the views on it.
    void selectActor(bool start, int index);
    QString matchFile() const { return files_.matchPath; }
    // The picked fighter (or start when start is true), -1 when none.
    int pickedActor(bool start) const { return panel_->pickedActor(start); }
    void setMatchFile(const QString &path) { files_.matchPath = path; }
    MapCheckWindow *checkWindow() const { return checkWindow_; }

    // The level on its way into the game (mainwindow_game.cpp).
    // The match the level is played with: the session's, read from the match
    // file named at start the first time a command needs it, when the session
    // has none of its own.
    const MatchData &levelMatch() { return files_.levelMatch(); }
    // The row of the current folder's Config.cfg that names this map, if any.
    std::optional<LevelRow> levelRow() const { return files_.levelRow(); }
    void saveMatchFile() { files_.saveMatchFile(); } // "Enregistrer le match"
    void playLevel();                                // "Jouer la partie"
    void addToGame();                                // "Ajouter au jeu"
    // Selects a fighter (when one is named) and centres the three views on a place.
    void showPlace(const EditorPoint &place, int fighter);
    // Shows the "Ajouter au jeu" dialog; true when the user asks to add. Tests replace it.
    std::function<bool(AddLevelDialog &dialog)> askLevel;
    PlayReportWindow *playWindow() const { return playWindow_; }

    // Views
    void zoomAll(double delta);
    // A press on a corner picks it (and those at the same place); inside a
    // block, the whole block; on empty space it starts a rectangle that picks
    // what it holds. Shift adds, Ctrl takes away.
    void viewPress(int v, Qt::MouseButton button, float px, float py,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void viewMove(int v, Qt::MouseButtons buttons, float px, float py);
    void viewRelease(int v, Qt::MouseButton button, float px, float py);
    void viewKey(int v, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The wheel zooms the view about the pointer; with Ctrl it turns the
    // picked start points by 15° a notch.
    void viewWheel(int v, int notches, Qt::KeyboardModifiers modifiers, float px, float py);
    // Home fits the level in the view.
    void fitView(int v);

    // The step dragged corners snap to; 0 is off.
    double snapStep() const { return snapStep_; }
    void setSnapStep(double step);

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildMenus();
    void buildStrip(QWidget *client);
    void layoutViews();
    // Widens captions that their text would overflow (a larger font, a scaled desktop).
    void fitCaptions();
    void showModified();
    // Gives the keyboard to the front view unless a field of the panel has it.
    void keysToViews();
    void startPlacing(bool start);
    void centreViewsOn(const EditorPoint &place);
    // One undo step when the command changed the content.
    template <class F> void changing(const QString &what, F &&command) {
        session_.change(what, [&](Content &) { command(); });
    }

    Document &doc_ = session_.map(); // the map being edited, held by the session
    std::array<ViewState, 3> views_{};
    Rgb gridColour_ = GridColour;
    bool quitting_ = false;
    // The views' tools, each with the state of its gesture.
    PickTool pick_;
    DragTool drag_;
    PlaceTool place_;
    Clipboard clipboard_;
    QMenu *recentMenu_ = nullptr;
    void fillRecentMenu();

    QWidget *client_ = nullptr;
    QLineEdit *pathBox_ = nullptr, *mergeToleranceBox_ = nullptr;
    std::array<OrthoView *, 3> pictures_{};
    PropertiesPanel *panel_ = nullptr;
    QProgressBar *mergeProgress_ = nullptr;
    QComboBox *snapBox_ = nullptr;
    double snapStep_ = 0;
    QPointer<MatchSettingsWindow> matchSettingsWindow_;
    QPointer<PreviewWindow> view3d_;
    QPointer<MapCheckWindow> checkWindow_;
    QPointer<PlayReportWindow> playWindow_;
};

} // namespace mapper
