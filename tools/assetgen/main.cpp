/*
 * Command-line entry point that picks one of four modes from the argument count and first
 * argument: print every asset name, make icons into a folder, write one named asset, or write all
 * assets into a run folder. Exit status is 0 on success, 1 when writing fails and 2 on bad
 * arguments.
 */
#include "assetgen.h"

#include <cstdio>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: assetgen [--only NAME] <run folder>\n"
                         "       assetgen --list\n"
                         "       assetgen --icons <folder>\n"
                         "NAME is a file's path inside the run folder, as --list prints it.\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    using namespace assetgen;
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const AssetFile &f : allAssets())
            std::printf("%s\n", f.name.c_str());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0)
        return makeIcons(argv[2]) ? 0 : 1;
    // The name must match an entry exactly; on no match every valid name is printed so the caller
    // can correct it.
    if (argc == 4 && std::strcmp(argv[1], "--only") == 0) {
        const AssetList all = allAssets();
        for (const AssetFile &f : all)
            if (f.name == argv[2])
                return writeAssets(argv[3], {f}) ? 0 : 1;
        std::fprintf(stderr, "assetgen: no asset is named %s; the names are:\n", argv[2]);
        for (const AssetFile &f : all)
            std::fprintf(stderr, "  %s\n", f.name.c_str());
        return 2;
    }
    // A lone argument that starts with a dash is an unknown option, not a run folder.
    if (argc != 2 || argv[1][0] == '-')
        return usage();
    return writeAssets(argv[1], allAssets()) ? 0 : 1;
}
