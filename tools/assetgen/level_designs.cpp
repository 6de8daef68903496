#include "level_designs.h"

namespace assetgen::level {

namespace {

// A flight of steps rising by `rise` per tread, the treads laid along Z from
// zStart in direction dir (+1 or -1), each `depth` deep, across [x1, x2].
void stepsAlongZ(MapBuilder &m, double x1, double x2, double zStart, int dir, double depth,
                 int count, double rise, Face tread, Face riser) {
    for (int k = 0; k < count; ++k) {
        const double za = zStart + dir * depth * k, zb = zStart + dir * depth * (k + 1);
        m.solid(span(x1, za, x2, zb, 0, rise * (k + 1)),
                {tread, riser, riser, riser, riser, riser});
    }
}

// The same with the treads laid along X.
void stepsAlongX(MapBuilder &m, double z1, double z2, double xStart, int dir, double depth,
                 int count, double rise, Face tread, Face riser) {
    for (int k = 0; k < count; ++k) {
        const double xa = xStart + dir * depth * k, xb = xStart + dir * depth * (k + 1);
        m.solid(span(xa, z1, xb, z2, 0, rise * (k + 1)),
                {tread, riser, riser, riser, riser, riser});
    }
}

Spot at(double x, double z, double elevation = 0) {
    return Spot{x, z, elevation, headingTowards(x, z, 0, 0)};
}

} // namespace

// A tall stone hall under a rock roof, with a balcony along its north wall,
// four wings (cistern, machine room, forge, cave) and a ring of passages that
// joins the wings corner to corner, so every fight has a way round.
LevelPlan arenaPlan() {
    MapBuilder m;
    // The hall is high enough for the waiting camera, 8 above the floor.
    m.room(-10, -10, 10, 10, 0, 9, {Tiles, Stone, Rock});
    m.room(-6, 16, 6, 24, 0, 4, {Wood, Brick, Wood});       // north: cistern
    m.room(16, -6, 24, 6, 0, 4, {Metal, Tech, Metal});      // east: machine room
    m.room(-6, -24, 6, -16, 0, 4, {Tiles, Marble, Marble}); // south: forge
    m.room(-24, -6, -16, 6, 0, 4, {Grass, Rock, Rock});     // west: cave

    const Surface passage{Stone, Stone, Rock};
    m.corridor({{0, 10}, {0, 16}}, 2, 0, 4, passage);
    m.corridor({{10, 0}, {16, 0}}, 2, 0, 4, passage);
    m.corridor({{0, -10}, {0, -16}}, 2, 0, 4, passage);
    m.corridor({{-10, 0}, {-16, 0}}, 2, 0, 4, passage);
    const Surface ring{Stone, Brick, Rock};
    m.corridor({{6, 22}, {22, 22}, {22, 6}}, 2, 0, 4, ring);
    m.corridor({{-6, 22}, {-22, 22}, {-22, 6}}, 2, 0, 4, ring);
    m.corridor({{6, -22}, {22, -22}, {22, -6}}, 2, 0, 4, ring);
    m.corridor({{-6, -22}, {-22, -22}, {-22, -6}}, 2, 0, 4, ring);

    // Hall: four marble pillars hold the roof.
    for (double x : {-5.0, 5.0})
        for (double z : {-5.0, 5.0})
            m.pillar(x, z, 0.6, 0, 9, tex(Marble), tex(Marble));
    // The balcony, the high ledge: timber on a metal frame, walked under to the north door.
    for (double x = -10; x < 10; x += 4)
        m.solid(span(x, 7.5, x + 4, 10, 3.0, 3.6),
                {tex(Wood), tex(Wood), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    // Steps up to it along the west and east walls.
    stepsAlongZ(m, -10, -8.6, 2.2, 1, 1.06, 5, 0.6, tex(Tiles), tex(Brick));
    stepsAlongZ(m, 8.6, 10, 2.2, 1, 1.06, 5, 0.6, tex(Tiles), tex(Brick));
    // A low dais in the middle, its top a turning metal seal.
    m.solid(span(-1.5, -1.5, 1.5, 1.5, 0, 0.6),
            {tex(Metal, Spin), tex(Metal), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    // Crates: a climbable pile in the south-west, a tall one for cover in the south-east.
    m.crate(-7.0, -7.5, 0.9, 0, tex(CrateWood));
    m.crate(-6.1, -7.5, 0.9, 0, tex(CrateWood));
    m.crate(-6.55, -7.5, 0.8, 0.9, tex(CrateWood));
    m.crate(6.5, -7.2, 1.5, 0, tex(CrateWood));

    // North, the cistern: a fall of water into a basin against the far wall.
    m.solid(span(-2.5, 22.6, 2.5, 24, 0, 0.5),
            {tex(Water, ScrollU), tex(Marble), tex(Marble), tex(Marble), tex(Marble), tex(Marble)});
    m.solid(span(-2, 23.6, 2, 24, 0.5, 4), tex(Water, ScrollVBack));
    m.crate(-4.5, 17, 1.2, 0, tex(CrateWood));
    m.crate(4.5, 17, 1.0, 0, tex(CrateWood));
    m.crate(4.5, 17, 0.7, 1.0, tex(CrateWood));

    // East, the machine room: a fan in the roof, two humming consoles, a running display.
    m.solid(span(18.5, -1.5, 21.5, 1.5, 3.7, 4),
            {tex(Metal), tex(Metal, Spin), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    m.crate(23, -4, 1.0, 0, tex(Tech, Pulse), tex(Metal));
    m.crate(23, 4, 1.0, 0, tex(Tech, Pulse), tex(Metal));
    m.solid(span(23.8, -2, 24, 2, 0.8, 3.2), tex(Tech, ScrollUBack));

    // South, the forge: a raised lava pool, lava pouring down the wall, two pillars.
    m.solid(span(-3, -22.5, 3, -19.5, 0, 0.5),
            {tex(Lava, ScrollV), tex(Marble), tex(Marble), tex(Marble), tex(Marble), tex(Marble)});
    m.solid(span(-1.5, -24, 1.5, -23.7, 0.5, 4), tex(Lava, ScrollVBack));
    m.pillar(-4, -20, 0.5, 0, 4, tex(Marble), tex(Marble));
    m.pillar(4, -20, 0.5, 0, 4, tex(Marble), tex(Marble));

    // West, the cave: boulders, one grown over.
    m.crate(-21.5, -3.5, 1.4, 0, tex(Rock));
    m.crate(-19.5, 3.8, 1.0, 0, tex(Rock), tex(Grass));
    m.crate(-22.8, 2.5, 0.8, 0, tex(Rock));

    LevelPlan plan;
    plan.map = m.finish();
    plan.starts = {at(0, 6), at(0, -7), at(3, 19), at(19, 3), at(3, -18), at(-19, -2), at(-3, 3)};
    plan.spawns = {at(-7, -3),  at(7, -3),    at(-3, -8),   at(3, 7),
                   at(0, 18.5), at(18.5, -3), at(0, -17.5), at(-18.5, 0)};
    return plan;
}

// Two bases, a tech base in the south and a timber one in the north, facing
// each other across a courtyard open to the sky. A stone tower stands in the
// middle of the yard; side halls and long tunnels let a team come round.
LevelPlan teamsPlan() {
    MapBuilder m;
    m.room(-8, -8, 8, 8, 0, 10, {Grass, Brick, 0});        // the yard: no roof
    m.room(-12, -20, 12, -12, 0, 4, {Metal, Tech, Metal}); // south base
    m.room(-12, 12, 12, 20, 0, 4, {Tiles, Wood, Wood});    // north base
    m.room(-24, -4, -12, 4, 0, 4, {Stone, Rock, Rock});    // west hall
    m.room(12, -4, 24, 4, 0, 4, {Stone, Marble, Marble});  // east hall

    const Surface gate{Stone, Stone, Rock};
    m.corridor({{-6, -12}, {-6, -8}}, 2, 0, 4, gate);
    m.corridor({{6, -12}, {6, -8}}, 2, 0, 4, gate);
    m.corridor({{-6, 8}, {-6, 12}}, 2, 0, 4, gate);
    m.corridor({{6, 8}, {6, 12}}, 2, 0, 4, gate);
    m.corridor({{-12, 2}, {-8, 2}}, 2, 0, 4, gate);
    m.corridor({{8, -2}, {12, -2}}, 2, 0, 4, gate);
    const Surface tunnel{Stone, Rock, Rock};
    m.corridor({{-12, -14}, {-18, -14}, {-18, -4}}, 2, 0, 4, tunnel);
    m.corridor({{-18, 4}, {-18, 14}, {-12, 14}}, 2, 0, 4, tunnel);
    m.corridor({{12, -14}, {18, -14}, {18, -4}}, 2, 0, 4, tunnel);
    m.corridor({{18, 4}, {18, 14}, {12, 14}}, 2, 0, 4, tunnel);

    // The tower, the high ledge: marble top, lava veins running on its flanks.
    m.solid(span(-2, -2, 2, 2, 0, 2.4), {tex(Marble), tex(Stone), tex(Lava, ScrollU),
                                         tex(Lava, ScrollUBack), tex(Stone), tex(Stone)});
    stepsAlongZ(m, -1, 1, 4, -1, 1, 2, 0.8, tex(Tiles), tex(Stone));
    stepsAlongZ(m, -1, 1, -4, 1, 1, 2, 0.8, tex(Tiles), tex(Stone));
    // Obelisks at the yard's corners, planters and crates for cover.
    for (double x : {-5.0, 5.0})
        for (double z : {-4.5, 4.5})
            m.pillar(x, z, 0.6, 0, 6, tex(Stone), tex(Marble));
    m.crate(-7, -2, 1.0, 0, tex(Brick), tex(Grass));
    m.crate(7, 2, 1.0, 0, tex(Brick), tex(Grass));
    m.crate(-3, -6.6, 1.2, 0, tex(CrateWood));
    m.crate(3, 6.6, 1.2, 0, tex(CrateWood));

    // South base: a fan in the roof, consoles along the back wall, a crate pile.
    m.solid(span(-2, -18, 2, -14, 3.7, 4),
            {tex(Metal), tex(Metal, Spin), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    m.crate(-3, -19.4, 1.0, 0, tex(Tech, Pulse), tex(Metal));
    m.crate(3, -19.4, 1.0, 0, tex(Tech, Pulse), tex(Metal));
    m.crate(-10.6, -19, 1.0, 0, tex(CrateWood));
    m.crate(-10.6, -19, 0.7, 1.0, tex(CrateWood));
    m.crate(10.6, -19, 1.2, 0, tex(CrateWood));

    // North base: a fountain on the back wall, barrels of crates.
    m.solid(span(-2.5, 18.6, 2.5, 20, 0, 0.5),
            {tex(Water, ScrollV), tex(Stone), tex(Stone), tex(Stone), tex(Stone), tex(Stone)});
    m.solid(span(-1.5, 19.7, 1.5, 20, 0.5, 4), tex(Water, ScrollVBack));
    m.crate(-10.6, 19, 1.2, 0, tex(CrateWood));
    m.crate(10.6, 19, 1.0, 0, tex(CrateWood));
    m.crate(10.6, 19, 0.7, 1.0, tex(CrateWood));

    // Side halls: boulders in the west, marble columns in the east.
    m.crate(-22.5, -2.5, 1.4, 0, tex(Rock));
    m.crate(-14.5, 2.8, 1.0, 0, tex(Rock));
    m.pillar(16, 0, 0.5, 0, 4, tex(Marble), tex(Marble));
    m.pillar(21, 0, 0.5, 0, 4, tex(Marble), tex(Marble));

    LevelPlan plan;
    plan.map = m.finish();
    // Player 1's team holds the north base, player 1 in line with a gate to the
    // yard (a new actor faces yaw 0, south); the other team the south base.
    plan.starts = {at(-6, 15),  at(0, -14.5), at(-9.5, 17.5), at(6, 17),
                   at(-7, -16), at(7, -16),   at(-4.5, 0)};
    plan.spawns = {at(-5, -16), at(5, -16), at(-5, 16),     at(5, 16),
                   at(-19, 0),  at(19, 2),  at(-5.5, -1.5), at(5.5, 1.5)};
    return plan;
}

// A crypt in the fog: a central hall with a raised corner, and four chambers
// (forge, cistern, armoury, tombs) on a square ring of passages.
LevelPlan survivalPlan() {
    MapBuilder m;
    m.room(-6, -6, 6, 6, 0, 9, {Stone, Rock, Rock});
    m.room(8, 8, 20, 20, 0, 4, {Stone, Rock, Rock});       // north-east: forge
    m.room(-20, 8, -8, 20, 0, 4, {Tiles, Marble, Marble}); // north-west: cistern
    m.room(8, -20, 20, -8, 0, 4, {Metal, Tech, Metal});    // south-east: armoury
    m.room(-20, -20, -8, -8, 0, 4, {Stone, Brick, Wood});  // south-west: tombs

    // The ring: each side meets the spoke from the hall at a small crossing.
    const Surface ring{Stone, Rock, Rock};
    m.corridor({{-8, 14}, {-1, 14}}, 2, 0, 4, ring);
    m.room(-1, 13, 1, 15, 0, 4, ring);
    m.corridor({{1, 14}, {8, 14}}, 2, 0, 4, ring);
    m.corridor({{0, 6}, {0, 13}}, 2, 0, 4, ring);

    m.corridor({{-8, -14}, {-1, -14}}, 2, 0, 4, ring);
    m.room(-1, -15, 1, -13, 0, 4, ring);
    m.corridor({{1, -14}, {8, -14}}, 2, 0, 4, ring);
    m.corridor({{0, -6}, {0, -13}}, 2, 0, 4, ring);

    m.corridor({{14, -8}, {14, -1}}, 2, 0, 4, ring);
    m.room(13, -1, 15, 1, 0, 4, ring);
    m.corridor({{14, 1}, {14, 8}}, 2, 0, 4, ring);
    m.corridor({{6, 0}, {13, 0}}, 2, 0, 4, ring);

    m.corridor({{-14, -8}, {-14, -1}}, 2, 0, 4, ring);
    m.room(-15, -1, -13, 1, 0, 4, ring);
    m.corridor({{-14, 1}, {-14, 8}}, 2, 0, 4, ring);
    m.corridor({{-6, 0}, {-13, 0}}, 2, 0, 4, ring);

    // Hall: a raised corner (the high ledge) with two steps, a brazier, pillars.
    m.solid(span(3.5, 3.5, 6, 6, 0, 2.4),
            {tex(Marble), tex(Brick), tex(Brick), tex(Brick), tex(Brick), tex(Brick)});
    stepsAlongX(m, 3.5, 5.8, 1.1, 1, 1.2, 2, 0.8, tex(Tiles), tex(Brick));
    m.solid(span(-0.8, -0.8, 0.8, 0.8, 0, 0.8),
            {tex(Lava, Pulse), tex(Stone), tex(Stone), tex(Stone), tex(Stone), tex(Stone)});
    m.pillar(-3.5, -3.5, 0.5, 0, 9, tex(Marble), tex(Marble));
    m.pillar(3.5, -3.5, 0.5, 0, 9, tex(Marble), tex(Marble));
    m.pillar(-3.5, 3.5, 0.5, 0, 9, tex(Marble), tex(Marble));

    // Forge: a lava pool in the far corner fed by a lava fall.
    m.solid(span(15, 15, 19, 20, 0, 0.5),
            {tex(Lava, ScrollV), tex(Rock), tex(Rock), tex(Rock), tex(Rock), tex(Rock)});
    m.solid(span(16, 19.7, 19, 20, 0.5, 4), tex(Lava, ScrollVBack));
    m.crate(10, 18.6, 1.2, 0, tex(CrateWood));

    // Cistern: a pool and a water wall.
    m.solid(span(-19, 15, -15, 20, 0, 0.5),
            {tex(Water, ScrollU), tex(Marble), tex(Marble), tex(Marble), tex(Marble), tex(Marble)});
    m.solid(span(-19, 19.7, -16, 20, 0.5, 4), tex(Water, ScrollVBack));
    m.pillar(-11, 17, 0.5, 0, 4, tex(Marble), tex(Marble));

    // Armoury: a fan, consoles and a running display.
    m.solid(span(12, -16, 16, -12, 3.7, 4),
            {tex(Metal), tex(Metal, Spin), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    m.crate(19, -19, 1.0, 0, tex(Tech, Pulse), tex(Metal));
    m.crate(17.8, -19, 1.0, 0, tex(Tech, Pulse), tex(Metal));
    m.solid(span(19.8, -12, 20, -9, 0.8, 3.2), tex(Tech, ScrollUBack));
    m.crate(10, -18.6, 1.0, 0, tex(CrateWood));
    m.crate(10, -18.6, 0.7, 1.0, tex(CrateWood));

    // Tombs: two stone coffins and a mound overgrown with grass.
    m.solid(span(-18, -19, -16, -15, 0, 0.6), tex(Wood));
    m.solid(span(-14, -19, -12, -15, 0, 0.6), tex(Wood));
    m.crate(-18.6, -10, 1.2, 0, tex(Rock), tex(Grass));

    LevelPlan plan;
    plan.map = m.finish();
    plan.starts = {at(-1, 4.4),  at(0, -4.5), at(11, 11), at(-11, 11), at(11, -11),
                   at(-11, -11), at(-4.5, 0), at(-2, -2), at(2.5, 0)};
    plan.spawns = {at(12, 12),  at(-12, 12), at(12, -12), at(-12, -12),
                   at(0, -4.5), at(-4.5, 0), at(4.5, 0),  at(-2, 4.5)};
    return plan;
}

} // namespace assetgen::level
