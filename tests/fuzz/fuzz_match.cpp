// The game's match file reader (Game.cfg), as loadLevel runs it.
#include "memfile.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // One in-memory file serves every input, and fill truncates and rewrites it on each run.
    static MemoryFile file;
    resetMatch();
    readMatchFile(file.fill(data, size));
    // Besides the counts, Description must hold a zero byte within DescriptionSize, so it still
    // reads as a terminated string.
    if (match.actorCount < 0 || match.actorCount > MaxActors || thisLevel.spawnCount < 0 ||
        thisLevel.spawnCount > MaxSpawnPoints ||
        !std::memchr(thisLevel.Description, 0, DescriptionSize))
        std::abort();
    return 0;
}
