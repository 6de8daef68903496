/*
 * Builds a small test world and match state for the rule tests. Boxes are mirrored into the global
 * empty and full block tables, resetPlay puts level, session and control globals into a fixed
 * state, and placeActor appends actors through addActor. Tests call clearWorld and resetPlay, or
 * resetPlayAsShipped which does both, before adding rooms, solids and actors.
 */
#include "playworld.h"

#include "glcontext.h"
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/bots.h"
#include "rules/actors/scoring.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/world/map.h"
#include "rules/world/walkmap.h"
#include "shell/controls.h"
#include "shell/shell.h"

#include <cstring>

static void putBlock(BlockTable &t, const Box &b) {
    // Slot 0 is never written: the first box goes to slot 1, and count is raised only after the
    // slot is filled, so count always names the last used slot.
    const int n = static_cast<int>(t.count) + 1;
    Block &blk = t.slots[n];
    std::memset(&blk, 0, sizeof blk);
    // Actor (x, y, z) is the map point (-x, y, -z).
    blk.X1 = -b.x2;
    // Negating swaps the ends so X1 stays below X2: a box with x from -2 to 5 becomes X1 -5, X2 2.
    blk.X2 = -b.x1;
    blk.Y1 = b.y1;
    blk.Y2 = b.y2;
    blk.Z1 = -b.z2;
    blk.Z2 = -b.z1;
    t.count = n;
}

void clearWorld() {
    emptyBlocks.count = 0;
    fullBlocks.count = 0;
}

void addRoom(const Box &b) {
    putBlock(emptyBlocks, b);
}
void addSolid(const Box &b) {
    putBlock(fullBlocks, b);
}

static void centredCursor(int cx, int cy, int &x, int &y) {
    x = cx;
    y = cy;
}

void resetPlay() {
    match = MatchState{};
    resetMatch();
    settings.gameSpeed = 1.0f;
    thisLevel.gravity = 0.0f;
    thisLevel.teamPlay = false;
    settings.hitEffects = false;
    thisLevel.GameMode = 1;
    thisLevel.MaxFrag = 5;
    thisLevel.Regeneration = true;
    thisLevel.spawnCount = 0;
    session.playTick = 1;
    session.frameTick = 1;
    match.viewActor = 0;
    session.gameState = Playing;
    // The cursor hook hands back the centre unchanged, so no mouse movement reaches the view.
    platform::readCursorAndCenter = centredCursor;
    deskControls = DeskControls{};
    setFakeTicks(0);
    // No walk graph until a test builds one: bots think as in the open.
    levelGraph = WalkGraph{};
    botMemory = BotMemory{};
}

void resetPlayAsShipped() {
    clearWorld();
    resetPlay();
    settings.gameSpeed = 3.0f;
    thisLevel.gravity = 0.007f;
}

int placeActor(double x, double y, double z, int kind, int control, int team) {
    addActor(x, y, z, 100.0, kind, 0, control, 1, team);
    return match.actorCount - 1;
}
