// The actor table: every fighter and carryable object of a match.
#pragma once
#include "modeltable/kinds.h"

#include <cstdint>

constexpr int MaxActors = 10;
constexpr int Player1Actor = 0;
constexpr int Player2Actor = 1;
constexpr int CameraActor = 9;
constexpr int MaxShots = 255;
constexpr int TeamCount = 4;

struct Actor {
    float lastShotTime;
    int kind;
    int targetable;
    double x, y, z;
    double pitch;
    double yaw;
    double roll;
    double health;
    int weapon;
    float fallSpeed;
    float deathRadius;
    bool dying;
    int carried;
    int fov;
    int control;
    int target;
    int aiState;
    bool movedFreely;
    bool avenge;
    int attacker;
    int frame;
    int anim;
    int nextAnim;
    int frags;
    int energy;
    int team;
};

struct Shot {
    double x, y, z;
    double vx, vy, vz;
    int owner;
    bool active;
    int weapon;
    double yaw, pitch;
};

// The match being fought: its fighters and objects, their kinds, the scores
// and the shots in flight.
struct MatchState {
    Actor actors[MaxActors] = {};
    int actorCount = 0;
    int viewActor = 0; // the actor whose pass is running
    CharacterKind characterKinds[KindCount] = {};
    int teamFrags[TeamCount] = {};
    // Actor index (teams off) or team number (teams on) of the last match's winner.
    int winner = 0;
    Shot shots[MaxShots] = {};
    int nextShot = 0;
};

extern MatchState match;

// A level's start: the actor table empty (the match file refills it), the kinds
// from their rows, the team frags at 0, no shot in flight. Carried over from
// the level before: the winner (still shown until the next win), viewActor,
// the shot ring's next slot, and what the slots past the new table hold (the
// camera in slot 9 keeps its place and heading).
void resetMatch();

void addActor(double x, double y, double z, double health, int kind, int weapon, int control,
              int targetable, int team);
// The kind row of an actor, safe for any stored kind number.
const CharacterKind &kindOf(const Actor &a);
