#include "rules/actors/actors.h"

MatchState match;

void addActor(double x, double y, double z, double health, int kind, int weapon, int control,
              int targetable, int team) {
    // The table has no room past slot 9; callers stop before it.
    if (match.actorCount < 0 || match.actorCount >= MaxActors)
        return;
    Actor &a = match.actors[match.actorCount];
    a.health = health;
    a.x = x;
    a.y = y;
    a.z = z;
    a.kind = kind;
    a.weapon = weapon;
    a.anim = RunAnimation;
    a.nextAnim = RunAnimation;
    a.control = control;
    a.targetable = targetable;
    a.carried = -1;
    a.attacker = 0;
    a.frags = 0;
    a.target = 0;
    a.avenge = false;
    a.energy = 1;
    a.team = team;
    a.fov = 65;
    ++match.actorCount;
}

void resetMatch() {
    match.actorCount = 0;
    for (int k = 0; k < KindCount; ++k)
        match.characterKinds[k] = characterKindRows[k];
    for (int &t : match.teamFrags)
        t = 0;
    for (Shot &s : match.shots)
        s.active = false;
}

const CharacterKind &kindOf(const Actor &a) {
    // A kind number outside the table reads as kind 0 rather than past it.
    if (a.kind < 0 || a.kind >= KindCount)
        return match.characterKinds[0];
    return match.characterKinds[a.kind];
}
