#include "filecommands.h"

#include "matchfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>
#include <QUndoStack>

namespace mapper {

namespace {

const QString ConfigFile = QStringLiteral("Config.cfg");

} // namespace

FileCommands::FileCommands(MapSession &session, const Prompts &prompts, QWidget *window)
    : session_(session), prompts_(prompts), window_(window) {
    runFolder = QCoreApplication::applicationDirPath();
    startGame = [](const QString &program, const QString &folder) {
        qint64 pid = 0;
        return QProcess::startDetached(program, {}, folder, &pid) ? pid : qint64(0);
    };
    gameRunning = gameRunsIn;
    // Folders left by games that ended after an earlier Mapper had quit.
    removeEndedTrialFolders(QDir::tempPath(), gameRunning);
    trialTimer_ = new QTimer(window);
    trialTimer_->setInterval(2000);
    QObject::connect(trialTimer_, &QTimer::timeout, trialTimer_, [this] { tidyTrials(); });
    matchPath = startMatchFile();
}

void FileCommands::show() {
    if (onShow)
        onShow();
}

void FileCommands::keysBack() {
    if (onKeysBack)
        onKeysBack();
}

void FileCommands::discardRecovery() {
    recovery_.discard();
}

void FileCommands::offerRecovery() {
    if (!prompts_.offer)
        return;
    for (const RecoveryCopy &copy : recovery_.leftBehind()) {
        // Named by what differs from the files as they are now.
        MapSession held;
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
        if (!prompts_.offer(window_, ProgramTitle, text, QStringLiteral("Récupérer"),
                            QStringLiteral("Supprimer la copie"))) {
            RecoveryStore::remove(copy);
            continue;
        }
        session_.recover(copy.content, copy.mapPath, copy.matchPath);
        // Kept in this Mapper's own copy before the old one goes.
        recovery_.write(session_.content(), session_.path(), session_.matchPath(), clock());
        RecoveryStore::remove(copy);
        show();
        return; // any older copy is offered at a later start
    }
}

void FileCommands::autosaveTick() {
    const QDateTime now = clock();
    if (!session_.modified() && !session_.matchModified()) {
        recovery_.discard();
        unsavedSince_ = QDateTime();
        return;
    }
    if (!unsavedSince_.isValid())
        unsavedSince_ = now;
    const QDateTime since =
        lastAutosave_.isValid() && lastAutosave_ > unsavedSince_ ? lastAutosave_ : unsavedSince_;
    if (since.secsTo(now) < 60)
        return;
    if (recovery_.hasCopy() && sameContent(autosaved_, session_.content()))
        return; // the copy already holds this
    if (recovery_.write(session_.content(), session_.path(), session_.matchPath(), now)) {
        autosaved_ = session_.content();
        lastAutosave_ = now;
    }
}

bool FileCommands::startWith(const QString &path) {
    if (QFileInfo(localPath(path)).isFile()) {
        const ReadReport report = session_.open(path);
        if (!session_.path().isEmpty() && readWarning(report).isEmpty()) {
            session_.setPath(path);
            openLevelMatch(); // its fighters and starts in the views from the start
            return true;
        }
    }
    // Saving an empty document over a map that failed to read would lose it: name no file.
    session_.reset();
    return false;
}

void FileCommands::tellReport(const QString &warning) {
    if (!warning.isEmpty())
        prompts_.tell(window_, ProgramTitle, warning, QMessageBox::Warning);
}

void FileCommands::newMap() {
    session_.startNew();
    // Nor is the match file named at start this level's: checks and saves
    // must not take it in.
    matchPath.clear();
    show();
    keysBack();
}

QString FileCommands::startMatchFile() {
    // The match file shipped beside the program, unless the current folder has its own.
    return QFileInfo::exists(QStringLiteral("Game.cfg"))
               ? QDir::current().absoluteFilePath(QStringLiteral("Game.cfg"))
               : QCoreApplication::applicationDirPath() + QStringLiteral("/Game.cfg");
}

QString FileCommands::readWarning(const ReadReport &report) const {
    QStringList parts;
    if (!report.warning().isEmpty())
        parts << report.warning();
    for (int l = 0; l < 2; ++l)
        if (session_.map().lists[l].count > GameMaxBlocks)
            parts << QStringLiteral("La liste des blocs %1 compte %2 blocs : le jeu n'en lit "
                                    "que %3. Supprimez-en %4 avant d'enregistrer.")
                         .arg(l == FullList ? QStringLiteral("pleins") : QStringLiteral("vides"))
                         .arg(session_.map().lists[l].count)
                         .arg(GameMaxBlocks)
                         .arg(session_.map().lists[l].count - GameMaxBlocks);
    return parts.join(QLatin1Char('\n'));
}

bool FileCommands::settled(const QString &question, const std::function<bool()> &save) {
    if (question.isEmpty())
        return true;
    const auto answer =
        prompts_.ask(window_, ProgramTitle, question,
                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Discard)
        return true;
    return answer == QMessageBox::Save && save();
}

bool FileCommands::changesSettled(bool withMatch) {
    return settled(unsavedQuestion(session_, withMatch), [&] {
        if (session_.modified()) {
            saveMap();
            if (session_.modified())
                return false; // not saved: nothing else is written either
        }
        if (withMatch && session_.matchModified())
            saveMatchFile();
        return unsavedQuestion(session_, withMatch).isEmpty();
    });
}

bool FileCommands::matchSettled() {
    return settled(unsavedMatchQuestion(session_), [&] {
        saveMatchFile();
        return !session_.matchModified();
    });
}

bool FileCommands::confirmReplace(const QString &path) {
    Document onDisk;
    const ReadReport report = load(onDisk, path);
    if (!QFileInfo(localPath(path)).isFile() || !report.opened)
        return true;
    const int had = report.inFile[0] + report.inFile[1];
    const int now = blockTotal(session_.map());
    if (now >= had && now > 0)
        return true;
    return prompts_.ask(window_, ProgramTitle,
                        QStringLiteral("Remplacer %1 qui contient %2 blocs par une carte de %3 "
                                       "blocs ?")
                            .arg(QDir::toNativeSeparators(localPath(path)))
                            .arg(had)
                            .arg(now),
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool FileCommands::saveTo(const QString &path) {
    if (!confirmReplace(path))
        return false;
    const SaveResult result = session_.saveTo(path);
    if (result.ok && !session_.matchModified()) {
        recovery_.discard();
        unsavedSince_ = QDateTime();
    }
    show();
    if (!result.ok)
        prompts_.tell(window_, ProgramTitle, result.message, QMessageBox::Critical);
    return result.ok;
}

namespace {

constexpr int RecentFilesKept = 8;

// Beside the recovery folder, so a test's own folder keeps its own list.
QString recentFilesList() {
    return recoveryRoot() + QStringLiteral("-recent.txt");
}

} // namespace

QStringList FileCommands::recentFiles() const {
    QFile file(recentFilesList());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.isEmpty() && paths.size() < RecentFilesKept)
            paths << line;
    return paths;
}

void FileCommands::rememberFile(const QString &path) {
    if (path.isEmpty())
        return;
    const QString full = QFileInfo(localPath(path)).absoluteFilePath();
    QStringList paths = recentFiles();
    paths.removeAll(full);
    paths.prepend(full);
    while (paths.size() > RecentFilesKept)
        paths.removeLast();
    QDir().mkpath(QFileInfo(recentFilesList()).path());
    QSaveFile file(recentFilesList());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(paths.join(QLatin1Char('\n')).toUtf8() + '\n');
        file.commit(); // a list that cannot be kept is no loss
    }
}

void FileCommands::openMapAt(const QString &given) {
    // Another level: its match replaces this one, so both are asked about.
    if (!changesSettled(true))
        return;
    // Every slot, not only those in use, so the blocks read come in unselected.
    clearAllSlotFlags(session_.map());
    show();
    if (onOpening)
        onOpening();
    const QString path =
        given.isEmpty() ? prompts_.chooseFile(window_, false, QStringLiteral("*.map")) : given;
    if (!path.isEmpty()) {
        const ReadReport report = session_.open(path);
        if (report.opened) {
            rememberFile(path);
            // The old level's fighters do not belong on this map: its own
            // level's match comes instead, or none.
            if (!session_.matchPath().isEmpty() && matchPath == session_.matchPath())
                matchPath = startMatchFile();
            session_.closeMatch();
            openLevelMatch();
        }
        show();
        keysBack();
        tellReport(readWarning(report));
        return;
    }
    show();
    keysBack();
}

void FileCommands::openLevelMatch() {
    if (session_.path().isEmpty() || session_.matchModified())
        return; // unsaved match edits stay
    const std::optional<LevelRow> row = levelRow();
    if (!row)
        return;
    const QString match = QDir::current().filePath(QString::fromStdString(row->matchFile));
    if (!QFileInfo(match).isFile())
        return;
    const MatchRead read = session_.openMatch(match);
    if (!read.opened)
        return;
    matchPath = match;
    session_.undoStack()->clear(); // opened together: one document, nothing to undo
    if (!read.warning.isEmpty())
        prompts_.tell(window_, ProgramTitle, read.warning, QMessageBox::Warning);
}

void FileCommands::importMap() {
    const QString path = prompts_.chooseFile(window_, false, QStringLiteral("*.map"));
    if (path.isEmpty())
        return;
    const ReadReport report = session_.importMap(path);
    show();
    keysBack();
    tellReport(readWarning(report));
}

void FileCommands::saveMap() {
    if (session_.path().isEmpty()) {
        saveMapAs(); // no file named yet: ask for one
        return;
    }
    saveTo(session_.path());
}

void FileCommands::saveMapAs() {
    QString path = prompts_.chooseFile(window_, true, QStringLiteral("*.map"));
    if (path.isEmpty()) {
        show();
        return;
    }
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".map");
    // From now on "Enregister" writes where the document was saved.
    if (saveTo(path)) {
        session_.setPath(localPath(path));
        rememberFile(path);
        show();
    }
    keysBack();
}

