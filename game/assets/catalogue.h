// Every picture and model of the game, in its slot.
#pragma once

extern unsigned int textures[64];   // walls (5..16), effects, font, title...
extern unsigned int skyTextures[6];
extern float sinTable[361];
extern float cosTable[361];

void loadAssets();
void loadCharacterModels();
