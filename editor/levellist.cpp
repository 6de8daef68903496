/*
 * Reads, extends and writes the level list of the game's Config.cfg. readLevelList parses four
 * labelled header values and then up to GameMaxLevels rows with a word reader. addLevelRow checks
 * the new row, splices it in after the last existing row at word positions found by wordSpans, and
 * raises the count word. It accepts the result only if reading it back gives the old list plus the
 * new row. addLevelToFile wraps this between reading the file and writing it back, and
 * nameInGameFolder turns a path into a name relative to the game folder.
 */
#include "levellist.h"

#include "safefile.h"
#include "text/words.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace mapper {

namespace {

using text::WordReader;

// The six ASCII blanks that separate words in the splice; any other byte, including non-ASCII
// ones, counts as part of a word.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Where each word of the text starts and ends.
std::vector<std::pair<size_t, size_t>> wordSpans(const std::string &text) {
    // Spans are half-open [start, end). For "  ab c" the result is (2,4) and (5,6), and empty or
    // blank-only text gives no spans.
    std::vector<std::pair<size_t, size_t>> spans;
    size_t p = 0;
    while (p < text.size()) {
        while (p < text.size() && isBlank(text[p]))
            ++p;
        if (p >= text.size())
            break;
        const size_t start = p;
        while (p < text.size() && !isBlank(text[p]))
            ++p;
        spans.emplace_back(start, p);
    }
    return spans;
}

// The shortest text std::to_chars gives for the float, with no fixed digit count; 0.002f becomes
// "0.002".
std::string real(float v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

QString refused(const QString &why) {
    return QStringLiteral("Niveau non ajouté : ") + why;
}

// Checks one name in the order empty, too long, blank inside. It returns the refusal for the first
// rule broken, or nullopt when the name is usable.
std::optional<QString> badName(const char *what, const std::string &name) {
    const QString shown = QString::fromStdString(name);
    if (name.empty())
        return refused(QStringLiteral("le fichier %1 n'est pas choisi.").arg(QLatin1String(what)));
    if (name.size() > size_t(GameNameMax))
        return refused(QStringLiteral("le nom du fichier %1 « %2 » a %3 caractères ; le jeu en "
                                      "lit %4 au plus.")
                           .arg(QLatin1String(what), shown)
                           .arg(name.size())
                           .arg(GameNameMax));
    if (std::any_of(name.begin(), name.end(), isBlank))
        return refused(QStringLiteral("le nom du fichier %1 « %2 » contient un espace ; le jeu "
                                      "n'en lit que le premier mot.")
                           .arg(QLatin1String(what), shown));
    return std::nullopt;
}

} // namespace

LevelList readLevelList(const std::string &text) {
    LevelList list;
    WordReader r(text);
    // Each labelled value is a label word, which is skipped, followed by a number; if constexpr
    // picks readFloat for float fields and readInt for int fields.
    const auto labelled = [&](auto &v) {
        r.skipLabel();
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
            r.readFloat(v);
        else
            r.readInt(v);
    };
    labelled(list.gameSpeed);
    labelled(list.hitEffects);
    labelled(list.spare);
    labelled(list.levelCount);
    // A negative count reads no rows, and a count above GameMaxLevels reads only GameMaxLevels
    // rows, while levelCount keeps the value as written.
    const int count = std::clamp(list.levelCount, 0, GameMaxLevels);
    for (int i = 0; i < count; ++i) {
        LevelRow row;
        for (std::string *name : {&row.mapFile, &row.matchFile, &row.weaponsFile}) {
            r.skipLabel();
            r.word(*name, size_t(GameNameMax));
        }
        labelled(row.gravity);
        labelled(row.teamPlay);
        labelled(row.fog);
        list.rows.push_back(row);
    }
    // whole is false when the reader failed anywhere, including on a missing word in the last row.
    list.whole = !r.failed();
    return list;
}

std::string levelRowText(const LevelRow &row) {
    return "Map " + row.mapFile + "\nMatch " + row.matchFile + "\nWeapons " + row.weaponsFile +
           "\nGravity " + real(row.gravity) + "\nTeamPlay " + std::to_string(row.teamPlay) +
           "\nFog " + std::to_string(row.fog);
}

// Every check comes before any edit. An unreadable file, a full list, a bad name or a non-finite
// gravity each return a message and no text.
LevelAdded addLevelRow(const std::string &config, const LevelRow &row) {
    const LevelList old = readLevelList(config);
    if (!old.whole)
        return {std::nullopt, refused(QStringLiteral("Config.cfg ne se lit pas jusqu'au bout "
                                                     "(un mot manque ou n'est pas un nombre) ; "
                                                     "corrigez-le d'abord."))};
    if (old.levelCount >= GameMaxLevels)
        return {std::nullopt, refused(QStringLiteral("la liste compte déjà %1 niveaux, le jeu "
                                                     "n'en lit pas davantage.")
                                          .arg(old.levelCount))};
    for (const auto &[what, name] :
         {std::pair{"carte", &row.mapFile}, std::pair{"match", &row.matchFile},
          std::pair{"armes", &row.weaponsFile}})
        if (auto problem = badName(what, *name))
            return {std::nullopt, *problem};
    if (!std::isfinite(row.gravity))
        return {std::nullopt, refused(QStringLiteral("la gravité n'est pas un nombre fini."))};

    // The count is the eighth word; the rows follow it, twelve words each.
    const int rowsBefore = std::max(old.levelCount, 0);
    const auto spans = wordSpans(config);
    // lastWord is the fog value of the last row, or the count word itself when there are no rows;
    // with 2 rows it is 7 + 24 = 31. Every byte outside the count word is copied unchanged, and
    // anything after the list stays after the new row. A negative count is rewritten as 1.
    const size_t countWord = 7, lastWord = countWord + 12 * size_t(rowsBefore);
    std::string text =
        config.substr(0, spans[countWord].first) + std::to_string(rowsBefore + 1) +
        config.substr(spans[countWord].second, spans[lastWord].second - spans[countWord].second) +
        "\n\n" + levelRowText(row) + config.substr(spans[lastWord].second);
    // When the last word ends the file, a newline is added so the file still ends with a line
    // break.
    if (spans[lastWord].second == config.size())
        text += "\n";

    // Reading the result back must give exactly the old rows plus the new one, with the same
    // header values; any difference refuses, so text is only returned when this reader gets back
    // what was meant.
    const LevelList back = readLevelList(text);
    std::vector<LevelRow> meant = old.rows;
    meant.push_back(row);
    if (!back.whole || back.rows != meant || back.gameSpeed != old.gameSpeed ||
        back.hitEffects != old.hitEffects || back.spare != old.spare)
        return {std::nullopt, refused(QStringLiteral("le jeu ne relirait pas Config.cfg tel "
                                                     "qu'il doit être ; il n'est pas modifié."))};
    return {text, QString()};
}

// The file is read as raw bytes and passed on untouched, so the splice keeps the file's encoding.
// A refusal from addLevelRow is returned as it is; on success the result of writeFileSafely is
// returned.
std::optional<QString> addLevelToFile(const QString &configPath, const LevelRow &row) {
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly))
        return refused(
            QStringLiteral("impossible de lire %1.").arg(QDir::toNativeSeparators(configPath)));
    const QByteArray bytes = file.readAll();
    file.close();
    const LevelAdded added = addLevelRow(std::string(bytes.constData(), size_t(bytes.size())), row);
    if (!added.text)
        return added.message;
    return writeFileSafely(configPath,
                           QByteArray(added.text->data(), qsizetype(added.text->size())));
}

std::optional<std::string> nameInGameFolder(const QDir &gameFolder, const QString &path) {
    const QString relative =
        QDir::cleanPath(gameFolder.relativeFilePath(QFileInfo(path).absoluteFilePath()));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) ||
        relative.startsWith(QLatin1String("../")) || relative == QLatin1String(".."))
        return std::nullopt;
    return relative.toStdString();
}

} // namespace mapper
