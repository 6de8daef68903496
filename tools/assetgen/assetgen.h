// The asset pack generator: every file of the run folder, each with its maker.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// One file of the run folder.
struct AssetFile {
    std::string name; // path inside the run folder, e.g. "Textures/wall01.bmp"
    std::function<std::vector<uint8_t>()> make;
};
using AssetList = std::vector<AssetFile>;

AssetList levelAssets();   // levels.cpp: Config.cfg, match/weapons files, maps
AssetList pictureAssets(); // pictures.cpp: walls, sky, effects, title, BG, editor
AssetList fontAssets();    // pictures.cpp: Textures/Font.bmp
AssetList modelAssets();   // models.cpp: MD2 + PCX + BMP triples
AssetList soundAssets();   // sounds.cpp: the WAV effects
AssetList musicAssets();   // music.cpp: Sounds/music.s3m
// Every file, in the order they are written.
AssetList allAssets();

// Writes each file of the list under outDir; every file that cannot be
// written is named on stderr. False when any failed.
bool writeAssets(const std::string &outDir, const AssetList &files);

bool makeLevels(const std::string &outDir);
bool makePictures(const std::string &outDir);
void makeFont(const std::string &outDir); // font.cpp
bool makeModels(const std::string &outDir);
bool makeSounds(const std::string &outDir);
bool makeMusic(const std::string &outDir);
bool makeIcons(const std::string &outDir); // icons.cpp: hicolor/<n>x<n>/apps/*.png for the desktop

// A value several files are cut from (a model's mesh and skins, a level
// set), made by the first of them that needs it and then shared.
template <class T> std::function<const T &()> sharedOnce(std::function<T()> make) {
    auto value = std::make_shared<std::optional<T>>();
    return [value, make = std::move(make)]() -> const T & {
        if (!*value)
            value->emplace(make());
        return **value;
    };
}

} // namespace assetgen
