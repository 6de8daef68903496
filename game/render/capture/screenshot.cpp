// The screenshot of the game window, as a binary PPM picture.
#include "render/capture/screenshot.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

void saveScreenshot(const char *fileName, int width, int height) {
    const int w = width > 0 ? width : 0;
    const int h = height > 0 ? height : 0;
    const size_t rowBytes = size_t(w) * 3;
    unsigned char *pixels = nullptr;
    if (w > 0 && h > 0) {
        pixels = static_cast<unsigned char *>(std::calloc(size_t(h), rowBytes));
        if (!pixels)
            return;
    }
    std::FILE *file = fileName ? std::fopen(fileName, "wb") : nullptr;
    if (!file) {
        std::free(pixels);
        return;
    }
    char header[64];
    const int length = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", w, h);
    std::fwrite(header, 1, size_t(length), file);
    if (pixels) {
        // Rows of an odd width are not a multiple of four bytes: read them packed.
        GLint oldAlignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
        for (int row = h - 1; row >= 0; --row)
            std::fwrite(pixels + size_t(row) * rowBytes, 1, rowBytes, file);
        std::free(pixels);
    }
    std::fclose(file);
}
