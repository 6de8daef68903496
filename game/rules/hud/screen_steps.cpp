/*
 * Per-frame steps of the title and end-of-match screens, acting on the shared session and match:
 * the logo angle grows, and the winner's actor is forced into its stand animation.
 */
#include "rules/hud/screen_steps.h"

#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "rules/hud/hudtext.h"
#include "rules/models/md2.h"
#include "rules/session/session.h"

void stepTitleScreen() {
    session.titleAngle += 1.0f;
}

void stepMatchOverScreen() {
    session.titleAngle += 3.0f;
    stepWinnerStand(match, session.frameTick);
}

void stepWinnerStand(MatchState &shown, int frameTick) {
    Actor &w = shown.actors[winnerModelActor(thisLevel.teamPlay, shown.winner, shown.actors,
                                             shown.actorCount)];
    w.anim = StandAnimation;
    // Kinds outside the animation table read slot 0's records.
    const int kind = w.kind >= 0 && w.kind < AnimatedSlots ? w.kind : 0;
    const AnimationRecord &stand = animations[kind][StandAnimation];
    w.frame = stepStandFrame(w.frame, frameTick, stand.first, stand.last);
}
