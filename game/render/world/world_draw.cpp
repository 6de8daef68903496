// Drawing of the block faces with their moving textures: the level's faces
// sit in buffers built when its map is loaded, and each view draws the faces
// it can see through the rooms' openings, in their own order, one call per
// run of faces with the same texture.
#define GL_GLEXT_PROTOTYPES
#include "render/assets/catalogue.h"
#include "render/world/view.h"
#include "rules/world/face_coords.h"
#include "rules/world/map.h"
#include "worldmesh/rooms.h"
#include "worldmesh/worldmesh.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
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
RoomGraph rooms;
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
        buildRoomGraph(rooms, mesh, emptyBlocks, fullBlocks);
        built = true;
        upload(buffers[0], mesh.positions, GL_STATIC_DRAW);
        upload(buffers[1], mesh.coords, mesh.moving ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    }
    if (mesh.moving) {
        animateWorldMesh(mesh, animationClock, sinTable, cosTable);
        upload(buffers[1], mesh.coords, GL_STREAM_DRAW);
    }
}

// What the view sees, from the matrices GL holds now; under fog, no farther
// than the fog shows.
void lookFromView(bool fog, Sight &sight) {
    double projection[16], modelview[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    ViewGeometry view{projection, modelview, fog && glIsEnabled(GL_FOG) ? FogLimit : 0, {}, {}};
    for (int a = 0; a < 3; ++a) {
        view.skyLow[a] = -SkyBoxSize[a] / 2;
        view.skyHigh[a] = SkyBoxSize[a] / 2;
    }
    lookThroughRooms(mesh, rooms, view, sight);
}

// A part of the screen in the viewport's pixels, widened to whole pixels.
void pixelsOf(const ScreenRect &r, const GLint viewport[4], GLint box[4]) {
    const double x0 = viewport[0] + (r.x0 + 1) / 2 * viewport[2];
    const double y0 = viewport[1] + (r.y0 + 1) / 2 * viewport[3];
    const double x1 = viewport[0] + (r.x1 + 1) / 2 * viewport[2];
    const double y1 = viewport[1] + (r.y1 + 1) / 2 * viewport[3];
    box[0] = GLint(std::floor(x0)) - 1;
    box[1] = GLint(std::floor(y0)) - 1;
    box[2] = GLint(std::ceil(x1)) + 1 - box[0];
    box[3] = GLint(std::ceil(y1)) + 1 - box[1];
}

void drawRuns(const std::vector<FaceRun> &runs) {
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

} // namespace

WorldSight drawWorld(bool fog) {
    glEnable(GL_TEXTURE_2D);
    refreshBuffers();
    static Sight sight;
    static std::vector<FaceRun> runs;
    lookFromView(fog, sight);
    shownRuns(mesh, sight, runs);
    drawRuns(runs);
    WorldSight out;
    out.wholeSky = sight.wholeSky;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (const ScreenRect &r : sight.sky) {
        out.skyBoxes.emplace_back();
        pixelsOf(r, viewport, out.skyBoxes.back().data());
    }
    return out;
}
