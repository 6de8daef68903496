// The per-view pass over the actors, shots in flight, the rocket flame and
// the death spheres.
#include "render/actors/actors_draw.h"

#include "render/assets/catalogue.h"
#include "render/camera/camera.h"
#include "rules/actors/weapons.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// The flame's tip lies this far along the shot's local z axis; its base square sits at 0.18.
const double rocketFlameLength = 2.0;

// Four triangles from the edges of a small square to the flame's tip.
void drawRocketFlame(double length) {
    // Five corners, the last repeating the first, so edge e always runs from corner e to corner
    // e+1 without wrapping the index.
    static const float corners[5][2] = {
        {0.02f, 0.02f}, {-0.02f, 0.02f}, {-0.02f, -0.02f}, {0.02f, -0.02f}, {0.02f, 0.02f}};
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, generalTextures[ParticleTexture]);
    glEnable(GL_BLEND);
    // Additive blending: the flame only brightens what lies behind it, and its black texels add
    // nothing.
    glBlendFunc(GL_ONE, GL_ONE);
    glBegin(GL_TRIANGLES);
    for (int e = 0; e < 4; ++e) {
        glTexCoord2f(0, 0);
        glVertex3f(corners[e][0], corners[e][1], 0.18f);
        glTexCoord2f(0, 0);
        glVertex3f(corners[e + 1][0], corners[e + 1][1], 0.18f);
        glTexCoord2f(1, 1);
        glVertex3d(0, 0, length);
    }
    glEnd();
    glDisable(GL_BLEND);
}

} // namespace

void drawShots(const Scene &scene) {
    const View &view = scene.view;
    for (int i = 0; i < scene.shotCount; ++i) {
        const Shot &s = scene.shots[i];
        if (!s.active)
            continue;
        // applyCamera places the shot; yaw about y, then pitch about x, turn the model along its
        // flight.
        applyCamera(view, s.x, s.y, s.z);
        glRotated(360.0 - s.yaw, 0.0, 1.0, 0.0);
        glRotated(-s.pitch, 1.0, 0.0, 0.0);
        drawItemModel(shotSlot(s.weapon), 0);
        if (s.weapon == RocketWeapon)
            drawRocketFlame(rocketFlameLength);
    }
}

void drawDeathSphere(const Actor &a) {
    if (!a.dying)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Made on the first call that reaches it, the first dying actor drawn, and kept for the rest
    // of the program.
    static GLUquadric *const sphere = gluNewQuadric();
    gluSphere(sphere, a.deathRadius, 20, 20);
    glDisable(GL_BLEND);
}

void drawActors(const Scene &scene) {
    const View &view = scene.view;
    for (int i = 0; i < scene.actorCount; ++i) {
        const Actor &a = scene.actors[i];
        // Actors still dying are drawn even at zero health, and the viewer's own model is never
        // drawn.
        if ((a.health > 0 || a.dying) && i != view.viewer) {
            applyCamera(view, a.x, a.y, a.z);
            glRotated(360.0 - a.yaw, 0.0, 1.0, 0.0);
            drawCharacterModel(a.kind, a.frame);
        }
        // Texturing goes off for every actor, drawn or not, so any death sphere is drawn
        // untextured.
        glDisable(GL_TEXTURE_2D);
        drawDeathSphere(a);
    }
}
