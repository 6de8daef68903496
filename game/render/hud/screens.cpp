// The title frame, the waiting overlay and the end-of-match screen.
#include "render/hud/screens.h"

#include "render/actors/md2draw.h"
#include "render/assets/catalogue.h"
#include "render/hud/font.h"
#include "render/hud/quad.h"
#include "rules/hud/hudtext.h"
#include "rules/session/session.h"

#include <GL/gl.h>
#include <cstring>

static void sphereMapping(bool on) {
    if (on) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

// The logo's first frame turned by titleAngle, environment-mapped. Unlike the
// fighters and weapons it gets no quarter turn of its own: the spin alone sets
// which way it faces.
static void drawSpinningLogo(float angle) {
    sphereMapping(true);
    glBindTexture(GL_TEXTURE_2D, logoTexture[0]);
    glEnable(GL_DEPTH_TEST);
    glRotatef(angle, 0, 1, 0);
    drawModelFrame(logoModel, 0);
    glRotatef(-angle, 0, 1, 0);
    sphereMapping(false);
}

// The logo turned once more by titleAngle.
static void drawTitleLogo(float angle) {
    // Decal stays in force for the rest of the run: from now on every texture
    // shows its own colours.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glEnable(GL_TEXTURE_2D);
    drawSpinningLogo(angle);
    glDisable(GL_TEXTURE_2D);
}

void drawTitleFrame(const ScreenState &screen) {
    if (!screen.assetsReady)
        return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glLoadIdentity();
    glTranslated(0, 0, -0.5);
    glRotatef(screen.titleAngle, 0, 1, 0);
    drawTitleLogo(screen.titleAngle);
    glRotatef(-screen.titleAngle, 0, 1, 0);
    glClear(GL_DEPTH_BUFFER_BIT);

    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, generalTextures[TitleTexture]);
    glLoadIdentity();
    glTranslated(0, 0, -2);
    drawUnitQuad();
    glDisable(GL_BLEND);
}

void drawNoticeLine(const char *text) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor3f(1, 1, 1);
    const int width = int(std::strlen(text)) * GlyphAdvance;
    printText(-width / 2, -250, 1, "%s", text);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

const char *waitingPrompt = "Sauter pour commencer";
const char *endPrompt = "Sauter pour recommencer";

void drawWaitingOverlay(const ScreenState &screen) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    printText(0, 0, 1, "%s", waitingPrompt);
    printText(0, 30, 1, "%s", screen.description.c_str());
    glDisable(GL_BLEND);
}

// Half the end picture's width: wide enough that "Sauter pour recommencer",
// running right from the centre, ends inside it (324 of 362 text units), and
// narrower than the view at every launcher resolution.
constexpr float EndPictureHalfWidth = 1.45f;

static void drawEndPicture() {
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, generalTextures[EndPictureTexture]);
    // Laid along the other diagonal: its s axis runs up the screen. The wall
    // picture repeats across the extra width rather than stretch.
    const float t0 = 0.5f - EndPictureHalfWidth / 2, t1 = 0.5f + EndPictureHalfWidth / 2;
    glBegin(GL_QUADS);
    glTexCoord2f(0, t0);
    glVertex2f(-EndPictureHalfWidth, -1);
    glTexCoord2f(0, t1);
    glVertex2f(EndPictureHalfWidth, -1);
    glTexCoord2f(1, t1);
    glVertex2f(EndPictureHalfWidth, 1);
    glTexCoord2f(1, t0);
    glVertex2f(-EndPictureHalfWidth, 1);
    glEnd();
}

static void drawEndLogo(float angle) {
    glPushMatrix();
    glTranslated(0, 0.75, 0); // above the texts, at the top of the picture
    drawSpinningLogo(angle);
    glPopMatrix();
}

// The winner stands and breathes through its "stand" frames, dead or alive.
static void drawWinnerModel(int kind, int frame) {
    glTranslated(-0.45, 0, 0); // left of the texts, which run right from the centre
    glRotatef(200, 0, 1, 0);
    glTranslated(0, 0, 0.5);
    drawCharacterModel(kind, frame);
}

// Clears the view only: with two players, the other view stays as drawn.
static void clearView() {
    GLint view[4] = {};
    glGetIntegerv(GL_VIEWPORT, view);
    glScissor(view[0], view[1], view[2], view[3]);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void drawMatchOverScreen(const ScreenState &screen) {
    clearView();
    // The picture, logo and model stand in a frame of their own in front of
    // the viewer, where they can be seen, rather than where the last HUD
    // text left the matrix (a speck at the frag line).
    glLoadIdentity();
    glTranslated(0, 0, -2);
    drawEndPicture();
    drawEndLogo(screen.titleAngle);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawWinnerModel(screen.winnerKind, screen.winnerFrame);

    glDisable(GL_TEXTURE_2D);
    glColor3f(0.9f, 0, 0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    printText(0, 0, 1, "%s", endPrompt);
    glDisable(GL_BLEND);
    printText(0, 30, 1, "%s", screen.winnerLine.c_str());
}