void FileCommands::readGameCfg() {
    const auto text = readTextFile(QStringLiteral("Game.cfg"));
    if (!text) {
        prompts_.tell(window_, ProgramTitle,
                      QStringLiteral("Impossible d'ouvrir le fichier Game.cfg dans le dossier "
                                     "%1 : aucun personnage n'a été lu.")
                          .arg(QDir::toNativeSeparators(QDir::currentPath())),
                      QMessageBox::Warning);
        return;
    }
    if (!matchSettled())
        return;
    // The counts as the file gives them; the session keeps what the game reads.
    const MatchActors counted = readMatchActors(*text);
    session_.openMatch(QDir::current().absoluteFilePath(QStringLiteral("Game.cfg")));
    show(); // its fighters and starts in the views at once
    prompts_.tell(window_, ProgramTitle,
                  QStringLiteral("%1   %2").arg(counted.actorCount).arg(counted.spawnCount),
                  QMessageBox::NoIcon);
}

void FileCommands::tidyTrials() {
    std::erase_if(trials_, [this](const Trial &t) {
        if (gameRunning(t.pid, t.folder))
            return false;
        QDir(t.folder).removeRecursively(); // links go, not what they point at
        return true;
    });
    if (trials_.empty())
        trialTimer_->stop();
}

void FileCommands::playTestMap() {
    const auto fail = [&](const QString &why) {
        prompts_.tell(window_, ProgramTitle,
                      QStringLiteral("Impossible de tester la carte : ") + why,
                      QMessageBox::Critical);
    };
    // A fixed program beside Mapper; nothing typed by the user reaches its command line.
    const QString game = runFolder + QStringLiteral("/Korvane");
    if (!QFileInfo(game).isExecutable())
        return fail(QStringLiteral("Korvane est introuvable à côté de Mapper (%1).")
                        .arg(QDir::toNativeSeparators(game)));
    QString why;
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
    Document copy = session_.map();
    orderCorners(copy);
    const SaveResult saved = save(copy, folder.filePath(QStringLiteral("essai.map")));
    if (!saved.ok)
        return fail(saved.message);
    // The match as the views show it, edits included; with none of its own
    // yet, the match file named at start.
    const QString trialMatch = folder.filePath(QStringLiteral("Game.cfg"));
    QFile::remove(trialMatch);
    if (!session_.matchPath().isEmpty() || session_.matchModified()) {
        if (const auto problem = saveMatch(session_.match(), trialMatch))
            return fail(*problem);
    } else if (matchPath.isEmpty()) {
        return fail(QStringLiteral("la carte n'a pas encore de match : placez des combattants "
                                   "(Edition › Nouveau combattant) ou choisissez un fichier de "
                                   "partie (Outil › Fichier de partie...)."));
    } else if (!QFile::copy(matchPath, trialMatch)) {
        return fail(QStringLiteral("le fichier de partie %1 ne peut pas être lu.")
                        .arg(QDir::toNativeSeparators(matchPath)));
    }
    // Played as the level's own row plays it (teams, fog, gravity, weapons),
    // when Config.cfg lists this map.
    LevelRow row;
    row.weaponsFile = "wearpon.cfg";
    QString weaponsFrom = runFolder + QStringLiteral("/wearpon.cfg");
    if (const std::optional<LevelRow> own = levelRow()) {
        row = *own;
        const QString named = QString::fromStdString(own->weaponsFile);
        weaponsFrom = QDir::current().filePath(named);
        row.weaponsFile = QFileInfo(named).fileName().toStdString();
    }
    row.mapFile = "essai.map";
    row.matchFile = "Game.cfg";
    QSaveFile settings(folder.filePath(QStringLiteral("Config.cfg")));
    const QByteArray level = QByteArray("GameSpeed 1.50\nHitEffects 1\nSpare 0\nLevels 1\n\n") +
                             QByteArray::fromStdString(levelRowText(row)) + '\n';
    if (!settings.open(QIODevice::WriteOnly) || settings.write(level) != level.size() ||
        !settings.commit())
        return fail(settings.errorString());
    // The game's read-only files are linked, not copied.
    for (const char *name : {"Textures", "model", "Model", "Sounds", "BG.bmp"}) {
        const QString from = runFolder + QLatin1Char('/') + QLatin1String(name);
        const QString to = folder.filePath(QLatin1String(name));
        if (QFileInfo::exists(from) && !QFileInfo(to).isSymLink())
            QFile::link(from, to);
    }
    const QString weaponsTo = folder.filePath(QString::fromStdString(row.weaponsFile));
    if (QFileInfo::exists(weaponsFrom) && !QFileInfo(weaponsTo).isSymLink())
        QFile::link(QFileInfo(weaponsFrom).absoluteFilePath(), weaponsTo);
    const qint64 pid = startGame(game, folder.path());
    if (pid <= 0)
        return fail(QStringLiteral("Korvane n'a pas pu être lancé."));
    markTrialFolder(made, pid);
    drop.path.clear();
    lastTrial_ = made;
    trials_.push_back({pid, made});
    trialTimer_->start();
}

