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

// Who drives an actor: the value of the match file's Control field.
constexpr int BotControl = 2;    // the bot logic thinks for it
constexpr int NoBotControl = -1; // player 2's fighter in a two-player game
// A joiner's seat falls with each of its commands, not with the frames (as
// its joiner predicts it): the frame's own fall is the first command's, and a
// frame without a command has none.
constexpr int RemoteControl = 3;  // a seat with no command to step this frame
constexpr int RemoteStepping = 4; // a seat that steps one this frame
// What a bot is doing, the value of `aiState`.
constexpr int AiSearching = 1; // no target in sight: it wanders
constexpr int AiAttacking = 2; // a target in sight (or one to avenge): it fights
// The animation numbers of a model's records, as `anim` and `nextAnim` hold them.
enum AnimationNumber {
    StandAnimation = 1,
    RunAnimation = 2,
    AttackAnimation = 3,
    PainAnimation = 4
};

struct Actor {
    float lastShotTime; // ticks of its last shot, for the weapon's reload time
    int kind;           // row of the character kinds, 0..6
    int targetable;     // non-zero: bots may pick it as a target
    double x, y, z;     // position, in the actors' coordinates
    double pitch;       // degrees, looking down positive
    double yaw;         // degrees
    double roll;        // degrees: 45 while dead, else 0
    double health;      // alive above 0
    int weapon;         // row of the weapons file it fires
    float fallSpeed;    // vertical speed, negative going up
    float deathRadius;  // size of its death sphere while dying
    bool dying;         // its death sphere is growing; it respawns once grown
    int carried;        // actor it drags along in front of it, or -1
    int fov;            // field of view, degrees (narrower when zoomed)
    int control;        // BotControl: the bot logic drives it
    int target;         // actor it aims at
    int aiState;        // AiSearching or AiAttacking
    bool movedFreely;   // its last step met no wall
    bool avenge;        // hurt: it hunts its attacker
    int attacker;       // actor that hurt it last by a direct hit
    int frame;          // model frame shown
    int anim;           // animation playing, an AnimationNumber
    int nextAnim;       // animation that follows when this one ends
    int frags;          // kills credited to it
    int energy;         // what its shots cost; it regenerates
    int team;           // 0..3 in team play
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
