#include "bmp_fixture.h"
#include "glcontext.h"
#include "render/assets/catalogue.h"
#include "render/assets/texture.h"
#include "render/capture/screenshot.h"
#include "render/world/view.h"
#include "rules/actors/actors.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/world/face_coords.h"
#include "rules/world/map.h"
#include "shell/input.h"
#include "shell/scene.h"
#include "shell/shell.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An odd width (rows of 489 bytes) whose fifths do not divide evenly, and an
// odd height.
constexpr int W = 163, H = 121;
const Rgb wallLeft{250, 0, 0}, wallRight{0, 0, 250}, wallGreen{0, 250, 0};
const Rgb scrollLeft{250, 250, 0}, scrollRight{0, 250, 250};

// Each sky picture has four quadrants of its own colours, so a face turned or
// flipped shows: red tells the slot, green the s half, blue the t half.
Rgb skyColour(int slot, bool sHigh, bool tHigh) {
    return {uint8_t(20 + 30 * slot), uint8_t(sHigh ? 200 : 40), uint8_t(tHigh ? 200 : 40)};
}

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
        buildSineTables(); // as the launch does
        old = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / "korvane_world_view";
        std::filesystem::create_directories(dir / "Textures");
        std::filesystem::current_path(dir);
        captureBoxesAndExits();
        writeHalves("Textures/wall01.bmp", wallLeft, wallRight);
        writeSolidBmp("Textures/wall02.bmp", 8, 8, wallGreen);
        writeHalves("Textures/wall03.bmp", scrollLeft, scrollRight);
        writeSolidBmp("Textures/crosshair.bmp", 8, 8, {0, 0, 0});
        loadTexture(generalTextures, "Textures/crosshair.bmp", 4);
        loadTexture(generalTextures, "Textures/wall01.bmp", 5);
        loadTexture(generalTextures, "Textures/wall02.bmp", 6);
        loadTexture(generalTextures, "Textures/wall03.bmp", 7);
        for (int slot = 0; slot < 6; ++slot) {
            const std::string name = "Textures/sky" + std::to_string(slot) + ".bmp";
            // Picture rows run from the top, texture t from the bottom.
            writeBmp(name, 32, 32,
                     [slot](int x, int y) { return skyColour(slot, x >= 16, y < 16); });
            loadTexture(skyTextures, name.c_str(), slot);
        }
        startDrawingInPlay();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        emptyBlocks.count = 0;
        fullBlocks.count = 0;
        match.viewActor = CameraActor;
        Actor &eye = match.actors[CameraActor];
        eye = Actor{};
        eye.fov = 65;
        eye.y = 0.24; // the eye at the rendering origin
    }
    void TearDown() override {
        thisLevel.fog = false;
        if (!old.empty())
            std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    // The view as drawn, before the buffers are swapped.
    void draw() {
        SDL_Window *window = gameWindow;
        gameWindow = nullptr;
        viewPass(wholeViewRect(W, H));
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
        match.actors[CameraActor].y = 0.5;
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
    EXPECT_DOUBLE_EQ(viewFrom(CameraActor, wholeViewRect(W, H)).eyeY,
                     0.5 - match.characterKinds[0].headHeight / 2);
    // Whatever the view actor is, the eye sits where a kind 0 fighter's would.
    ASSERT_NE(match.characterKinds[3].headHeight, match.characterKinds[0].headHeight);
    match.actors[CameraActor].kind = 3;
    EXPECT_DOUBLE_EQ(viewFrom(CameraActor, wholeViewRect(W, H)).eyeY,
                     0.5 - match.characterKinds[0].headHeight / 2);
    match.actors[CameraActor].kind = 0;

    match.actors[CameraActor].yaw = 90; // a side wall
    draw();
    EXPECT_TRUE(colourIs(at(W / 2, H / 4), wallGreen));
}

TEST_F(WorldView, FacesWithoutTextureOrWithAnUnknownOne) {
    room(0); // the face ahead is absent: the sky shows through it
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 3), skyColour(0, false, true)));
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

