// The scene of a view, read from the rules' state or a joined game's.
#include "shell/scene.h"

#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/hud/hudtext.h"
#include "rules/hud/scoreboard.h"
#include "rules/session/session.h"
#include "rules/world/collision.h"

// The local rules' screen state: the global match with the session's game state.
ScreenState screenState() {
    return screenStateOf(match, session.gameState);
}

// The window, title and level fields come from session and thisLevel even for a joined match; only
// the winner comes from the given match, and only at MatchOver, so other states leave the winner
// fields as ScreenState starts them.
ScreenState screenStateOf(const MatchState &shown, int gameState) {
    ScreenState s;
    s.gameState = gameState;
    s.assetsReady = session.assetsReady;
    s.titleAngle = session.titleAngle;
    s.windowWidth = session.screenWidth;
    s.windowHeight = session.screenHeight;
    s.description = thisLevel.Description;
    if (gameState == MatchOver) {
        s.winnerLine = winnerLine(thisLevel.teamPlay, shown.winner);
        const Actor &w = shown.actors[winnerModelActor(thisLevel.teamPlay, shown.winner,
                                                       shown.actors, shown.actorCount)];
        s.winnerKind = w.kind;
        s.winnerFrame = w.frame;
    }
    return s;
}

// The scoreboard lines are built only while session.scoreboardShown is set; otherwise the list
// stays empty.
static HudValues hudOf(const MatchState &shown, const Actor &v) {
    HudValues h;
    h.health = v.health;
    h.energy = v.energy;
    h.frags = hudFragCount(v, thisLevel.teamPlay, shown.teamFrags, TeamCount);
    if (session.scoreboardShown)
        for (const ScoreRow &row : scoreboardRows(shown, thisLevel.teamPlay, session.playerCount))
            h.scoreboard.push_back(scoreboardLine(row));
    return h;
}

Scene sceneOf(const View &view) {
    return sceneFrom(view, match, effects, session.gameState);
}

// Shots, particles and explosions go over as whole arrays with their maximum counts, unused slots
// included; only the actors carry the match's live count.
Scene sceneFrom(const View &view, const MatchState &shown, const Effects &rings, int gameState) {
    Scene s;
    s.view = view;
    s.actors = shown.actors;
    s.actorCount = shown.actorCount;
    s.shots = shown.shots;
    s.shotCount = MaxShots;
    s.particles = rings.particles;
    s.particleCount = MaxParticles;
    s.explosions = rings.explosions;
    s.explosionCount = MaxExplosions;
    // A viewer out of range falls back to actor 0, so the HUD and weapon are always read from a
    // valid slot.
    const int viewer = view.viewer >= 0 && view.viewer < MaxActors ? view.viewer : 0;
    const Actor &v = shown.actors[viewer];
    s.viewerAlive = v.health > 0;
    s.heldWeapon = v.weapon;
    // Weapon 0 or a number past the table leaves heldWeaponFrame unset.
    if (v.weapon > 0 && v.weapon < MaxWeaponRows)
        s.heldWeaponFrame = thisLevel.weaponRows[v.weapon].viewFrame;
    s.viewerInWall = !walkable(v.x, v.y, v.z);
    s.fog = thisLevel.fog;
    s.hud = hudOf(shown, v);
    s.screen = screenStateOf(shown, gameState);
    return s;
}
