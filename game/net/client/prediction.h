// A joiner's own fighter, predicted: each of its commands steps it at once
// with the rules' own movement and goes to the server, which steps it the
// same way; each newer snapshot's fighter is stepped again with the commands
// the server has not stepped yet. Its shots fly at once too, for the eye
// only: the server alone decides hits and damage.
#pragma once
#include "net/client/client.h"
#include "rules/actors/actors.h"
#include "rules/actors/command.h"

#include <cstdint>

namespace net {

// Commands kept until the server has stepped them: four seconds of frames.
constexpr int MaxPendingCommands = 256;
// A correction longer than this (a respawn, a teleport) is shown at once; a
// shorter one fades over SmoothMs.
constexpr double SnapDistance = 1.0;
constexpr uint32_t SmoothMs = 100;
constexpr int MaxOwnShots = 16;

struct Prediction {
    bool known = false; // `own` was taken from a snapshot of this seat
    int seat = -1;
    Actor own{};
    uint32_t replayedFrame = 0; // the snapshot it was last stepped again from
    PlayerCommand pending[MaxPendingCommands];
    uint32_t pendingNumber[MaxPendingCommands] = {};
    int pendingCount = 0;
    uint32_t lastNumber = 0; // the last command's number; the next is one more
    // What is left of the last small correction, shown on top of `own`.
    double errorX = 0, errorY = 0, errorZ = 0;
    uint32_t errorAt = 0;
    Shot shots[MaxOwnShots] = {};
    int nextShot = 0;
    uint32_t corrections = 0, snaps = 0; // for tests and measures
};

// A snapshot's fighter as the rules hold one.
void actorFromNet(const NetActor &n, Actor &a);

// Once a newer snapshot came: the fighter is the server's, stepped again with
// the commands it has not stepped; the step from where it was shown fades
// out, or is taken at once when it is long or the seat changed.
void reconcile(const NetClient &c, Prediction &p, uint32_t nowMs);

// The player's command of this frame: the fighter steps with it at once, and
// it goes to the server in the next Controls (with the few before it). True
// when the fighter's firearm fired: its shot flies from now, and the caller
// plays its sound.
bool predict(NetClient &c, Prediction &p, const PlayerCommand &command, uint32_t nowMs);

// Where the own fighter is shown at nowMs: the predicted one, plus what is
// left of the last correction.
Actor shownOwn(const Prediction &p, uint32_t nowMs);

// The own shots fly one frame; one ends at a wall or in a fighter of `others`.
void stepOwnShots(Prediction &p, const Actor *others, int count);

} // namespace net
