#include "actors/actors.h"
#include "assets/catalogue.h"
#include "assets/texture.h"
#include "bmp_fixture.h"
#include "config/config.h"
#include "control/input.h"
#include "glcontext.h"
#include "shell/screenshot.h"
#include "shell/shell.h"
#include "world/face_coords.h"
#include "world/map.h"
#include "world/view.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int W = 161, H = 120; // an odd width: rows of 483 bytes
const Rgb wallLeft{250, 0, 0}, wallRight{0, 0, 250}, wallGreen{0, 250, 0};
const Rgb scrollLeft{250, 250, 0}, scrollRight{0, 250, 250};
const Rgb skyBackLeft{60, 0, 0}, skyBackRight{0, 0, 60};
const Rgb sky[6] = {{}, {0, 60, 0}, {60, 60, 0}, {0, 60, 60}, {60, 0, 60}, {90, 90, 90}};

void writeHalves(const std::string &path, Rgb left, Rgb right) {
    writeBmp(path, 16, 16, [=](int x, int) { return x < 8 ? left : right; });
}

Block box(double x1, double y1, double z1, double x2, double y2, double z2, int texture) {
    Block b{x1, y1, z1, x2, y2, z2, {}};
    for (int f = 1; f <= 6; ++f)
        b.faces[f] = {texture, 0, 0};
    return b;
}

class WorldView : public ::testing::Test {
  protected:
    void SetUp() override {
        OPEN_TEST_GL_WINDOW(W, H);
        old = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / "korvane_world_view";
        std::filesystem::create_directories(dir / "Textures");
        std::filesystem::current_path(dir);
        captureBoxesAndExits();
        writeHalves("Textures/wall01.bmp", wallLeft, wallRight);
        writeSolidBmp("Textures/wall02.bmp", 8, 8, wallGreen);
        writeHalves("Textures/wall03.bmp", scrollLeft, scrollRight);
        writeHalves("Textures/back.bmp", skyBackLeft, skyBackRight);
        writeSolidBmp("Textures/crosshair.bmp", 8, 8, {0, 0, 0});
        loadTexture(generalTextures, "Textures/crosshair.bmp", 4);
        loadTexture(generalTextures, "Textures/wall01.bmp", 5);
        loadTexture(generalTextures, "Textures/wall02.bmp", 6);
        loadTexture(generalTextures, "Textures/wall03.bmp", 7);
        loadTexture(skyTextures, "Textures/back.bmp", 0);
        for (int slot = 1; slot < 6; ++slot) {
            const std::string name = "Textures/sky" + std::to_string(slot) + ".bmp";
            writeSolidBmp(name, 8, 8, sky[slot]);
            loadTexture(skyTextures, name.c_str(), slot);
        }
        // The state the launch and the title screen leave in force.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glDepthFunc(GL_LEQUAL);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        fillCharacterKinds();
        actorCount = 0;
        gameState = Playing;
        hudInPlay = false;
        fog = false;
        applyFog();
        animationClock = AnimationClock{};
        emptyBlocks.count = 0;
        fullBlocks.count = 0;
        viewActor = CameraActor;
        Actor &eye = actors[CameraActor];
        eye = Actor{};
        eye.fov = 65;
        eye.y = 0.24; // the eye at the rendering origin
    }
    void TearDown() override {
        fog = false;
        if (!old.empty())
            std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    // The view as drawn, before the buffers are swapped.
    void draw() {
        SDL_Window *window = gameWindow;
        gameWindow = nullptr;
        drawView();
        gameWindow = window;
        pixels = readPixels(W, H);
    }
    Rgb at(int x, int yFromTop) const {
        const size_t i = (size_t(H - 1 - yFromTop) * W + size_t(x)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    bool whiteNearCentre() const {
        for (int y = H / 2 - 3; y <= H / 2 + 3; ++y)
            for (int x = W / 2 - 3; x <= W / 2 + 3; ++x) {
                const Rgb c = at(x, y);
                if (c.r > 230 && c.g > 230 && c.b > 230)
                    return true;
            }
        return false;
    }
    // A room around the origin whose Z1 face (ahead at yaw 0) has the texture given.
    void room(int aheadTexture, int aheadMotion = 0) {
        emptyBlocks.slots[1] = box(-2, -2, -2, 2, 2, 2, 2);
        emptyBlocks.slots[1].faces[5] = {aheadTexture, aheadMotion, 0};
        emptyBlocks.count = 1;
        actors[CameraActor].y = 0.5;
    }
    std::filesystem::path old, dir;
    std::vector<unsigned char> pixels;
};

::testing::AssertionResult colourIs(Rgb got, Rgb want) {
    if (std::abs(got.r - want.r) <= 4 && std::abs(got.g - want.g) <= 4 &&
        std::abs(got.b - want.b) <= 4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
           << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

TEST_F(WorldView, TexturedWallWhereTheCameraLooks) {
    room(1);
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 2), wallLeft));
    EXPECT_TRUE(colourIs(at(3 * W / 4, H / 2), wallRight));
    EXPECT_FALSE(whiteNearCentre()); // the camera stands in walkable space
    EXPECT_DOUBLE_EQ(cameraY, 0.5 - characterKinds[0].headHeight / 2);

    actors[CameraActor].yaw = 90; // a side wall
    draw();
    EXPECT_TRUE(colourIs(at(W / 2, H / 4), wallGreen));
}

TEST_F(WorldView, FacesWithoutTextureOrWithAnUnknownOne) {
    room(0); // the face ahead is absent: the sky shows through it
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 2), skyBackLeft));
    room(13); // no such wall texture: drawn plain in the view's grey
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 2), {178, 178, 178}));
}

