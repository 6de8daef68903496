// The windows of the level's way into the game: the "Ajouter au jeu" dialog
// and the report of "Jouer la partie".
#pragma once

#include "levellist.h"
#include "playlevel.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace mapper {

// Map, match and weapons file, gravity, teams and fog of the new level row.
// The file names are as the game finds them from its folder.
class AddLevelDialog : public QDialog {
  public:
    AddLevelDialog(const QDir &gameFolder, const LevelRow &proposed, QWidget *parent = nullptr);
    LevelRow row() const;
    // What is wrong with the row before Config.cfg is even read: a name missing,
    // a file outside the game's folder or not there. Empty when nothing.
    QString problem() const;

    QLineEdit *mapBox() const { return map_; }
    QLineEdit *matchBox() const { return match_; }
    QLineEdit *weaponsBox() const { return weapons_; }
    QDoubleSpinBox *gravityBox() const { return gravity_; }
    QCheckBox *teamsBox() const { return teams_; }
    QCheckBox *fogBox() const { return fog_; }

  private:
    QDir game_;
    QLineEdit *map_, *match_, *weapons_;
    QDoubleSpinBox *gravity_;
    QCheckBox *teams_, *fog_;
    QLabel *note_;
};

// The lines of a played level; a click on a line that names a place shows it.
class PlayReportWindow : public QDialog {
  public:
    explicit PlayReportWindow(QWidget *parent = nullptr);
    void showReport(const PlayReport &report);
    QListWidget *list() const { return list_; }

    // The place, and the fighter the line is about (-1 when none).
    std::function<void(const EditorPoint &place, int fighter)> onPlace;
    std::function<void()> onReplay;

  private:
    PlayReport report_;
    QListWidget *list_;
};

} // namespace mapper
