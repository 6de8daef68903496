// Whether a point of the world is open to an actor: inside an empty block and
// in no full block. The game judges moves with it, Mapper judges maps.
#pragma once

struct Block;
struct BlockTable;

// Whether one block holds the map point (X, Y, Z): X bounds count as inside,
// Y and Z bounds as outside.
bool insideBlock(const Block &b, double X, double Y, double Z);

// (x, y, z) in actor coordinates (map X and Z negated).
bool walkableIn(const BlockTable &empty, const BlockTable &full, double x, double y, double z);
