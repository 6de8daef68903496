// Every picture and model of the game, in its slot.
#pragma once
#include "render/assets/texture.h"
#include "rules/models/md2.h"

// The general pictures, by slot; the twelve walls follow the crosshair
// (`wallTextureSlot` gives a face's).
enum GeneralTexture {
    ExplosionTexture = 0,
    ParticleTexture = 1,
    TitleTexture = 2,
    FontTexture = 3,
    CrosshairTexture = 4,
    FirstWallTexture = 5,
    GeneralTextureCount = FirstWallTexture + 12
};
// The end-of-match screen lays the second wall picture behind its line.
constexpr int EndPictureTexture = FirstWallTexture + 1;
constexpr int SkyTextureCount = 6;
constexpr int CharacterSlots = 10;
constexpr int ItemSlots = 30;
// Item models by weapon row: the weapon held in view, and its shot in flight.
constexpr int heldWeaponSlot(int weapon) {
    return 10 + weapon;
}
constexpr int shotSlot(int weapon) {
    return 20 + weapon;
}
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
