// Placeholders until play is built.
#include "actors/bots.h"
#include "actors/scoring.h"
#include "actors/weapons.h"
#include "assets/catalogue.h"
#include "assets/md2.h"
#include "control/movement.h"

// Storage for the shared shot, score, texture and sine tables, so that callers of the empty
// functions below can link.
Shot shots[MaxShots];
int nextShot = 0;
int teamFrags[4];
unsigned int generalTextures[GeneralTextureCount];
unsigned int skyTextures[SkyTextureCount];
unsigned int characterTextures[CharacterSlots];
unsigned int itemTextures[ItemSlots];
unsigned int logoTexture[1];
float sinTable[721];
float cosTable[721];

void fireWeapon(int) {}
void toggleZoom(int) {}
void regenerateEnergy(int) {}
void updateShots() {}
void explodeShot(int) {}
void drawShots() {}
void clearShots() {}
void hurtActor(int, int, int, bool, bool, double, double, double) {}
void creditKill(int, int) {}
void checkWin(int) {}
void deathSphereStep(int) {}
void respawnActor(int) {}
void clearTeamFrags() {}
// Returns 0 on every call.
int gameRandom() { return 0; }
void thinkPass() {}
void botThink(int) {}
// Reports weapon 1 for every actor.
int chooseBotWeapon(int) { return 1; }
// Returns true whatever the inputs.
bool movementStep(int, bool, bool, bool, bool, bool, bool, bool, bool) { return true; }
void gravityStep(int) {}
void jump(int) {}
void loadAssets() {}
void loadCharacterModels() {}
void drawCharacterModel(int, int) {}
void drawItemModel(int, int) {}
void drawLogoModel(int) {}
void drawActors() {}
void animateActor(int) {}
