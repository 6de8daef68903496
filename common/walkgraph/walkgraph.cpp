#include "walkgraph/walkgraph.h"

#include "mapformat/mapformat.h"
#include "mapformat/walkable.h"
#include "modeltable/kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

namespace {

// Enough columns for a map at the format's limit at a useful cell size; a
// larger map gets larger cells.
constexpr long MaxColumns = 160000;
constexpr int TileCells = 8;
// Two floors closer than this are one.
constexpr double SameFloor = 0.05;
// Column centres are kept off the quarter-unit planes maps are drawn on.
constexpr double OffPlane = 0.0031;

// The blocks near one tile of columns, so a probe scans a few blocks only.
struct Tile {
    std::vector<const Block *> empty, full;
};

struct Builder {
    const BlockTable &emptyTable, &fullTable;
    WalkGraph &g;
    int tx = 0, tz = 0;
    std::vector<Tile> tiles;
};

int blockCount(const BlockTable &t) {
    return std::clamp(int(t.count), 0, MaxBlocks);
}

double columnX(const WalkGraph &g, int i) {
    return g.minX + (i + 0.5) * g.cell + OffPlane;
}
double columnZ(const WalkGraph &g, int k) {
    return g.minZ + (k + 0.5) * g.cell + OffPlane;
}

// The tile whose column holds (x, z), clamped to the grid.
const Tile &tileAt(const Builder &b, double x, double z) {
    const int i = std::clamp(int((x - b.g.minX) / b.g.cell), 0, b.g.nx - 1);
    const int k = std::clamp(int((z - b.g.minZ) / b.g.cell), 0, b.g.nz - 1);
    return b.tiles[size_t(i / TileCells) * size_t(b.tz) + size_t(k / TileCells)];
}

// The walkable test over one tile's blocks, in actors' coordinates.
bool open(const Tile &t, double x, double y, double z) {
    const double X = -x, Z = -z;
    bool inside = false;
    for (const Block *e : t.empty)
        if (insideBlock(*e, X, y, Z)) {
            inside = true;
            break;
        }
    if (!inside)
        return false;
    for (const Block *f : t.full)
        if (insideBlock(*f, X, y, Z))
            return false;
    return true;
}

constexpr int Sides[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

// Where the movement step feels walls (the centre, the ends of both axes and
// the corners at the position's height) and the head corners stop a rise.
bool bodyFits(const Builder &b, double x, double y, double z) {
    const Tile &t = tileAt(b, x, z);
    const double r = b.g.body.r;
    if (!open(t, x, y, z) || !open(t, x, y - b.g.body.head, z))
        return false;
    for (const auto &s : Sides)
        if (!open(t, x + s[0] * r, y, z + s[1] * r))
            return false;
    for (int n = 4; n < 8; ++n)
        if (!open(t, x + Sides[n][0] * r, y - b.g.body.head, z + Sides[n][1] * r))
            return false;
    return true;
}

// The gravity step's ground test with the feet at level d.
bool ground(const Builder &b, double x, double d, double z) {
    const Tile &t = tileAt(b, x, z);
    const double r = b.g.body.r;
    if (!open(t, x, d, z))
        return true;
    for (int n = 4; n < 8; ++n)
        if (!open(t, x + Sides[n][0] * r, d, z + Sides[n][1] * r))
            return true;
    return false;
}

void placeGrid(Builder &b) {
    WalkGraph &g = b.g;
    double maxX = -1e9, maxZ = -1e9;
    g.minX = 1e9, g.minZ = 1e9;
    for (int n = 1; n <= blockCount(b.emptyTable); ++n) {
        const Block &e = b.emptyTable.slots[n];
        g.minX = std::min(g.minX, -e.X2), maxX = std::max(maxX, -e.X1);
        g.minZ = std::min(g.minZ, -e.Z2), maxZ = std::max(maxZ, -e.Z1);
    }
    while ((maxX - g.minX) / g.cell * ((maxZ - g.minZ) / g.cell) > MaxColumns)
        g.cell *= 1.25;
    g.nx = std::max(1, int(std::ceil((maxX - g.minX) / g.cell)));
    g.nz = std::max(1, int(std::ceil((maxZ - g.minZ) / g.cell)));
}

void fillTiles(Builder &b) {
    const WalkGraph &g = b.g;
    b.tx = (g.nx + TileCells - 1) / TileCells;
    b.tz = (g.nz + TileCells - 1) / TileCells;
    b.tiles.assign(size_t(b.tx) * size_t(b.tz), Tile{});
    const double margin = g.body.r + 2 * g.cell;
    for (int ti = 0; ti < b.tx; ++ti)
        for (int tk = 0; tk < b.tz; ++tk) {
            Tile &t = b.tiles[size_t(ti) * size_t(b.tz) + size_t(tk)];
            const double x0 = g.minX + ti * TileCells * g.cell - margin;
            const double x1 = g.minX + (ti + 1) * TileCells * g.cell + margin;
            const double z0 = g.minZ + tk * TileCells * g.cell - margin;
            const double z1 = g.minZ + (tk + 1) * TileCells * g.cell + margin;
            const auto near = [&](const Block &k) {
                return -k.X2 <= x1 && -k.X1 >= x0 && -k.Z2 <= z1 && -k.Z1 >= z0;
            };
            for (int n = 1; n <= blockCount(b.emptyTable); ++n)
                if (near(b.emptyTable.slots[n]))
                    t.empty.push_back(&b.emptyTable.slots[n]);
            for (int n = 1; n <= blockCount(b.fullTable); ++n)
                if (near(b.fullTable.slots[n]))
                    t.full.push_back(&b.fullTable.slots[n]);
        }
}

// Floors of one column, highest first: where a falling fighter comes to rest
// with room for its body above.
std::vector<float> columnFloors(const Builder &b, double x, double z) {
    const Tile &t = tileAt(b, x, z);
    const double r = b.g.body.r;
    const auto under = [&](const Block &k) {
        return -k.X2 <= x + r && x - r <= -k.X1 && -k.Z2 < z + r && z - r < -k.Z1;
    };
    std::vector<double> levels;
    for (const Block *e : t.empty)
        if (under(*e))
            levels.push_back(e->Y2);
    for (const Block *f : t.full)
        if (under(*f))
            levels.push_back(f->Y1);
    std::sort(levels.begin(), levels.end());
    std::vector<float> floors;
    for (double F : levels) {
        if (!floors.empty() && F - floors.back() < SameFloor)
            continue;
        if (ground(b, x, F + 0.02, z) && !ground(b, x, F - 0.02, z) &&
            bodyFits(b, x, F - b.g.body.foot, z))
            floors.push_back(float(F));
    }
    return floors;
}

void findNodes(Builder &b) {
    WalkGraph &g = b.g;
    g.columnStart.assign(size_t(g.nx) * size_t(g.nz) + 1, 0);
    for (int i = 0; i < g.nx; ++i)
        for (int k = 0; k < g.nz; ++k) {
            const int c = i * g.nz + k;
            g.columnStart[size_t(c)] = nodeCount(g);
            for (float F : columnFloors(b, columnX(g, i), columnZ(g, k))) {
                g.floorY.push_back(F);
                g.nodeColumn.push_back(c);
            }
        }
    g.columnStart.back() = nodeCount(g);
}

// Walking from one column into the next at a height: the body fits there and
// halfway, so no thin wall stands between. Where the next column has a floor
// at that height the body is known to fit on it.
bool passes(const Builder &b, double x0, double z0, double x1, double z1, double y,
            bool fitsThere) {
    return bodyFits(b, (x0 + x1) / 2, y, (z0 + z1) / 2) && (fitsThere || bodyFits(b, x1, y, z1));
}

void joinNodes(Builder &b) {
    WalkGraph &g = b.g;
    const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    g.edgeStart.assign(size_t(nodeCount(g)) + 1, 0);
    for (int n = 0; n < nodeCount(g); ++n) {
        g.edgeStart[size_t(n)] = int(g.edges.size());
        const int c = g.nodeColumn[size_t(n)], i = c / g.nz, k = c % g.nz;
        const double F = g.floorY[size_t(n)], x = columnX(g, i), z = columnZ(g, k);
        for (const auto &d : around) {
            const int ni = i + d[0], nk = k + d[1];
            if (ni < 0 || ni >= g.nx || nk < 0 || nk >= g.nz)
                continue;
            const int nc = ni * g.nz + nk;
            const double x1 = columnX(g, ni), z1 = columnZ(g, nk);
            const int first = g.columnStart[size_t(nc)], last = g.columnStart[size_t(nc) + 1];
            // Higher floors within a jump, climbed with room to rise here.
            int below = -1;
            for (int m = first; m < last; ++m) {
                const double F1 = g.floorY[size_t(m)];
                if (F1 >= F - SameFloor) {
                    below = m;
                    break;
                }
                if (F - F1 <= MaxClimb && bodyFits(b, x, F1 - g.body.foot, z) &&
                    passes(b, x, z, x1, z1, F1 - g.body.foot, true))
                    g.edges.push_back(m);
            }
            // The same floor or a lower one: walked onto, or dropped to.
            if (below >= 0 &&
                passes(b, x, z, x1, z1, F - g.body.foot, g.floorY[size_t(below)] - F < SameFloor))
                g.edges.push_back(below);
        }
    }
    g.edgeStart.back() = int(g.edges.size());
}

int columnOf(const WalkGraph &g, double x, double z) {
    const int i = int(std::floor((x - g.minX) / g.cell));
    const int k = int(std::floor((z - g.minZ) / g.cell));
    if (i < 0 || i >= g.nx || k < 0 || k >= g.nz)
        return -1;
    return i * g.nz + k;
}

// The floor of a column at or below feet level (feet may sink into a step a
// little), -1 when there is none.
int floorUnder(const WalkGraph &g, int column, double feet) {
    if (column < 0)
        return -1;
    for (int m = g.columnStart[size_t(column)]; m < g.columnStart[size_t(column) + 1]; ++m)
        if (g.floorY[size_t(m)] >= feet - g.body.foot - 0.1)
            return m;
    return -1;
}

} // namespace

WalkBody biggestBody(const std::vector<int> &kinds) {
    WalkBody body{0, 0, 0};
    for (int kind : kinds) {
        const CharacterKind &k = characterKindRows[kind >= 0 && kind < KindCount ? kind : 0];
        if (k.carryable)
            continue;
        body.r = std::max(body.r, double(k.halfWidth));
        body.foot = std::max(body.foot, double(k.footDepth));
        body.head = std::max(body.head, double(k.headHeight));
    }
    return body.r > 0 ? body : biggestBody({0});
}

WalkGraph buildWalkGraph(const BlockTable &empty, const BlockTable &full, const WalkBody &body) {
    WalkGraph g;
    g.body = body;
    if (blockCount(empty) == 0)
        return g;
    Builder b{empty, full, g, 0, 0, {}};
    placeGrid(b);
    fillTiles(b);
    findNodes(b);
    joinNodes(b);
    return g;
}

double nodeX(const WalkGraph &g, int node) {
    return columnX(g, g.nodeColumn[size_t(node)] / g.nz);
}

double nodeZ(const WalkGraph &g, int node) {
    return columnZ(g, g.nodeColumn[size_t(node)] % g.nz);
}

int nodeAt(const WalkGraph &g, double x, double y, double z) {
    if (nodeCount(g) == 0)
        return -1;
    const double feet = y + g.body.foot;
    const int own = floorUnder(g, columnOf(g, x, z), feet);
    if (own >= 0)
        return own;
    // Near a wall the column under the centre may be too narrow for the body.
    int best = -1;
    double bestSquared = 0;
    for (int di = -1; di <= 1; ++di)
        for (int dk = -1; dk <= 1; ++dk) {
            const int m = floorUnder(g, columnOf(g, x + di * g.cell, z + dk * g.cell), feet);
            if (m < 0)
                continue;
            const double dx = nodeX(g, m) - x, dz = nodeZ(g, m) - z;
            if (best < 0 || dx * dx + dz * dz < bestSquared)
                best = m, bestSquared = dx * dx + dz * dz;
        }
    return best;
}

std::vector<int> findRoute(const WalkGraph &g, int from, int to) {
    const int count = nodeCount(g);
    if (from < 0 || to < 0 || from >= count || to >= count)
        return {};
    const int ti = g.nodeColumn[size_t(to)] / g.nz, tk = g.nodeColumn[size_t(to)] % g.nz;
    const auto estimate = [&](int n) {
        const int c = g.nodeColumn[size_t(n)];
        return std::abs(c / g.nz - ti) + std::abs(c % g.nz - tk);
    };
    std::vector<int> steps(size_t(count), -1), cameFrom(size_t(count), -1);
    using Entry = std::pair<int, int>; // steps + estimate, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    steps[size_t(from)] = 0;
    open.push({estimate(from), from});
    while (!open.empty()) {
        const auto [f, n] = open.top();
        open.pop();
        if (n == to)
            break;
        if (f - estimate(n) > steps[size_t(n)])
            continue; // a longer way to a node already reached shorter
        for (int e = g.edgeStart[size_t(n)]; e < g.edgeStart[size_t(n) + 1]; ++e) {
            const int m = g.edges[size_t(e)];
            const int s = steps[size_t(n)] + 1;
            if (steps[size_t(m)] >= 0 && steps[size_t(m)] <= s)
                continue;
            steps[size_t(m)] = s;
            cameFrom[size_t(m)] = n;
            open.push({s + estimate(m), m});
        }
    }
    if (steps[size_t(to)] < 0)
        return {};
    std::vector<int> route;
    for (int n = to; n >= 0; n = cameFrom[size_t(n)])
        route.push_back(n);
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<int> stepsFrom(const WalkGraph &g, int from) {
    std::vector<int> steps(size_t(nodeCount(g)), -1);
    if (from < 0 || from >= nodeCount(g))
        return steps;
    std::vector<int> queue{from};
    steps[size_t(from)] = 0;
    for (size_t at = 0; at < queue.size(); ++at) {
        const int n = queue[at];
        for (int e = g.edgeStart[size_t(n)]; e < g.edgeStart[size_t(n) + 1]; ++e) {
            const int m = g.edges[size_t(e)];
            if (steps[size_t(m)] < 0) {
                steps[size_t(m)] = steps[size_t(n)] + 1;
                queue.push_back(m);
            }
        }
    }
    return steps;
}
