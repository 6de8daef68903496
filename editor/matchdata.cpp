/*
 * Reads, checks and writes the match text: a labelled game mode, frag limit, regeneration and
 * one-word description, then a counted list of fighters and a counted list of start points.
 * readMatchData walks the words in that fixed order, keeps what it read before any failure, and
 * notes counts the game would cut. checkMatchWritable refuses values the game cannot take. It then
 * encodes the match, reads it back with readMatchData and compares the two with firstDifference,
 * so a save is refused unless every value survives the round trip. saveMatch writes only after
 * that check passes.
 */
#include "matchdata.h"

#include "safefile.h"
#include "text/words.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace mapper {

namespace {

using text::WordReader;

// Every value in the text follows a label word that is skipped unread; these overloads pair the
// skip with the read.
void labelled(WordReader &r, int &v) {
    r.skipLabel();
    r.readInt(v);
}
void labelled(WordReader &r, double &v) {
    r.skipLabel();
    r.readDouble(v);
}

QString shown(double v) {
    return QLocale().toString(v, 'g', QLocale::FloatingPointShortest);
}

// Names are 1-based for the user: index 0 gives Personnage 1.
QString fighterName(size_t i) {
    return QStringLiteral("Personnage %1").arg(i + 1);
}

QString startName(size_t i) {
    return QStringLiteral("Point de réapparition %1").arg(i + 1);
}

// The same six characters as isspace in the C locale; any of them in the description would split
// it into several words.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

QString refused(const QString &why) {
    return QStringLiteral("Enregistrement du match refusé : ") + why;
}

// The first value that differs between what was meant and what the game reads.
std::optional<QString> firstDifference(const MatchData &meant, const MatchData &read) {
    const auto differs = [](const QString &who, const QString &value) {
        return QStringLiteral("%1 : %2 ne se relit pas tel quel.").arg(who, value);
    };
    const QString match = QStringLiteral("Match");
    if (meant.gameMode != read.gameMode)
        return differs(match, QStringLiteral("le mode de jeu"));
    if (meant.maxFrag != read.maxFrag)
        return differs(match, QStringLiteral("la limite de frags"));
    if (meant.regeneration != read.regeneration)
        return differs(match, QStringLiteral("la régénération"));
    if (meant.description != read.description)
        return differs(match, QStringLiteral("la description"));
    // Counts are compared before the per-item loops, which then index both vectors by the same i.
    if (meant.fighters.size() != read.fighters.size())
        return differs(match, QStringLiteral("le nombre de personnages"));
    for (size_t i = 0; i < meant.fighters.size(); ++i) {
        const MatchFighter &a = meant.fighters[i], &b = read.fighters[i];
        // Doubles are compared exactly, so a coordinate whose written text reads back even
        // slightly different is reported. The first differing field in this order is the one
        // named.
        const std::pair<const char *, bool> same[] = {{"x", a.x == b.x},
                                                      {"y", a.y == b.y},
                                                      {"z", a.z == b.z},
                                                      {"la santé", a.health == b.health},
                                                      {"le type", a.kind == b.kind},
                                                      {"l'arme", a.weapon == b.weapon},
                                                      {"le contrôle", a.control == b.control},
                                                      {"ciblable", a.targetable == b.targetable},
                                                      {"l'équipe", a.team == b.team}};
        for (const auto &[name, equal] : same)
            if (!equal)
                return differs(fighterName(i), QString::fromUtf8(name));
    }
    if (meant.starts.size() != read.starts.size())
        return differs(match, QStringLiteral("le nombre de points de réapparition"));
    for (size_t i = 0; i < meant.starts.size(); ++i) {
        const MatchStart &a = meant.starts[i], &b = read.starts[i];
        const std::pair<const char *, bool> same[] = {{"x", a.x == b.x},
                                                      {"y", a.y == b.y},
                                                      {"z", a.z == b.z},
                                                      {"le cap", a.heading == b.heading}};
        for (const auto &[name, equal] : same)
            if (!equal)
                return differs(startName(i), QString::fromUtf8(name));
    }
    return std::nullopt;
}

} // namespace

