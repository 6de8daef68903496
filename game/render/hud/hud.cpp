// Drawing of the HUD lines and the crosshair.
#include "render/hud/hud.h"

#include "render/assets/catalogue.h"
#include "render/hud/font.h"
#include "render/hud/screens.h"
#include "rules/hud/hudtext.h"
#include "rules/session/session.h"

#include <GL/gl.h>

// Screen-space text and marks sit hundreds of units "away": fog would wash
// them into grey blocks on foggy levels, so it is held off while they draw.
class FogOff {
  public:
    // Records whether fog was on before turning it off, so the destructor turns it back on only in
    // that case; a caller that had fog off keeps it off.
    FogOff() : was_(glIsEnabled(GL_FOG)) { glDisable(GL_FOG); }
    ~FogOff() {
        if (was_)
            glEnable(GL_FOG);
    }
    // Not copyable, so exactly one object restores the fog state it saw.
    FogOff(const FogOff &) = delete;
    FogOff &operator=(const FogOff &) = delete;

  private:
    GLboolean was_;
};

void drawHud(const Scene &scene) {
    const FogOff noFog;
    const HudValues &v = scene.hud;
    // Turned off so the scene never hides the lines, and turned back on at the end whether or not
    // it was on before.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(0.9f, 0, 0);
    printText(-390, -280, 1, "%s", healthLine(v.health).c_str());
    printText(-390, -260, 1, "%s", energyLine(v.energy).c_str());
    printText(-390, -240, 1, "%s", fragLine(v.frags).c_str());
    glDisable(GL_BLEND);
    // The end-of-match screen clears the view before drawing, which wipes the three lines just
    // printed.
    if (scene.screen.gameState == Waiting)
        drawWaitingOverlay(scene.screen);
    else if (scene.screen.gameState == MatchOver)
        drawMatchOverScreen(scene.screen);
    // Printed after the screens, so the notice also shows over the end-of-match screen.
    if (v.health <= 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        printText(0, 30, 1, "VOUS ETES MORT !!!");
        glDisable(GL_BLEND);
    }
    glEnable(GL_DEPTH_TEST);
}

// Lines over the view, added to it and never hidden by it.
static void beginLines() {
    // endLines turns depth testing back on whether or not it was on before beginLines.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
}

static void endLines() {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void drawScoreboard(const Scene &scene) {
    const FogOff noFog;
    beginLines();
    glColor3f(1.0f, 0.85f, 0.3f);
    // Each line sits 22 units below the one before it: the title at 200, then 178, then 156, and
    // so on.
    int y = 200;
    printText(-250, y, 1, "Tableau des scores");
    glColor3f(0.9f, 0.9f, 0.9f);
    for (const std::string &line : scene.hud.scoreboard) {
        y -= 22;
        printText(-250, y, 0, "%s", line.c_str());
    }
    endLines();
}

void drawChat(const Scene &scene) {
    const HudValues &v = scene.hud;
    // With nothing said and nothing being typed, it returns before touching any GL state.
    if (v.chat.empty() && !v.saying)
        return;
    const FogOff noFog;
    beginLines();
    glColor3f(0.9f, 0.9f, 0.9f);
    // The oldest line sits at 270, and each later one is 20 units lower.
    int y = 270;
    for (const std::string &line : v.chat) {
        printText(-390, y, 0, "%s", line.c_str());
        y -= 20;
    }
    if (v.saying) {
        glColor3f(1.0f, 0.85f, 0.3f);
        // The typed line is followed by an underscore.
        printText(-390, -215, 0, "%s_", v.sayLine.c_str());
    }
    endLines();
}

void drawCrosshair() {
    const FogOff noFog;
    glDisable(GL_DEPTH_TEST);
    // Loading the identity drops the camera, so the 2 by 2 square at z = -35 always sits at the
    // centre of the view.
    glLoadIdentity();
    glTranslated(0, 0, -35);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, generalTextures[CrosshairTexture]);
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
