// Title frame, HUD, crosshair and end-of-match screen drawn in a hidden window.
#include "glcontext.h"
#include "render/assets/catalogue.h"
#include "render/effects/particles_draw.h"
#include "render/hud/font.h"
#include "render/hud/hud.h"
#include "render/hud/screens.h"
#include "render/world/view.h"
#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/hud/screen_steps.h"
#include "rules/models/md2.h"
#include "shell/scene.h"
#include "shell/shell.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int W = 640, H = 480;

// A texture of w x h texels coloured by f(x, y), rows bottom first.
unsigned int makeTexture(int w, int h, const std::function<void(int, int, unsigned char *)> &f) {
    std::vector<unsigned char> px(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f(x, y, &px[(size_t(y) * w + x) * 3]);
    unsigned int name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return name;
}

unsigned int plainTexture(unsigned char r, unsigned char g, unsigned char b) {
    return makeTexture(8, 8, [&](int, int, unsigned char *p) {
        p[0] = r;
        p[1] = g;
        p[2] = b;
    });
}

// A 256 x 128 font picture whose cell for one character code is amber and
// all other cells black (code 0: every cell amber). Under the decal mode the
// game runs with, the glyphs show this amber, not the HUD's red.
unsigned int fontPicture(int litCode) {
    return makeTexture(256, 128, [&](int x, int y, unsigned char *p) {
        const int column = x / 16, rowFromTop = 7 - y / 16;
        const bool lit = litCode == 0 || 32 + 16 * rowFromTop + column == litCode;
        p[0] = lit ? 255 : 0;
        p[1] = lit ? 200 : 0;
        p[2] = 0;
    });
}

// A 2 x 2 picture, one colour per quarter: red tells the s half, green the t half.
unsigned char quarterRed(bool sHigh) {
    return sHigh ? 220 : 60;
}
unsigned char quarterGreen(bool tHigh) {
    return tHigh ? 220 : 60;
}
unsigned int quarterTexture() {
    return makeTexture(2, 2, [](int x, int y, unsigned char *p) {
        p[0] = quarterRed(x == 1);
        p[1] = quarterGreen(y == 1);
        p[2] = 100;
    });
}

struct Pixel {
    int r, g, b;
};
Pixel at(const std::vector<unsigned char> &px, int x, int y) {
    const unsigned char *p = &px[(size_t(y) * W + x) * 3];
    return {p[0], p[1], p[2]};
}
// A lit glyph of the fixture font.
bool inked(Pixel p) {
    return p.r > 200 && p.g > 150 && p.b < 60;
}
// The picture's quarter (s half, t half) shows at this pixel.
::testing::AssertionResult showsQuarter(Pixel p, bool sHigh, bool tHigh) {
    if (std::abs(p.r - quarterRed(sHigh)) <= 6 && std::abs(p.g - quarterGreen(tHigh)) <= 6 &&
        std::abs(p.b - 100) <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << p.r << "," << p.g << "," << p.b
                                         << ") want the quarter s " << sHigh << " t " << tHigh;
}

// Screen pixel of a point in text units (depth 500, 65-degree projection).
int textX(double x) {
    return int(std::lround(W / 2.0 + x * (H / 2.0) / (500 * std::tan(32.5 * M_PI / 180))));
}
int textY(double y) {
    return int(std::lround(H / 2.0 + y * (H / 2.0) / (500 * std::tan(32.5 * M_PI / 180))));
}

int countInked(const std::vector<unsigned char> &px, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += inked(at(px, x, y));
    return n;
}

class Screens : public ::testing::Test {
  protected:
    void SetUp() override {
        OPEN_TEST_GL_WINDOW(W, H);
        // The mode the first title frame leaves in force for the rest of the run.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_FOG);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        useFont(0);
        generalTextures[CrosshairTexture] = plainTexture(255, 255, 255);
        generalTextures[EndPictureTexture] = plainTexture(0, 0, 90);
        match.actorCount = 2;
        for (int i = 0; i < MaxActors; ++i)
            match.actors[i] = Actor{};
        match.actors[0].health = 100;
        match.actors[1].health = 100;
        match.viewActor = 0;
        thisLevel.teamPlay = false;
        session.gameState = Playing;
    }
    void useFont(int litCode) {
        generalTextures[FontTexture] = fontPicture(litCode);
        buildFont();
    }
};

TEST_F(Screens, HudShowsItsStatusLinesInTheLowerLeft) {
    hudPass();
    const auto px = readPixels(W, H);
    // The three lines span y -296..-240 from x = -390.
    EXPECT_GT(countInked(px, textX(-390), textY(-296), textX(-200), textY(-240)), 500);
    EXPECT_EQ(countInked(px, 0, H / 2, W, H), 0);                    // nothing in the upper half
    EXPECT_EQ(countInked(px, textX(0), textY(14), W, textY(30)), 0); // no death notice
}

// Only one letter of the font is lit: where it shows tells which line stands where.
TEST_F(Screens, StatusLinesStandVieLowestFragHighest) {
    const struct {
        char letter;
        int y;
    } lines[] = {{'V', -280}, {'C', -260}, {'F', -240}};
    for (const auto &line : lines) {
        useFont(line.letter);
        glClear(GL_COLOR_BUFFER_BIT);
        hudPass();
        const auto px = readPixels(W, H);
        for (const auto &other : lines) {
            // The first glyph cell of each line, which hangs below its y.
            const int n =
                countInked(px, textX(-390), textY(other.y - 16), textX(-376), textY(other.y));
            if (other.y == line.y) {
                EXPECT_GT(n, 20) << line.letter << " at " << other.y;
                // and the line starts at x = -390, not left of it
                EXPECT_EQ(
                    countInked(px, textX(-404), textY(other.y - 16), textX(-392), textY(other.y)),
                    0)
                    << line.letter;
            } else {
                EXPECT_EQ(n, 0) << line.letter << " at " << other.y;
            }
        }
    }
}

TEST_F(Screens, HudStaysReadableOnAFoggyLevel) {
    thisLevel.fog = true;
    applyFog(thisLevel.fog);
    hudPass();
    drawCrosshair();
    const bool fogStillOn = glIsEnabled(GL_FOG);
    glDisable(GL_FOG);
    thisLevel.fog = false;
    const auto px = readPixels(W, H);
    EXPECT_GT(countInked(px, textX(-390), textY(-296), textX(-200), textY(-240)), 500);
    EXPECT_TRUE(fogStillOn); // the world after it is still fogged
}

TEST_F(Screens, DeadViewActorSeesTheDeathNotice) {
    match.actors[0].health = -1;
    hudPass();
    const auto px = readPixels(W, H);
    // "VOUS ETES MORT !!!" hangs below (0, 30): y 14..30, 18 glyphs of 14 units.
    EXPECT_GT(countInked(px, textX(0), textY(15), textX(18 * 14), textY(29)), 300);
}

TEST_F(Screens, WaitingOverlayShowsItsTwoLines) {
    session.gameState = Waiting;
    std::snprintf(thisLevel.Description, DescriptionSize, "%s", "Duel");
    hudPass();
    const auto px = readPixels(W, H);
    EXPECT_GT(countInked(px, textX(0), textY(-15), textX(21 * 14), textY(-1)), 300);
    EXPECT_GT(countInked(px, textX(0), textY(15), textX(4 * 14), textY(29)), 50);
    EXPECT_EQ(countInked(px, textX(5 * 14), textY(15), W, textY(29)), 0); // a one-word description
}

TEST_F(Screens, CrosshairIsFiveTimesLargerWhenZoomed) {
    auto width = [] {
        glClear(GL_COLOR_BUFFER_BIT);
        drawCrosshair();
        const auto px = readPixels(W, H);
        int n = 0;
        for (int x = 0; x < W; ++x)
            n += at(px, x, H / 2).r > 200;
        return n;
    };
    const int normal = width();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(15, double(W) / H, 0.1, 500);
    glMatrixMode(GL_MODELVIEW);
    const int zoomed = width();
    EXPECT_NEAR(normal, 2 * (H / 2.0) / (35 * std::tan(32.5 * M_PI / 180)), 2);
    EXPECT_NEAR(double(zoomed) / normal, 4.84, 0.3);
}

// Only the glyph of "1" is lit: where it lands tells which line was printed.
TEST_F(Screens, EndScreenNamesTheWinningPlayerOrTeam) {
    useFont('1');
    session.gameState = MatchOver;
    auto glyphLit = [](const std::vector<unsigned char> &px, int index) {
        return inked(at(px, textX(index * 14 + 6), textY(22)));
    };
    match.winner = 0;
    hudPass();
    auto px = readPixels(W, H);
    EXPECT_TRUE(glyphLit(px, 10)); // "Le joueur 1 Gagne !!"
    EXPECT_FALSE(glyphLit(px, 9));
    EXPECT_EQ(countInked(px, 0, 0, W, textY(-100)), 0); // the HUD lines were cleared away

    thisLevel.teamPlay = true;
    match.actors[1].team = 0;
    hudPass();
    px = readPixels(W, H);
    EXPECT_TRUE(glyphLit(px, 9)); // "L'equipe 1 Gagne !!"
    EXPECT_FALSE(glyphLit(px, 10));

    match.winner = 1;
    hudPass();
    px = readPixels(W, H);
    EXPECT_FALSE(glyphLit(px, 9)); // team 2 now
}

TEST_F(Screens, EndScreenShowsItsPictureAndTurnsTheLogo) {
    session.gameState = MatchOver;
    match.winner = 0;
    const float angle = session.titleAngle;
    hudPass();
    const auto px = readPixels(W, H);
    const Pixel p = at(px, W / 2 - 40, H / 2 - 40);
    EXPECT_GT(p.b, 60); // the end picture fills the middle
    EXPECT_FLOAT_EQ(session.titleAngle, angle + 3);
}

TEST_F(Screens, WinnerStandsThroughItsStandFrames) {
    session.gameState = MatchOver;
    match.winner = 1;
    match.actors[1].kind = 0;
    match.actors[1].anim = 4;
    match.actors[1].frame = 54; // hurt when the match ended
    match.actors[1].health = -1;
    animations[0][1].first = 0;
    animations[0][1].last = 39;
    session.frameTick = 3;
    stepMatchOverScreen();
    drawMatchOverScreen(screenState());
    EXPECT_EQ(match.actors[1].anim, 1);
    EXPECT_EQ(match.actors[1].frame, 0); // back to the first "stand" frame
    session.frameTick = 0;
    stepMatchOverScreen();
    drawMatchOverScreen(screenState());
    EXPECT_EQ(match.actors[1].frame, 1);
}

TEST_F(Screens, TitleFrameDrawsNothingBeforeTheAssetsAreReady) {
    glClearColor(0, 0.5f, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    session.assetsReady = false;
    const float angle = session.titleAngle;
    titleScreenPass();
    EXPECT_FLOAT_EQ(session.titleAngle, angle);
    EXPECT_GT(at(readPixels(W, H), W / 2, H / 2).g, 100);
}

TEST_F(Screens, TitleFrameShowsThePictureAndLeavesDecalInForce) {
    generalTextures[TitleTexture] = plainTexture(250, 140, 20);
    session.assetsReady = true;
    glColor4f(1, 1, 1, 1);
    const float angle = session.titleAngle;
    titleScreenPass();
    EXPECT_FLOAT_EQ(session.titleAngle, angle + 1);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_DECAL);
    // The frame was presented. A hidden window may keep the picture in either
    // buffer after the swap: take the one that holds it.
    std::vector<unsigned char> px(size_t(W) * H * 3);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    if (at(px, W / 2, H / 2).r == 0)
        px = readPixels(W, H);
    const Pixel centre = at(px, W / 2, H / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 100);
    EXPECT_EQ(at(px, 2, 2).r, 0); // the picture covers the middle, not the corners
    session.assetsReady = false;
}

// A flat logo: a square in the model's x-z plane, a little in front of the
// picture behind it, seen face-on when the spin has brought it round to a
// whole turn.
void flatLogo(double half) {
    ModelMesh &mesh = logoModel.mesh;
    mesh.clear();
    const float h = float(half), front = 0.05f;
    mesh.frames = {{{-h, front, -h}, {h, front, -h}, {h, front, h}, {-h, front, h}}};
    mesh.triangles = {{{0, 1, 2}, {}}, {{0, 2, 3}, {}}};
    mesh.numFrames = 1;
    mesh.numVerts = 4;
    mesh.numTris = 2;
}

// The front buffer after a present, or the back one if a hidden window kept it there.
std::vector<unsigned char> presented(int x, int y) {
    std::vector<unsigned char> px(size_t(W) * H * 3);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    if (at(px, x, y).r == 0)
        px = readPixels(W, H);
    return px;
}

TEST_F(Screens, LogoFacesTheViewerAfterWholeTurns) {
    logoTexture[0] = plainTexture(255, 255, 255);
    generalTextures[TitleTexture] = plainTexture(0, 0, 0);
    struct Case {
        const char *screen;
        float angleBefore; // the screen's own step brings the spin to 360
        double half;       // size of the logo in model units
        int x, y;          // a pixel of the face-on logo, off its centre line
    } cases[] = {
        {"title", 179, 0.1, W / 2 - 40, H / 2},
        {"end", 357, 0.2, W / 2 - 15, H / 2 + 141},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        flatLogo(c.half);
        session.titleAngle = c.angleBefore;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        std::vector<unsigned char> px;
        if (std::string(c.screen) == "title") {
            session.assetsReady = true;
            titleScreenPass();
            session.assetsReady = false;
            px = presented(c.x, c.y);
        } else {
            session.gameState = MatchOver;
            match.winner = 0;
            stepMatchOverScreen();
            drawMatchOverScreen(screenState());
            px = readPixels(W, H);
        }
        const Pixel p = at(px, c.x, c.y);
        EXPECT_GT(p.r, 200); // the logo, not edge-on
        EXPECT_GT(p.g, 200);
    }
    logoModel.mesh.clear();
}

// Where the four quarters of a picture land, in four pixels around (cx, cy):
// bottom left, bottom right, top left, top right, each as (s half, t half).
struct Quarters {
    bool s[4], t[4];
};
void expectQuarters(const std::vector<unsigned char> &px, int cx, int cy, int d,
                    const Quarters &q) {
    const int xs[4] = {cx - d, cx + d, cx - d, cx + d}, ys[4] = {cy - d, cy - d, cy + d, cy + d};
    const char *where[4] = {"bottom left", "bottom right", "top left", "top right"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(showsQuarter(at(px, xs[i], ys[i]), q.s[i], q.t[i])) << where[i];
}

TEST_F(Screens, TitleEndAndCrosshairPicturesTheRightWayRound) {
    useFont('~'); // no lit glyph over the pictures
    logoModel.mesh.clear();
    // Title: s runs right, t up.
    generalTextures[TitleTexture] = quarterTexture();
    session.assetsReady = true;
    titleScreenPass();
    session.assetsReady = false;
    expectQuarters(presented(W / 2 - 60, H / 2 - 60), W / 2, H / 2, 60,
                   {{0, 1, 0, 1}, {0, 0, 1, 1}});
    // End of the match: the other diagonal, s runs up and t right.
    generalTextures[EndPictureTexture] = quarterTexture();
    session.gameState = MatchOver;
    match.winner = 0;
    stepMatchOverScreen();
    drawMatchOverScreen(screenState());
    expectQuarters(readPixels(W, H), W / 2, H / 2, 60, {{0, 0, 1, 1}, {0, 1, 0, 1}});
    // Crosshair: s right, t up, 2 units wide at depth 35 (about 22 pixels).
    generalTextures[CrosshairTexture] = quarterTexture();
    glClear(GL_COLOR_BUFFER_BIT);
    drawCrosshair();
    expectQuarters(readPixels(W, H), W / 2, H / 2, 5, {{0, 1, 0, 1}, {0, 0, 1, 1}});
}

TEST_F(Screens, ExplosionsAndParticlesGlowWhereTheyAre) {
    generalTextures[0] = plainTexture(255, 255, 255);
    generalTextures[1] = plainTexture(255, 40, 0); // under decal the picture gives the colour
    fillParticleKinds();
    effects = Effects{};
    const View view{};            // at the origin, looking down -z
    startExplosion(0, 0, 5, 2.0); // in front of the viewer: scene z = -5
    effects.explosions[0].radius = 1.0;
    startParticle(-1, 0, 5, 0, 0, 0, 2); // to the right, red spray
    drawParticles(sceneOf(view));
    drawExplosions(sceneOf(view));
    const auto px = readPixels(W, H);
    const Pixel centre = at(px, W / 2, H / 2);
    EXPECT_GT(centre.r, 150);
    EXPECT_GT(centre.b, 150);
    const int sprayX = W / 2 + int((H / 2.0) / (5 * std::tan(32.5 * M_PI / 180)) * 1.0);
    const Pixel spray = at(px, sprayX, H / 2);
    EXPECT_GT(spray.r, 100);
    EXPECT_LT(spray.g, 60);
    EXPECT_EQ(at(px, 5, 5).r, 0);
}

} // namespace
