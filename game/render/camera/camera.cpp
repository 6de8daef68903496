/*
 * Loads the modelview matrix for a view: roll, pitch and yaw, then the shift from the eye to the
 * point.
 */
#include "render/camera/camera.h"

#include <GL/gl.h>

void applyCamera(const View &view, double x, double y, double z) {
    glLoadIdentity();
    glRotatef(view.roll, 0, 0, 1);
    glRotatef(view.pitch, 1, 0, 0);
    glRotatef(view.yaw, 0, 1, 0);
    glTranslated(view.eyeX - x, view.eyeY - y, view.eyeZ - z);
}
