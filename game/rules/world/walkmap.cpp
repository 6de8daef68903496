/*
 * Keeps the level's walk graph, built from both block tables, so it must come after loadMap.
 */
#include "rules/world/walkmap.h"

#include "rules/world/map.h"

WalkGraph levelGraph;

void buildLevelGraph(const WalkBody &body) {
    levelGraph = buildWalkGraph(emptyBlocks, fullBlocks, body);
}
