// Drawing of explosions and particles as camera-facing additive squares.
#include "render/effects/particles_draw.h"

#include "render/assets/catalogue.h"
#include "render/camera/camera.h"
#include "rules/effects/particles.h"

#include <GL/gl.h>

// Blending with (source alpha, one) adds each square's light, so overlapping squares brighten each
// other instead of covering one another.
static void beginEffects(const View &view, unsigned int texture) {
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glBindTexture(GL_TEXTURE_2D, texture);
    applyCamera(view);
}

// One square at (-x, -y, -z), turned back to face the viewer.
static void drawFacingSquare(const View &view, double x, double y, double z, double h, float r,
                             float g, float b, float a) {
    glPushMatrix();
    glTranslated(-x, -y, -z);
    // Undoes the camera's yaw, pitch and roll in the reverse order, so the square's plane faces
    // the eye; h is half its side.
    glRotatef(-view.yaw, 0, 1, 0);
    glRotatef(-view.pitch, 1, 0, 0);
    glRotatef(-view.roll, 0, 0, 1);
    glColor4f(r, g, b, a);
    glBegin(GL_TRIANGLE_STRIP);
    // Texture corner (0,0) lands on (-h,-h) and (1,1) on (h,h); the four-vertex strip draws two
    // triangles.
    glTexCoord2f(1, 1);
    glVertex3d(h, h, 0);
    glTexCoord2f(0, 1);
    glVertex3d(-h, h, 0);
    glTexCoord2f(1, 0);
    glVertex3d(h, -h, 0);
    glTexCoord2f(0, 0);
    glVertex3d(-h, -h, 0);
    glEnd();
    glPopMatrix();
}

static void endEffects() {
    // White again, so the colour of the last square does not tint what is drawn next.
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void drawParticles(const Scene &scene) {
    const View &view = scene.view;
    beginEffects(view, generalTextures[ParticleTexture]);
    for (int i = 0; i < scene.particleCount; ++i) {
        const Particle &p = scene.particles[i];
        if (!p.active)
            continue;
        const ParticleKind &k = particleKindOf(p.kind);
        if (k.red == 0 && k.green == 0 && k.blue == 0 && k.alpha == 0)
            continue; // a kind without colour is not drawn
        // Each particle is a square of side 0.2 in its kind's colour and alpha.
        drawFacingSquare(view, p.x, p.y, p.z, 0.1, k.red, k.green, k.blue, k.alpha);
    }
    endEffects();
}

void drawExplosions(const Scene &scene) {
    const View &view = scene.view;
    beginEffects(view, generalTextures[ExplosionTexture]);
    for (int i = 0; i < scene.explosionCount; ++i)
        if (const Explosion &e = scene.explosions[i]; e.active)
            drawFacingSquare(view, e.x, e.y, e.z, e.radius, 0.8f, 0.8f, 1.0f, 0.9f);
    endEffects();
}
