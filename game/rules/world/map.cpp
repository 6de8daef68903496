// The game's two block tables, filled from the map file.
#include "rules/world/map.h"

#include "platform/platform.h"
#include "platform/wholefile.h"

#include <string>
#include <vector>

BlockTable emptyBlocks;
BlockTable fullBlocks;

// Reads at most MaxMapBytes of the file.
void loadMap(const char *fileName) {
    std::vector<uint8_t> data;
    if (!platform::readWholeFile(fileName, MaxMapBytes, data)) {
        // Both tables are emptied so that a failed load plays an empty map instead of keeping the
        // previous one's blocks.
        emptyBlocks.count = 0;
        fullBlocks.count = 0;
        platform::showMessage(std::string("Impossible d'ouvrir le fichier de carte ") +
                                  (fileName ? fileName : "") + ".\n",
                              "Erreur", platform::Icon::Stop);
        return;
    }
    MapBytes bytes(data.data(), data.size());
    readMapBytes(bytes, emptyBlocks, fullBlocks);
}
