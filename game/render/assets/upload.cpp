#include "render/assets/upload.h"

#include <cstddef>

#include <GL/gl.h>
#include <GL/glu.h>

// GLU scales a picture that is not a power of two, or too big for the GL, before
// it builds the chain; only pictures it would take as they are skip it.
static bool takenAsItIs(int width, int height) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return isPowerOfTwo(width) && isPowerOfTwo(height) && width <= largest && height <= largest;
}

void uploadPicture(unsigned int *table, int slot, const uint8_t *rgb, int width, int height,
                   const std::vector<MipLevel> *levels) {
    glGenTextures(1, &table[slot]);
    glBindTexture(GL_TEXTURE_2D, table[slot]);
    // Rows are packed: a width that is not a multiple of four must not be read
    // as padded rows.
    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (takenAsItIs(width, height)) {
        std::vector<MipLevel> built;
        if (!levels || (levels->empty() && (width > 1 || height > 1))) {
            built = buildMipChain(rgb, width, height);
            levels = &built;
        }
        glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        for (size_t n = 0; n < levels->size(); ++n) {
            const MipLevel &l = (*levels)[n];
            glTexImage2D(GL_TEXTURE_2D, GLint(n + 1), 3, l.width, l.height, 0, GL_RGB,
                         GL_UNSIGNED_BYTE, l.rgb.data());
        }
    } else {
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
