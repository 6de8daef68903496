// Drawing of the block faces with their moving textures.
#include "render/assets/catalogue.h"
#include "render/world/view.h"
#include "rules/world/face_coords.h"
#include "rules/world/map.h"

#include <GL/gl.h>

#include <vector>

// A number that names no wall texture draws the face plain, with no texture
// bound, so a solid block never turns invisible.
static unsigned int faceTexture(int texture) {
    const int slot = wallTextureSlot(texture);
    return slot < 0 ? 0 : generalTextures[slot];
}

namespace {

// The faces of one frame in drawing order, handed to the driver one run of
// faces with the same texture at a time: the same quads in the same order as
// one call per corner, for far less work.
struct Run {
    unsigned int texture;
    GLint first;
    GLsizei count;
};

struct FaceBatch {
    std::vector<float> positions, coords;
    std::vector<Run> runs;

    void clear() {
        positions.clear();
        coords.clear();
        runs.clear();
    }

    void add(unsigned int texture, const double corner[4][3], const float tex[4][2]) {
        if (runs.empty() || runs.back().texture != texture)
            runs.push_back({texture, GLint(positions.size() / 3), 0});
        runs.back().count += 4;
        for (int k = 0; k < 4; ++k) {
            coords.push_back(tex[k][0]);
            coords.push_back(tex[k][1]);
            for (int a = 0; a < 3; ++a)
                positions.push_back(float(corner[k][a]));
        }
    }

    void draw() const {
        if (runs.empty())
            return;
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, coords.data());
        for (const Run &r : runs) {
            glBindTexture(GL_TEXTURE_2D, r.texture);
            glDrawArrays(GL_QUADS, r.first, r.count);
        }
        glPopClientAttrib();
    }
};

void addFace(FaceBatch &batch, const Block &b, int face, int motion) {
    double corner[4][3];
    float tex[4][2];
    faceCorners(b, face, corner);
    faceTexCoords(motion, animationClock, sinTable, cosTable, tex);
    batch.add(faceTexture(b.faces[face].texture), corner, tex);
}

void addTable(FaceBatch &batch, const BlockTable &table, bool moving) {
    for (int n = 1; n <= table.count && n <= MaxBlocks; ++n) {
        const Block &b = table.slots[n];
        for (int face = 1; face <= 6; ++face) {
            if (b.faces[face].texture == 0)
                continue;
            addFace(batch, b, face, moving ? b.faces[face].motion : 0);
        }
    }
}

} // namespace

void drawWorld() {
    glEnable(GL_TEXTURE_2D);
    static FaceBatch batch;
    batch.clear();
    addTable(batch, emptyBlocks, false);
    addTable(batch, fullBlocks, true);
    batch.draw();
}
