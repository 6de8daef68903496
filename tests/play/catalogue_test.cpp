// The catalogue as the launch loads it: every file at its path, in its slot,
// each model with its scale and lift, and the animation table. Every fixture
// file is told apart from the others by its colour, its skin size and its
// frame count, so a swapped slot or a misspelt path shows.
#include "bmp_fixture.h"
#include "glcontext.h"
#include "model_fixtures.h"
#include "modeltable/modeltable.h"
#include "render/assets/catalogue.h"
#include "rules/models/md2.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The order is the slot order: SetUp paints file i with colourOf(i), and the test expects that
// colour back in generalTextures[i].
const char *const generalPaths[17] = {
    "Textures/explo.bmp",  "Textures/Particle.bmp",  "Textures/KorvaneL.bmp",
    "Textures/Font.bmp",   "Textures/crosshair.bmp", "Textures/wall01.bmp",
    "Textures/wall02.bmp", "Textures/wall03.bmp",    "Textures/wall04.bmp",
    "Textures/wall05.bmp", "Textures/wall06.bmp",    "Textures/wall07.bmp",
    "Textures/wall08.bmp", "Textures/wall09.bmp",    "Textures/wall10.bmp",
    "Textures/wall11.bmp", "Textures/wall12.bmp",
};
// Sky faces take colours 17 to 22, continuing after the general files, so no face shares a colour
// with a general texture.
const char *const skyPaths[6] = {
    "Textures/SnowCliffBack.bmp", "Textures/SnowCliffFront.bmp", "Textures/SnowCliffBottom.bmp",
    "Textures/SnowCliffTop.bmp",  "Textures/SnowCliffLeft.bmp",  "Textures/SnowCliffRight.bmp",
};

// The model files, each with the id its fixture files carry.
struct Model {
    // Index into the loaded array the test reads (characterModels, itemModels); items sit at 11 to
    // 14 and 21 to 24, not packed.
    int slot;
    const char *base;
    // Copied from the model table, so expectModel predicts the loaded vertex from the same numbers
    // the loader is given.
    double scale, lift;
    // Picks the fixture's colour (100 + id), skin size and frame count; slots sharing a file share
    // an id, as Player1 in 0 and 1 and ShotBall in 22 to 24.
    int id;
};
namespace mt = modeltable;
Model inSlot(int slot, const mt::ModelScale &file, int id) {
    return {slot, file.base, file.scale, file.lift, id};
}
const Model characters[7] = {
    inSlot(0, mt::Player1, 0), inSlot(1, mt::Player1, 0), inSlot(2, mt::Goblin, 1),
    inSlot(3, mt::Robot, 2),   inSlot(4, mt::Hellpig, 3), inSlot(5, mt::Skull, 4),
    inSlot(6, mt::Ball, 5),
};
const Model items[8] = {
    inSlot(11, mt::Railgun, 6),   inSlot(12, mt::Gun, 7),       inSlot(13, mt::MachineGun, 8),
    inSlot(14, mt::ZoomRifle, 9), inSlot(21, mt::Rocket, 10),   inSlot(22, mt::ShotBall, 11),
    inSlot(23, mt::ShotBall, 11), inSlot(24, mt::ShotBall, 11),
};
const Model logo = inSlot(0, mt::Logo, 12);

// Pictures 0..22 are the general and sky files, 100 + id the model textures.
Rgb colourOf(int n) {
    // Red rises by 2 with n, so every n has its own colour: n = 0 gives (10, 250, 90), n = 22
    // gives (54, 228, 40), and id 12's texture, n = 112, gives (234, 138, 90).
    return {uint8_t(10 + 2 * n), uint8_t(250 - n), uint8_t(n % 2 ? 40 : 90)};
}
// Width runs 3 to 15 and height 20 down to 8 over ids 0 to 12, so skin size alone tells the files
// apart.
int skinWidth(int id) {
    return 3 + id;
}
int skinHeight(int id) {
    return 20 - id;
}

void writeModel(const Model &m) {
    // Texture, skin and mesh share the model's base path; slots with the same id rewrite the same
    // files with the same bytes.
    writeSolidBmp(std::string(m.base) + ".bmp", 4, 4, colourOf(100 + m.id));
    writeBytes(std::string(m.base) + ".pcx", flatPcx(skinWidth(m.id), skinHeight(m.id)));
    Md2Spec spec;
    // The mesh's frame count is a third mark of which file landed in a slot.
    spec.frames = 1 + m.id;
    writeBytes(std::string(m.base) + ".md2", makeMd2(spec));
}