// Which quarter of a sky picture shows in each quarter of the view: the
// picture's s half and t half (1 the high one).
struct Quarter {
    bool s, t;
};

TEST_F(WorldView, SkyBoxOnEverySideTheRightWayRoundAndTheCentreCross) {
    struct {
        double yaw, pitch, roll;
        int slot;
        Quarter topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        // Straight ahead on the four sides: s runs right, t up.
        {0, 0, 0, 0, {0, 1}, {1, 1}, {0, 0}, {1, 0}},
        {180, 0, 0, 1, {0, 1}, {1, 1}, {0, 0}, {1, 0}},
        {270, 0, 0, 4, {0, 1}, {1, 1}, {0, 0}, {1, 0}},
        {90, 0, 0, 5, {0, 1}, {1, 1}, {0, 0}, {1, 0}},
        // Down and up at yaw 0: s runs left, t down.
        {0, 90, 0, 2, {1, 0}, {0, 0}, {1, 1}, {0, 1}},
        {0, -90, 0, 3, {1, 0}, {0, 0}, {1, 1}, {0, 1}},
        // Two axes at once: roll, then pitch, then yaw.
        {90, 90, 0, 2, {0, 0}, {0, 1}, {1, 0}, {1, 1}},
        {90, 0, 90, 5, {1, 1}, {1, 0}, {0, 1}, {0, 0}},
        {0, 90, 90, 2, {0, 0}, {0, 1}, {1, 0}, {1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "yaw " << c.yaw << " pitch " << c.pitch << " roll " << c.roll);
        match.actors[CameraActor].yaw = c.yaw;
        match.actors[CameraActor].pitch = c.pitch;
        match.actors[CameraActor].roll = c.roll;
        draw();
        EXPECT_TRUE(colourIs(at(W / 4, H / 4), skyColour(c.slot, c.topLeft.s, c.topLeft.t)));
        EXPECT_TRUE(colourIs(at(3 * W / 4, H / 4), skyColour(c.slot, c.topRight.s, c.topRight.t)));
        EXPECT_TRUE(
            colourIs(at(W / 4, 3 * H / 4), skyColour(c.slot, c.bottomLeft.s, c.bottomLeft.t)));
        EXPECT_TRUE(colourIs(at(3 * W / 4, 3 * H / 4),
                             skyColour(c.slot, c.bottomRight.s, c.bottomRight.t)));
        // No room holds the camera: the cross marks it.
        EXPECT_TRUE(whiteNearCentre());
    }
}

TEST_F(WorldView, FogHidesTheFarSky) {
    thisLevel.fog = true;
    applyFog(thisLevel.fog);
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 3), {128, 128, 128}));
    room(1); // a near wall keeps most of its colour
    draw();
    const Rgb wall = at(W / 4, H / 2);
    EXPECT_GT(wall.r, 200);
    EXPECT_GT(wall.g, 15);
    thisLevel.fog = false; // a clear level after a foggy one is clear
    applyFog(thisLevel.fog);
    emptyBlocks.count = 0;
    draw();
    EXPECT_TRUE(colourIs(at(W / 4, H / 3), skyColour(0, false, true)));
}

TEST_F(WorldView, FogIsExponentialWithDensityOneTenth) {
    // A long room: its far wall (a plain green) stands 6 ahead of the eye.
    emptyBlocks.slots[1] = box(-2, -2, -6, 2, 2, 2, 2);
    emptyBlocks.count = 1;
    thisLevel.fog = true;
    applyFog(thisLevel.fog);
    draw();
    const double kept = std::exp(-0.1 * 6); // linear fog would keep nothing at 6
    const Rgb wall = at(W / 2, H / 2);
    EXPECT_NEAR(wall.r, 127.5 * (1 - kept), 6);
    EXPECT_NEAR(wall.g, 250 * kept + 127.5 * (1 - kept), 6);
}

