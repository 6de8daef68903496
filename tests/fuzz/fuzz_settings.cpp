// The settings file (Config.cfg) and its level list.
#include "memfile.h"
#include "rules/config/config.h"

#include <cstring>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Kept across runs: fill truncates the same in-memory file before writing each input.
    static MemoryFile file;
    readSettingsFile(file.fill(data, size));
    if (settings.levelCount < 0 || settings.levelCount > MaxLevels)
        std::abort();
    // Every one of the MaxLevels slots is checked, not only the first levelCount. Each of its
    // three names must end within NameSize bytes.
    for (int i = 0; i < MaxLevels; ++i)
        for (const char *name : {settings.levels[i].mapFile, settings.levels[i].matchFile,
                                 settings.levels[i].weaponsFile})
            if (!std::memchr(name, 0, NameSize))
                std::abort();
    return 0;
}
