// The map file reader and the two block tables.
#include "rules/world/map.h"

#include "platform/platform.h"
#include "platform/wholefile.h"

#include <string>
#include <vector>

BlockTable emptyBlocks;
BlockTable fullBlocks;

static double readCoordinate(MapBytes &bytes) {
    const int high = bytes.next();
    return coordinateWord(high, bytes.next());
}

static void readBlock(MapBytes &bytes, Block &b) {
    b.X1 = readCoordinate(bytes);
    b.Y1 = readCoordinate(bytes);
    b.Z1 = readCoordinate(bytes);
    b.X2 = readCoordinate(bytes);
    b.Y2 = readCoordinate(bytes);
    b.Z2 = readCoordinate(bytes);
    for (int f = 1; f <= 6; ++f) {
        b.faces[f].texture = bytes.next();
        b.faces[f].motion = bytes.next();
        b.faces[f].spare = bytes.next();
    }
}

// One counted list; returns the count the file announced.
static int readList(MapBytes &bytes, BlockTable &table) {
    const int high = bytes.next();
    const int announced = countWord(high, bytes.next());
    Block spill;
    for (int n = 1; n <= announced; ++n) {
        // Past the table and past the end of the file nothing more can change.
        if (n > MaxBlocks && bytes.atEnd())
            break;
        readBlock(bytes, n <= MaxBlocks ? table.slots[n] : spill);
    }
    // Readers stop at the count, so it must never name a slot the table lacks.
    table.count = announced < 0 ? 0 : announced > MaxBlocks ? MaxBlocks : announced;
    return announced;
}

MapReadResult readMapBytes(MapBytes &bytes, BlockTable &empty, BlockTable &full) {
    MapReadResult r;
    r.emptyAnnounced = readList(bytes, empty);
    r.fullAnnounced = readList(bytes, full);
    return r;
}

void loadMap(const char *fileName) {
    std::vector<uint8_t> data;
    if (!platform::readWholeFile(fileName, MaxMapBytes, data)) {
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
