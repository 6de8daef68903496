// Drawing of the bitmap font, the HUD lines and the crosshair.
#include "effects/hud.h"

#include "actors/actors.h"
#include "actors/scoring.h"
#include "assets/catalogue.h"
#include "config/config.h"
#include "effects/hudtext.h"
#include "shell/screens.h"
#include "shell/shell.h"

#include <GL/gl.h>
#include <cstdarg>

// Stays 0 until buildFont has reserved FontLists consecutive display lists.
unsigned int fontBase = 0;

void buildFont() {
    fontBase = glGenLists(FontLists);
    glBindTexture(GL_TEXTURE_2D, generalTextures[3]);
    // Each list draws one 16-by-16 glyph quad from its texture window. Because the list ends by
    // moving right GlyphAdvance units, calling the lists in a row lays text out left to right.
    for (int n = 0; n < FontLists; ++n) {
        const GlyphWindow g = glyphWindow(n);
        glNewList(fontBase + n, GL_COMPILE);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2d(g.left + g.width, g.top);
        glVertex2i(16, 0);
        glTexCoord2d(g.left, g.top);
        glVertex2i(0, 0);
        glTexCoord2d(g.left + g.width, g.top - g.height);
        glVertex2i(16, 16);
        glTexCoord2d(g.left, g.top - g.height);
        glVertex2i(0, 16);
        glEnd();
        // This translation is recorded in the list, so it stays in the modelview after each call.
        // printText resets the matrix with glLoadIdentity before drawing.
        glTranslated(GlyphAdvance, 0, 0);
        glEndList();
    }
}

bool printText(int x, int y, int set, const char *format, ...) {
    glBindTexture(GL_TEXTURE_2D, generalTextures[3]);
    // A null format still binds the font texture and returns true.
    if (!format)
        return true;
    char text[TextBufferSize];
    va_list args;
    va_start(args, format);
    const bool whole = formatText(text, format, args);
    va_end(args);

    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
    glTranslated(x, y, -500);
    // The two half turns together keep x and flip y and z, so the glyph rows drawn from y 0 to 16
    // run down the screen.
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
    // The list numbers are offsets from fontBase, given as unsigned shorts, one per character.
    glCallLists(count, GL_UNSIGNED_SHORT, lists);
    glDisable(GL_TEXTURE_2D);
    // Passes on formatText's result.
    return whole;
}

// Screen-space text and marks sit hundreds of units "away": fog would wash
// them into grey blocks on foggy levels, so it is held off while they draw.
class FogOff {
  public:
    FogOff() : was_(glIsEnabled(GL_FOG)) { glDisable(GL_FOG); }
    ~FogOff() {
        if (was_)
            glEnable(GL_FOG);
    }
    FogOff(const FogOff &) = delete;
    FogOff &operator=(const FogOff &) = delete;

  private:
    GLboolean was_;
};

// Depth testing is off so the HUD lies over the scene. GL_ONE, GL_ONE blending adds the red text
// onto the image. Depth testing is switched back on at the end whatever it was before.
void drawHud() {
    const FogOff noFog;
    const Actor &v = actors[viewActor];
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(0.9f, 0, 0);
    printText(-390, -280, 1, "%s", healthLine(v.health).c_str());
    printText(-390, -260, 1, "%s", energyLine(v.energy).c_str());
    printText(-390, -240, 1, "%s", fragLine(hudFragCount(v, teamPlay, teamFrags, 4)).c_str());
    glDisable(GL_BLEND);
    if (gameState == Waiting)
        drawWaitingOverlay();
    else if (gameState == MatchOver)
        drawMatchOverScreen();
    // The death line uses alpha-weighted additive blending and is drawn after any waiting or
    // match-over screen.
    if (v.health <= 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        printText(0, 30, 1, "VOUS ETES MORT !!!");
        glDisable(GL_BLEND);
    }
    glEnable(GL_DEPTH_TEST);
}

// Draws a two-unit textured square at depth -35 with alpha-weighted additive blending, then
// restores depth testing.
void drawCrosshair() {
    const FogOff noFog;
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glTranslated(0, 0, -35);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, generalTextures[4]);
    glBegin(GL_QUADS);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}
