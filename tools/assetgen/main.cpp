#include "assetgen.h"
#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <run folder>\n");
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
