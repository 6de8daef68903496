// The game's settings file, Config.cfg, and its level list: read as the game
// reads it, and one level row added without touching anything else of it.
#pragma once

#include <QDir>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace mapper {

constexpr int GameMaxLevels = 10;
constexpr int GameNameMax = 39; // a name field of the level list holds 39 characters

struct LevelRow {
    std::string mapFile, matchFile, weaponsFile;
    float gravity = 0.007f;
    int teamPlay = 0; // exactly 1: teams
    int fog = 0;      // exactly 1: fog
    bool operator==(const LevelRow &) const = default;
};

struct LevelList {
    float gameSpeed = 3.0f;
    int hitEffects = 0, spare = 0;
    int levelCount = 0; // as written in the file
    std::vector<LevelRow> rows;
    bool whole = true; // false: the game's reading fails before the last row ends
};

LevelList readLevelList(const std::string &text);

// A level row as Config.cfg holds it, six lines without the last line break.
std::string levelRowText(const LevelRow &row);

struct LevelAdded {
    std::optional<std::string> text; // the new file's text
    QString message;                 // French, why nothing can be added
};

// The text with `row` after the last level row and the level count one more;
// every other byte stays. Refused when the game could not read the result
// back with the old rows and settings and the new row exactly.
LevelAdded addLevelRow(const std::string &config, const LevelRow &row);

// "Ajouter au jeu": reads the file, adds the row and writes it safely.
// Nothing when written, else the message.
std::optional<QString> addLevelToFile(const QString &configPath, const LevelRow &row);

// The name under which the game, started in `gameFolder`, finds `path`: relative,
// with '/'. Nothing when the file lies outside the folder.
std::optional<std::string> nameInGameFolder(const QDir &gameFolder, const QString &path);

} // namespace mapper
