// A small language for building maps out of rooms, corridors and solid pieces.
//
// Positions are map space: X and Z across, heights given as elevations above
// the ground floor (the builder turns them into the file's downward Y). Open
// space (rooms, corridors) becomes empty blocks, solid pieces full blocks. When
// the map is finished, walls that a corridor opens into are cut: the face is
// dropped and thin wall panels (full blocks) close the rest of it, so a player
// sees a doorway instead of a wall that can be walked through. Faces nobody can
// see (against a floor, a wall or another solid) are dropped as well.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::level {

// Face order of the file: top (ceiling), bottom (floor), X1, X2, Z1, Z2.
enum FaceSide { Top = 0, Bottom = 1, West = 2, East = 3, South = 4, North = 5 };

// Texture motions of full-block faces.
enum Motion : uint8_t {
    Still = 0,
    Spin = 2,
    Pulse = 3,
    ScrollU = 4,
    ScrollUBack = 5,
    ScrollV = 6,
    ScrollVBack = 7,
};

struct Face {
    uint8_t texture = 0; // 0: not drawn; 1..12: wall01..wall12
    uint8_t motion = Still;
    uint8_t spare = 0;
};

inline Face tex(int texture, Motion motion = Still) {
    return Face{uint8_t(texture), motion, 0};
}

// An axis-aligned box in map space (Y down), first corner the smaller.
struct Box {
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    double lo(int axis) const { return axis == 0 ? x1 : axis == 1 ? y1 : z1; }
    double hi(int axis) const { return axis == 0 ? x2 : axis == 1 ? y2 : z2; }
};

struct Block {
    Box box;
    std::array<Face, 6> faces{};
};

struct MapData {
    std::vector<Block> empties; // open space
    std::vector<Block> fulls;   // solids
};

// The looks of an open space: floor, walls, ceiling.
struct Surface {
    int floor = 1;
    int wall = 2;
    int ceiling = 3;
};

// A place on a floor where an actor can start, and the way it faces.
struct Spot {
    double x = 0, z = 0; // map X, Z
    double elevation = 0;
    double heading = 0; // degrees, as an actor's yaw
};

// Box from map X/Z and elevations (up positive).
Box span(double x1, double z1, double x2, double z2, double floor, double top);

// Yaw of an actor at (x, z) (map space) looking towards (tx, tz), whole degrees in 0..359.
double headingTowards(double x, double z, double tx, double tz);

class MapBuilder {
  public:
    // Open space over [x1,x2] x [z1,z2] from elevation floor up by height, split
    // into tiles no wider than tile so textures keep a sensible scale.
    void room(double x1, double z1, double x2, double z2, double floor, double height, Surface look,
              double tile = 4.0);

    // A corridor of the given width along the axis-aligned path through points
    // (centre line, map X/Z). Its ends reach slightly into the rooms it joins.
    void corridor(const std::vector<std::array<double, 2>> &path, double width, double floor,
                  double height, Surface look);

    // A solid box with one look on every face.
    void solid(const Box &box, Face look);
    // A solid box with a look per face (Top, Bottom, West, East, South, North).
    void solid(const Box &box, const std::array<Face, 6> &faces);

    // Floor-to-ceiling pillar of square section centred on (x, z).
    void pillar(double x, double z, double half, double floor, double top, Face sides, Face caps);
    // A cube crate of side size standing on elevation floor.
    void crate(double x, double z, double size, double floor, Face look);
    // A crate with a different look on its top.
    void crate(double x, double z, double size, double floor, Face sides, Face top);

    // Cuts doorways, drops hidden faces and returns the finished map.
    MapData finish() const;

  private:
    std::vector<Block> empties_;
    std::vector<Block> fulls_;
};

// Map point open to actors: inside an empty block and no full block (X bounds
// count as inside, Y and Z bounds as outside). skipFull leaves one solid out.
bool isOpen(const MapData &map, double x, double y, double z, int skipFull = -1);

// The map file bytes: counts and blocks, big-endian, coordinates in hundredths.
std::vector<uint8_t> encodeMap(const MapData &map);

} // namespace assetgen::level
