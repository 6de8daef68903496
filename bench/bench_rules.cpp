// The walkable test, the walk graph's build and a think pass with a full table
// of bots, on full block tables.
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/bots.h"
#include "rules/config/config.h"
#include "rules/world/collision.h"
#include "rules/world/map.h"
#include "rules/world/walkmap.h"

#include <benchmark/benchmark.h>

static void fillTables() {
    emptyBlocks.count = MaxBlocks;
    fullBlocks.count = MaxBlocks;
    for (int i = 1; i <= MaxBlocks; ++i) {
        double o = i * 3.0;
        emptyBlocks.slots[i] = Block{o, -5, -20, o + 4, 0, 20, {}};
        fullBlocks.slots[i] = Block{o + 1, -1, 0, o + 2, 0, 1, {}};
    }
    // The probes land in the last room, so both tables are scanned through.
    emptyBlocks.slots[1] = Block{-400, -5, -400, 400, 0, 400, {}};
}

static void BM_Walkable(benchmark::State &state) {
    fillTables();
    double x = 0;
    for (auto _ : state) {
        x = x > 290 ? 0 : x + 0.37;
        benchmark::DoNotOptimize(walkable(-x, -1.0, 0.5));
    }
}
BENCHMARK(BM_Walkable);

// What a level load adds: the graph of a map at the format's limit, spread
// over the whole coordinate range.
static void BM_BuildWalkGraph(benchmark::State &state) {
    fillTables();
    for (auto _ : state)
        buildLevelGraph(WalkBody{});
    state.counters["nodes"] = nodeCount(levelGraph);
}
BENCHMARK(BM_BuildWalkGraph)->Unit(benchmark::kMillisecond);

static uint32_t fixedTicks() {
    return 100000;
}

static void BM_ThinkPassNineBots(benchmark::State &state) {
    fillTables();
    platform::ticks = fixedTicks;
    resetMatch();
    for (int i = 0; i < 9; ++i)
        addActor(-(10.0 + i * 3), -0.6, 0, 100, i % 5, 1 + i % 3, 2, 1, i % 2);
    settings.gameSpeed = 1;
    prepareBots();
    for (auto _ : state)
        thinkPass();
}
BENCHMARK(BM_ThinkPassNineBots);
