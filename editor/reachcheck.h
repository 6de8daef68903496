// Which fighters and start points of a match cannot walk to the fighters they
// are to fight, judged on the game's own walk graph. No widgets.
#pragma once

#include "document.h"
#include "mapcheck.h"
#include "matchdata.h"

#include <vector>

namespace mapper {

// One line per fighter or start point, naming the first fighter it cannot
// reach; teamPlay exactly 1: teammates are not sought. Nothing for a map that
// cannot be stored (the other checks say why).
std::vector<CheckLine> checkReach(const Document &doc, const MatchData &match, int teamPlay);

} // namespace mapper
