// The whole pack as one list of files, and the writer every run goes through.
#include "assetgen.h"
#include "image.h"

#include <cstdio>

namespace assetgen {

AssetList allAssets() {
    AssetList all;
    for (AssetList part : {levelAssets(), pictureAssets(), fontAssets(), modelAssets(),
                           soundAssets(), musicAssets()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

bool writeAssets(const std::string &outDir, const AssetList &files) {
    bool ok = true;
    for (const AssetFile &f : files) {
        const std::string path = outDir + "/" + f.name;
        std::string why;
        if (!writeFile(path, f.make(), &why)) {
            std::fprintf(stderr, "assetgen: cannot write %s (%s)\n", path.c_str(), why.c_str());
            ok = false;
        }
    }
    return ok;
}

bool makeLevels(const std::string &outDir) {
    return writeAssets(outDir, levelAssets());
}
bool makePictures(const std::string &outDir) {
    return writeAssets(outDir, pictureAssets());
}
bool makeModels(const std::string &outDir) {
    return writeAssets(outDir, modelAssets());
}
bool makeSounds(const std::string &outDir) {
    return writeAssets(outDir, soundAssets());
}
bool makeMusic(const std::string &outDir) {
    return writeAssets(outDir, musicAssets());
}

} // namespace assetgen
