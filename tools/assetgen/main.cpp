#include "assetgen.h"
#include <cstdio>

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        assetgen::makeIcons(argv[2]);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <run folder> | assetgen --icons <folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    assetgen::makeLevels(out);
    assetgen::makePictures(out);
    assetgen::makeFont(out);
    assetgen::makeModels(out);
    assetgen::makeSounds(out);
    assetgen::makeMusic(out);
    return 0;
}