void FileCommands::chooseMatchFile() {
    if (!matchSettled())
        return;
    const QString path = prompts_.chooseFile(window_, false, QStringLiteral("*.cfg"));
    if (path.isEmpty())
        return;
    matchPath = path;
    session_.openMatch(path);
    show(); // its fighters and starts in the views
    if (onMatchChosen)
        onMatchChosen();
}

const MatchData &FileCommands::levelMatch() {
    // With no match file of its own and no edits, the session takes the match
    // file named at start (one undo step).
    if (session_.matchPath().isEmpty() && !session_.matchModified() &&
        QFileInfo::exists(matchPath)) {
        const MatchRead read = session_.openMatch(matchPath);
        if (!read.warning.isEmpty())
            prompts_.tell(window_, ProgramTitle, read.warning, QMessageBox::Warning);
    }
    return session_.match();
}

std::optional<LevelRow> FileCommands::levelRow() const {
    QFile file(QDir::current().filePath(ConfigFile));
    if (session_.path().isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto name = nameInGameFolder(QDir::current(), session_.path());
    const LevelList list = readLevelList(file.readAll().toStdString());
    for (const LevelRow &row : list.rows)
        if (name && row.mapFile == *name)
            return row;
    return std::nullopt;
}

void FileCommands::saveMatchFile() {
    const MatchData match = levelMatch();
    QString path = session_.matchPath();
    if (path.isEmpty()) {
        path = prompts_.chooseFile(window_, true, QStringLiteral("*.cfg"));
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".cfg");
    }
    if (path.isEmpty())
        return;
    if (const auto problem = saveMatch(match, path)) {
        prompts_.tell(window_, ProgramTitle, *problem, QMessageBox::Warning);
        return;
    }
    session_.setMatchPath(path);
    session_.markMatchSaved();
    matchPath = path;
    if (!session_.modified()) {
        recovery_.discard(); // nothing left that a crash could lose
        unsavedSince_ = QDateTime();
    }
    show();
}

} // namespace mapper
