// File commands over the editing session: open, save and import the map, the
// match file, recovery after a crash, autosave, the recent files and the
// trial runs in the game. They ask the user through the prompts and have the
// window show the session again; they lay nothing out.
#pragma once

#include "levellist.h"
#include "prompts.h"
#include "recovery.h"
#include "session.h"
#include "trialrun.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QTimer;
class QWidget;

namespace mapper {

class FileCommands {
  public:
    // The window is the prompts' parent and owns the trial runs' timer.
    FileCommands(MapSession &session, const Prompts &prompts, QWidget *window);

    // The window shows the session again.
    std::function<void()> onShow;
    // The keys go back to the views after a file dialog or the path box.
    std::function<void()> onKeysBack;
    // A map is about to be opened: the views go back to how they start.
    std::function<void()> onOpening;
    // A match file was chosen for the map.
    std::function<void()> onMatchChosen;

    // Starts a program detached in a folder and gives its process number (0 when
    // it did not start); tests replace it.
    std::function<qint64(const QString &program, const QString &folder)> startGame;
    // Whether a game started by "Tester la carte" still runs; tests replace it.
    GameRunning gameRunning;
    // The time autosave goes by; tests replace it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    // The folder of the shipped files: Korvane, its pictures, models and sounds.
    QString runFolder;
    // The match file the map is checked and tried with.
    QString matchPath;

    // Opens the map at path if it reads; false leaves the document empty and unnamed.
    bool startWith(const QString &path);
    // Offers the work of a Mapper that stopped without saving it.
    void offerRecovery();
    // Run every few seconds: with unsaved work a minute old, a copy goes to the
    // recovery folder; with none, the copy goes.
    void autosaveTick();
    const RecoveryStore &recovery() const { return recovery_; }
    void discardRecovery();

    void newMap();
    // Opens the map at path (after asking about unsaved work); an empty path asks for one.
    void openMapAt(const QString &path);
    void importMap();
    void saveMap();
    void saveMapAs();
    // Asks to save unsaved changes, of the map and, with withMatch, of the
    // match; false when the user cancels (or a save failed).
    bool changesSettled(bool withMatch);
    // Asks to save the match's unsaved changes before another match replaces
    // it; false when the user cancels (or the save failed).
    bool matchSettled();
    // The maps opened or saved last, newest first.
    QStringList recentFiles() const;

    // The "Game.cfg" button.
    void readGameCfg();
    // "Fichier de partie...".
    void chooseMatchFile();
    // The match the level is played with: the session's, read from the match
    // file named at start the first time a command needs it, when the session
    // has none of its own.
    const MatchData &levelMatch();
    // The row of the current folder's Config.cfg that names this map, if any.
    std::optional<LevelRow> levelRow() const;
    // "Enregistrer le match".
    void saveMatchFile();

    // "Tester la carte": the document, saved to a scratch folder, played by Korvane.
    void playTestMap();
    // Removes the scratch folders of the games that have ended.
    void tidyTrials();
    // The folder of the last game started.
    QString scratchFolder() const { return lastTrial_; }

    // The match file a map without a level of its own is tried with.
    static QString startMatchFile();

  private:
    void show();
    void keysBack();
    void tellReport(const QString &warning);
    // Asks the question (when there is one) with Save, Discard and Cancel;
    // Save runs save, which says whether all was written.
    bool settled(const QString &question, const std::function<bool()> &save);
    bool confirmReplace(const QString &path);
    bool saveTo(const QString &path);
    void rememberFile(const QString &path);
    // With a map opened (at start or by "Ouvrir"): the match of the level
    // whose Config.cfg row names it, unless the match has unsaved edits.
    void openLevelMatch();
    // Warnings for a document just read, with the game's own list limit.
    QString readWarning(const ReadReport &report) const;

    MapSession &session_;
    const Prompts &prompts_;
    QWidget *window_;
    RecoveryStore recovery_;
    QDateTime unsavedSince_; // first seen unsaved by autosave
    QDateTime lastAutosave_;
    Content autosaved_;
    struct Trial {
        qint64 pid;
        QString folder;
    };
    std::vector<Trial> trials_; // games started and still running, as last seen
    QString lastTrial_;
    QTimer *trialTimer_ = nullptr;
};

} // namespace mapper
