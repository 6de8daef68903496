// What one frame of play costs against the least any frame can cost: each
// shipped level in play at 1024 x 768 (its fighters moving, shots flying),
// and in the same run, frame by frame, one full-screen textured quad, under
// the level's fog when it has one. The ratio of the two medians is the
// figure; swaps are not paced. Then each shipped level again with two
// players, against one quad in each of their two views. Last come two maps
// fought over by the first level's match: one at the format's limit (99
// rooms side by side, a pillar in each, every face textured) and one of 99
// rooms stacked one above the other, the most a view can have in front of it.
//
//   frame_bench [frames per level] [run folder]
//   frame_bench --cpu [frames per level] [run folder]
//     the same, timed by the process's CPU clock
//   frame_bench --digest [frames per level] [run folder]
//     plays the same frames on a fixed clock and prints a digest of every
//     level's pixels instead: a drawing change that is meant to change no
//     pixel must leave the digests as they were.
//   (needs a display: xvfb-run -s "-screen 0 1280x1024x24")
#include "audio/sound.h"
#include "mapformat/mapformat.h"
#include "platform/platform.h"
#include "render/assets/catalogue.h"
#include "render/hud/quad.h"
#include "render/world/view.h"
#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/world/map.h"
#include "shell/controls.h"
#include "shell/input.h"
#include "shell/launch.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"
#include "shell/window.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>
#include <unistd.h>
#include <vector>

#ifndef KORVANE_RUN_DIR
#define KORVANE_RUN_DIR "."
#endif