MatchRead readMatchData(const std::string &text) {
    MatchRead out;
    MatchData &m = out.data;
    m = MatchData{};
    m.description.clear(); // the game's initial values
    WordReader r(text);
    QStringList notes;
    r.skipLabel();
    r.readInt(m.gameMode);
    r.skipLabel();
    r.readIntStrict(m.maxFrag);
    labelled(r, m.regeneration);
    r.skipLabel();
    // The description is read as one word, with MatchDescriptionMax as its limit.
    r.word(m.description, MatchDescriptionMax);
    int count = 0;
    labelled(r, count);
    // Fighters past MatchMaxFighters are still read but not kept, so the words after them line up
    // with the start-point count. With 12 announced and a limit of 10, all 12 are read and 10
    // kept.
    for (int i = 0; i < count && !r.failed(); ++i) {
        MatchFighter f;
        labelled(r, f.x);
        labelled(r, f.y);
        labelled(r, f.z);
        labelled(r, f.health);
        labelled(r, f.kind);
        labelled(r, f.weapon);
        labelled(r, f.control);
        labelled(r, f.targetable);
        labelled(r, f.team);
        // A fighter cut off half-way is not kept, since the loop breaks before the push.
        if (r.failed())
            break;
        if (m.fighters.size() < size_t(MatchMaxFighters))
            m.fighters.push_back(f);
    }
    if (count > MatchMaxFighters)
        notes << QStringLiteral("le fichier annonce %1 personnages ; le jeu n'en place que %2, "
                                "les autres sont laissés de côté.")
                     .arg(count)
                     .arg(MatchMaxFighters);
    int spawns = 0;
    r.skipLabel();
    // The start count is read only if everything before it succeeded; otherwise spawns stays 0 and
    // no start is read.
    if (!r.failed())
        r.readInt(spawns);
    if (spawns > MatchMaxStarts)
        notes << QStringLiteral("le fichier annonce %1 points de réapparition ; le jeu n'en lit "
                                "que %2.")
                     .arg(spawns)
                     .arg(MatchMaxStarts);
    // Unlike fighters, starts past the limit are not even read, and a negative count becomes 0.
    // For example, 7 with a limit of 5 reads 5.
    spawns = std::clamp(spawns, 0, MatchMaxStarts);
    for (int i = 0; i < spawns && !r.failed(); ++i) {
        MatchStart s;
        labelled(r, s.x);
        labelled(r, s.y);
        labelled(r, s.z);
        labelled(r, s.heading);
        if (!r.failed())
            m.starts.push_back(s);
    }
    // Any failed read makes the result partial. Its note goes first, ahead of the limit notes, and
    // all notes are joined into one line with spaces.
    if (r.failed()) {
        out.whole = false;
        notes.prepend(QStringLiteral("la lecture s'arrête avant la fin (un mot manque ou n'est "
                                     "pas un nombre) ; seules les valeurs lues avant sont "
                                     "gardées."));
    }
    if (!notes.isEmpty())
        out.warning = notes.join(QLatin1Char(' '));
    return out;
}

MatchRead readMatchDataFile(const QString &path) {
    QFile file(path);
    // An unreadable file is marked neither opened nor whole and carries only this warning.
    if (!file.open(QIODevice::ReadOnly)) {
        MatchRead out;
        out.opened = false;
        out.whole = false;
        out.warning =
            QStringLiteral("Impossible de lire le fichier %1.").arg(QDir::toNativeSeparators(path));
        return out;
    }
    const QByteArray bytes = file.readAll();
    MatchRead out = readMatchData(std::string(bytes.constData(), size_t(bytes.size())));
    // Notes from the text are prefixed with the file's path, shown with native separators.
    if (!out.warning.isEmpty())
        out.warning = QStringLiteral("%1 : %2").arg(QDir::toNativeSeparators(path), out.warning);
    return out;
}

