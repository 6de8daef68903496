/*
 * Draws the square from (-1, -1) to (1, 1) at z = 0, with texture coordinates running from 0 to 1
 * across it.
 */
#include "render/hud/quad.h"

#include <GL/gl.h>

void drawUnitQuad() {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}
