// The settings file (Config.cfg) and its level list.
#include "memfile.h"
#include "rules/config/config.h"

#include <cstring>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static MemoryFile file;
    readSettingsFile(file.fill(data, size));
    if (levelCount < 0 || levelCount > MaxLevels)
        std::abort();
    for (int i = 0; i < MaxLevels; ++i)
        for (const char *name : {levels[i].mapFile, levels[i].matchFile, levels[i].weaponsFile})
            if (!std::memchr(name, 0, NameSize))
                std::abort();
    return 0;
}
