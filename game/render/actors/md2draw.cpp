// Drawing MD2 models at one frame.
#include "render/actors/md2draw.h"

#include "render/assets/catalogue.h"
#include "rules/models/md2.h"

#include <GL/gl.h>

#include <vector>

namespace {

// A frame past the stored ones shows the nearest stored frame.
int clampFrame(const ModelMesh &mesh, int frame) {
    if (frame < 0)
        return 0;
    if (frame >= mesh.numFrames)
        return mesh.numFrames - 1;
    return frame;
}

// Without a skin size the texture coordinates have no scale: they read as 0.
float skinCoord(int value, int size) {
    return size > 0 ? float(value) / float(size) : 0.0f;
}

void drawModel(const ModelSlot &slot, unsigned int texture, int frame) {
    glEnable(GL_TEXTURE_2D);
    glCullFace(GL_BACK);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    drawModelFrame(slot, frame);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
}

} // namespace

void drawModelFrame(const ModelSlot &slot, int frame) {
    const ModelMesh &mesh = slot.mesh;
    if (mesh.numFrames <= 0)
        return;
    const std::vector<MeshVertex> &verts = mesh.frames[size_t(clampFrame(mesh, frame))];
    // The corners go to the driver as two arrays in one call: the same
    // triangles in the same order as one call per corner, for far less work.
    static std::vector<float> positions, coords;
    positions.clear();
    coords.clear();
    for (const MeshTriangle &t : mesh.triangles)
        for (int c = 0; c < 3; ++c) {
            coords.push_back(skinCoord(t.st[c][0], slot.skin.width));
            coords.push_back(skinCoord(t.st[c][1], slot.skin.height));
            const MeshVertex &v = verts[size_t(t.vertex[c])];
            positions.push_back(v.x);
            positions.push_back(v.z);
            positions.push_back(v.y);
        }
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, coords.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(positions.size() / 3));
    glPopClientAttrib();
}

void drawCharacterModel(int kind, int frame) {
    if (kind < 0 || kind >= CharacterSlots)
        return;
    drawModel(characterModels[kind], characterTextures[kind], frame);
}

void drawItemModel(int slot, int frame) {
    if (slot < 0 || slot >= ItemSlots)
        return;
    drawModel(itemModels[slot], itemTextures[slot], frame);
}