::testing::AssertionResult holds(unsigned int texture, Rgb want) {
    // 0 is what an unloaded texture slot holds, so it fails before any GL read.
    if (texture == 0)
        return ::testing::AssertionFailure() << "no texture";
    // Room for the 4 by 4 RGB fixture; with a pack alignment of 1 the rows come back without
    // padding, and only the first texel is compared because each fixture is one colour.
    unsigned char texels[4 * 4 * 3] = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    if (texels[0] == want.r && texels[1] == want.g && texels[2] == want.b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "holds (" << int(texels[0]) << "," << int(texels[1]) << "," << int(texels[2]) << ")";
}

void expectModel(const ModelSlot &slot, unsigned int texture, const Model &m) {
    SCOPED_TRACE(::testing::Message() << m.base << " in slot " << m.slot);
    EXPECT_TRUE(holds(texture, colourOf(100 + m.id)));
    EXPECT_EQ(slot.skin.width, skinWidth(m.id));
    EXPECT_EQ(slot.skin.height, skinHeight(m.id));
    ASSERT_EQ(slot.mesh.numFrames, 1 + m.id);
    // The fixture's vertex 0 of frame 0 is (100, 100, 7).
    const MeshVertex &v = slot.mesh.frames[0][0];
    EXPECT_FLOAT_EQ(v.x, float(100 * m.scale));
    // The fixture vertex (100, 100, 7) loads with y negated and the lift added after scaling:
    // scale 0.5 and lift 2 give (50, -50, 5.5).
    EXPECT_FLOAT_EQ(v.y, float(-100 * m.scale));
    EXPECT_FLOAT_EQ(v.z, float(7 * m.scale + m.lift));
}

class Catalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        OPEN_TEST_GL_WINDOW(64, 48);
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("korvane_catalogue_" + std::to_string(getpid()));
        // Both "model/objet" and "Model/objet" are made, so paths spelt either way find a folder
        // on a case-sensitive file system.
        for (const char *sub :
             {"Textures", "model/player", "model/objet", "model/wearpon", "Model/objet"})
            fs::create_directories(dir_ / sub);
        fs::current_path(dir_);
        for (int i = 0; i < 17; ++i)
            writeSolidBmp(generalPaths[i], 4, 4, colourOf(i));
        for (int i = 0; i < 6; ++i)
            writeSolidBmp(skyPaths[i], 4, 4, colourOf(17 + i));
        for (const Model &m : characters)
            writeModel(m);
        for (const Model &m : items)
            writeModel(m);
        writeModel(logo);
        // A load that would end the game instead throws ExitCalled and keeps its message boxes for
        // the test to read.
        captureBoxesAndExits();
    }
    void TearDown() override {
        if (!previous_.empty())
            fs::current_path(previous_);
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    fs::path previous_, dir_;
};

TEST_F(Catalogue, EveryFileInItsSlotWithItsScaleAndLift) {
    // A failed load shows up as ExitCalled, and the failure reports the first captured message box
    // text.
    try {
        loadAssets();
        loadCharacterModels();
    } catch (const ExitCalled &) {
        FAIL() << "the loading ended the game: "
               << (capturedBoxes().empty() ? "" : capturedBoxes()[0].text);
    }
    for (int i = 0; i < 17; ++i)
        EXPECT_TRUE(holds(generalTextures[i], colourOf(i))) << "general slot " << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(holds(skyTextures[i], colourOf(17 + i))) << "sky slot " << i;
    expectModel(logoModel, logoTexture[0], logo);
    for (const Model &m : items)
        expectModel(itemModels[m.slot], itemTextures[m.slot], m);
    for (const Model &m : characters)
        expectModel(characterModels[m.slot], characterTextures[m.slot], m);
    // The load must pass without showing any message box, not just without ending the game.
    EXPECT_TRUE(capturedBoxes().empty());
}

TEST_F(Catalogue, AnimationTableOfEveryCharacterSlot) {
    loadCharacterModels();
    struct Range {
        int first, last;
        const char *name;
    };
    // Kinds 0 to 2 share these soldier ranges; the last two ranges share frame 52.
    const Range soldier[4] = {{0, 39, ""}, {40, 45, ""}, {46, 52, ""}, {52, 56, ""}};
    const Range none = {0, 0, ""};
    // Rows are kinds 0 to 6, columns animations 1 to 4; kinds 5 and 6 have only a stand, with the
    // rest zero and unnamed.
    const Range table[7][4] = {
        {soldier[0], soldier[1], soldier[2], soldier[3]},
        {soldier[0], soldier[1], soldier[2], soldier[3]},
        {soldier[0], soldier[1], soldier[2], soldier[3]},
        {{32, 100, "stand"}, {1, 30, "run"}, {102, 116, "attack"}, {131, 149, ""}},
        {{0, 0, "stand"}, {1, 15, "run"}, {51, 69, "attack"}, {166, 181, ""}},
        {{0, 0, "stand"}, none, none, none},
        {{0, 18, "stand"}, none, none, none},
    };
    for (int kind = 0; kind < 7; ++kind)
        for (int anim = 1; anim <= 4; ++anim) {
            const AnimationRecord &r = animations[kind][anim];
            const Range &want = table[kind][anim - 1];
            EXPECT_EQ(r.first, want.first) << "kind " << kind << " animation " << anim;
            EXPECT_EQ(r.last, want.last) << "kind " << kind << " animation " << anim;
            EXPECT_STREQ(r.name, want.name) << "kind " << kind << " animation " << anim;
        }
}

} // namespace
