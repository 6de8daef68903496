/*
 * Checks the world's collision rules: which actor points are walkable given the room and solid
 * block tables, the heading between two ground points, and the overlap, distance and absolute
 * value helpers.
 */
#include "rules/world/collision.h"
#include "rules/world/map.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fills slot n and sets the table's count to n, so blocks go in rising order from slot 1. A later
// call with a lower n hides the higher slots.
void setBlock(BlockTable &t, int n, double x1, double y1, double z1, double x2, double y2,
              double z2) {
    t.slots[n] = Block{x1, y1, z1, x2, y2, z2, {}};
    t.count = n;
}

TEST(Walkable, BoundsOverlapsAndSolids) {
    // Room A (0,0,0)-(1,1,1) joined to room B from X 0.5 to 2; a pillar in B.
    setBlock(emptyBlocks, 1, 0, 0, 0, 1, 1, 1);
    setBlock(emptyBlocks, 2, 0.5, 0, 0, 2, 1, 1);
    setBlock(fullBlocks, 1, 1.5, 0.5, 0.2, 1.8, 0.9, 0.8);
    // Actor X and Z are the map's negated, so actor (-1.6, 0.7, -0.5) is map (1.6, 0.7, 0.5),
    // inside the pillar. A room's X planes count as inside and its Y and Z planes as outside. The
    // pillar blocks on its X planes but not on its Y or Z planes.
    struct {
        double x, y, z;
        bool walkable;
        const char *why;
    } cases[] = {
        {0, 0.5, -0.5, true, "X = X1 is inside"},
        {-1, 0.5, -0.5, true, "X = X2 is inside"},
        {-0.5, 0, -0.5, false, "Y = Y1 is outside"},
        {-0.5, 1, -0.5, false, "Y = Y2 is outside"},
        {-0.5, 0.5, 0, false, "Z = Z1 is outside"},
        {-0.5, 0.5, -1, false, "Z = Z2 is outside"},
        {0.5, 0.5, 0.5, false, "actor convention: map point (-0.5, 0.5, -0.5)"},
        {-0.75, 0.5, -0.5, true, "inside both rooms"},
        {-1.6, 0.7, -0.5, false, "inside the pillar"},
        {-1.5, 0.7, -0.5, false, "on the pillar's X1 plane"},
        {-1.6, 0.5, -0.5, true, "on the pillar's top plane"},
        {-1.8, 0.7, -0.5, false, "on the pillar's X2 plane"},
        {-1.6, 0.9, -0.5, true, "on the pillar's bottom plane"},
        {-1.6, 0.7, -0.2, true, "on the pillar's Z1 plane"},
        {-1.6, 0.7, -0.8, true, "on the pillar's Z2 plane"},
        {-3, 0.5, -0.5, false, "outside every room"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(walkable(c.x, c.y, c.z), c.walkable) << c.why;

    emptyBlocks.count = 0; // with no rooms nothing is walkable
    EXPECT_FALSE(walkable(-0.5, 0.5, -0.5));
    // Still false: clearing the solids cannot make a point walkable when no room holds it.
    fullBlocks.count = 0;
    EXPECT_FALSE(walkable(-0.5, 0.5, -0.5));
}

TEST(Geometry, Heading) {
    struct {
        double x1, z1, x2, z2, h;
    } cases[] = {
        {0, 0, 1, 1, 45},    {0, 0, -1, 1, 135},
        {0, 0, -1, -1, 225}, {0, 0, 1, -1, 315},
        {0, 0, 0, 1, 90},    {0, 0, 0, -1, 270},
        {3, 3, 3, 3, 0},     {0, 0, 2, 0, 0},
        {0, 0, -2, 0, 180},  {1, 1, 2, 1 + std::sqrt(3.0), 60},
    };
    // Degrees from +X towards +Z in [0, 360), 0 for equal points; a step of (1, √3) gives 60.
    for (const auto &c : cases)
        EXPECT_NEAR(heading(c.x1, c.z1, c.x2, c.z2), c.h, 1e-9)
            << c.x1 << "," << c.z1 << " -> " << c.x2 << "," << c.z2;
}

TEST(Geometry, OverlapIsStrictOnEveryAxis) {
    // Two points, then a limit per axis. Each absolute difference must stay strictly below its
    // limit, so 0.3 against 0.3, or -0.5 against 0.5, is no overlap.
    EXPECT_TRUE(overlap(0, 0, 0, 0.29, 0.47, -0.29, 0.3, 0.48, 0.3));
    EXPECT_FALSE(overlap(0, 0, 0, 0.3, 0, 0, 0.3, 0.48, 0.3));
    EXPECT_FALSE(overlap(0, 0, 0, 0, -0.5, 0, 0.3, 0.5, 0.3));
    EXPECT_FALSE(overlap(0, 0, 0, 0, 0, 0.25, 0.3, 0.48, 0.25));
    EXPECT_DOUBLE_EQ(distance(1, 2, 3, 4, 6, 3), 5);
    EXPECT_DOUBLE_EQ(absValue(-2.5), 2.5);
    EXPECT_DOUBLE_EQ(absValue(2.5), 2.5);
}

} // namespace
