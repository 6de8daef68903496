// What a hit does: health, pain, death, frags, the end of a match, coming back.
#include "rules/actors/scoring.h"

#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/events/events.h"
#include "rules/session/session.h"

#include <cstdint>

static uint32_t randomState = 1;

int gameRandom() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7fff);
}

void resetGameRandom() {
    randomState = 1;
}

static bool validTeam(int team) {
    return team >= 0 && team < TeamCount;
}

void hurtActor(int victim, int damage, int shooter, bool direct, bool withEffects, double vx,
               double vy, double vz) {
    if (victim < 0 || victim >= MaxActors)
        return;
    Actor &v = match.actors[victim];
    const bool wasAlive = v.health > 0;
    v.health -= damage;
    if (direct)
        v.attacker = shooter;
    v.avenge = true;
    v.anim = v.nextAnim = PainAnimation;
    events::announceHurt(victim);
    if (withEffects && settings.hitEffects)
        startParticle(v.x, v.y, v.z, vx / 2, vy / 2, vz / 2, 2);
    // A death is counted once, on the hurt that ends the life.
    if (wasAlive && v.health <= 0) {
        v.dying = true;
        v.deathRadius = kindOf(v).halfWidth;
        creditKill(shooter, victim);
        // Whoever made it, and whether or not it counted, a death can leave one standing.
        checkLastStanding();
    }
}

void creditKill(int killer, int victim) {
    if (killer < 0 || killer >= MaxActors || victim < 0 || victim >= MaxActors)
        return;
    if (match.actors[victim].aiState != AiAttacking)
        return;
    const Actor &k = match.actors[killer];
    if (!thisLevel.teamPlay) {
        match.actors[killer].frags += 1;
        checkWin(killer);
        return;
    }
    if (k.team == match.actors[victim].team)
        return;
    // A team without a counter scores for nobody, but the kill still counts
    // for who is left standing.
    if (validTeam(k.team))
        match.teamFrags[k.team] += 1;
    checkWin(k.team);
}

static void winMatch(int who) {
    session.gameState = MatchOver;
    match.winner = who;
    advanceLevel();
}

// The only bot left standing with a target, or -1.
static int lastActorStanding() {
    int found = -1, count = 0;
    for (int i = 0; i < match.actorCount; ++i) {
        const Actor &a = match.actors[i];
        if (a.health > 0 && a.aiState == AiAttacking) {
            found = i;
            ++count;
        }
    }
    return count == 1 ? found : -1;
}

// The only team with a bot standing with a target, or -1.
static int lastTeamStanding() {
    bool standing[TeamCount] = {};
    for (int i = 0; i < match.actorCount; ++i) {
        const Actor &a = match.actors[i];
        if (a.health > 0 && a.aiState == AiAttacking && validTeam(a.team))
            standing[a.team] = true;
    }
    int found = -1, count = 0;
    for (int t = 0; t < TeamCount; ++t) {
        if (standing[t]) {
            found = t;
            ++count;
        }
    }
    return count == 1 ? found : -1;
}

void checkWin(int who) {
    // One blast can credit several kills in a step; the match is won once.
    if (session.gameState == MatchOver)
        return;
    if (thisLevel.GameMode == 1) {
        if (!thisLevel.teamPlay) {
            if (who >= 0 && who < MaxActors && match.actors[who].frags >= thisLevel.MaxFrag)
                winMatch(who);
        } else if (validTeam(who) && match.teamFrags[who] >= thisLevel.MaxFrag) {
            winMatch(who);
        }
    } else {
        checkLastStanding();
    }
}

void checkLastStanding() {
    if (session.gameState == MatchOver || thisLevel.GameMode != 2)
        return;
    const int last = thisLevel.teamPlay ? lastTeamStanding() : lastActorStanding();
    if (last >= 0)
        winMatch(last);
}

void growDeathSphere(int actor) {
    Actor &a = match.actors[actor];
    a.deathRadius += 0.05f;
    if (a.deathRadius > 1.5) {
        // A sphere carried over from the level before ends a life that no hurt ended.
        const bool wasAlive = a.health > 0;
        a.dying = false;
        a.health = -1.0;
        if (wasAlive)
            checkLastStanding();
        respawnActor(actor);
    }
}

void growDeathSpheres() {
    for (int i = 0; i < match.actorCount; ++i)
        if (match.actors[i].dying)
            growDeathSphere(i);
}

void respawnActor(int actor) {
    if (!thisLevel.Regeneration)
        return;
    // Without a start position there is nowhere to come back: the actor stays dead.
    if (thisLevel.spawnCount <= 0)
        return;
    Actor &a = match.actors[actor];
    a.health = 100.0;
    const int count = thisLevel.spawnCount < MaxSpawnPoints ? thisLevel.spawnCount : MaxSpawnPoints;
    const SpawnPoint &s = thisLevel.spawnPoints[gameRandom() % count];
    a.x = s.x;
    a.y = s.y;
    a.z = s.z;
    a.yaw = s.heading;
}
