// Which file fills which slot, with each model's scale and lift, in loading order.
#include "assets/catalogue.h"

#include "platform/launchsteps.h"

#include <cmath>
#include <string>

// OpenGL texture names, written by loadTexture at each file's slot index.
unsigned int generalTextures[GeneralTextureCount];
unsigned int skyTextures[SkyTextureCount];
unsigned int characterTextures[CharacterSlots];
unsigned int itemTextures[ItemSlots];
unsigned int logoTexture[1];
ModelSlot characterModels[CharacterSlots];
ModelSlot itemModels[ItemSlots];
ModelSlot logoModel;
float sinTable[721];
float cosTable[721];

// Each entry gives the slot, the base path without an extension, the scale used for all three
// axes, and the lift. Slots 0 and 1 load the same files.
const ModelFile characterFiles[CharacterFileCount] = {
    {0, "model/player/player1", 0.02, 0},     {1, "model/player/player1", 0.02, 0},
    {2, "model/player/goblin", 0.02, 0},      {3, "model/player/robot", 0.484, -0.5},
    {4, "model/player/hellpig", 0.3, -0.25},  {5, "model/objet/tetedemort", 0.02, 0},
    {6, "model/objet/boul", 0.002, 0},
};

// Item slots are sparse, 11 to 24, within the 30 item slots. Slots 22 to 24 share one base path.
const ModelFile itemFiles[ItemFileCount] = {
    {11, "model/wearpon/m_rail", 0.02, 0},   {12, "model/wearpon/m_gun", 0.02, 0},
    {13, "model/wearpon/m_mitrail", 0.02, 0}, {14, "model/wearpon/m_zoom", 0.02, 0},
    {21, "model/wearpon/roquette", 0.02, 0}, {22, "model/wearpon/ball", 0.02, 0},
    {23, "model/wearpon/ball", 0.02, 0},     {24, "model/wearpon/ball", 0.02, 0},
};

// The logo is loaded by hand in loadAssets: its texture first, then the mesh, then the skin.
const ModelFile logoFile = {0, "Model/objet/logo", 0.005, 0};

namespace {

// The order matches the slot numbers noted in the header, from explo at 0 to the walls at 5
// through 16.
const char *const generalFiles[GeneralTextureCount] = {
    "Textures/explo.bmp",     "Textures/Particle.bmp", "Textures/KorvaneL.bmp",
    "Textures/Font.bmp",      "Textures/crosshair.bmp", "Textures/wall01.bmp",
    "Textures/wall02.bmp",    "Textures/wall03.bmp",   "Textures/wall04.bmp",
    "Textures/wall05.bmp",    "Textures/wall06.bmp",   "Textures/wall07.bmp",
    "Textures/wall08.bmp",    "Textures/wall09.bmp",   "Textures/wall10.bmp",
    "Textures/wall11.bmp",    "Textures/wall12.bmp",
};

// The part of the launch each general slot belongs to, for its timing.
const char *const generalParts[GeneralTextureCount] = {
    "effects", "effects", "title", "font",  "effects", "walls", "walls", "walls", "walls",
    "walls",   "walls",   "walls", "walls", "walls",   "walls", "walls", "walls",
};

const char *const skyFiles[SkyTextureCount] = {
    "Textures/SnowCliffBack.bmp", "Textures/SnowCliffFront.bmp", "Textures/SnowCliffBottom.bmp",
    "Textures/SnowCliffTop.bmp",  "Textures/SnowCliffLeft.bmp",  "Textures/SnowCliffRight.bmp",
};

// Adds the extension to a base path, e.g. "model/wearpon/ball" and ".md2" give
// "model/wearpon/ball.md2".
std::string withExtension(const char *base, const char *ext) { return std::string(base) + ext; }

// Skin first (for its size), then the mesh, then the texture picture.
void loadModel(ModelSlot &slot, unsigned int *textures, const ModelFile &f) {
    // The same scale is passed for x, y and z, with the lift as the last argument.
    setLoadTransform(f.scale, f.scale, f.scale, f.lift);
    readPcxSkin(slot.skin, withExtension(f.base, ".pcx").c_str());
    // Expanded straight after reading, so the skin's RGBA copy and padded sides are ready before
    // the mesh is read.
    expandSkin(slot.skin);
    readMd2(slot.mesh, withExtension(f.base, ".md2").c_str());
    loadTexture(textures, withExtension(f.base, ".bmp").c_str(), f.slot);
}

} // namespace

// Fills both tables in one pass, one entry for each whole index from 0 to 720.
void buildSineTables() {
    for (int deg = 0; deg <= 720; ++deg) {
        sinTable[deg] = static_cast<float>(std::sin(deg * 0.01745329));
        cosTable[deg] = static_cast<float>(std::cos(deg * 0.01745329));
    }
}

void loadAssets() {
    // One launch step is marked after each general texture, so consecutive wall slots fall under
    // the same part name.
    for (int i = 0; i < GeneralTextureCount; ++i) {
        loadTexture(generalTextures, generalFiles[i], i);
        platform::markLaunchStep(generalParts[i]);
    }
    // All six sky faces are loaded before the single "sky" step is marked.
    for (int i = 0; i < SkyTextureCount; ++i)
        loadTexture(skyTextures, skyFiles[i], i);
    platform::markLaunchStep("sky");
    setLoadTransform(logoFile.scale, logoFile.scale, logoFile.scale, logoFile.lift);
    loadTexture(logoTexture, withExtension(logoFile.base, ".bmp").c_str(), logoFile.slot);
    readMd2(logoModel.mesh, withExtension(logoFile.base, ".md2").c_str());
    readPcxSkin(logoModel.skin, withExtension(logoFile.base, ".pcx").c_str());
    expandSkin(logoModel.skin);
    platform::markLaunchStep("logo");
    for (const ModelFile &f : itemFiles)
        loadModel(itemModels[f.slot], itemTextures, f);
    // The tables are built before the "items" step is marked, so their time counts with the items.
    buildSineTables();
    platform::markLaunchStep("items");
}

// Sets the animations of a character slot as first and last frame numbers. Slots 0 to 2 share one
// table; slots 3 and 4 name their first three animations; slots 5 and 6 get only animation 1; any
// other slot gets none.
void fillAnimationTable(int slot) {
    switch (slot) {
    case 0:
    case 1:
    case 2:
        setAnimation(slot, 1, nullptr, 0, 39);
        setAnimation(slot, 2, nullptr, 40, 45);
        setAnimation(slot, 3, nullptr, 46, 52);
        setAnimation(slot, 4, nullptr, 52, 56);
        break;
    case 3:
        setAnimation(slot, 1, "stand", 32, 100);
        setAnimation(slot, 2, "run", 1, 30);
        setAnimation(slot, 3, "attack", 102, 116);
        setAnimation(slot, 4, nullptr, 131, 149);
        break;
    case 4:
        setAnimation(slot, 1, "stand", 0, 0);
        setAnimation(slot, 2, "run", 1, 15);
        setAnimation(slot, 3, "attack", 51, 69);
        setAnimation(slot, 4, nullptr, 166, 181);
        break;
    case 5:
        setAnimation(slot, 1, "stand", 0, 0);
        break;
    case 6:
        setAnimation(slot, 1, "stand", 0, 18);
        break;
    default:
        break;
    }
}

// Files are read in table order, and each slot's animations are set right after its model.
void loadCharacterModels() {
    for (const ModelFile &f : characterFiles) {
        loadModel(characterModels[f.slot], characterTextures, f);
        fillAnimationTable(f.slot);
    }
    platform::markLaunchStep("fighters");
}
