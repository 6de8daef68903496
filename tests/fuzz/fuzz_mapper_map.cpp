// Mapper's map reader, both as "Ouvrir" (replace) and as "&Importer" (append).
#include "mapfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    static mapper::Document doc;
    mapper::decodeMap(bytes, doc, false);
    mapper::decodeMap(bytes, doc, true);
    for (const auto &list : doc.lists)
        if (list.count < 0 || list.count > mapper::MaxBlocks)
            std::abort();
    return 0;
}
