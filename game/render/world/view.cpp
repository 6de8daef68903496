// One view: projection, weapon in view, camera and the drawing order.
#include "render/world/view.h"

#include "render/actors/actors_draw.h"
#include "render/assets/catalogue.h"
#include "render/effects/particles_draw.h"
#include "render/hud/hud.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"

#include <GL/gl.h>
#include <GL/glu.h>

static const double nearPlane = 0.1;
static const double farPlane = 500.0;
// The colour is set before the weapon and set again before the camera, because the centre cross
// leaves it white.
static const float baseGrey = 0.7f;
static const float weaponOffset = 0.05f;

// Holds the field of view last loaded, truncated to whole degrees (65.9 gives 65); it starts at
// 65, the value addActor gives each actor.
static int projectionFov = 65;

void loadProjection(double fovDegrees, double aspect) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovDegrees, aspect, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    projectionFov = int(fovDegrees);
}

int projectionFovInForce() {
    return projectionFov;
}

// A view of 800 by 300 gives 2.67; an empty rect in an 800 by 600 window gives 1.33; an empty rect
// with a window height of 0 gives 1.0.
double rectAspect(const ViewRect &rect, int windowWidth, int windowHeight) {
    if (rect.width > 0 && rect.height > 0)
        return double(rect.width) / double(rect.height);
    return windowHeight > 0 ? double(windowWidth) / double(windowHeight) : 1.0;
}

// Drawn 0.05 further along -z with culling off; the offset is then undone, culling is turned on
// again, and depth testing is left on.
static void drawWeaponInView(int weapon, int frame) {
    glDisable(GL_CULL_FACE);
    glTranslatef(0, 0, -weaponOffset);
    // Only the rows of the weapons file name a model in the hands.
    if (weapon > 0 && weapon < MaxWeaponRows && heldWeaponSlot(weapon) < ItemSlots)
        drawItemModel(heldWeaponSlot(weapon), frame);
    glEnable(GL_DEPTH_TEST);
    glTranslatef(0, 0, weaponOffset);
    glEnable(GL_CULL_FACE);
}

// Marks a camera inside a wall or outside every room.
static void drawCentreCross() {
    // Texturing is remembered so the cross can be drawn plain and texturing restored only if it
    // was on.
    const bool textured = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    glVertex3f(-0.002f, 0, -0.1f);
    glVertex3f(0.002f, 0, -0.1f);
    glVertex3f(0, -0.002f, -0.1f);
    glVertex3f(0, 0.002f, -0.1f);
    glEnd();
    if (textured)
        glEnable(GL_TEXTURE_2D);
}

// Only the depth buffer is cleared, so the other view's colours stay; the weapon and cross are
// drawn under the identity matrix before applyCamera, so they stay fixed to the eye.
void beginView(const Scene &scene) {
    const View &view = scene.view;
    glClear(GL_DEPTH_BUFFER_BIT);
    // Each view has its own proportions (two players' views are wider than
    // the window), so nothing in it is stretched.
    loadProjection(view.fov,
                   rectAspect(view.rect, scene.screen.windowWidth, scene.screen.windowHeight));
    glLoadIdentity();
    glColor3f(baseGrey, baseGrey, baseGrey);
    if (scene.viewerAlive)
        drawWeaponInView(scene.heldWeapon, scene.heldWeaponFrame);
    if (scene.viewerInWall)
        drawCentreCross();
    glColor3f(baseGrey, baseGrey, baseGrey);
    applyCamera(view);
}

void drawViewBodies(const Scene &scene) {
    // The push and pop keep the camera matrix for drawViewSurroundings; culling is on only while
    // shots and actors are drawn.
    glPushMatrix();
    glEnable(GL_CULL_FACE);
    drawShots(scene);
    drawActors(scene);
    glPopMatrix();
    glDisable(GL_CULL_FACE);
}

void drawViewSurroundings(const Scene &scene) {
    const WorldSight sight = drawWorld(scene.fog);
    glEnable(GL_TEXTURE_2D);
    drawSkyWhereSeen(sight);
    drawParticles(scene);
    drawExplosions(scene);
    // Drawn last, since drawCrosshair loads the identity matrix and drops the camera.
    drawCrosshair();
}

void useViewport(const ViewRect &rect) {
    glViewport(rect.x, rect.y, rect.width, rect.height);
}
