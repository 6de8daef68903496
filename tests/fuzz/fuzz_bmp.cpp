// BMP decoding for the textures: a picture of 1..4096 a side, or refused.
#include "render/assets/texture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    BmpPicture picture;
    if (decodeBmp(data, size, picture)) {
        if (picture.width < 1 || picture.height < 1 || picture.width > MaxPictureSide ||
            picture.height > MaxPictureSide || !picture.rgb)
            std::abort();
        volatile uint8_t last = picture.rgb.get()[size_t(picture.width) * picture.height * 3 - 1];
        (void)last;
    }
    return 0;
}