TEST_F(WorldView, ZoomLoadsItsOwnProjection) {
    room(1);
    match.actors[CameraActor].fov = 15;
    draw();
    EXPECT_EQ(projectionFovInForce(), 15);
    float m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[5], 1 / std::tan(7.5 * 3.14159265358979 / 180), 1e-3);
    EXPECT_NEAR(m[0], m[5] * H / W, 1e-3);
    // Zoomed in on the left half of the wall, which fills the view.
    EXPECT_TRUE(colourIs(at(W / 10, H / 2), wallLeft));
    resizeView(W, H);
    EXPECT_EQ(projectionFovInForce(), 65);
}

TEST_F(WorldView, TwoPlayersDrawIntoTheirCentredStrips) {
    session.playerCount = 2;
    session.gameState = Waiting; // both views drawn, nothing moves
    resetMatch();
    match.actors[CameraActor].yaw = -1; // turned to 0 by the frame: the back of the sky
    match.actors[Player2Actor] = match.actors[CameraActor];
    match.actors[Player2Actor].yaw = 180; // the front of the sky
    SDL_Window *window = gameWindow;
    gameWindow = nullptr;
    frameDispatch();
    gameWindow = window;
    session.playerCount = 1;
    pixels = readPixels(W, H);
    // Rows counted from the bottom, as the viewport counts them.
    auto drawn = [&](int x, int row) {
        const Rgb c = at(x, H - 1 - row);
        return c.r || c.g || c.b;
    };
    const int left = W / 5, right = W / 5 + (W / 5) * 3; // 32 and 128, not 32 + 97
    for (int row : {0, H / 2 - 1, H / 2, 2 * (H / 2) - 1}) {
        EXPECT_FALSE(drawn(left - 1, row)) << row;
        EXPECT_TRUE(drawn(left, row)) << row;
        EXPECT_TRUE(drawn(right - 1, row)) << row;
        EXPECT_FALSE(drawn(right, row)) << row;
    }
    EXPECT_FALSE(drawn(W / 2, 2 * (H / 2))); // the upper strip is H/2 high too
    EXPECT_EQ(at(W / 2 + 10, 3 * H / 4).r, skyColour(0, false, false).r); // the camera below
    EXPECT_EQ(at(W / 2 + 10, H / 4).r, skyColour(1, false, false).r);     // player 2 above
}

// Rows (or columns) that stand out from both neighbours, the same way, across
// most of the frame: a thin line, which no picture of the sky has.
std::vector<int> thinLines(const std::vector<unsigned char> &px, int w, int h, bool rows) {
    const int lines = rows ? h : w, across = rows ? w : h;
    auto level = [&](int line, int k) {
        const int x = rows ? k : line, y = rows ? line : k;
        const unsigned char *p = &px[(size_t(y) * w + x) * 3];
        return p[0] + p[1] + p[2];
    };
    std::vector<int> found;
    for (int line = 1; line + 1 < lines; ++line) {
        int standing = 0;
        for (int k = 0; k < across; ++k) {
            const int d1 = level(line, k) - level(line - 1, k);
            const int d2 = level(line, k) - level(line + 1, k);
            standing += std::abs(d1) > 12 && std::abs(d2) > 12 && (d1 > 0) == (d2 > 0);
        }
        if (standing > across * 3 / 5)
            found.push_back(line);
    }
    return found;
}

// The camera level, as a new player first sees it: the sky faces meet at rows
// and columns of the frame, and none of them shows as a line. The pictures
// meet without a step, sky above the horizon and snow below, as the shipped
// ones do.
TEST_F(WorldView, SkyFacesMeetWithoutALine) {
    const Rgb sky{110, 150, 215}, snow{240, 244, 250};
    for (int slot = 0; slot < 6; ++slot) {
        const std::string name = "Textures/seamless" + std::to_string(slot) + ".bmp";
        writeBmp(name, 256, 256, [&](int, int y) {
            if (slot == 2 || slot == 3)
                return slot == 3 ? sky : snow;
            return y < 128 ? sky : snow;
        });
        loadTexture(skyTextures, name.c_str(), slot);
    }
    const int w = 1024, h = 768;
    openTestGlWindow(w, h);
    presentFrame(); // the driver takes the new size at a swap
    for (double yaw : {0.0, 45.0, 100.0}) {
        SCOPED_TRACE(yaw);
        match.actors[CameraActor].yaw = yaw;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_Window *window = gameWindow;
        gameWindow = nullptr;
        viewPass(wholeViewRect(w, h));
        gameWindow = window;
        const std::vector<unsigned char> frame = readPixels(w, h);
        EXPECT_EQ(thinLines(frame, w, h, true), std::vector<int>{});
        // A box corner straight ahead: the faces meet down the middle.
        if (yaw == 45.0) {
            EXPECT_EQ(thinLines(frame, w, h, false), std::vector<int>{});
        }
    }
    openTestGlWindow(W, H);
    presentFrame();
}

