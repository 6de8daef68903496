// Where a fighter can stand and walk on a map: columns of a grid over the open
// blocks, each with the floors a fighter comes to rest on, joined where it can
// walk, drop or jump from one to the next. Judged with the walkable test and
// the probes the movement and gravity steps feel walls with.
#pragma once
#include <cstdint>
#include <vector>

struct BlockTable;

// Half width, depth of the feet below the position and height of the head
// above it, as the kind rows give them.
struct WalkBody {
    double r = 0.3, foot = 0.48, head = 0.48;
};

// The biggest body among fighters of these kinds, carried objects left out;
// the graph judged for it lets every fighter through. The player's build when
// there is none.
WalkBody biggestBody(const std::vector<int> &kinds);

// How far a jump lifts the feet, kept below what the shipped gravity allows.
constexpr double MaxClimb = 1.0;

// Positions are in actors' coordinates (map X and Z negated); a floor is the
// map Y of the feet resting on it (Y grows downwards).
struct WalkGraph {
    double cell = 0.5;
    double minX = 0, minZ = 0; // corner of column (0, 0)
    int nx = 0, nz = 0;
    WalkBody body;
    std::vector<int> columnStart; // nodes of column c: columnStart[c] .. columnStart[c + 1] - 1
    std::vector<float> floorY;    // per node, highest floor first within a column
    std::vector<int> nodeColumn;
    std::vector<int> edgeStart; // node n leads to edges[edgeStart[n] .. edgeStart[n + 1] - 1]
    std::vector<int> edges;
};

WalkGraph buildWalkGraph(const BlockTable &empty, const BlockTable &full, const WalkBody &body);

inline int nodeCount(const WalkGraph &g) {
    return int(g.floorY.size());
}
double nodeX(const WalkGraph &g, int node);
double nodeZ(const WalkGraph &g, int node);

// The node a fighter at (x, y, z) stands on or is nearest to: its column's
// floor at or below its feet, else a neighbouring column's; -1 off the graph.
int nodeAt(const WalkGraph &g, double x, double y, double z);

// Shortest walk from one node to another (both ends included), empty when
// there is none.
std::vector<int> findRoute(const WalkGraph &g, int from, int to);

// Steps from `from` to every node, -1 where it cannot go.
std::vector<int> stepsFrom(const WalkGraph &g, int from);
