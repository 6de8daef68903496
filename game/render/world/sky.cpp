// The sky box around the map and the level's fog.
#include "render/assets/catalogue.h"
#include "render/world/view.h"

#include <GL/gl.h>

namespace {
// One corner: which end of each axis (0 start, 1 end) and its texture pair.
struct SkyCorner {
    int x, y, z;
    float s, t;
};
// Faces by sky slot: back, front, bottom, top, left, right.
const SkyCorner skyFaces[SkyTextureCount][4] = {
    {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 1, 1}, {1, 0, 0, 1, 0}},
    {{0, 0, 1, 1, 0}, {0, 1, 1, 1, 1}, {1, 1, 1, 0, 1}, {1, 0, 1, 0, 0}},
    {{0, 0, 0, 1, 0}, {0, 0, 1, 1, 1}, {1, 0, 1, 0, 1}, {1, 0, 0, 0, 0}},
    {{0, 1, 0, 1, 1}, {0, 1, 1, 1, 0}, {1, 1, 1, 0, 0}, {1, 1, 0, 0, 1}},
    {{0, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 1, 1, 0, 1}, {0, 1, 0, 1, 1}},
    {{1, 0, 0, 0, 0}, {1, 0, 1, 1, 0}, {1, 1, 1, 1, 1}, {1, 1, 0, 0, 1}},
};
} // namespace

void drawSkyBox(float x, float y, float z, float width, float height, float depth) {
    const float x0 = x - width / 2, y0 = y - height / 2, z0 = z - depth / 2;
    const float xs[2] = {x0, x0 + width}, ys[2] = {y0, y0 + height}, zs[2] = {z0, z0 + depth};
    for (int slot = 0; slot < SkyTextureCount; ++slot) {
        glBindTexture(GL_TEXTURE_2D, skyTextures[slot]);
        // Each face ends at its own picture's edge: repeating would filter the
        // opposite edge in (the snow below into the sky's top row) and draw a
        // line wherever two faces meet.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBegin(GL_QUADS);
        for (const SkyCorner &c : skyFaces[slot]) {
            glTexCoord2f(c.s, c.t);
            glVertex3f(xs[c.x], ys[c.y], zs[c.z]);
        }
        glEnd();
    }
}

void drawSkyWhereSeen(const WorldSight &sight) {
    const float w = SkyBoxSize[0], h = SkyBoxSize[1], d = SkyBoxSize[2];
    if (sight.wholeSky) {
        drawSkyBox(0, 0, 0, w, h, d);
        return;
    }
    if (sight.skyBoxes.empty())
        return;
    // Elsewhere a face nearer than the sky covers every pixel; the sky there
    // would lose every depth test.
    GLint kept[4];
    glGetIntegerv(GL_SCISSOR_BOX, kept);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    for (const std::array<int, 4> &box : sight.skyBoxes) {
        glScissor(box[0], box[1], box[2], box[3]);
        drawSkyBox(0, 0, 0, w, h, d);
    }
    glScissor(kept[0], kept[1], kept[2], kept[3]);
    if (!scissored)
        glDisable(GL_SCISSOR_TEST);
}

void applyFog(bool fog) {
    // A clear level after a foggy one is clear again.
    if (!fog) {
        glDisable(GL_FOG);
        return;
    }
    static const GLfloat colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_DENSITY, 0.1f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, 1.0f);
    glFogf(GL_FOG_END, 5.0f);
    glEnable(GL_FOG);
}