std::string fileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(WorldView, ScreenshotRowsTopFirstAtAnOddWidth) {
    room(1);
    draw();
    saveScreenshot("Capture.ppm", session.screenWidth, session.screenHeight);
    const std::string header = "P6\n163 121\n255\n";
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
    saveScreenshot("Capture.ppm", session.screenWidth, session.screenHeight);
    EXPECT_EQ(fileBytes("Capture.ppm").size(), header.size() + size_t(W) * H * 3);
    // A folder that does not exist: nothing written, the game goes on.
    saveScreenshot("no/such/folder/Capture.ppm", session.screenWidth, session.screenHeight);
    EXPECT_FALSE(std::filesystem::exists("no/such/folder/Capture.ppm"));
}

} // namespace

// Each face on its own, in the tables' order, as the world was first drawn:
// what the buffers built once must show, pixel for pixel.
void drawFacesOneByOne() {
    glEnable(GL_TEXTURE_2D);
    for (const BlockTable *table : {&emptyBlocks, &fullBlocks})
        for (int n = 1; n <= table->count; ++n)
            for (int face = 1; face <= 6; ++face) {
                const Block &b = table->slots[n];
                if (b.faces[face].texture == 0)
                    continue;
                double corner[4][3];
                float tex[4][2];
                faceCorners(b, face, corner);
                faceTexCoords(table == &fullBlocks ? b.faces[face].motion : 0, animationClock,
                              sinTable, cosTable, tex);
                const int slot = wallTextureSlot(b.faces[face].texture);
                glBindTexture(GL_TEXTURE_2D, slot < 0 ? 0 : generalTextures[slot]);
                glBegin(GL_QUADS);
                for (int k = 0; k < 4; ++k) {
                    glTexCoord2f(tex[k][0], tex[k][1]);
                    glVertex3f(float(corner[k][0]), float(corner[k][1]), float(corner[k][2]));
                }
                glEnd();
            }
}

TEST_F(WorldView, BuffersShowWhatEachFaceDrawnAloneShows) {
    // Two rooms meeting in shared planes with other pictures (the later face
    // wins there), solids inside and behind, a face with no picture, a
    // turning face and one of an unknown texture.
    emptyBlocks.slots[1] = box(-3, -2, -3, 3, 2, 3, 1);
    emptyBlocks.slots[2] = box(0, -2, -8, 3, 2, -3, 2);
    emptyBlocks.slots[2].faces[3] = {0, 0, 0};
    emptyBlocks.slots[3] = box(-3, -2, 3, 3, 2, 9, 3);
    emptyBlocks.count = 3;
    fullBlocks.slots[1] = box(-1, 0, -2, 1, 1, -1, 2);
    fullBlocks.slots[1].faces[6] = {1, 2, 0};
    fullBlocks.slots[2] = box(1, -1, 4, 2, 1, 5, 13);
    fullBlocks.slots[3] = box(-2.5, -2, -2.5, -2, 2, -2, 3);
    fullBlocks.count = 3;
    animationClock.rotation = 30;
    struct {
        double yaw, pitch, x, z;
    } views[] = {{0, 0, 0, 0},    {90, 10, 0, 0}, {180, -20, 0, 2},
                 {30, 0, -2, -1}, {0, 60, 1, -5}, {270, 0, 2.5, 0}};
    for (const auto &v : views) {
        SCOPED_TRACE("yaw " + std::to_string(v.yaw) + " pitch " + std::to_string(v.pitch));
        loadProjection(65, double(W) / H);
        glLoadIdentity();
        glRotated(v.pitch, 1, 0, 0);
        glRotated(v.yaw, 0, 1, 0);
        glTranslated(v.x, 0, v.z);
        std::vector<unsigned char> picture[2];
        for (int pass = 0; pass < 2; ++pass) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (pass == 0)
                drawWorld(thisLevel.fog);
            else
                drawFacesOneByOne();
            picture[pass] = readPixels(W, H);
        }
        EXPECT_EQ(picture[0], picture[1]);
    }
}

