// The game's map reader: any bytes end in two bounded block tables.
#include "rules/world/map.h"

#include <cstdlib>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    MapBytes bytes(data, size);
    const MapReadResult r = readMapBytes(bytes, emptyBlocks, fullBlocks);
    for (const BlockTable *t : {&emptyBlocks, &fullBlocks})
        if (t->count < 0 || t->count > MaxBlocks)
            std::abort();
    (void)r;
    return 0;
}