std::optional<QString> checkMatchWritable(const MatchData &m) {
    // Numbers are shown in the locale's shortest form, so an int such as gameMode 3 prints as 3.
    const auto outside = [](const QString &who, const QString &what, double v, int lo, int hi) {
        return refused(QStringLiteral("%1 : %2 = %3, hors de %4 à %5.")
                           .arg(who, what, shown(v))
                           .arg(lo)
                           .arg(hi));
    };
    const QString match = QStringLiteral("Match");
    // Checks run in a fixed order and only the first failure is returned: mode, description,
    // counts, then each fighter, then each start.
    if (m.gameMode < 1 || m.gameMode > 2)
        return outside(match, QStringLiteral("mode de jeu"), m.gameMode, 1, 2);
    if (m.description.empty())
        return refused(QStringLiteral("la description est vide ; le jeu en lit un mot."));
    if (m.description.size() > size_t(MatchDescriptionMax))
        return refused(QStringLiteral("la description a %1 caractères ; le jeu en lit %2 au plus.")
                           .arg(m.description.size())
                           .arg(MatchDescriptionMax));
    // A blank inside the description is refused because the game reads one word; with "deux mots"
    // only "deux" would come back.
    if (std::any_of(m.description.begin(), m.description.end(), isBlank))
        return refused(QStringLiteral("la description « %1 » contient un espace ; le jeu n'en "
                                      "lit que le premier mot.")
                           .arg(QString::fromStdString(m.description)));
    if (m.fighters.size() > size_t(MatchMaxFighters))
        return refused(QStringLiteral("%1 personnages ; le jeu en place %2 au plus.")
                           .arg(m.fighters.size())
                           .arg(MatchMaxFighters));
    if (m.starts.size() > size_t(MatchMaxStarts))
        return refused(QStringLiteral("%1 points de réapparition ; le jeu en lit %2 au plus.")
                           .arg(m.starts.size())
                           .arg(MatchMaxStarts));
    const char *const axes[3] = {"x", "y", "z"};
    for (size_t i = 0; i < m.fighters.size(); ++i) {
        const MatchFighter &f = m.fighters[i];
        const double reals[4] = {f.x, f.y, f.z, f.health};
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(reals[k]))
                return refused(
                    QStringLiteral("%1 : %2 n'est pas un nombre fini.")
                        .arg(fighterName(i), QString::fromUtf8(k < 3 ? axes[k] : "santé")));
        if (f.kind < 0 || f.kind >= MatchKinds)
            return outside(fighterName(i), QStringLiteral("type"), f.kind, 0, MatchKinds - 1);
        if (f.weapon < 0 || f.weapon >= MatchWeapons)
            return outside(fighterName(i), QStringLiteral("arme"), f.weapon, 0, MatchWeapons - 1);
        if (f.team < 0 || f.team >= MatchTeams)
            return outside(fighterName(i), QStringLiteral("équipe"), f.team, 0, MatchTeams - 1);
    }
    for (size_t i = 0; i < m.starts.size(); ++i) {
        const MatchStart &s = m.starts[i];
        const double reals[4] = {s.x, s.y, s.z, s.heading};
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(reals[k]))
                return refused(QStringLiteral("%1 : %2 n'est pas un nombre fini.")
                                   .arg(startName(i), QString::fromUtf8(k < 3 ? axes[k] : "cap")));
    }
    // What the game would make of the text, value by value.
    const MatchRead back = readMatchData(encodeMatch(m));
    if (auto difference = firstDifference(m, back.data))
        return refused(*difference);
    return std::nullopt;
}

// Returns nothing on success, and otherwise the refusal from checkMatchWritable or the write
// error. The match is encoded again for the write.
std::optional<QString> saveMatch(const MatchData &m, const QString &path) {
    if (auto problem = checkMatchWritable(m))
        return problem;
    const std::string text = encodeMatch(m);
    return writeFileSafely(path, QByteArray(text.data(), qsizetype(text.size())));
}

} // namespace mapper