TEST_F(WorldView, RoomsOutOfSightAndTheHiddenSkyChangeNoPixel) {
    // A hall with a doorway into a side room, a window to the outside in its
    // far wall framed by a solid in the wall's plane and one inside the hall,
    // a room behind a wall and solids inside, outside and behind the wall.
    emptyBlocks.slots[1] = box(-3, -2, -3, 3, 2, 3, 1);
    emptyBlocks.slots[1].faces[4] = {0, 0, 0}; // the doorway's side
    emptyBlocks.slots[1].faces[5] = {0, 0, 0}; // the window's side
    emptyBlocks.slots[2] = box(3, -2, -1, 7, 1, 1, 2);
    emptyBlocks.slots[2].faces[3] = {0, 0, 0};
    emptyBlocks.slots[3] = box(-9, -2, -3, -3, 2, 3, 3); // behind the hall's wall
    emptyBlocks.count = 3;
    fullBlocks.slots[1] = box(-3, -2, -3.2, 3, 0, -3, 2); // the window's lower frame
    fullBlocks.slots[2] = box(-1, -1, -8, 1, 1, -7, 3);   // outside, through the window
    fullBlocks.slots[3] = box(-7, -1, -1, -6, 1, 1, 2);   // in the room behind the wall
    fullBlocks.slots[4] = box(-0.5, 1, -0.5, 0.5, 2, 0.5, 3);
    // The doorway's frame: the hall's wall around the side room's opening.
    fullBlocks.slots[5] = box(3, -2, -3, 3.2, 2, -1, 1);
    fullBlocks.slots[6] = box(3, -2, 1, 3.2, 2, 3, 1);
    fullBlocks.slots[7] = box(3, -2, -1, 3.2, -1, 1, 1);
    // The window's upper frame stands inside the hall, its back to the outside.
    fullBlocks.slots[8] = box(-3, 1, -3, 3, 2, -2.8, 3);
    fullBlocks.slots[8].faces[5] = {0, 0, 0};
    fullBlocks.count = 8;
    struct {
        double yaw, pitch, x, z;
    } views[] = {{0, 0, 0, 0},   {0, -30, 0, 1},   {90, 0, 0, 0},
                 {270, 0, 2, 0}, {60, 10, -2, 2},  {180, 0, 0, -2},
                 {0, 0, -5, 0},  {90, 0, -2.7, 0}, {300, -10, 1, 2}};
    for (const auto &v : views) {
        SCOPED_TRACE(::testing::Message()
                     << "yaw " << v.yaw << " pitch " << v.pitch << " at " << v.x << ", " << v.z);
        loadProjection(65, double(W) / H);
        glLoadIdentity();
        glRotated(v.pitch, 1, 0, 0);
        glRotated(v.yaw, 0, 1, 0);
        glTranslated(-v.x, 0, -v.z);
        std::vector<unsigned char> picture[2];
        for (int pass = 0; pass < 2; ++pass) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (pass == 0) {
                drawSkyWhereSeen(drawWorld(false));
            } else {
                drawFacesOneByOne();
                drawSkyBox(0, 0, 0, SkyBoxSize[0], SkyBoxSize[1], SkyBoxSize[2]);
            }
            picture[pass] = readPixels(W, H);
        }
        EXPECT_EQ(picture[0], picture[1]);
    }
}
