// MainWindow's commands that take the level into the game: the match saved, the
// level played headless, the level added to the game's list.
#include "levellist.h"
#include "mainwindow.h"
#include "matchdata.h"
#include "playlevel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mapper {

namespace {

// Name of the game's level list file, looked for in the current directory when a level is added.
const QString ConfigFile = QStringLiteral("Config.cfg");

} // namespace

// Plays the level headless and shows the report; the level row, when there is one, supplies the
// weapons file, gravity, team play and fog, and otherwise PlaySetup keeps its defaults.
void MainWindow::playLevel() {
    PlaySetup setup;
    if (const std::optional<LevelRow> row = levelRow()) {
        setup.weaponsFile = QString::fromStdString(row->weaponsFile);
        setup.gravity = row->gravity;
        setup.teamPlay = row->teamPlay;
        setup.fog = row->fog;
    }
    // As a save would write it: corners in order.
    Document copy = doc_;
    // Corners are put in order on the copy only, so the document being edited and its undo history
    // stay as they are.
    orderCorners(copy);
    const PlayReport report = mapper::playLevel(copy, levelMatch(), setup);
    // The report window is built once and reused; its Replay runs this method again, so each
    // replay plays the document as it stands then.
    if (!playWindow_) {
        playWindow_ = new PlayReportWindow(this);
        playWindow_->onPlace = [this](const EditorPoint &place, int fighter) {
            showPlace(place, fighter);
        };
        playWindow_->onReplay = [this] { playLevel(); };
    }
    playWindow_->showReport(report);
    playWindow_->show();
    playWindow_->raise();
}

void MainWindow::showPlace(const EditorPoint &place, int fighter) {
    // A fighter index outside the match only centres the views and leaves the selection alone; a
    // negative index is used for places with no fighter.
    if (fighter >= 0 && size_t(fighter) < session_.match().fighters.size())
        session_.change(QString(), [&](Content &c) {
            selectNone(c.map);
            // Both pick lists are reset to the match's current sizes before one flag is set, so
            // the index checked above is valid in them.
            c.picked.fighters.assign(c.match.fighters.size(), false);
            c.picked.starts.assign(c.match.starts.size(), false);
            c.picked.fighters[size_t(fighter)] = true;
        });
    centreViewsOn(place);
    refreshAll();
}

void MainWindow::centreViewsOn(const EditorPoint &place) {
    // Each view puts the place at its centre: front (x, y), top (x, z), side (z, y).
    const double across[3] = {place.x, place.x, place.z};
    const double down[3] = {-place.y, place.z, -place.y};
    for (int v = 0; v < 3; ++v) {
        views_[size_t(v)].offH = float(-across[v]);
        views_[size_t(v)].offV = float(-down[v]);
    }
}

void MainWindow::addToGame() {
    const auto tell = [&](const QString &text, QMessageBox::Icon icon) {
        prompts_.tell(this, ProgramTitle, text, icon);
    };
    levelMatch();
    // The game reads the map and the match from their files, so both must have a path and no
    // unsaved changes.
    if (session_.path().isEmpty() || modified())
        return tell(QStringLiteral("Enregistrez d'abord la carte (Enregister) : le jeu lit la "
                                   "carte depuis son fichier."),
                    QMessageBox::Information);
    if (session_.matchPath().isEmpty() || session_.matchModified())
        return tell(QStringLiteral("Enregistrez d'abord le match (Enregistrer le match) : le jeu "
                                   "le lit depuis son fichier."),
                    QMessageBox::Information);
    const QDir game = QDir::current();
    LevelRow proposed;
    // A file inside the game folder is given by its name there; any other file keeps its full
    // path.
    const auto named = [&](const QString &path) {
        return nameInGameFolder(game, path).value_or(path.toStdString());
    };
    proposed.mapFile = named(session_.path());
    proposed.matchFile = named(session_.matchPath());
    proposed.weaponsFile = "wearpon.cfg";
    AddLevelDialog dialog(game, proposed, this);
    // The dialog is asked again until its row has no problem or it is cancelled; with the askLevel
    // hook, the first problem ends the command.
    for (;;) {
        const bool add = askLevel ? askLevel(dialog) : dialog.exec() == QDialog::Accepted;
        if (!add)
            return;
        const QString problem = dialog.problem();
        if (problem.isEmpty())
            break;
        tell(problem, QMessageBox::Warning);
        if (askLevel)
            return; // a test's answer would come back the same
    }
    const QString config = game.filePath(ConfigFile);
    // addLevelToFile gives the problem text when the level could not be added, and nothing when
    // the file was written.
    if (const auto problem = addLevelToFile(config, dialog.row()))
        return tell(*problem, QMessageBox::Warning);
    QFile file(config);
    // The file is read back only to report the new level count; if it cannot be opened, the count
    // comes from an empty LevelList.
    const LevelList list =
        file.open(QIODevice::ReadOnly) ? readLevelList(file.readAll().toStdString()) : LevelList{};
    tell(QStringLiteral("Le niveau est ajouté au jeu : il est le niveau %1 de %2, joué après "
                        "les autres.")
             .arg(list.levelCount)
             .arg(QDir::toNativeSeparators(config)),
         QMessageBox::Information);
}

} // namespace mapper
