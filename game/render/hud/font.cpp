// Drawing of the bitmap font.
#include "render/hud/font.h"

#include "render/assets/catalogue.h"
#include "rules/hud/hudtext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdarg>
#include <vector>

unsigned int fontBase = 0;

// Gives the loaded font picture its mask as an alpha channel, so a glyph's
// dark outline can darken the wall behind it rather than vanish in the
// additive blend. The colours stay as they are: over black they already are
// the glyph's colour times its opacity.
static void maskFontPicture() {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0)
        return;
    std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3), rgba(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + c] = rgb[i * 3 + c];
        rgba[i * 4 + 3] = fontTexelAlpha(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void buildFont() {
    fontBase = glGenLists(FontLists);
    glBindTexture(GL_TEXTURE_2D, generalTextures[FontTexture]);
    maskFontPicture();
    for (int n = 0; n < FontLists; ++n) {
        const GlyphWindow g = glyphWindow(n);
        glNewList(fontBase + n, GL_COMPILE);
        // A glyph covers its advance exactly: neighbours meet without overlapping.
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2d(g.left + g.width, g.top);
        glVertex2i(GlyphAdvance, 0);
        glTexCoord2d(g.left, g.top);
        glVertex2i(0, 0);
        glTexCoord2d(g.left + g.width, g.top - g.height);
        glVertex2i(GlyphAdvance, GlyphUnitsHigh);
        glTexCoord2d(g.left, g.top - g.height);
        glVertex2i(0, GlyphUnitsHigh);
        glEnd();
        glTranslated(GlyphAdvance, 0, 0);
        glEndList();
    }
}

bool printText(int x, int y, int set, const char *format, ...) {
    glBindTexture(GL_TEXTURE_2D, generalTextures[FontTexture]);
    if (!format)
        return true;
    char text[TextBufferSize];
    va_list args;
    va_start(args, format);
    const bool whole = formatText(text, format, args);
    va_end(args);

    // The glyphs go over what is drawn, their outline darkening it, whatever
    // blending the caller chose; decal would drop the picture's mask, replace
    // keeps it and shows the picture's own colours just as decal does.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLint mode = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    if (mode == GL_DECAL)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
    glTranslated(x, y, -500);
    glRotatef(180, 0, 0, 1);
    glRotatef(180, 0, 1, 0);
    // Codes whose list lies outside the font would call someone else's
    // display list; they are drawn as the set's space.
    unsigned short lists[TextBufferSize];
    int count = 0;
    for (const char *c = text; *c; ++c) {
        const int n = glyphList(static_cast<unsigned char>(*c), set);
        lists[count++] =
            static_cast<unsigned short>(n >= 0 && n < FontLists ? n : glyphList(' ', set));
    }
    glListBase(fontBase);
    glCallLists(count, GL_UNSIGNED_SHORT, lists);
    glPopAttrib();
    glDisable(GL_TEXTURE_2D);
    return whole;
}
