// The PCX skin decoder.
#include "render/assets/texture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    SkinImage skin;
    if (decodePcxSkin(skin, data, size)) {
        if (skin.width < 1 || skin.height < 1 || skin.width > MaxSkinSide ||
            skin.height > MaxSkinSide)
            std::abort();
        // Every index and the palette are readable.
        volatile uint8_t sum =
            skin.indices[size_t(skin.width) * skin.height - 1] + skin.palette[767];
        (void)sum;
    }
    return 0;
}
