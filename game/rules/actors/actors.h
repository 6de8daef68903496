// The actor table: every fighter and carryable object of a match.
#pragma once
#include <cstdint>

constexpr int MaxActors = 10;
constexpr int Player1Actor = 0;
constexpr int Player2Actor = 1;
constexpr int CameraActor = 9;
constexpr int KindCount = 7;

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

struct CharacterKind {
    float halfWidth;
    double walkSpeed;
    float footDepth;
    float headHeight;
    bool carryable;
};

// The sizes and speeds of the seven kinds, as fillCharacterKinds sets them
// (kinds.cpp, which holds nothing else, so the map editor can link it alone).
extern const CharacterKind characterKindRows[KindCount];

extern Actor actors[MaxActors];
extern int actorCount;
extern int viewActor;
extern CharacterKind characterKinds[KindCount];

void addActor(double x, double y, double z, double health, int kind, int weapon, int control,
              int targetable, int team);
void resetActorsForLevel();
void fillCharacterKinds();
// The kind row of an actor, safe for any stored kind number.
const CharacterKind &kindOf(const Actor &a);