namespace {

// The wall clock, or with --cpu the CPU time of every thread of the process
// (the GL driver's drawing threads included), steadier on a busy machine.
bool cpuClock = false;

double nowMs() {
    timespec t{};
    clock_gettime(cpuClock ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The faces a level draws: every textured face of both tables.
int texturedFaces() {
    int n = 0;
    for (const BlockTable *t : {&emptyBlocks, &fullBlocks})
        for (int b = 1; b <= t->count && b <= MaxBlocks; ++b)
            for (int f = 1; f <= 6; ++f)
                n += t->slots[b].faces[f].texture != 0;
    return n;
}

int fightersAlive() {
    int n = 0;
    for (int a = 0; a < match.actorCount && a < MaxActors; ++a)
        n += match.actors[a].health > 0;
    return n;
}

int shotsFlying() {
    int n = 0;
    for (const Shot &s : match.shots)
        n += s.active;
    return n;
}

// One textured quad over the whole drawing area, under the level's fog (the
// least a frame of a fogged level can cost), the game's state kept.
void drawQuadView() {
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glDisable(GL_DEPTH_TEST);
    if (thisLevel.fog)
        glEnable(GL_FOG);
    else
        glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, skyTextures[0]);
    drawUnitQuad();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    presentFrame();
}

// The least a frame can cost: one quad in each view, each view presented, as
// the game presents two players' views one after the other.
void drawQuadFrame() {
    if (session.playerCount != 2) {
        useViewport(wholeViewRect(session.screenWidth, session.screenHeight));
        drawQuadView();
        return;
    }
    useViewport(lowerViewRect(session.screenWidth, session.screenHeight));
    drawQuadView();
    useViewport(upperViewRect(session.screenWidth, session.screenHeight));
    drawQuadView();
}

// A block of the limit map: actor (x, z) is map (-x, -z); the floor is at 0
// and the file's Y grows downwards.
Block limitBlock(double x1, double z1, double x2, double z2, double top, int texture, int motion) {
    Block b{};
    b.X1 = x1;
    b.X2 = x2;
    b.Y1 = -top;
    b.Y2 = 0;
    b.Z1 = z1;
    b.Z2 = z2;
    for (int f = 1; f <= 6; ++f)
        b.faces[f] = {1 + (texture + f) % 12, motion, 0};
    return b;
}

// 99 rooms of 6 x 6 on a 10 x 10 grid around the first level's fighters,
// overlapping a little so the open space is one, and 99 pillars.
std::vector<uint8_t> limitMapBytes() {
    constexpr double Side = 6, Join = 0.01, Height = 3;
    std::vector<uint8_t> out;
    for (int list = 0; list < 2; ++list) {
        appendCount(out, MaxBlocks);
        for (int n = 0; n < MaxBlocks; ++n) {
            const double x = -30 + Side * (n % 10), z = -30 + Side * (n / 10);
            appendBlock(
                out, list == 0 ? limitBlock(x - Join, z - Join, x + Side + Join, z + Side + Join,
                                            Height, n, 0)
                               : limitBlock(x + 4.5, z + 4.5, x + 5, z + 5, Height, n, 2 + n % 6));
        }
    }
    return out;
}

// 99 rooms of 24 x 24 around the first level's fighters, 3 high, each one's
// ceiling the next one's floor, and a pillar in a corner of each: from the
// lowest, every room above lies in front of a view that looks up.
std::vector<uint8_t> stackedMapBytes() {
    constexpr double Half = 12, Height = 3;
    std::vector<uint8_t> out;
    for (int list = 0; list < 2; ++list) {
        appendCount(out, MaxBlocks);
        for (int n = 0; n < MaxBlocks; ++n) {
            Block b = list == 0 ? limitBlock(-Half, -Half, Half, Half, Height, n, 0)
                                : limitBlock(10.5, 10.5, 11, 11, Height, n, 2 + n % 6);
            b.Y1 -= Height * n;
            b.Y2 -= Height * n;
            appendBlock(out, b);
        }
    }
    return out;
}

// A made map as one more level after the others; false when it cannot be
// written.
bool addMadeLevel(char (&path)[NameSize], const char *name, const std::vector<uint8_t> &bytes) {
    std::snprintf(path, NameSize, "/tmp/korvane_%s_%d.map", name, int(getpid()));
    std::FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written || settings.levelCount < 1 ||
        settings.levelCount >= MaxLevels)
        return false;
    LevelEntry &limit = settings.levels[settings.levelCount];
    limit = settings.levels[0];
    std::snprintf(limit.mapFile, NameSize, "%s", path);
    limit.fog = 0;
    ++settings.levelCount;
    return true;
}

// What a table row and a digest line call a level: the made maps by what they are.
const char *levelLabel(int level, int shipped) {
    if (level < shipped)
        return settings.levels[level].mapFile;
    return level == shipped ? "limit (99+99)" : "stacked (99)";
}

struct LevelResult {
    int faces = 0, actors = 0;
    double frameMs = 0, quadMs = 0;
    double fighters = 0, shots = 0;
};

int players = 1;

void playFromStart() {
    session.playerCount = players;
    // The game sets one player's viewport once, at launch: after a row of two
    // players, the whole window again.
    useViewport(wholeViewRect(session.screenWidth, session.screenHeight));
    restartLevel();
    session.gameState = Playing;
}

// The level in play from its start, player 1 standing and firing.
void startLevel(int level) {
    settings.currentLevel = level;
    playFromStart();
    pressFire(0);
    if (players == 2)
        pressFire(1);
}

// A match that ends is started again, so every frame is one of play.
void keepPlaying() {
    if (session.gameState != Playing)
        playFromStart();
}

LevelResult measureLevel(int level, int warmup, int frames) {
    startLevel(level);
    LevelResult r;
    r.faces = texturedFaces();
    r.actors = match.actorCount;
    std::vector<double> frameMs, quadMs;
    long fighters = 0, flying = 0;
    for (int i = 0; i < warmup + frames; ++i) {
        keepPlaying();
        const double start = nowMs();
        gameFrame();
        glFinish();
        const double mid = nowMs();
        drawQuadFrame();
        glFinish();
        if (i < warmup)
            continue;
        frameMs.push_back(mid - start);
        quadMs.push_back(nowMs() - mid);
        fighters += fightersAlive();
        flying += shotsFlying();
    }
    releaseFire(0);
    releaseFire(1);
    r.frameMs = median(frameMs);
    r.quadMs = median(quadMs);
    r.fighters = double(fighters) / frames;
    r.shots = double(flying) / frames;
    return r;
}

uint32_t fixedTime = 0;
uint32_t fixedTicks() {
    return fixedTime;
}

// Every frame of the level on a 16 ms clock from the same random state,
// the pixels of each folded into one FNV-1a digest.
uint64_t levelDigest(int level, int frames) {
    platform::ticks = fixedTicks;
    resetGameRandom();
    startLevel(level);
    std::vector<unsigned char> pixels(size_t(session.screenWidth) * size_t(session.screenHeight) *
                                      4);
    uint64_t digest = 14695981039346656037ull;
    for (int i = 0; i < frames; ++i) {
        fixedTime += 16;
        keepPlaying();
        gameFrame();
        glReadPixels(0, 0, session.screenWidth, session.screenHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        for (unsigned char c : pixels)
            digest = (digest ^ c) * 1099511628211ull;
    }
    releaseFire(0);
    releaseFire(1);
    return digest;
}

} // namespace

int main(int argc, char **argv) {
    platform::useDesktopServices();
    listenToTheRules();
    const bool digest = argc >= 2 && std::strcmp(argv[1], "--digest") == 0;
    if (digest) {
        --argc;
        ++argv;
    }
    cpuClock = argc >= 2 && std::strcmp(argv[1], "--cpu") == 0;
    if (cpuClock) {
        --argc;
        ++argv;
    }
    const int frames = argc >= 2 ? std::max(10, std::atoi(argv[1])) : 300;
    const char *runDir = argc >= 3 ? argv[2] : KORVANE_RUN_DIR;
    if (chdir(runDir) != 0) {
        std::fprintf(stderr, "frame_bench: no run folder %s\n", runDir);
        return 2;
    }
    // The launch as a player makes it: one player, 1024 x 768, in a window.
    startGame(0, 0, 0, {});
    platform::paceSwaps = false;
    if (!gameWindow || session.screenWidth != 1024 || session.screenHeight != 768) {
        std::fprintf(stderr, "frame_bench: no 1024 x 768 window (is there a display?)\n");
        return 1;
    }
    const int shipped = settings.levelCount;
    char limitPath[NameSize] = {}, stackedPath[NameSize] = {};
    if (!addMadeLevel(limitPath, "limit", limitMapBytes()) ||
        !addMadeLevel(stackedPath, "stacked", stackedMapBytes()))
        std::fprintf(stderr, "frame_bench: a made map could not be written (%s)\n", limitPath);
    // Each shipped level with one then two players, then the made maps with one.
    struct Row {
        int level, players;
    };
    std::vector<Row> rows;
    for (int p = 1; p <= 2; ++p)
        for (int level = 0; level < shipped; ++level)
            rows.push_back({level, p});
    for (int level = shipped; level < settings.levelCount && level < MaxLevels; ++level)
        rows.push_back({level, 1});
    if (digest) {
        for (const Row &row : rows) {
            players = row.players;
            std::printf("%s %dP %016llx\n", levelLabel(row.level, shipped), row.players,
                        static_cast<unsigned long long>(levelDigest(row.level, frames)));
            std::fflush(stdout);
        }
        std::remove(limitPath);
        std::remove(stackedPath);
        closeSound();
        std::_Exit(0);
    }
    std::printf("%d counted frames per level at %d x %d, %s, %s clock\n\n", frames,
                session.screenWidth, session.screenHeight,
                reinterpret_cast<const char *>(glGetString(GL_RENDERER)),
                cpuClock ? "CPU" : "wall");
    std::printf("| %-14s | %7s | %5s | %6s | %8s | %6s | %8s | %7s | %5s |\n", "level", "players",
                "faces", "actors", "in play", "shots", "frame ms", "quad ms", "ratio");
    std::printf("|----------------|---------|-------|--------|----------|--------|----------|------"
                "---|-------|\n");
    double worst[3] = {0, 0, 0}; // one player, two players, the limit map
    for (const Row &row : rows) {
        players = row.players;
        const LevelResult r = measureLevel(row.level, 30, frames);
        const double ratio = r.frameMs / r.quadMs;
        std::printf("| %-14s | %7d | %5d | %6d | %8.1f | %6.1f | %8.2f | %7.2f | %5.2f |\n",
                    levelLabel(row.level, shipped), row.players, r.faces, r.actors, r.fighters,
                    r.shots, r.frameMs, r.quadMs, ratio);
        std::fflush(stdout);
        if (row.level < shipped)
            worst[row.players - 1] = std::max(worst[row.players - 1], ratio);
        else if (row.level == shipped)
            worst[2] = ratio;
    }
    std::printf("\nworst shipped level: %.2f times the quad with one player, %.2f with two; the "
                "map at the limit: %.2f\n",
                worst[0], worst[1], worst[2]);
    std::fflush(stdout);
    std::remove(limitPath);
    std::remove(stackedPath);
    closeSound();
    std::_Exit(0); // the window and the context go with the process, as in the game
}
