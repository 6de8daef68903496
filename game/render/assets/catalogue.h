// Every picture and model of the game, in its slot.
#pragma once
#include "render/assets/texture.h"
#include "rules/models/md2.h"

constexpr int GeneralTextureCount =
    17; // 0 explo, 1 particle, 2 title, 3 font, 4 crosshair, 5..16 walls
constexpr int SkyTextureCount = 6;
constexpr int CharacterSlots = 10;
constexpr int ItemSlots = 30;
static_assert(CharacterSlots == AnimatedSlots);

// A model with the skin that gives its texture coordinates their scale.
struct ModelSlot {
    ModelMesh mesh;
    SkinImage skin;
};

// A model's three files (base name + ".pcx", ".md2", ".bmp"), its slot, and
// the scale and lift its vertices get while they are read.
struct ModelFile {
    int slot;
    const char *base;
    double scale;
    double lift;
};
constexpr int CharacterFileCount = 7;
constexpr int ItemFileCount = 8;
extern const ModelFile characterFiles[CharacterFileCount];
extern const ModelFile itemFiles[ItemFileCount];
extern const ModelFile logoFile;

extern unsigned int generalTextures[GeneralTextureCount];
extern unsigned int skyTextures[SkyTextureCount];
extern unsigned int characterTextures[CharacterSlots];
extern unsigned int itemTextures[ItemSlots];
extern unsigned int logoTexture[1];
extern ModelSlot characterModels[CharacterSlots];
extern ModelSlot itemModels[ItemSlots];
extern ModelSlot logoModel;

// Starts reading and decoding every file of the pack on worker threads, for
// the two loading steps that follow; without it each step reads its own.
void startReadingAhead();
void loadAssets();
void loadCharacterModels();
