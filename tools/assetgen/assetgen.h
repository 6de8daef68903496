// The asset pack generator: each maker writes its share of the run folder.
#pragma once
#include <string>

namespace assetgen {
void makePictures(const std::string &outDir); // pictures.cpp: walls, sky, effects, title, BG, editor
void makeFont(const std::string &outDir);     // font.cpp: Textures/Font.bmp
void makeModels(const std::string &outDir);   // models.cpp: MD2 + PCX + BMP triples
void makeSounds(const std::string &outDir);   // sounds.cpp: the WAV effects
void makeMusic(const std::string &outDir);    // music.cpp: Sounds/music.s3m
void makeLevels(const std::string &outDir);   // levels.cpp: Config.cfg, match/weapons files, maps
void makeIcons(const std::string &outDir);    // icons.cpp: hicolor/<n>x<n>/apps/*.png for the desktop
} // namespace assetgen
