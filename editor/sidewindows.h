// The editor's side windows: the about box, the match settings window
// "Personnage" (MatchSettingsWindow) and the list of "Vérifier la carte".
#pragma once

#include "mapcheck.h"
#include "matchfile.h"
#include "prompts.h"

#include <QDialog>
#include <QMainWindow>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace mapper {

// The first system information program found on PATH, from a fixed list; empty when none.
QString systemInfoProgram();

class AboutBox : public QDialog {
    Q_OBJECT
  public:
    AboutBox(const Prompts &prompts, QWidget *parent = nullptr);
    void showSystemInfo();

  private:
    Prompts prompts_;
};

class MatchSettingsWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MatchSettingsWindow(const Prompts &prompts, QWidget *parent = nullptr);

    void open();
    void load(const QString &path);
    void showValues();
    const PersoValues &values() const { return values_; }
    // The rules of the match being edited, shown unless the user is typing there.
    void showRules(int gameMode, int maxFrag, int regeneration, const QString &description,
                   const QString &matchPath);
    // What the user typed or checked, for the match being edited.
    std::function<void(int gameMode, int maxFrag, int regeneration, const QString &description)>
        onEdit;
    // A match file opened here becomes the match being edited.
    std::function<void(const QString &path)> onOpened;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void edited();
    Prompts prompts_;
    PersoValues values_;
    bool showing_ = false;
    QLineEdit *pathBox_, *gameModeBox_, *maxFragBox_, *descriptionBox_;
    QCheckBox *regenerationBox_;
};

// The list of "Vérifier la carte": one line per problem; a click on a line
// selects the block it names.
class MapCheckWindow : public QDialog {
    Q_OBJECT
  public:
    explicit MapCheckWindow(QWidget *parent = nullptr);
    // matchChecked: the lines judged a match (from matchPath, or unsaved when it is empty).
    void showLines(const std::vector<CheckLine> &lines, const QString &matchPath,
                   bool matchChecked);
    QListWidget *list() const { return list_; }
    const std::vector<CheckLine> &lines() const { return lines_; }

    std::function<void(int list, int block)> onPick;
    // A line about a fighter (start false) or a start point, 0-based.
    std::function<void(bool start, int index)> onPickActor;
    std::function<void()> onRecheck;
    std::function<void()> onChooseMatch;

  private:
    std::vector<CheckLine> lines_;
    QLabel *match_;
    QListWidget *list_;
};

} // namespace mapper
