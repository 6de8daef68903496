// What one view shows and where from: built by the shell for each view of a
// frame and handed to every view call.
#pragma once

// A part of the window, in pixels from its lower left corner.
struct ViewRect {
    int x, y, width, height;
};

struct View {
    ViewRect rect{};                     // the part of the window drawn into
    int viewer = 0;                      // actor slot whose eyes these are; not drawn
    double eyeX = 0, eyeY = 0, eyeZ = 0; // in the world's drawing coordinates
    float yaw = 0, pitch = 0, roll = 0;  // degrees
    int fov = 65;                        // field of view of the projection, degrees
};

// Loads the view's camera transform, placed at (x, y, z) of the world: a
// model drawn next stands there, seen from the view's eye.
void applyCamera(const View &view, double x = 0, double y = 0, double z = 0);
