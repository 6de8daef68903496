// The shipped font over the shipped walls, drawn as the game draws it (decal
// in force): how well the HUD text stands out, and where the end-of-match
// texts fall against their picture.
#include "glcontext.h"
#include "mapformat/facecoords.h"
#include "render/assets/catalogue.h"
#include "render/assets/texture.h"
#include "render/hud/font.h"
#include "render/hud/hud.h"
#include "rules/actors/actors.h"
#include "rules/actors/scoring.h"
#include "rules/config/config.h"
#include "shell/scene.h"
#include "shell/shell.h"
#include "shell/window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

double linear(unsigned char c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// Relative luminance of an sRGB pixel.
double luminance(const unsigned char *p) {
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class Reading : public ::testing::Test {
  protected:
    void SetUp() override {
        OPEN_TEST_GL_WINDOW(640, 480);
        std::filesystem::current_path(RUN_FOLDER);
        captureBoxesAndExits();
        for (int slot = 3; slot <= 16; ++slot)
            loadTexture(generalTextures, generalFiles(slot), slot);
        glBindTexture(GL_TEXTURE_2D, generalTextures[FontTexture]);
        buildFont();
        // The mode the first title frame leaves in force for the rest of the run.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_FOG);
        for (int i = 0; i < MaxActors; ++i)
            match.actors[i] = Actor{};
        match.actors[0].health = 100;
        match.actors[0].energy = 58;
        match.actors[0].frags = 3;
        match.actorCount = 2;
        match.viewActor = 0;
        thisLevel.teamPlay = false;
        session.gameState = Playing;
    }
    static const char *generalFiles(int slot) {
        static const char *const names[] = {nullptr,
                                            nullptr,
                                            nullptr,
                                            "Textures/Font.bmp",
                                            "Textures/crosshair.bmp",
                                            "Textures/wall01.bmp",
                                            "Textures/wall02.bmp",
                                            "Textures/wall03.bmp",
                                            "Textures/wall04.bmp",
                                            "Textures/wall05.bmp",
                                            "Textures/wall06.bmp",
                                            "Textures/wall07.bmp",
                                            "Textures/wall08.bmp",
                                            "Textures/wall09.bmp",
                                            "Textures/wall10.bmp",
                                            "Textures/wall11.bmp",
                                            "Textures/wall12.bmp"};
        return names[slot];
    }
};

// A wall filling the view, four tiles across as a near wall shows it.
void drawWall(unsigned int texture, double aspect) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glLoadIdentity();
    const double h = std::tan(32.5 * M_PI / 180), w = h * aspect;
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex3d(-w, -h, -1);
    glTexCoord2d(4, 0);
    glVertex3d(w, -h, -1);
    glTexCoord2d(4, 3);
    glVertex3d(w, h, -1);
    glTexCoord2d(0, 3);
    glVertex3d(-w, h, -1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

// Lower quartile, over the text's pixels, of the contrast between each text
// pixel and the mean of the non-text pixels next to it. Which
// pixels are text comes from the same HUD drawn over black.
double lowerQuartileContrast(const std::vector<unsigned char> &overBlack,
                             const std::vector<unsigned char> &overWall, int w, int h) {
    std::vector<double> ink(size_t(w) * h), seen(size_t(w) * h);
    double brightest = 0;
    for (size_t i = 0; i < ink.size(); ++i) {
        ink[i] = luminance(&overBlack[i * 3]);
        seen[i] = luminance(&overWall[i * 3]);
        brightest = std::max(brightest, ink[i]);
    }
    std::vector<double> ratios;
    const int r = 1;
    for (int y = r; y < h - r; ++y)
        for (int x = r; x < w - r; ++x) {
            const size_t i = size_t(y) * w + x;
            if (ink[i] < 0.5 * brightest)
                continue;
            double sum = 0;
            int n = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const size_t j = size_t(y + dy) * w + x + dx;
                    if (ink[j] < 0.1 * brightest) {
                        sum += seen[j];
                        ++n;
                    }
                }
            if (n > 0)
                ratios.push_back(contrast(seen[i], sum / n));
        }
    if (ratios.empty())
        return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 4];
}

// Every launcher size, the wide screens, and each view of the split screen
// (612 x 384 at 1024 x 768). At 320 x 200 the letters are 5 pixels high and
// their outline less than one: they read as well as that allows.
TEST_F(Reading, HudTextStandsOutOnEveryWall) {
    match.actors[0].health = -1; // dead: the death notice is read with the status lines
    const struct {
        int w, h, players;
        bool upper;
        double least;
    } sizes[] = {
        {640, 480, 1, false, 4.5},  {800, 600, 1, false, 4.5},   {1024, 768, 1, false, 4.5},
        {1152, 864, 1, false, 4.5}, {1920, 1080, 1, false, 4.5}, {2560, 1080, 1, false, 4.5},
        {1024, 768, 2, false, 4.5}, {1024, 768, 2, true, 4.5},   {320, 200, 1, false, 2.5}};
    for (const auto &size : sizes) {
        openTestGlWindow(size.w, size.h);
        presentFrame(); // the driver takes the new size at a swap
        ViewRect view = wholeViewRect(size.w, size.h);
        if (size.players == 2)
            view = size.upper ? upperViewRect(size.w, size.h) : lowerViewRect(size.w, size.h);
        const double aspect = double(size.w) / size.h;
        glViewport(view.x, view.y, view.width, view.height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawHud(sceneOf(viewFrom(match.viewActor, {})));
        const auto overBlack = readPixels(size.w, size.h);
        std::printf("%dx%d%s:", size.w, size.h,
                    size.players == 2 ? (size.upper ? " upper view" : " lower view") : "");
        std::vector<double> figures;
        for (int wall = 1; wall <= 12; ++wall) {
            drawWall(generalTextures[wallTextureSlot(wall)], aspect);
            drawHud(sceneOf(viewFrom(match.viewActor, {})));
            const auto overWall = readPixels(size.w, size.h);
            const double q = lowerQuartileContrast(overBlack, overWall, size.w, size.h);
            std::printf(" wall%02d %.2f", wall, q);
            figures.push_back(q);
        }
        std::sort(figures.begin(), figures.end());
        std::printf(" lowest %.2f\n", figures.front());
        // The thin additive font gave about 1.5 on the marble. At 320 x 200
        // the letters are 5 pixels high and their outline under one: on the
        // lightest walls the wall shows between, so most walls are asked for
        // what the size allows.
        const double asked = size.h >= 384 ? figures.front() : figures[figures.size() / 2];
        EXPECT_GE(asked, size.least) << size.w << "x" << size.h << " players " << size.players;
    }
}

// Every pixel of the end-of-match texts lies inside the end picture, at every
// resolution the launcher offers, with one player and in the split view.
TEST_F(Reading, EndTextsStayInsideTheirPicture) {
    const struct {
        int w, h, players;
    } cases[] = {{320, 200, 1}, {800, 600, 1}, {1024, 768, 1}, {1152, 864, 1}, {1024, 768, 2}};
    // A blue picture: text is what is not blue.
    const unsigned char blue[] = {0, 0, 200, 0, 0, 200, 0, 0, 200, 0, 0, 200};
    glGenTextures(1, &generalTextures[EndPictureTexture]);
    glBindTexture(GL_TEXTURE_2D, generalTextures[EndPictureTexture]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, blue);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    session.gameState = MatchOver;
    for (const auto &c : cases) {
        for (bool teams : {false, true}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " players " +
                         std::to_string(c.players) + (teams ? " teams" : ""));
            openTestGlWindow(c.w, c.h);
            presentFrame(); // the driver takes the new size at a swap
            thisLevel.teamPlay = teams;
            match.winner = 0;
            match.actors[0].team = 0;
            int vx = 0, vy = 0, vw = c.w, vh = c.h;
            if (c.players == 2) {
                const ViewRect upper = upperViewRect(c.w, c.h);
                vx = upper.x, vy = upper.y, vw = upper.width, vh = upper.height;
            }
            glViewport(vx, vy, vw, vh);
            drawHud(sceneOf(viewFrom(match.viewActor, {})));
            const auto px = readPixels(c.w, c.h);
            int px0 = c.w, px1 = -1, py0 = c.h, py1 = -1, tx0 = c.w, tx1 = -1, ty0 = c.h, ty1 = -1;
            for (int y = vy; y < vy + vh; ++y)
                for (int x = vx; x < vx + vw; ++x) {
                    const unsigned char *p = &px[(size_t(y) * c.w + x) * 3];
                    const bool picture = p[2] > 100 && p[0] < 60;
                    const bool text = p[0] > 60;
                    if (picture || text) {
                        px0 = std::min(px0, x), px1 = std::max(px1, x);
                        py0 = std::min(py0, y), py1 = std::max(py1, y);
                    }
                    if (text) {
                        tx0 = std::min(tx0, x), tx1 = std::max(tx1, x);
                        ty0 = std::min(ty0, y), ty1 = std::max(ty1, y);
                    }
                }
            ASSERT_GE(tx1, 0) << "no text drawn";
            // The picture reaches beyond the text on every side, and does not
            // fill the view (it would then be cut, not framing the text).
            EXPECT_GT(tx0, px0);
            EXPECT_LT(tx1, px1);
            EXPECT_GT(ty0, py0);
            EXPECT_LT(ty1, py1);
            EXPECT_GT(px0, vx);
            EXPECT_LT(px1, vx + vw - 1);
            // Between the letters the picture shows through: the texts sit on
            // no boxes of the font picture's black (about 0.74 shows through
            // letters that fill their advance; boxes, which tile the advance,
            // would hide most of it).
            int shown = 0;
            for (int y = ty0; y <= ty1; ++y)
                for (int x = tx0; x <= tx1; ++x) {
                    const unsigned char *p = &px[(size_t(y) * c.w + x) * 3];
                    shown += p[2] > 100 && p[0] < 60;
                }
            const double through = double(shown) / ((tx1 - tx0 + 1) * (ty1 - ty0 + 1));
            EXPECT_GT(through, 0.7);
        }
    }
}

} // namespace
