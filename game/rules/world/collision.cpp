// The walkable-point test and the geometry helpers shared by combat and bots.
#include "rules/world/collision.h"

#include "rules/world/map.h"

#include <cmath>

// Tests the point against the tables loadMap last filled.
bool walkable(double x, double y, double z) {
    return walkableIn(emptyBlocks, fullBlocks, x, y, z);
}

double distance(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

bool overlap(double ax, double ay, double az, double bx, double by, double bz, double rx, double ry,
             double rz) {
    // A strict test: centers exactly rx apart on x do not overlap.
    return absValue(ax - bx) < rx && absValue(ay - by) < ry && absValue(az - bz) < rz;
}

double absValue(double v) {
    return v < 0 ? -v : v;
}

// The angle in degrees from point 1 to point 2 in the x-z plane, in 0..360. dx=1, dz=1 gives 45;
// dx=-1, dz=1 gives -45+180 = 135. With dx=0, the sign of dz picks 90 or 270, and equal points
// give 0.
double heading(double x1, double z1, double x2, double z2) {
    const double dx = x2 - x1, dz = z2 - z1;
    if (dx == 0) {
        if (z1 < z2)
            return 90;
        if (z1 > z2)
            return 270;
        return 0;
    }
    double h = std::atan(dz / dx) * 180 / 3.1415926535898;
    // atan is negative in this quadrant; adding 360 brings it into 0..360.
    if (dz < 0 && dx > 0)
        h += 360;
    if (dx < 0)
        h += 180;
    return h;
}
