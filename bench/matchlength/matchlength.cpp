// How long the shipped levels take when the bots alone decide them: every
// level at several frame times, player 1 standing still, frames counted on a
// fake clock; then the small hand-made levels of the bots' tests (corridors,
// an L, pillars, two floors), player 1 out of the fight. Run from anywhere;
// the run folder is the first argument.
//
//   matchlength [run-folder] [starts per frame time] [frame limit]
#include "rules/matchplay/matchplay.h"

#include "rules/config/config.h"
#include "small_levels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const double FrameTimes[] = {12.0, 16.7, 22.0, 33.0};

// One row: a level at one frame time over every start; true when it failed
// (a match past 3 minutes at 60 a second, one undecided, a bot out of the map).
bool printRow(const std::string &name, double ms, int startCount,
              const std::function<matchplay::Outcome(const matchplay::Start &)> &play) {
    std::vector<int> frames;
    int undecided = 0;
    matchplay::Outcome stillest;
    int playerAliveAtEnd = 0;
    int escaped = 0;
    for (const matchplay::Start &s : matchplay::startsFor(ms, startCount)) {
        const matchplay::Outcome o = play(s);
        frames.push_back(o.frames);
        undecided += !o.decided;
        playerAliveAtEnd += o.decided && o.playerAlive;
        escaped += o.escapedBots;
        if (o.longestStillFrames > stillest.longestStillFrames)
            stillest = o;
    }
    std::sort(frames.begin(), frames.end());
    const int median = frames[frames.size() / 2];
    const int worst = frames.back();
    std::printf("%-16s %6.1f  %8d %7d%s %8d  %7.0f %7.0f  %9.1f  %d (%.1f %.1f)", name.c_str(), ms,
                median, worst, undecided ? "+" : " ", undecided, median * ms / 1000,
                worst * ms / 1000, stillest.longestStillFrames * ms / 1000, stillest.stillActor,
                stillest.stillX, stillest.stillZ);
    // Where the dead stay dead, say how often the idle player lived to see the end.
    if (!thisLevel.Regeneration)
        std::printf("  player alive at %d of %zu ends", playerAliveAtEnd, frames.size());
    if (escaped)
        std::printf("  %d bots left the map", escaped);
    std::printf("\n");
    std::fflush(stdout);
    return worst > 10800 || undecided || escaped;
}

} // namespace

int main(int argc, char **argv) {
    const char *runDir = argc > 1 ? argv[1] : KORVANE_RUN_DIR;
    const int startCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    const int frameLimit = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21600;
    std::error_code ec;
    std::filesystem::current_path(runDir, ec);
    if (ec) {
        std::fprintf(stderr, "matchlength: cannot enter %s\n", runDir);
        return 1;
    }

    std::printf("%d starts per row, at most %d frames; 'still' is the longest time a bot "
                "stayed within %.1f of one place\n\n",
                startCount, frameLimit, matchplay::StillRadius);
    std::printf("%-16s %6s  %8s %8s %8s  %7s %7s  %9s  %s\n", "level", "ms", "median", "worst",
                "undecid.", "med. s", "worst s", "still s", "where (bot, map X Z)");
    int failures = 0;
    for (int level = 0; level < matchplay::levelCount(); ++level)
        for (double ms : FrameTimes)
            failures += printRow(
                settings.levels[level].mapFile, ms, startCount,
                [&](const matchplay::Start &s) { return matchplay::play(level, s, frameLimit); });
    const auto scratch = std::filesystem::temp_directory_path() /
                         ("korvane_matchlength_" + std::to_string(getpid()));
    for (const SmallLevel &small : smallLevels()) {
        const SmallLevelFiles files = writeSmallLevel(small, scratch);
        const matchplay::LevelFiles level{files.map, files.match, files.weapons};
        for (double ms : FrameTimes)
            failures += printRow(small.name, ms, startCount, [&](const matchplay::Start &s) {
                return matchplay::play(level, s, frameLimit, true);
            });
    }
    std::filesystem::remove_all(scratch);
    return failures ? 2 : 0;
}
