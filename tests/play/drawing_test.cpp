// Models drawn in a hidden window: axis order, culling, the actor pass and the spheres.
#include "glcontext.h"
#include "render/actors/actors_draw.h"
#include "render/assets/catalogue.h"
#include "render/world/view.h"
#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/models/md2.h"
#include "shell/scene.h"
#include "shell/shell.h"

#include <GL/gl.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int W = 160, H = 120;

class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        OPEN_TEST_GL_WINDOW(W, H);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 0, 0);
        characterTextures[0] = 0;
    }
    // One triangle in the plane model X = 0, corners given as model (Y, Z) pairs.
    static void oneTriangle(const float (&yz)[3][2]) {
        ModelMesh &m = characterModels[0].mesh;
        m.clear();
        m.frames.assign(1, std::vector<MeshVertex>(3));
        for (int i = 0; i < 3; ++i)
            m.frames[0][size_t(i)] = {0.0f, yz[i][0], yz[i][1]};
        m.triangles.assign(1, MeshTriangle{{0, 1, 2}, {{0, 0}, {0, 0}, {0, 0}}});
        m.numFrames = 1;
        m.numVerts = 3;
        m.numTris = 1;
    }
    static bool centreIsRed() {
        const std::vector<unsigned char> px = readPixels(W, H);
        const unsigned char *c = &px[(size_t(H / 2) * W + W / 2) * 3];
        return c[0] > 200 && c[1] < 50 && c[2] < 50;
    }
};

TEST_F(Drawing, ModelZIsUpAndOnlyFrontFacesShow) {
    // After the quarter turn, model (Y, Z) lands on the screen's (x, y).
    const float counterClockwise[3][2] = {{-1, -1}, {1, -1}, {0, 1}};
    const float clockwise[3][2] = {{-1, -1}, {0, 1}, {1, -1}};
    oneTriangle(counterClockwise);
    glLoadIdentity();
    glTranslatef(0, 0, -3);
    drawCharacterModel(0, 0);
    EXPECT_TRUE(centreIsRed());

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    oneTriangle(clockwise);
    glLoadIdentity();
    glTranslatef(0, 0, -3);
    drawCharacterModel(0, 7); // a frame past the last shows the last
    EXPECT_FALSE(centreIsRed());
}

TEST_F(Drawing, SkinCoordinatesDivideByTheSkinsWidthAndHeight) {
    const float counterClockwise[3][2] = {{-1, -1}, {1, -1}, {0, 1}};
    oneTriangle(counterClockwise);
    for (int c = 0; c < 3; ++c) {
        characterModels[0].mesh.triangles[0].st[c][0] = 52;
        characterModels[0].mesh.triangles[0].st[c][1] = 3;
    }
    // A wide skin: (52 / 64, 3 / 16) lies in the picture's lower right
    // quarter; the sides the other way round, (52 / 16, 3 / 64), in its lower left.
    characterModels[0].skin.width = 64;
    characterModels[0].skin.height = 16;
    const unsigned char quarters[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 0, 0}};
    glGenTextures(1, &characterTextures[0]);
    glBindTexture(GL_TEXTURE_2D, characterTextures[0]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, quarters);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glLoadIdentity();
    glTranslatef(0, 0, -3);
    drawCharacterModel(0, 0);
    const std::vector<unsigned char> px = readPixels(W, H);
    const unsigned char *c = &px[(size_t(H / 2) * W + W / 2) * 3];
    EXPECT_TRUE(c[0] < 50 && c[1] > 200 && c[2] < 50)
        << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDeleteTextures(1, &characterTextures[0]);
    characterTextures[0] = 0;
    characterModels[0].skin.width = characterModels[0].skin.height = 0;
}

TEST_F(Drawing, ActorPassDrawsOthersAndGrowsTheirSpheres) {
    const float counterClockwise[3][2] = {{-1, -1}, {1, -1}, {0, 1}};
    oneTriangle(counterClockwise);
    match = MatchState{};
    resetMatch();
    addActor(0, 0, 0, 100, 0, 0, 0, 1, 0); // the viewer
    addActor(0, 0, 3, 100, 0, 0, 0, 1, 0); // in front of it, its back turned
    addActor(5, 0, 5, -1, 0, 0, 0, 1, 0);  // dying, out of view
    match.actors[2].dying = true;
    match.actors[2].deathRadius = 0.3f;
    match.viewActor = 0;
    const View view{}; // actor 0's, at the origin
    session.frameTick = 1;
    glColor3f(1, 0, 0);
    // The view's actor pass: animation, drawing, then the spheres grow.
    animateSeenActors(match.viewActor);
    drawActors(sceneOf(view));
    growDeathSpheres();
    EXPECT_TRUE(centreIsRed());
    EXPECT_FLOAT_EQ(match.actors[2].deathRadius, 0.35f);
}

// A dead viewer's view is rolled; a shot is placed by the same camera as an
// actor, so both stand at the same pixels of the tilted view.
TEST_F(Drawing, ShotsTurnWithTheViewLikeActors) {
    const float counterClockwise[3][2] = {{-1, -1}, {1, -1}, {0, 1}};
    oneTriangle(counterClockwise);
    const int shotModel = 2 + 20; // a weapon without a flame
    itemModels[shotModel].mesh = characterModels[0].mesh;
    itemTextures[shotModel] = 0;
    match = MatchState{};
    resetMatch();
    addActor(0, 0, 0, -1, 0, 0, 0, 1, 0);    // the viewer, dead
    addActor(1.5, 0, 5, 100, 0, 0, 0, 1, 0); // off the view's centre
    View view{};
    view.roll = 45;
    drawActors(sceneOf(view));
    const std::vector<unsigned char> actorPixels = readPixels(W, H);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    match.actorCount = 1;
    match.shots[0] = Shot{1.5, 0, 5, 0, 0, 0, 0, true, 2, 0, 0};
    drawShots(sceneOf(view));
    match.shots[0].active = false;
    itemModels[shotModel].mesh.clear();
    EXPECT_EQ(readPixels(W, H), actorPixels);
    EXPECT_NE(std::count(actorPixels.begin(), actorPixels.end(), 0), long(actorPixels.size()));
}

} // namespace
