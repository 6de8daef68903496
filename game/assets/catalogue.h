// Every picture and model of the game, in its slot.
#pragma once

constexpr int GeneralTextureCount = 17; // 0 explo, 1 particle, 2 title, 3 font, 4 crosshair, 5..16 walls
constexpr int SkyTextureCount = 6;
constexpr int CharacterSlots = 10;
constexpr int ItemSlots = 30;

extern unsigned int generalTextures[GeneralTextureCount];
extern unsigned int skyTextures[SkyTextureCount];
extern unsigned int characterTextures[CharacterSlots];
extern unsigned int itemTextures[ItemSlots];
extern unsigned int logoTexture[1];
extern float sinTable[721];
extern float cosTable[721];

void loadAssets();
void loadCharacterModels();
