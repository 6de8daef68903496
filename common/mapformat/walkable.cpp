// The walkable-point test on any pair of block tables.
#include "mapformat/walkable.h"

#include "mapformat/mapformat.h"

// The same bounds for both tables alike.
bool insideBlock(const Block &b, double X, double Y, double Z) {
    return b.X1 <= X && X <= b.X2 && b.Y1 < Y && Y < b.Y2 && b.Z1 < Z && Z < b.Z2;
}

static bool anyContains(const BlockTable &table, double X, double Y, double Z) {
    for (int n = 1; n <= table.count && n <= MaxBlocks; ++n)
        if (insideBlock(table.slots[n], X, Y, Z))
            return true;
    return false;
}

bool walkableIn(const BlockTable &empty, const BlockTable &full, double x, double y, double z) {
    const double X = -x, Y = y, Z = -z;
    return anyContains(empty, X, Y, Z) && !anyContains(full, X, Y, Z);
}
