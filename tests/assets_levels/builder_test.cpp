// The map-building language: doorways are cut, joins leave no plane wall,
// the encoding follows the file format.
#include "level_map.h"

#include <gtest/gtest.h>

using namespace assetgen::level;

namespace {

// Two rooms 4 high, one north of the other, joined by a corridor 2 wide and 3 high.
MapData twoRooms() {
    MapBuilder m;
    m.room(0, 0, 4, 4, 0, 4, {1, 2, 3});
    m.corridor({{2, 4}, {2, 8}}, 2, 0, 3, {4, 5, 6});
    m.room(0, 8, 4, 12, 0, 4, {7, 8, 9});
    return m.finish();
}

int countTextured(const Block &b) {
    int n = 0;
    for (const Face &f : b.faces)
        n += f.texture != 0;
    return n;
}

} // namespace

TEST(MapBuilder, DoorwayIsCutAndFramedByPanels) {
    const MapData map = twoRooms();
    ASSERT_EQ(map.empties.size(), 3u);
    // Each room's wall facing the corridor is replaced by a left jamb, a right
    // jamb and a lintel above the 3-high opening.
    EXPECT_EQ(map.empties[0].faces[North].texture, 0);
    EXPECT_EQ(map.empties[2].faces[South].texture, 0);
    ASSERT_EQ(map.fulls.size(), 6u);
    for (const Block &panel : map.fulls) {
        EXPECT_NEAR(panel.box.z2 - panel.box.z1, 0.2, 1e-9);
        // Against the wall plane, floor or ceiling nothing is drawn.
        EXPECT_EQ(panel.faces[Bottom].texture == 0 || panel.box.y2 < 0, true);
        EXPECT_GE(countTextured(panel), 1);
        EXPECT_LE(countTextured(panel), 3);
    }
    // The panel's face towards the room shows the room's wall picture.
    EXPECT_EQ(map.fulls[0].faces[South].texture, 2);
    // The corridor's ends are open, its walls drawn.
    EXPECT_EQ(map.empties[1].faces[South].texture, 0);
    EXPECT_EQ(map.empties[1].faces[North].texture, 0);
    EXPECT_EQ(map.empties[1].faces[West].texture, 5);
    EXPECT_EQ(map.empties[1].faces[Top].texture, 6);
}

TEST(MapBuilder, DoorwayIsOpenAcrossTheSharedPlanes) {
    const MapData map = twoRooms();
    // Points exactly on the planes where blocks meet along Z must stay open.
    for (double z : {4.0, 8.0, 6.0, 3.9, 8.1})
        EXPECT_TRUE(isOpen(map, 2, -1, z)) << z;
    // The jambs and the lintel are solid, the walls beside the doorway closed.
    EXPECT_FALSE(isOpen(map, 0.5, -1, 3.9));
    EXPECT_FALSE(isOpen(map, 2, -3.5, 3.9));
    EXPECT_FALSE(isOpen(map, 0.5, -1, 6));
}

TEST(MapBuilder, TilesJoinWithoutAPlaneWall) {
    MapBuilder m;
    m.room(-6, -6, 6, 6, 0, 3, {1, 1, 1}, 4);
    const MapData map = m.finish();
    EXPECT_EQ(map.empties.size(), 9u);
    EXPECT_TRUE(map.fulls.empty());
    for (double z : {-2.0, 2.0, 0.0})
        EXPECT_TRUE(isOpen(map, 0, -1, z)) << z;
    // Only the outer walls are drawn: the middle tile keeps floor and ceiling.
    EXPECT_EQ(countTextured(map.empties[4]), 2);
}

TEST(MapBuilder, SolidFacesOutOfSightAreDropped) {
    MapBuilder m;
    m.room(0, 0, 4, 4, 0, 3, {1, 2, 3});
    m.crate(1, 1, 1, 0, tex(8));
    m.crate(1, 1, 0.5, 1, tex(8, Spin));
    m.pillar(3.5, 3.5, 0.5, 0, 3, tex(11), tex(11));
    const MapData map = m.finish();
    ASSERT_EQ(map.fulls.size(), 3u);
    EXPECT_EQ(map.fulls[0].faces[Bottom].texture, 0); // on the floor
    EXPECT_EQ(map.fulls[0].faces[Top].texture, 8);    // only partly under the small crate
    EXPECT_EQ(map.fulls[1].faces[Bottom].texture, 0); // on the big crate
    EXPECT_EQ(map.fulls[1].faces[Top].motion, Spin);
    const Block &pillar = map.fulls[2];
    EXPECT_EQ(pillar.faces[Top].texture, 0);
    EXPECT_EQ(pillar.faces[East].texture, 0); // flush with the room's wall
    EXPECT_EQ(pillar.faces[North].texture, 0);
    EXPECT_EQ(pillar.faces[West].texture, 11);
}

TEST(MapBuilder, EncodesCountsAndHundredthsBigEndian) {
    MapData map;
    Block b;
    b.box = Box{-1, 0, 30.5, 1, 355.35, 60};
    b.faces[Top] = tex(10, ScrollVBack);
    map.fulls.push_back(b);
    const std::vector<uint8_t> bytes = encodeMap(map);
    ASSERT_EQ(bytes.size(), 34u);
    const std::vector<uint8_t> head{0,    0,    0,    1,    0x74, 0xCC, 0x75,
                                    0x30, 0x81, 0x1A, 0x75, 0x94, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14), head);
    EXPECT_EQ(bytes[16], 10);
    EXPECT_EQ(bytes[17], 7);
}

TEST(MapBuilder, HeadingFacesTheTarget) {
    // Yaw 0 faces map -Z, 90 faces +X, 180 faces +Z, 270 faces -X.
    EXPECT_EQ(headingTowards(0, 5, 0, 0), 0);
    EXPECT_EQ(headingTowards(-5, 0, 0, 0), 90);
    EXPECT_EQ(headingTowards(0, -5, 0, 0), 180);
    EXPECT_EQ(headingTowards(5, 0, 0, 0), 270);
}
