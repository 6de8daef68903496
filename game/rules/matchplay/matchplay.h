// Whole matches played headless with the game's own rules: the frame of a
// one-player game with player 1 standing still, on a fake tick counter, the
// drawing left out except the death spheres, whose growth is a rule.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace matchplay {

// What differs between two real starts of the same level.
struct Start {
    double msPerFrame = 16.7;
    double playerYaw = 0;      // where player 1 looks, and keeps looking
    uint32_t startTick = 5000; // tick counter when play begins
    int drawsBefore = 0;       // random numbers drawn before this level (earlier play)
    // The actor table keeps a slot's heading from the level before; 0 after launch.
    int leftoverYawSeed = 0;
};

struct Outcome {
    bool decided = false;
    int frames = 0; // frames played, up to the decision or the limit
    int winner = -1;
    // Longest time a living bot stayed within StillRadius of one place.
    int longestStillFrames = 0;
    int stillActor = -1;
    double stillX = 0, stillZ = 0; // map X, Z of that place
    double stillY = 0;             // and the map Y where it stood when it stopped
    bool playerAlive = true;       // player 1 at the end
    int playerDeathFrame = -1;
    // Bots found outside every open block: pushed through a wall, they never come back.
    int escapedBots = 0;
    double escapeX = 0, escapeZ = 0; // map X, Z where the first one was last seen inside
    // What the readers said while the level loaded (a missing file), empty when
    // nothing was said; the match is then not played.
    std::string loadMessage;
};

// A level given by its files, which need not be in the level list.
struct LevelFiles {
    std::string mapFile, matchFile, weaponsFile;
    float gravity = 0.007f;
    int teamPlay = 0; // exactly 1: teams
    int fog = 0;
};

// A bot that moves less than this far (across, map units) has stood still.
constexpr double StillRadius = 1.0;

// The starts the measure and its test use: the first as after launch, the
// others as after earlier play, with player 1's heading turning round the
// compass, the clock, the random generator and the headings the slots kept
// from the level before all moved on.
std::vector<Start> startsFor(double msPerFrame, int count);

// Reads Config.cfg from the current folder (once) and plays level `level`
// until it is decided or `frameLimit` frames have run. With playerIgnored,
// the bots leave player 1 alone unless he hurts them.
Outcome play(int level, const Start &start, int frameLimit, bool playerIgnored = false,
             const std::function<void(int frame)> &afterFrame = {});

// Plays a level given by its files, the settings file left unread. A file that
// cannot be read ends nothing: the readers' message comes back in the outcome.
Outcome play(const LevelFiles &level, const Start &start, int frameLimit,
             bool playerIgnored = false, const std::function<void(int frame)> &afterFrame = {});

// Levels listed by the settings file of the current folder.
int levelCount();

} // namespace matchplay
