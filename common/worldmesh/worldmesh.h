// The faces of a level in arrays built once: four corners of three
// coordinates and four texture pairs per face, in the order the faces are
// drawn (each block's faces 1..6, the rooms then the solids), with each
// block's box so a view can leave out what it cannot show. Only the texture
// pairs of moving faces change, once a frame.
#pragma once
#include "mapformat/facecoords.h"
#include "mapformat/mapformat.h"
#include "worldmesh/frustum.h"

#include <vector>

struct MeshBlock {
    float low[3], high[3]; // the box of its faces, in rendering coordinates
    int firstFace, faceCount;
};

struct WorldMesh {
    std::vector<float> positions; // 12 a face
    std::vector<float> coords;    // 8 a face
    std::vector<int> textures;    // a face's texture number
    std::vector<int> motions;     // a face's motion; 0 for a face that never moves
    std::vector<MeshBlock> blocks;
    bool moving = false; // some face's pictures move
};

// Faces with the same texture, one after the other in the arrays.
struct FaceRun {
    int texture, firstFace, faceCount;
};

void clearWorldMesh(WorldMesh &mesh);
// Adds a block's faces that have a texture; `moving` gives their motions
// effect (the game moves only full blocks' pictures).
void addMeshBlock(WorldMesh &mesh, const Block &block, bool moving);
// Both block tables, as the game draws them.
void buildWorldMesh(WorldMesh &mesh, const BlockTable &empty, const BlockTable &full);
// The moving faces' texture pairs at the clock's time.
void animateWorldMesh(WorldMesh &mesh, const AnimationClock &clock, const float *sine,
                      const float *cosine);
// The faces of the blocks not wholly outside the frustum, in their order, as
// runs of one texture each.
void visibleRuns(const WorldMesh &mesh, const Frustum &frustum, std::vector<FaceRun> &runs);
