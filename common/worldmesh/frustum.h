// What a view can show: the planes of its frustum in world coordinates, and
// whether a box lies wholly outside them.
#pragma once

struct Frustum {
    int count = 0;
    double planes[7][4] = {}; // a point p is inside when a·p + d >= 0 for every plane
};

// A part of the screen in normalized device coordinates; empty when x0 >= x1
// or y0 >= y1.
struct ScreenRect {
    double x0 = 1, y0 = 1, x1 = -1, y1 = -1;
};

// The frustum of a projection and a modelview matrix as GL keeps them
// (column-major).
Frustum frustumFromMatrices(const double projection[16], const double modelview[16]);
// The same, narrowed to what the eye sees through a part of the screen.
Frustum frustumThrough(const double projection[16], const double modelview[16],
                       const ScreenRect &rect);

// Adds a far limit: nothing farther than `distance` in front of the eye (the
// eye's depth, which fog and the depth buffer go by) stays inside.
void addDepthLimit(Frustum &frustum, const double modelview[16], double distance);

// True only when the box lies wholly outside one plane; a box that straddles
// a plane, or touches it, is kept.
bool boxOutside(const Frustum &frustum, const float low[3], const float high[3]);
