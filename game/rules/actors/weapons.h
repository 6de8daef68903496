// Weapons and the shot ring.
#pragma once
#include "rules/actors/actors.h"
#include "rules/effects/particles.h"

constexpr int RocketWeapon = 1;
constexpr int ZoomWeapon = 4;

// Where the shot in `slot` meets fighter `actor`: unset, or when it leaves
// the place as it is, where the fighter stands now; false when the fighter is
// not there for that shot. A server that judges a player's shots where that
// player saw the others puts its own in.
using ShotTargetFn = bool (*)(int slot, int actor, double &x, double &y, double &z);
extern ShotTargetFn shotTarget;

void fireWeapon(int actor);
// Whether a's firearm is reloaded at `now` (ticks) and it has the energy.
bool firearmReady(const Actor &a, float now);
// The shot a's firearm sends off as it stands (its owner left to the caller).
Shot shotFrom(const Actor &a);
void toggleZoom(int actor);
void toggleZoom(Actor &a);
void regenerateEnergy(int actor);
void updateShots();
void explodeShot(int slot);
// Every rocket in flight leaves one trail particle where it is; the frame
// runs this right before the shots are drawn.
void emitRocketTrails();
// The trails of these shots' rockets, on the given rings (a joined game's own).
void emitRocketTrails(const Shot *shots, int count, Effects &into);
