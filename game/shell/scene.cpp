// The scene of a view, read from the rules' state.
#include "shell/scene.h"

#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/hud/hudtext.h"
#include "rules/hud/scoreboard.h"
#include "rules/session/session.h"
#include "rules/world/collision.h"

ScreenState screenState() {
    ScreenState s;
    s.gameState = session.gameState;
    s.assetsReady = session.assetsReady;
    s.titleAngle = session.titleAngle;
    s.windowWidth = session.screenWidth;
    s.windowHeight = session.screenHeight;
    s.description = thisLevel.Description;
    if (session.gameState == MatchOver) {
        s.winnerLine = winnerLine(thisLevel.teamPlay, match.winner);
        const Actor &w = match.actors[winnerModelActor(thisLevel.teamPlay, match.winner,
                                                       match.actors, match.actorCount)];
        s.winnerKind = w.kind;
        s.winnerFrame = w.frame;
    }
    return s;
}

static HudValues hudOf(const Actor &v) {
    HudValues h;
    h.health = v.health;
    h.energy = v.energy;
    h.frags = hudFragCount(v, thisLevel.teamPlay, match.teamFrags, TeamCount);
    if (session.scoreboardShown)
        for (const ScoreRow &row : scoreboardRows(match, thisLevel.teamPlay, session.playerCount))
            h.scoreboard.push_back(scoreboardLine(row));
    return h;
}

Scene sceneOf(const View &view) {
    Scene s;
    s.view = view;
    s.actors = match.actors;
    s.actorCount = match.actorCount;
    s.shots = match.shots;
    s.shotCount = MaxShots;
    s.particles = effects.particles;
    s.particleCount = MaxParticles;
    s.explosions = effects.explosions;
    s.explosionCount = MaxExplosions;
    const int viewer = view.viewer >= 0 && view.viewer < MaxActors ? view.viewer : 0;
    const Actor &v = match.actors[viewer];
    s.viewerAlive = v.health > 0;
    s.heldWeapon = v.weapon;
    if (v.weapon > 0 && v.weapon < MaxWeaponRows)
        s.heldWeaponFrame = thisLevel.weaponRows[v.weapon].viewFrame;
    s.viewerInWall = !walkable(v.x, v.y, v.z);
    s.fog = thisLevel.fog;
    s.hud = hudOf(v);
    s.screen = screenState();
    return s;
}
