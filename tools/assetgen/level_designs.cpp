#include "level_designs.h"

namespace assetgen::level {

namespace {

// A place facing the middle of the map. Bots steer between -90 and 270
// degrees without wrapping, so headings are written in that range: a fighter
// that comes back there does not turn the long way round.
Spot at(double x, double z, double elevation = 0) {
    double h = headingTowards(x, z, 0, 0);
    if (h >= 270)
        h -= 360;
    return Spot{x, z, elevation, h};
}

// Things on a wall start this high above the floor below them: a jumping
// fighter's head and corners stay under it, so none hangs there by a corner.
constexpr double WallArt = 2.4;
// Pools lie lower than any fighter's middle, where walls are felt: fighters
// wade through them.
constexpr double Pool = 0.2;

} // namespace

// The bots walk straight at whoever they hunt, jump when they scrape along a
// wall, and are stopped where a corner catches them. So every map's open
// space is one rectangle seen from above, with no corner of a wall turning in
// to snag on; rooms are told apart by their ceilings, floors, walls and rows
// of columns, and everything standing on the floor in the way is either low
// enough to jump on or a column a fighter slides round. Things on the walls
// hang above the fighters' heads, where walking never feels them.

// A tall stone nave under a rock roof with a low wing either side (the cave in
// the west, the machine room in the east), a stage
// in its north half, the cistern's fall in the north wall and the forge's lava
// in the south wall.
LevelPlan arenaPlan() {
    MapBuilder m;
    // The nave is high enough for the waiting camera, 8 above the floor.
    m.room(-12, -12, 12, 12, 0, 9, {Tiles, Stone, Rock});
    m.room(-17, -12, -12, 12, 0, 4, {Grass, Rock, Rock}, 6); // west: cave
    m.room(12, -12, 17, 12, 0, 4, {Metal, Tech, Metal}, 6);  // east: machine room

    // The stage, the high ledge: three tiers of timber on brick, free of the
    // walls, so nobody is pinned between it and them. Every tier is a step a
    // jump climbs, from any side.
    m.solid(span(-6, 4.5, 6, 9.5, 0, 0.6),
            {tex(Wood), tex(Brick), tex(Brick), tex(Brick), tex(Brick), tex(Brick)});
    m.solid(span(-4.5, 5.3, 4.5, 8.7, 0.6, 1.2),
            {tex(Tiles), tex(Brick), tex(Brick), tex(Brick), tex(Metal), tex(Brick)});
    m.solid(span(-3, 6.1, 3, 7.9, 1.2, 1.8),
            {tex(Wood), tex(Brick), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    // The cistern in the north wall: a fall of water into a basin.
    m.solid(span(-3, 10.5, 3, 12, 0, Pool),
            {tex(Water, ScrollU), tex(Marble), tex(Marble), tex(Marble), tex(Marble), tex(Marble)});
    m.solid(span(-2, 11.7, 2, 12, WallArt, 6), tex(Water, ScrollVBack));
    // The forge in the south wall: a raised lava pool fed by a lava fall.
    m.solid(span(-3, -12, 3, -10.5, 0, Pool),
            {tex(Lava, ScrollV), tex(Marble), tex(Marble), tex(Marble), tex(Marble), tex(Marble)});
    m.solid(span(-1.5, -12, 1.5, -11.7, WallArt, 6), tex(Lava, ScrollVBack));

    // A low dais in the middle, its top a turning metal seal: a jump gets on it.
    m.solid(span(-1.5, -1.5, 1.5, 1.5, 0, 0.6),
            {tex(Metal, Spin), tex(Metal), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    // Four marble columns, floor to roof, along the sides of the nave: cover
    // with corners, which no fighter is pushed through.
    for (double x : {-9.5, 9.5})
        for (double z : {-6.0, 6.0})
            m.pillar(x, z, 0.6, 0, 9, tex(Marble), tex(Stone));
    // Low crates for cover, a jump high.
    m.crate(-6.5, -7.5, 0.8, 0, tex(CrateWood));
    m.crate(-5.7, -7.5, 0.8, 0, tex(CrateWood));
    m.crate(6.5, -7.2, 0.9, 0, tex(CrateWood));
    m.crate(8.5, 1.0, 0.7, 0, tex(CrateWood));

    // The machine room: a fan in the roof, humming panels and a running display.
    m.solid(span(13.5, -1.5, 16.5, 1.5, 3.7, 4),
            {tex(Metal), tex(Metal, Spin), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    for (double z : {-8.0, 6.0})
        m.solid(span(16.7, z, 17, z + 2, WallArt, 3.6), tex(Tech, Pulse));
    m.solid(span(16.8, -2, 17, 2, WallArt, 3.6), tex(Tech, ScrollUBack));
    // The cave: low boulders, one grown over.
    m.crate(-14.5, -4.5, 0.8, 0, tex(Rock));
    m.crate(-14.5, 5.0, 0.7, 0, tex(Rock), tex(Grass));

    LevelPlan plan;
    plan.map = m.finish();
    plan.starts = {at(8.5, 7.5), at(0, -7), at(6, 2), at(-6, 2), at(7, -3), at(-7, -3), at(-3, 3)};
    plan.spawns = {at(-8, -3),     at(8, -3), at(-3, -8), at(3, -8),
                   at(-8.5, 10.5), at(8, 4),  at(-8, 4),  at(4, -1)};
    return plan;
}

// Two bases, a tech base in the south and a timber one in the north, each
// across the whole width, facing over a courtyard open to the sky; galleries
// run along both flanks. A stepped tower in the middle of the yard is climbed
// from any side: a fighter running from one base at the other goes over it.
LevelPlan teamsPlan() {
    MapBuilder m;
    m.room(-10, -12, 10, 12, 0, 10, {Grass, Brick, 0}, 5);     // the yard: no roof
    m.room(-14, -18, 14, -12, 0, 4, {Metal, Tech, Metal}, 7);  // south base
    m.room(-14, 12, 14, 18, 0, 4, {Tiles, Wood, Wood}, 7);     // north base
    m.room(-14, -12, -10, 12, 0, 4, {Stone, Rock, Rock}, 6);   // west gallery
    m.room(10, -12, 14, 12, 0, 4, {Stone, Marble, Marble}, 6); // east gallery

    // The tower, the high ledge: three tiers, every side a stair a jump
    // climbs, lava veins running on the middle one.
    m.solid(span(-3.5, -3.5, 3.5, 3.5, 0, 0.8),
            {tex(Tiles), tex(Stone), tex(Stone), tex(Stone), tex(Stone), tex(Stone)});
    m.solid(span(-2.5, -2.5, 2.5, 2.5, 0.8, 1.6), {tex(Tiles), tex(Stone), tex(Lava, ScrollU),
                                                   tex(Lava, ScrollUBack), tex(Stone), tex(Stone)});
    m.solid(span(-1.5, -1.5, 1.5, 1.5, 1.6, 2.4),
            {tex(Marble), tex(Stone), tex(Stone), tex(Stone), tex(Stone), tex(Stone)});
    // Planters and crates for cover, low enough to jump.
    m.crate(-7, -2, 0.8, 0, tex(Brick), tex(Grass));
    m.crate(7, 2, 0.8, 0, tex(Brick), tex(Grass));
    m.crate(-4, -8, 0.8, 0, tex(CrateWood));
    m.crate(4, 8, 0.8, 0, tex(CrateWood));

    // South base: a fan in the roof, humming panels on the back wall.
    m.solid(span(-2, -17, 2, -13, 3.7, 4),
            {tex(Metal), tex(Metal, Spin), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    for (double x : {-8.0, 6.0})
        m.solid(span(x, -18, x + 2, -17.7, WallArt, 3.6), tex(Tech, Pulse));
    // North base: a fountain and timber beams on the back wall.
    m.solid(span(-2.5, 16.6, 2.5, 18, 0, Pool),
            {tex(Water, ScrollV), tex(Stone), tex(Stone), tex(Stone), tex(Stone), tex(Stone)});
    m.solid(span(-1.5, 17.7, 1.5, 18, WallArt, 4), tex(Water, ScrollVBack));
    for (double x : {-12.0, 4.0})
        m.solid(span(x, 17.7, x + 8, 18, WallArt, 3.0), tex(Wood));
    // Galleries: a low boulder in the west, low crates in the east.
    m.crate(-12, -6, 0.7, 0, tex(Rock));
    m.crate(12, 6, 0.8, 0, tex(CrateWood));

    LevelPlan plan;
    plan.map = m.finish();
    // Player 1's team holds the north base, the other team the south base.
    plan.starts = {at(-4, 14),  at(0, -14.5), at(-6, 15), at(4, 15),
                   at(-5, -15), at(5, -15),   at(-6.5, 0)};
    plan.spawns = {at(-8, -15), at(8, -15), at(-8, 15), at(8, 15),
                   at(-7, -6),  at(7, 6),   at(-7, 6),  at(7, -6)};
    return plan;
}

// A crypt in the fog: a high central hall round a stepped altar (the high
// ledge), with a low wing either side, each split in two chambers: the
// cistern and the tombs in the west, the forge and the armoury in the east.
LevelPlan survivalPlan() {
    MapBuilder m;
    m.room(-10, -10, 10, 10, 0, 9, {Stone, Rock, Rock});
    m.room(-16, 0, -10, 10, 0, 4, {Tiles, Marble, Marble}, 5); // cistern
    m.room(-16, -10, -10, 0, 0, 4, {Stone, Brick, Wood}, 5);   // tombs
    m.room(10, 0, 16, 10, 0, 4, {Stone, Rock, Rock}, 5);       // forge
    m.room(10, -10, 16, 0, 0, 4, {Metal, Tech, Metal}, 5);     // armoury
    // Kerbs too low to stumble on part the chambers of a wing.
    for (double x : {-16.0, 10.0})
        m.solid(span(x, -0.2, x + 6, 0.2, 0, Pool), tex(Brick));

    // The altar: three tiers, each a step a jump climbs from any side, and a
    // brazier burning on the top.
    m.solid(span(-3.5, -3.5, 3.5, 3.5, 0, 0.8),
            {tex(Tiles), tex(Brick), tex(Brick), tex(Brick), tex(Brick), tex(Brick)});
    m.solid(span(-2.5, -2.5, 2.5, 2.5, 0.8, 1.6),
            {tex(Marble), tex(Brick), tex(Brick), tex(Brick), tex(Brick), tex(Brick)});
    m.solid(span(-1.5, -1.5, 1.5, 1.5, 1.6, 2.4),
            {tex(Lava, Pulse), tex(Stone), tex(Stone), tex(Stone), tex(Stone), tex(Stone)});

    // Forge: a lava pool against the far wall, fed by a lava fall; a crate.
    m.solid(span(14.5, 3, 16, 8, 0, Pool),
            {tex(Lava, ScrollV), tex(Rock), tex(Rock), tex(Rock), tex(Rock), tex(Rock)});
    m.solid(span(15.7, 4, 16, 7, WallArt, 4), tex(Lava, ScrollVBack));
    m.crate(12.5, 7, 0.8, 0, tex(CrateWood));
    // Cistern: a pool and a water wall.
    m.solid(span(-16, 3, -14.5, 8, 0, Pool),
            {tex(Water, ScrollU), tex(Marble), tex(Marble), tex(Marble), tex(Marble), tex(Marble)});
    m.solid(span(-16, 4, -15.7, 7, WallArt, 4), tex(Water, ScrollVBack));
    // Armoury: a fan, humming panels and a running display.
    m.solid(span(11.5, -6.5, 14.5, -3.5, 3.7, 4),
            {tex(Metal), tex(Metal, Spin), tex(Metal), tex(Metal), tex(Metal), tex(Metal)});
    m.solid(span(12, -10, 14, -9.7, WallArt, 3.6), tex(Tech, Pulse));
    m.solid(span(15.8, -8, 16, -2, WallArt, 3.6), tex(Tech, ScrollUBack));
    // Tombs: two stone coffins and a low mound overgrown with grass.
    m.solid(span(-15, -8, -13, -5, 0, 0.6), tex(Wood));
    m.solid(span(-15, -4, -13, -1.5, 0, 0.6), tex(Wood));
    m.crate(-11.8, -8, 0.7, 0, tex(Rock), tex(Grass));

    LevelPlan plan;
    plan.map = m.finish();
    plan.starts = {at(-4, 6),  at(0, -5), at(6, -5), at(-6, 5), at(6, 1),
                   at(-6, -5), at(-6, 0), at(4, 5),  at(1, 6)};
    plan.spawns = {at(6, -6), at(-6, 6), at(6, -2), at(-6, -6),
                   at(0, -5), at(-5, 0), at(5, 0),  at(-2, 5)};
    return plan;
}

} // namespace assetgen::level
