// The level's walk graph: where the biggest fighter of the match can stand and
// walk, built once when the level loads.
#pragma once
#include "walkgraph/walkgraph.h"

extern WalkGraph levelGraph;

// From the block tables in force.
void buildLevelGraph(const WalkBody &body);
