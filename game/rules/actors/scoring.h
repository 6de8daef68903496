// Damage, death, respawn and scoring.
#pragma once
#include "rules/actors/actors.h"

void hurtActor(int victim, int damage, int shooter, bool direct, bool withEffects, double vx,
               double vy, double vz);
void creditKill(int killer, int victim);
void checkWin(int who);
// In the last-standing mode, the match is won once one bot with a target (or
// one team) is left alive; run after every death, whatever its cause.
void checkLastStanding();
// The rule part of the death sphere: grows it and ends the death past 1.5.
void growDeathSphere(int actor);
// growDeathSphere for every actor in table order, once its sphere is drawn.
void growDeathSpheres();
void respawnActor(int actor);
// The game's one random generator: state * 214013 + 2531011 from 1, bits 16..30.
int gameRandom();
// Puts the generator back to its start-up state; only tests need this.
void resetGameRandom();
