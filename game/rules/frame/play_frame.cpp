// The frame's steps in their one order.
#include "rules/frame/play_frame.h"

#include "rules/actors/actors.h"
#include "rules/actors/bots.h"
#include "rules/actors/scoring.h"
#include "rules/actors/weapons.h"
#include "rules/effects/particles.h"
#include "rules/models/md2.h"
#include "rules/session/session.h"
#include "rules/world/face_coords.h"

bool showsMatch() {
    // Waiting and a decided match are shown too, so the last scene stays on screen after the win.
    return session.gameState == Playing || session.gameState == Waiting ||
           session.gameState == MatchOver;
}

void beginPlayFrame() {
    // Outside play nothing flies or ages and the play tick stands still, while endPlayFrame still
    // steps the frame tick.
    if (session.gameState != Playing)
        return;
    updateShots();
    updateExplosions();
    updateParticles();
    advanceTick(session.playTick);
}

void thinkStep(int viewer) {
    match.viewActor = viewer;
    thinkPass();
}

void playerStep(int actor, const PlayerCommand &command) {
    // The thinking pass runs before the command, so the player's input is applied after gravity
    // and energy for this step.
    thinkStep(actor);
    applyCommand(actor, command);
}

void viewBodiesStep(int viewer, bool trails) {
    if (trails)
        emitRocketTrails();
    animateSeenActors(viewer);
}

void viewSpheresStep() {
    growDeathSpheres();
}

void unseenViewStep(int viewer) {
    // The trails are left out because nobody sees them.
    viewBodiesStep(viewer, false);
    viewSpheresStep();
}

void endPlayFrame() {
    advanceTick(session.frameTick);
    advanceAnimationClock();
}