TEST_F(WorldView, OnlyFullBlocksMoveTheirTextures) {
    animationClock.scroll = 0.5f;
    room(3, 4);
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 2), scrollLeft)); // a room's face stays fixed
    // A solid block just ahead, its near face scrolling by half a texture.
    fullBlocks.slots[1] = box(-1, -1, -1.5, 1, 1.5, -1, 0);
    fullBlocks.slots[1].faces[6] = {3, 4, 0};
    fullBlocks.count = 1;
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 2), scrollRight));
    EXPECT_TRUE(colourIs(at(3 * W / 4, H / 2), scrollLeft));
    animationClock.scroll = 0;
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 2), scrollLeft));
}

TEST_F(WorldView, SkyBoxOnEverySideAndTheCentreCross) {
    struct {
        double yaw, pitch;
        Rgb left, right;
    } cases[] = {
        {0, 0, skyBackLeft, skyBackRight}, {180, 0, sky[1], sky[1]}, {0, 90, sky[2], sky[2]},
        {0, -90, sky[3], sky[3]},          {270, 0, sky[4], sky[4]}, {90, 0, sky[5], sky[5]},
    };
    for (const auto &c : cases) {
        actors[CameraActor].yaw = c.yaw;
        actors[CameraActor].pitch = c.pitch;
        draw();
        EXPECT_TRUE(colourIs(at(W / 4, H / 3), c.left)) << "yaw " << c.yaw << " pitch " << c.pitch;
        EXPECT_TRUE(colourIs(at(3 * W / 4, H / 3), c.right))
            << "yaw " << c.yaw << " pitch " << c.pitch;
        // No room holds the camera: the cross marks it.
        EXPECT_TRUE(whiteNearCentre()) << "yaw " << c.yaw;
    }
}

TEST_F(WorldView, FogHidesTheFarSky) {
    fog = true;
    applyFog();
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 3), {128, 128, 128}));
    room(1); // a near wall keeps most of its colour
    draw();
    const Rgb wall = at(W / 4, H / 2);
    EXPECT_GT(wall.r, 200);
    EXPECT_GT(wall.g, 15);
    fog = false; // a clear level after a foggy one is clear
    applyFog();
    emptyBlocks.count = 0;
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 3), skyBackLeft));
}

TEST_F(WorldView, ZoomLoadsItsOwnProjection) {
    room(1);
    actors[CameraActor].fov = 15;
    draw();
    EXPECT_EQ(projectionFov, 15);
    float m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[5], 1 / std::tan(7.5 * 3.14159265358979 / 180), 1e-3);
    EXPECT_NEAR(m[0], m[5] * H / W, 1e-3);
    // Zoomed in on the left half of the wall, which fills the view.
    EXPECT_TRUE(colourIs(at(W / 10, H / 2), wallLeft));
    resizeView(W, H);
    EXPECT_EQ(projectionFov, 65);
}

std::string fileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(WorldView, ScreenshotRowsTopFirstAtAnOddWidth) {
    room(1);
    draw();
    saveScreenshot("Capture.ppm");
    const std::string header = "P6\n161 120\n255\n";
    const std::string file = fileBytes("Capture.ppm");
    ASSERT_EQ(file.size(), header.size() + size_t(W) * H * 3);
    EXPECT_EQ(file.substr(0, header.size()), header);
    for (int y = 0; y < H; ++y) {
        const size_t row = header.size() + size_t(y) * W * 3;
        const size_t glRow = size_t(H - 1 - y) * W * 3;
        ASSERT_EQ(0, std::memcmp(file.data() + row, pixels.data() + glRow, size_t(W) * 3))
            << "row " << y;
    }
    // A second capture replaces the first.
    std::ofstream("Capture.ppm", std::ios::binary) << std::string(100000, 'x');
    saveScreenshot("Capture.ppm");
    EXPECT_EQ(fileBytes("Capture.ppm").size(), header.size() + size_t(W) * H * 3);
    // A folder that does not exist: nothing written, the game goes on.
    saveScreenshot("no/such/folder/Capture.ppm");
    EXPECT_FALSE(std::filesystem::exists("no/such/folder/Capture.ppm"));
}

} // namespace
