// A doorway opened in Mapper, seen in the game: the view down the corridor
// reaches the far room's wall instead of stopping at a panel across the opening.
#include "document.h"
#include "doorway.h"
#include "mapfile.h"

#include "bmp_fixture.h"
#include "glcontext.h"
#include "render/assets/catalogue.h"
#include "render/assets/texture.h"
#include "rules/actors/actors.h"
#include "rules/world/face_coords.h"
#include "rules/world/map.h"
#include "shell/shell.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int W = 120, H = 90;
const Rgb wallColour{0, 200, 0}, farWallColour{200, 0, 0};
constexpr int WallTexture = 2, FarWallTexture = 1;

// The README's level: two rooms ten apart and a corridor drawn into both.
mapper::Document roomsAndCorridor() {
    mapper::Document doc;
    const double boxes[3][6] = {{-5, 4, -5, 5, 0, 5}, {15, 4, -5, 25, 0, 5}, {4, 3, -1, 16, 0, 1}};
    for (const auto &c : boxes) {
        mapper::Block b;
        b.x1 = c[0], b.y1 = c[1], b.z1 = c[2], b.x2 = c[3], b.y2 = c[4], b.z2 = c[5];
        b.faces = mapper::newFaces(mapper::EmptyList);
        mapper::BlockList &list = doc.empty();
        list.at(++list.count) = b;
    }
    doc.empty().at(3).sel1 = doc.empty().at(3).sel2 = true;
    return doc;
}

// One colour for every wall, another for the far room's far wall, so the
// centre of the view tells which face stops the eye.
void paint(mapper::Document &doc) {
    for (int list = 0; list < 2; ++list)
        for (int n = 1; n <= doc.lists[size_t(list)].count; ++n)
            for (auto &face : doc.lists[size_t(list)].at(n).faces)
                if (face.texture != 0)
                    face = {WallTexture, 0, 0};
    doc.empty().at(2).faces[4] = {FarWallTexture, 0, 0};
}

class DoorwayView : public ::testing::Test {
  protected:
    void SetUp() override {
        OPEN_TEST_GL_WINDOW(W, H);
        buildSineTables();
        captureBoxesAndExits();
        old = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / "korvane_doorway_view";
        std::filesystem::create_directories(dir / "Textures");
        std::filesystem::current_path(dir);
        writeSolidBmp("Textures/far.bmp", 8, 8, farWallColour);
        writeSolidBmp("Textures/wall.bmp", 8, 8, wallColour);
        // Drawn additively over the centre: black adds nothing.
        writeSolidBmp("Textures/crosshair.bmp", 8, 8, {0, 0, 0});
        loadTexture(generalTextures, "Textures/crosshair.bmp", CrosshairTexture);
        loadTexture(generalTextures, "Textures/far.bmp", FirstWallTexture + FarWallTexture - 1);
        loadTexture(generalTextures, "Textures/wall.bmp", FirstWallTexture + WallTexture - 1);
        startDrawingInPlay();
    }
    void TearDown() override {
        if (!old.empty())
            std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    // The colour at the centre of a view from the first room's middle, at a
    // fighter's eye height, looking down the corridor.
    Rgb centreSeen(const mapper::Document &doc) {
        const std::string path = (dir / "salle.map").string();
        EXPECT_TRUE(mapper::save(doc, QString::fromStdString(path)).ok);
        loadMap(path.c_str());
        match.viewActor = CameraActor;
        Actor &eye = match.actors[CameraActor];
        eye = Actor{};
        eye.fov = 65;
        eye.x = 0;
        eye.z = 0;
        eye.y = EyeY;
        eye.yaw = Yaw;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_Window *window = gameWindow;
        gameWindow = nullptr;
        viewPass(wholeViewRect(W, H));
        gameWindow = window;
        const std::vector<unsigned char> pixels = readPixels(W, H);
        const size_t i = (size_t(H / 2) * W + size_t(W / 2)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // y grows downwards: the eye is in the corridor's height; yaw 90 looks down +x.
    static constexpr double EyeY = -1.5;
    static constexpr double Yaw = 90;
    std::filesystem::path old, dir;
};

bool near(Rgb got, Rgb want) {
    return std::abs(got.r - want.r) <= 4 && std::abs(got.g - want.g) <= 4 &&
           std::abs(got.b - want.b) <= 4;
}

TEST_F(DoorwayView, TheFarRoomShowsThroughAnOpenedPassage) {
    mapper::Document drawn = roomsAndCorridor();
    paint(drawn);
    const Rgb closed = centreSeen(drawn);

    mapper::Document opened = roomsAndCorridor();
    const mapper::PassageResult done = mapper::openPassages(opened);
    ASSERT_TRUE(done.problem.isEmpty()) << done.problem.toStdString();
    paint(opened);
    const Rgb open = centreSeen(opened);
    // Overlapping rooms alone leave a wall across the opening.
    EXPECT_TRUE(near(closed, wallColour));
    EXPECT_TRUE(near(open, farWallColour));
}

} // namespace
