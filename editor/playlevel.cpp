/*
 * Plays the document and match headless through matchplay and turns the outcome of each run into
 * French report lines. The map and match are first checked for savability, then encoded into a
 * temporary folder that exists only during this call. matchplay reads them from there once for
 * each entry of PlayFrameTimes. Each run adds an outcome line and, when fighters escaped, a line
 * with a place. Across runs, the longest stillness measured in milliseconds is kept and reported
 * once at the end, together with a note when too few bots were present to decide the match.
 */
#include "playlevel.h"

#include "mapfile.h"
#include "rules/matchplay/matchplay.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>

namespace mapper {

namespace {

bool writeScratch(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString duration(double seconds) {
    // Rounds to whole seconds first; for example, 125.4 becomes 125, shown as "2 min 05 s".
    const int whole = int(std::lround(seconds));
    if (whole < 60)
        return QStringLiteral("%1 s").arg(whole);
    return QStringLiteral("%1 min %2 s").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString frameTime(double ms) {
    return QLocale().toString(ms, 'g', QLocale::FloatingPointShortest);
}

QString number(double v) {
    // Rounds to one decimal. Adding 0.0 turns a -0.0 result into 0.0, so -0.04 shows as "0.0"
    // rather than "-0.0".
    return QLocale().toString(std::round(v * 10) / 10 + 0.0, 'f', 1);
}

} // namespace

PlayReport playLevel(const Document &doc, const MatchData &match, const PlaySetup &setup) {
    PlayReport report;
    const auto say = [&](const QString &text) { report.lines.push_back({text}); };
    if (auto problem = checkSavable(doc)) {
        say(QStringLiteral("La carte ne peut pas être jouée : ") + *problem);
        return report;
    }
    if (auto problem = checkMatchWritable(match)) {
        say(QStringLiteral("Le match ne peut pas être joué : ") + *problem);
        return report;
    }
    // The folder and both files are removed when this object is destroyed on return, after every
    // play call has finished with them.
    QTemporaryDir scratch;
    const QString mapPath = scratch.filePath(QStringLiteral("essai.map"));
    const QString matchPath = scratch.filePath(QStringLiteral("essai.cfg"));
    const std::vector<uint8_t> map = encodeMap(doc);
    const std::string text = encodeMatch(match);
    // Any failure, including an invalid temporary folder, gives one message and leaves played
    // false.
    if (!scratch.isValid() ||
        !writeScratch(mapPath, QByteArray(reinterpret_cast<const char *>(map.data()),
                                          qsizetype(map.size()))) ||
        !writeScratch(matchPath, QByteArray(text.data(), qsizetype(text.size())))) {
        say(QStringLiteral("Impossible d'écrire la partie d'essai dans un dossier temporaire."));
        return report;
    }
    matchplay::LevelFiles files;
    files.mapFile = QFile::encodeName(mapPath).toStdString();
    files.matchFile = QFile::encodeName(matchPath).toStdString();
    // A relative weapons path is resolved against the current working directory.
    files.weaponsFile =
        QFile::encodeName(QFileInfo(setup.weaponsFile).absoluteFilePath()).toStdString();
    files.gravity = setup.gravity;
    files.teamPlay = setup.teamPlay;
    files.fog = setup.fog;

    matchplay::Outcome stillest;
    double stillestMs = 0;
    for (double ms : PlayFrameTimes) {
        // Frames needed to cover PlaySeconds; for example, 300000 / 16.7 = 17964.07 gives 17965
        // frames, and 300000 / 33 gives 9091 frames.
        const int frames = int(std::ceil(PlaySeconds * 1000 / ms));
        const matchplay::Outcome o = matchplay::play(files, matchplay::startsFor(ms, 1)[0], frames);
        // A load failure ends the report at once with played still false, even if an earlier frame
        // time played successfully.
        if (!o.loadMessage.empty()) {
            say(QStringLiteral("Le niveau ne se charge pas : %1")
                    .arg(QString::fromLocal8Bit(o.loadMessage.c_str())));
            return report;
        }
        const QString at = QStringLiteral("À %1 ms par image : ").arg(frameTime(ms));
        if (o.decided) {
            // winner is 0-based; it names a team only when teamPlay is exactly 1.
            const QString winner = setup.teamPlay == 1
                                       ? QStringLiteral("l'équipe %1").arg(o.winner + 1)
                                       : QStringLiteral("Personnage %1").arg(o.winner + 1);
            say(at + QStringLiteral("partie décidée en %1 (%2 images), gagnant : %3.")
                         .arg(duration(o.frames * ms / 1000))
                         .arg(o.frames)
                         .arg(winner));
        } else {
            say(at + QStringLiteral("partie non décidée après %1 (%2 images).")
                         .arg(duration(o.frames * ms / 1000))
                         .arg(o.frames));
        }
        // This line carries a place, so the views can point at where the escaped fighters were
        // last seen.
        if (o.escapedBots > 0)
            report.lines.push_back(
                {at + QStringLiteral("%1 combattant(s) sorti(s) de la carte à travers un mur, "
                                     "vu(s) en dernier vers X:%2 Z:%3.")
                          .arg(o.escapedBots)
                          .arg(number(-o.escapeX), number(-o.escapeZ)),
                 true, EditorPoint{o.escapeX, 0, o.escapeZ}});
        // Stillness is compared in milliseconds, not frames: 100 frames at 33 ms (3300 ms) beats
        // 150 frames at 16.7 ms (2505 ms).
        if (o.longestStillFrames * ms > stillest.longestStillFrames * stillestMs) {
            stillest = o;
            stillestMs = ms;
        }
    }
    report.played = true;
    // Player 1 stands still and never fires: the bots have to decide it.
    int bots = 0, undecided = 0;
    // Counting starts at index 1, skipping player 1; only bot-controlled fighters with positive
    // health count.
    for (size_t i = 1; i < match.fighters.size(); ++i)
        bots += match.fighters[i].control == BotControl && match.fighters[i].health > 0;
    // Undecided runs are found by searching the line text for the phrase used in the undecided
    // message above.
    for (const PlayLine &line : report.lines)
        undecided += line.text.contains(QStringLiteral("non décidée"));
    if (undecided > 0 && bots < 2)
        say(QStringLiteral("Le joueur 1 restant immobile, la partie se décide entre les "
                           "personnages conduits par l'ordinateur ; le match n'en a que %1.")
                .arg(bots));
    // Reported only when the kept run names a fighter; the line also records that fighter's index.
    if (stillest.stillActor >= 0) {
        // The map point (X, Y, Z) is the editor's (X, -Y, Z).
        const EditorPoint place{stillest.stillX, -stillest.stillY, stillest.stillZ};
        report.lines.push_back(
            {QStringLiteral("Personnage %1 est resté immobile le plus longtemps : %2 (à %3 ms "
                            "par image), vers X:%4 Y:%5 Z:%6.")
                 .arg(stillest.stillActor + 1)
                 .arg(duration(stillest.longestStillFrames * stillestMs / 1000),
                      frameTime(stillestMs), number(-place.x), number(-place.y), number(-place.z)),
             true, place, stillest.stillActor});
    }
    return report;
}

} // namespace mapper
