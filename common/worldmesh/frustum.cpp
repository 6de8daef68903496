// Frustum planes from the clip matrix (each plane a sum or difference of its
// rows) and the box test against them.
#include "worldmesh/frustum.h"

#include <cmath>

namespace {

// A box nearer than this to a plane is kept: the driver clips in single
// precision, and a face a hair outside must not lose a pixel to rounding.
constexpr double Margin = 1e-3;

double at(const double m[16], int row, int column) {
    return m[column * 4 + row];
}

void addPlane(Frustum &f, double a, double b, double c, double d) {
    const double length = std::sqrt(a * a + b * b + c * c);
    if (length == 0 || f.count >= 7)
        return; // a degenerate plane bounds nothing
    double *p = f.planes[f.count++];
    p[0] = a / length, p[1] = b / length, p[2] = c / length, p[3] = d / length;
}

} // namespace

Frustum frustumFromMatrices(const double projection[16], const double modelview[16]) {
    return frustumThrough(projection, modelview, ScreenRect{-1, -1, 1, 1});
}

Frustum frustumThrough(const double projection[16], const double modelview[16],
                       const ScreenRect &rect) {
    double clip[4][4]; // clip[row][column] = projection x modelview
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            clip[r][c] = 0;
            for (int k = 0; k < 4; ++k)
                clip[r][c] += at(projection, r, k) * at(modelview, k, c);
        }
    Frustum f;
    // low·w <= x, y <= high·w and -w <= z <= w: rows of x, y and z against w's.
    const double lows[3] = {rect.x0, rect.y0, -1}, highs[3] = {rect.x1, rect.y1, 1};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            const double bound = sign < 0 ? -highs[axis] : lows[axis];
            double plane[4];
            for (int c = 0; c < 4; ++c)
                plane[c] = sign * clip[axis][c] - bound * clip[3][c];
            addPlane(f, plane[0], plane[1], plane[2], plane[3]);
        }
    return f;
}

void addDepthLimit(Frustum &frustum, const double modelview[16], double distance) {
    // The eye looks down its -z: inside while z_eye + distance >= 0.
    addPlane(frustum, at(modelview, 2, 0), at(modelview, 2, 1), at(modelview, 2, 2),
             at(modelview, 2, 3) + distance);
}

bool boxOutside(const Frustum &frustum, const float low[3], const float high[3]) {
    for (int i = 0; i < frustum.count; ++i) {
        const double *p = frustum.planes[i];
        // The box's corner farthest along the plane's normal.
        double reach = p[3];
        for (int a = 0; a < 3; ++a)
            reach += p[a] * (p[a] >= 0 ? high[a] : low[a]);
        if (reach < -Margin)
            return true;
    }
    return false;
}
