// Damage, death, respawn and scoring.
#pragma once

extern int teamFrags[4];

void hurtActor(int victim, int damage, int shooter, bool direct, bool effects, double vx,
               double vy, double vz);
void creditKill(int killer, int victim);
void checkWin(int who);
void deathSphereStep(int actor);
void respawnActor(int actor);
void clearTeamFrags();
// The game's one random generator: state * 214013 + 2531011 from 1, bits 16..30.
int gameRandom();
