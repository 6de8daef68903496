// The editor document: two lists of blocks with their corner selection, and
// the block operations of the Edition and Outil menus. Pure logic, no widgets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace mapper {

// Slots per list: a file may hold one more block than the game reads, so it
// can be opened, told about and trimmed.
constexpr int MaxBlocks = 100;
// Blocks per list the game reads (the map format's MaxBlocks).
constexpr int GameMaxBlocks = 99;
// Faces 1..6 go to the map file; the face chooser also accepts 0 and 7.
constexpr int FaceSlots = 8;

struct Face {
    int16_t texture = 0;
    int16_t motion = 0;
    int16_t spare = 0;
};

struct Block {
    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;
    std::array<Face, FaceSlots> faces{};
    bool sel1 = false; // first corner selected
    bool sel2 = false; // second corner selected

    bool selected() const { return sel1 || sel2; }
    // corner 0 is the first, 1 the second; axis 0 x, 1 y, 2 z
    double &coord(int corner, int axis);
    double coord(int corner, int axis) const;
    bool &flag(int corner) { return corner == 0 ? sel1 : sel2; }
    bool flag(int corner) const { return corner == 0 ? sel1 : sel2; }
};

// Blocks 1..count are in use; a slot keeps its values when the count drops.
struct BlockList {
    int count = 0;
    std::array<Block, MaxBlocks> blocks{};

    Block &at(int n) { return blocks[n - 1]; }
    const Block &at(int n) const { return blocks[n - 1]; }
};

enum ListKind { EmptyList = 0, FullList = 1 };

struct Document {
    std::array<BlockList, 2> lists{}; // empty blocks, then full blocks

    BlockList &empty() { return lists[EmptyList]; }
    BlockList &full() { return lists[FullList]; }
    const BlockList &empty() const { return lists[EmptyList]; }
    const BlockList &full() const { return lists[FullList]; }
};

// Calls f(list, blockNumber, block) for blocks 1..count, empty list first.
void forEachBlock(Document &doc, const std::function<void(int, int, Block &)> &f);

// "Nouveau": both counts become 0, slot contents are kept.
void nouveau(Document &doc);
// A cube of side 2 around the origin, both corners selected, with the faces
// of newFaces. False when the list holds as many blocks as the game reads.
bool newBlock(Document &doc, ListKind list);
// The faces a new block gets: a room's ceiling, floor and walls textured and
// still, a solid's six sides textured alike.
std::array<Face, FaceSlots> newFaces(ListKind list);
// Adds b at the end of the list; false when the list holds as many as the game reads.
bool appendBlock(Document &doc, ListKind list, const Block &b);
void selectAll(Document &doc);
void selectNone(Document &doc);
// Clears the flags of all blocks, used or not, so a later load shows no stale selection.
void clearAllSlotFlags(Document &doc);
void invertSelection(Document &doc);
// Removes every block with a selected corner; returns how many went.
int deleteSelected(Document &doc);
// Negates the selected corners' coordinates on each axis whose flag is set.
void mirror(Document &doc, const std::array<bool, 3> &axes);
// Lines the selected corners up with the first selected corner; false when none is selected.
bool superpose(Document &doc, const std::array<bool, 3> &axes);
// Pulls coordinates of the same role within tolerance onto earlier blocks' values.
// progress gets 100 * i / n for each list in turn.
void merge(Document &doc, double tolerance, bool selectionOnly,
           const std::function<void(int)> &progress = {});
// Orders each block so that x1 <= x2, y1 >= y2 (first corner on top), z1 <= z2.
void orderCorners(Document &doc);

// Same blocks in use with the same corners and faces; selection and unused slots
// do not count. Tells whether a document differs from what was saved.
bool sameContent(const Document &a, const Document &b);
int blockTotal(const Document &doc);

// The first selected block in panel order (empty list first), or null.
Block *shownBlock(Document &doc);

} // namespace mapper
