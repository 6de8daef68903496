// Drawing of the block faces with their moving textures: the level's faces
// sit in buffers built when its map is loaded, and each view draws the blocks
// its frustum can show, in the faces' own order, one call per run of faces
// with the same texture.
#define GL_GLEXT_PROTOTYPES
#include "render/assets/catalogue.h"
#include "render/world/view.h"
#include "rules/world/face_coords.h"
#include "rules/world/map.h"
#include "worldmesh/worldmesh.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

// A number that names no wall texture draws the face plain, with no texture
// bound, so a solid block never turns invisible.
static unsigned int faceTexture(int texture) {
    const int slot = wallTextureSlot(texture);
    return slot < 0 ? 0 : generalTextures[slot];
}

namespace {

// Under the level's exponential fog (density 0.1) a face farther than this
// from the eye keeps less than a thousandth of a colour step of its own
// colour, so the fog colour it shows is what the faces behind it show too.
constexpr double FogLimit = 120.0;

WorldMesh mesh;
BlockTable builtEmpty, builtFull; // the tables the mesh was built from
bool built = false;
GLuint buffers[2] = {0, 0}; // corners, texture pairs

bool tablesChanged() {
    return !built || std::memcmp(&builtEmpty, &emptyBlocks, sizeof(BlockTable)) != 0 ||
           std::memcmp(&builtFull, &fullBlocks, sizeof(BlockTable)) != 0;
}

void upload(GLuint buffer, const std::vector<float> &data, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), usage);
}

// The map is read again at every level start; the buffers follow its tables.
void refreshBuffers() {
    // A new context (a test's new window) holds none of the old buffers.
    const bool fresh = buffers[0] == 0 || !glIsBuffer(buffers[0]) || !glIsBuffer(buffers[1]);
    if (fresh)
        glGenBuffers(2, buffers);
    if (fresh || tablesChanged()) {
        std::memcpy(&builtEmpty, &emptyBlocks, sizeof(BlockTable));
        std::memcpy(&builtFull, &fullBlocks, sizeof(BlockTable));
        buildWorldMesh(mesh, emptyBlocks, fullBlocks);
        built = true;
        upload(buffers[0], mesh.positions, GL_STATIC_DRAW);
        upload(buffers[1], mesh.coords, mesh.moving ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    }
    if (mesh.moving) {
        animateWorldMesh(mesh, animationClock, sinTable, cosTable);
        upload(buffers[1], mesh.coords, GL_STREAM_DRAW);
    }
}

// The view's frustum as GL holds it now; under fog, no farther than the fog shows.
Frustum viewFrustum(bool fog) {
    double projection[16], modelview[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    Frustum frustum = frustumFromMatrices(projection, modelview);
    if (fog && glIsEnabled(GL_FOG))
        addDepthLimit(frustum, modelview, FogLimit);
    return frustum;
}

} // namespace

void drawWorld(bool fog) {
    glEnable(GL_TEXTURE_2D);
    refreshBuffers();
    static std::vector<FaceRun> runs;
    visibleRuns(mesh, viewFrustum(fog), runs);
    if (runs.empty())
        return;
    // The arrays are left off and unbound, as every other drawing expects them.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (const FaceRun &run : runs) {
        glBindTexture(GL_TEXTURE_2D, faceTexture(run.texture));
        glDrawArrays(GL_QUADS, run.firstFace * 4, run.faceCount * 4);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
