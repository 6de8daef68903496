// Mapper's two match-file readers: the Personnage header and the actor entries.
#include "matchfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    mapper::PersoValues values;
    mapper::readPersoHeader(text, values);
    const mapper::MatchActors actors = mapper::readMatchActors(text);
    if (actors.actorsRead < 0 || actors.actorsRead > mapper::MaxMatchEntries)
        std::abort();
    return 0;
}
