// The weapons file (wearpon.cfg): row 0, the bare hand, is never filled.
#include "memfile.h"
#include "rules/config/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static MemoryFile file;
    readWeaponsFile(file.fill(data, size));
    const WeaponRow &hand = thisLevel.weaponRows[0];
    if (hand.energyCost != 0 || hand.speed != 0 || hand.damage != 0)
        std::abort();
    return 0;
}
