#include "doorway.h"

#include <algorithm>
#include <array>
#include <vector>

namespace mapper {

namespace {

// Openings and pieces thinner than this are slivers of an overlap, not passages.
constexpr double Sliver = 0.05;
constexpr double Eps = 1e-6;
// A block reaches into another when it passes its plane by more than this.
constexpr double Reach = 0.001;

// Low and high ends on an axis of a block whose corners are in order (y1 on top).
double lo(const Block &b, int axis) {
    return axis == 1 ? b.y2 : b.coord(0, axis);
}
double hi(const Block &b, int axis) {
    return axis == 1 ? b.y1 : b.coord(1, axis);
}
void setLo(Block &b, int axis, double v) {
    (axis == 1 ? b.y2 : b.coord(0, axis)) = v;
}
void setHi(Block &b, int axis, double v) {
    (axis == 1 ? b.y1 : b.coord(1, axis)) = v;
}

// The face on the low or the high side of an axis: 3, 4 on x; 2, 1 on y; 5, 6 on z.
int faceOn(int axis, bool high) {
    static const int faces[3][2] = {{3, 4}, {2, 1}, {5, 6}};
    return faces[axis][high ? 1 : 0];
}

std::array<int, 2> acrossOf(int axis) {
    return axis == 0   ? std::array<int, 2>{1, 2}
           : axis == 1 ? std::array<int, 2>{0, 2}
                       : std::array<int, 2>{0, 1};
}

double shared(const Block &a, const Block &b, int axis) {
    return std::min(hi(a, axis), hi(b, axis)) - std::max(lo(a, axis), lo(b, axis));
}

bool overlapping(const Block &a, const Block &b) {
    return shared(a, b, 0) > Sliver && shared(a, b, 1) > Sliver && shared(a, b, 2) > Sliver;
}

// Block b passes through the plane of room's face on that side of the axis,
// from inside the room to beyond it, over more than a sliver of the face.
bool crosses(const Block &room, const Block &b, int axis, bool high) {
    const double plane = high ? hi(room, axis) : lo(room, axis);
    const bool through = high ? lo(b, axis) < plane - Reach && hi(b, axis) > plane + Sliver
                              : hi(b, axis) > plane + Reach && lo(b, axis) < plane - Sliver;
    const auto [u, v] = acrossOf(axis);
    return through && shared(room, b, u) > Sliver && shared(room, b, v) > Sliver;
}

// The part of b inside the room adds no open space when b's cross-section
// lies within the room's face: b is cut back to the room's wall.
void cutBackInto(const Block &room, Block &b) {
    for (int axis = 0; axis < 3; ++axis) {
        const auto [u, v] = acrossOf(axis);
        const bool within = lo(b, u) >= lo(room, u) - Eps && hi(b, u) <= hi(room, u) + Eps &&
                            lo(b, v) >= lo(room, v) - Eps && hi(b, v) <= hi(room, v) + Eps;
        if (!within)
            continue;
        for (bool high : {false, true}) {
            if (!crosses(room, b, axis, high))
                continue;
            if (high && lo(b, axis) >= lo(room, axis) - Eps &&
                lo(b, axis) < hi(room, axis) - PassageJoin - Eps)
                setLo(b, axis, hi(room, axis) - PassageJoin);
            if (!high && hi(b, axis) <= hi(room, axis) + Eps &&
                hi(b, axis) > lo(room, axis) + PassageJoin + Eps)
                setHi(b, axis, lo(room, axis) + PassageJoin);
        }
    }
}

struct Rect {
    double u1, u2, v1, v2;
};

// The face minus the openings, as rectangles: cells of the cut lines, runs
// along v per column, runs of equal extent in neighbouring columns joined.
std::vector<Rect> wallLeft(const Rect &face, const std::vector<Rect> &holes) {
    std::vector<double> us{face.u1, face.u2}, vs{face.v1, face.v2};
    for (const Rect &h : holes) {
        us.insert(us.end(),
                  {std::clamp(h.u1, face.u1, face.u2), std::clamp(h.u2, face.u1, face.u2)});
        vs.insert(vs.end(),
                  {std::clamp(h.v1, face.v1, face.v2), std::clamp(h.v2, face.v1, face.v2)});
    }
    for (std::vector<double> *cuts : {&us, &vs}) {
        std::sort(cuts->begin(), cuts->end());
        cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    const auto open = [&](double u, double v) {
        return std::any_of(holes.begin(), holes.end(), [&](const Rect &h) {
            return h.u1 < u && u < h.u2 && h.v1 < v && v < h.v2;
        });
    };
    std::vector<Rect> left;
    for (size_t i = 0; i + 1 < us.size(); ++i) {
        const double mu = (us[i] + us[i + 1]) / 2;
        std::vector<Rect> runs;
        for (size_t k = 0; k + 1 < vs.size(); ++k) {
            if (open(mu, (vs[k] + vs[k + 1]) / 2))
                continue;
            if (!runs.empty() && runs.back().v2 == vs[k])
                runs.back().v2 = vs[k + 1];
            else
                runs.push_back({us[i], us[i + 1], vs[k], vs[k + 1]});
        }
        for (const Rect &r : runs) {
            const auto same = std::find_if(left.begin(), left.end(), [&](const Rect &o) {
                return o.u2 == r.u1 && o.v1 == r.v1 && o.v2 == r.v2;
            });
            if (same != left.end())
                same->u2 = r.u2;
            else
                left.push_back(r);
        }
    }
    std::erase_if(left, [](const Rect &r) { return r.u2 - r.u1 < Sliver || r.v2 - r.v1 < Sliver; });
    return left;
}

// A full block standing outside the room against its face, the side towards
// the room textured as the face was; its other sides are never seen.
Block wallPiece(int axis, bool high, double plane, const Rect &r, const Face &look) {
    Block piece;
    setLo(piece, axis, high ? plane : plane - WallPieceThickness);
    setHi(piece, axis, high ? plane + WallPieceThickness : plane);
    const auto [u, v] = acrossOf(axis);
    setLo(piece, u, r.u1);
    setHi(piece, u, r.u2);
    setLo(piece, v, r.v1);
    setHi(piece, v, r.v2);
    piece.faces[size_t(faceOn(axis, !high))] = look;
    return piece;
}

// The empty blocks the command works on: those selected and those they overlap.
std::vector<int> involvedRooms(const BlockList &rooms, bool *anyPair) {
    std::vector<bool> in(size_t(rooms.count) + 1, false);
    *anyPair = false;
    for (int i = 1; i <= rooms.count; ++i) {
        if (!rooms.at(i).selected())
            continue;
        for (int j = 1; j <= rooms.count; ++j)
            if (j != i && overlapping(rooms.at(i), rooms.at(j))) {
                in[size_t(i)] = in[size_t(j)] = true;
                *anyPair = true;
            }
    }
    std::vector<int> out;
    for (int i = 1; i <= rooms.count; ++i)
        if (in[size_t(i)])
            out.push_back(i);
    return out;
}

} // namespace

PassageResult openPassages(Document &doc) {
    const Document before = doc;
    orderCorners(doc);
    BlockList &rooms = doc.empty();
    bool anyPair = false;
    const std::vector<int> involved = involvedRooms(rooms, &anyPair);
    PassageResult result;
    if (!anyPair) {
        doc = before;
        result.problem = QStringLiteral("Choisissez un bloc vide qui en chevauche un autre (une "
                                        "salle et le couloir qui y entre) : il n'y a pas de "
                                        "passage à ouvrir.");
        return result;
    }
    for (int i : involved)
        for (int j : involved)
            if (i != j && overlapping(rooms.at(i), rooms.at(j)))
                cutBackInto(rooms.at(i), rooms.at(j));

    // Every face is judged on the map before any is opened.
    std::vector<std::pair<Face *, Face>> opened;
    std::vector<Block> pieces;
    for (int i : involved) {
        Block &room = rooms.at(i);
        for (int axis = 0; axis < 3; ++axis)
            for (bool high : {false, true}) {
                Face &face = room.faces[size_t(faceOn(axis, high))];
                if (face.texture == 0)
                    continue;
                const auto [u, v] = acrossOf(axis);
                std::vector<Rect> holes;
                for (int j = 1; j <= rooms.count; ++j) {
                    const Block &other = rooms.at(j);
                    if (j != i && crosses(room, other, axis, high))
                        holes.push_back({std::max(lo(room, u), lo(other, u)),
                                         std::min(hi(room, u), hi(other, u)),
                                         std::max(lo(room, v), lo(other, v)),
                                         std::min(hi(room, v), hi(other, v))});
                }
                if (holes.empty())
                    continue;
                const double plane = high ? hi(room, axis) : lo(room, axis);
                const Rect whole{lo(room, u), hi(room, u), lo(room, v), hi(room, v)};
                for (const Rect &r : wallLeft(whole, holes)) {
                    const Block piece = wallPiece(axis, high, plane, r, face);
                    const bool inOpenSpace =
                        std::any_of(rooms.blocks.begin(), rooms.blocks.begin() + rooms.count,
                                    [&](const Block &b) { return overlapping(b, piece); });
                    if (!inOpenSpace)
                        pieces.push_back(piece);
                }
                opened.emplace_back(&face, face);
            }
    }
    if (opened.empty()) {
        const bool cut = !sameContent(doc, before);
        if (!cut) {
            doc = before;
            result.problem = QStringLiteral("Les passages entre ces blocs sont déjà ouverts.");
        }
        return result;
    }
    if (doc.full().count + int(pieces.size()) > GameMaxBlocks) {
        result.problem = QStringLiteral("Il faudrait %1 blocs pleins de plus pour les murs autour "
                                        "du passage : le jeu n'en lit que %2.")
                             .arg(pieces.size())
                             .arg(GameMaxBlocks);
        doc = before;
        return result;
    }
    for (auto &[face, look] : opened)
        *face = Face{};
    for (const Block &piece : pieces)
        appendBlock(doc, FullList, piece);
    result.openedFaces = int(opened.size());
    result.wallPieces = int(pieces.size());
    return result;
}

} // namespace mapper
