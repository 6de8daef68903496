// The map file both ways.
#include "mapformat/mapformat.h"

#include <cmath>

double wordFromCoordinate(double c) {
    // Ties go to the even word under the default rounding mode.
    return std::nearbyint(c * CoordinateScale + CoordinateOrigin);
}

static double readCoordinate(MapBytes &bytes) {
    const int high = bytes.next();
    return coordinateFromWord(countWord(high, bytes.next()));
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

static void appendWord(std::vector<uint8_t> &out, unsigned w) {
    out.push_back(uint8_t(w / 256));
    out.push_back(uint8_t(w % 256));
}

void appendCount(std::vector<uint8_t> &out, int count) {
    appendWord(out, unsigned(count < 0 ? 0 : count > MaxWord ? MaxWord : count));
}

static void appendCoordinate(std::vector<uint8_t> &out, double c) {
    const double w = wordFromCoordinate(c);
    appendWord(out, !(w >= 0) ? 0u : w > MaxWord ? unsigned(MaxWord) : unsigned(w));
}

void appendBlock(std::vector<uint8_t> &out, const Block &b) {
    for (double c : {b.X1, b.Y1, b.Z1, b.X2, b.Y2, b.Z2})
        appendCoordinate(out, c);
    for (int f = 1; f <= 6; ++f)
        out.insert(out.end(), {uint8_t(b.faces[f].texture), uint8_t(b.faces[f].motion),
                               uint8_t(b.faces[f].spare)});
}
