// Drawing of the block faces with their moving textures.
#include "render/assets/catalogue.h"
#include "render/world/view.h"
#include "rules/world/face_coords.h"
#include "rules/world/map.h"

#include <GL/gl.h>

// A number that names no wall texture draws the face plain, with no texture
// bound, so a solid block never turns invisible.
static unsigned int faceTexture(int texture) {
    const int slot = wallTextureSlot(texture);
    return slot < 0 ? 0 : generalTextures[slot];
}

static void drawFace(const Block &b, int face, int motion) {
    double corner[4][3];
    float tex[4][2];
    faceCorners(b, face, corner);
    faceTexCoords(motion, animationClock, sinTable, cosTable, tex);
    glBindTexture(GL_TEXTURE_2D, faceTexture(b.faces[face].texture));
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2f(tex[k][0], tex[k][1]);
        glVertex3d(corner[k][0], corner[k][1], corner[k][2]);
    }
    glEnd();
}

static void drawTable(const BlockTable &table, bool moving) {
    for (int n = 1; n <= table.count && n <= MaxBlocks; ++n) {
        const Block &b = table.slots[n];
        for (int face = 1; face <= 6; ++face) {
            if (b.faces[face].texture == 0)
                continue;
            drawFace(b, face, moving ? b.faces[face].motion : 0);
        }
    }
}

void drawWorld() {
    glEnable(GL_TEXTURE_2D);
    drawTable(emptyBlocks, false);
    drawTable(fullBlocks, true);
}
