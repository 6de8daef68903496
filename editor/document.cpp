/*
 * Editor block operations on two fixed-size lists whose slots 1..count are in use. Selection lives
 * in each block's two corner flags. coord maps a corner and an axis to a field, so mirror,
 * superpose, merge and sameContent loop over numbers instead of naming fields. forEachBlock visits
 * in-use blocks, empty list first. Adding refuses past GameMaxBlocks, although each list has
 * MaxBlocks slots.
 */
#include "document.h"

#include <utility>

namespace mapper {

// Masking and modulo map any non-negative corner and axis onto the six fields: corner 2 axis 4 is
// y1.
double &Block::coord(int corner, int axis) {
    double *c[2][3] = {{&x1, &y1, &z1}, {&x2, &y2, &z2}};
    return *c[corner & 1][axis % 3];
}

// Reuses the mutable overload and only reads through it.
double Block::coord(int corner, int axis) const {
    return const_cast<Block *>(this)->coord(corner, axis);
}

void forEachBlock(Document &doc, const std::function<void(int, int, Block &)> &f) {
    for (int l = 0; l < 2; ++l)
        for (int n = 1; n <= doc.lists[l].count; ++n)
            f(l, n, doc.lists[l].at(n));
}

void nouveau(Document &doc) {
    doc.empty().count = 0;
    doc.full().count = 0;
}

// Only slots 1..6 are set, so 0 and 7 keep texture 0. Every motion stays 0.
std::array<Face, FaceSlots> newFaces(ListKind list) {
    // The shipped levels' look: floor 1, walls 2, ceiling 3.
    constexpr int16_t Floor = 1, Wall = 2, Ceiling = 3;
    std::array<Face, FaceSlots> faces{};
    for (int f = 1; f <= 6; ++f)
        faces[size_t(f)].texture = Wall;
    if (list == EmptyList) {
        faces[1].texture = Ceiling;
        faces[2].texture = Floor;
    }
    return faces;
}

bool newBlock(Document &doc, ListKind list) {
    BlockList &bl = doc.lists[list];
    // The limit is GameMaxBlocks, not the slot count, so only a file read fills the last slot.
    if (bl.count >= GameMaxBlocks)
        return false;
    ++bl.count;
    Block &b = bl.at(bl.count);
    // y1 above y2, in the corner order orderCorners produces.
    b.x1 = -1, b.y1 = 1, b.z1 = -1;
    b.x2 = 1, b.y2 = -1, b.z2 = 1;
    // Never the faces a slot kept from an earlier map or a deleted block.
    b.faces = newFaces(list);
    b.sel1 = b.sel2 = true;
    return true;
}

bool appendBlock(Document &doc, ListKind list, const Block &b) {
    BlockList &bl = doc.lists[list];
    if (bl.count >= GameMaxBlocks)
        return false;
    // The whole block is copied, selection flags included.
    bl.at(++bl.count) = b;
    return true;
}

void selectAll(Document &doc) {
    forEachBlock(doc, [](int, int, Block &b) { b.sel1 = b.sel2 = true; });
}

void selectNone(Document &doc) {
    forEachBlock(doc, [](int, int, Block &b) { b.sel1 = b.sel2 = false; });
}

// All MaxBlocks slots, past count as well.
void clearAllSlotFlags(Document &doc) {
    for (BlockList &bl : doc.lists)
        for (Block &b : bl.blocks)
            b.sel1 = b.sel2 = false;
}

void invertSelection(Document &doc) {
    forEachBlock(doc, [](int, int, Block &b) {
        b.sel1 = !b.sel1;
        b.sel2 = !b.sel2;
    });
}

// Compacts each list in place and keeps order: with 4 blocks and block 2 selected, 3 and 4 move to
// 2 and 3, slot 4 keeps a copy of block 4, and the count drops by 1.
int deleteSelected(Document &doc) {
    int removed = 0;
    for (BlockList &bl : doc.lists) {
        int kept = 0;
        for (int n = 1; n <= bl.count; ++n) {
            if (bl.at(n).selected())
                continue;
            ++kept;
            if (kept != n)
                bl.at(kept) = bl.at(n);
        }
        // The freed blocks keep their values but must not come back selected.
        for (int n = kept + 1; n <= bl.count; ++n)
            bl.at(n).sel1 = bl.at(n).sel2 = false;
        removed += bl.count - kept;
        bl.count = kept;
    }
    return removed;
}

// A block with only one corner selected has only that corner moved: x1 = 2 on the x axis becomes
// -2.
void mirror(Document &doc, const std::array<bool, 3> &axes) {
    forEachBlock(doc, [&](int, int, Block &b) {
        for (int c = 0; c < 2; ++c)
            if (b.flag(c))
                for (int a = 0; a < 3; ++a)
                    if (axes[a])
                        b.coord(c, a) = -b.coord(c, a);
    });
}

// The reference is the first selected corner, searching the empty list first, then by block
// number, then corner 0 before corner 1.
bool superpose(Document &doc, const std::array<bool, 3> &axes) {
    const Block *refBlock = nullptr;
    int refCorner = 0;
    for (int l = 0; l < 2 && !refBlock; ++l)
        for (int n = 1; n <= doc.lists[l].count && !refBlock; ++n)
            for (int c = 0; c < 2 && !refBlock; ++c)
                if (doc.lists[l].at(n).flag(c)) {
                    refBlock = &doc.lists[l].at(n);
                    refCorner = c;
                }
    if (!refBlock)
        return false;
    const double ref[3] = {refBlock->coord(refCorner, 0), refBlock->coord(refCorner, 1),
                           refBlock->coord(refCorner, 2)};
    forEachBlock(doc, [&](int, int, Block &b) {
        for (int c = 0; c < 2; ++c)
            if (b.flag(c))
                for (int a = 0; a < 3; ++a)
                    if (axes[a])
                        b.coord(c, a) = ref[a];
    });
    return true;
}

// Each list is handled separately. Every block bi pulls each block's matching coordinate, its own
// included, so earlier blocks' values win. With t = 0.1, x1 values of 1.00 and 1.05 both end at
// 1.00. selectionOnly limits only the blocks pulled, and an empty list never reaches the progress
// division.
void merge(Document &doc, double t, bool selectionOnly, const std::function<void(int)> &progress) {
    for (BlockList &bl : doc.lists) {
        const int n = bl.count;
        for (int i = 1; i <= n; ++i) {
            if (progress)
                progress(100 * i / n);
            const Block &bi = bl.at(i);
            for (int j = 1; j <= n; ++j) {
                Block &bj = bl.at(j);
                for (int k = 0; k < 6; ++k) {
                    const int corner = k / 3, axis = k % 3;
                    if (selectionOnly && !bj.flag(corner))
                        continue;
                    const double ci = bi.coord(corner, axis);
                    double &cj = bj.coord(corner, axis);
                    // The bounds are strict, so a gap of exactly t stays, and t <= 0 never pulls
                    // anything.
                    if (ci - t < cj && cj < ci + t)
                        cj = ci;
                }
            }
        }
    }
}

// x and z end ascending but y descending, so the first corner is on top.
void orderCorners(Document &doc) {
    forEachBlock(doc, [](int, int, Block &b) {
        if (b.x1 > b.x2)
            std::swap(b.x1, b.x2);
        if (b.y1 < b.y2)
            std::swap(b.y1, b.y2);
        if (b.z1 > b.z2)
            std::swap(b.z1, b.z2);
    });
}

// All FaceSlots faces are compared, including slots 0 and 7.
bool sameContent(const Document &a, const Document &b) {
    for (int l = 0; l < 2; ++l) {
        const BlockList &la = a.lists[l], &lb = b.lists[l];
        if (la.count != lb.count)
            return false;
        for (int n = 1; n <= la.count; ++n) {
            const Block &x = la.at(n), &y = lb.at(n);
            for (int k = 0; k < 6; ++k)
                if (x.coord(k / 3, k % 3) != y.coord(k / 3, k % 3))
                    return false;
            for (int f = 0; f < FaceSlots; ++f)
                if (x.faces[f].texture != y.faces[f].texture ||
                    x.faces[f].motion != y.faces[f].motion || x.faces[f].spare != y.faces[f].spare)
                    return false;
        }
    }
    return true;
}

int blockTotal(const Document &doc) {
    return doc.empty().count + doc.full().count;
}

// The first block with either corner selected.
Block *shownBlock(Document &doc) {
    for (BlockList &bl : doc.lists)
        for (int n = 1; n <= bl.count; ++n)
            if (bl.at(n).selected())
                return &bl.at(n);
    return nullptr;
}

} // namespace mapper
