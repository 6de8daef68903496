// Building the level's face arrays, moving their pictures and choosing the
// runs a view draws.
#include "worldmesh/worldmesh.h"

#include <algorithm>

void clearWorldMesh(WorldMesh &mesh) {
    mesh.positions.clear();
    mesh.coords.clear();
    mesh.textures.clear();
    mesh.motions.clear();
    mesh.blocks.clear();
    mesh.moving = false;
}

// The block's range begins at the current face count, which is the index the next face added will
// take; faceCount grows as faces go in.
void addMeshBlock(WorldMesh &mesh, const Block &block, bool moving) {
    MeshBlock box{{0, 0, 0}, {0, 0, 0}, int(mesh.textures.size()), 0};
    for (int face = 1; face <= 6; ++face) {
        // An untextured face leaves no entry in any array, so face i stays at positions 12i,
        // coords 8i, textures i and motions i.
        if (block.faces[face].texture == 0)
            continue;
        double corner[4][3];
        float tex[4][2];
        const int motion = moving ? block.faces[face].motion : 0;
        faceCorners(block, face, corner);
        // A moving face's pairs are written at each frame's time.
        faceTexCoords(0, AnimationClock{}, nullptr, nullptr, tex);
        for (int k = 0; k < 4; ++k) {
            for (int a = 0; a < 3; ++a) {
                const float v = float(corner[k][a]);
                mesh.positions.push_back(v);
                // The block's first stored corner seeds its box and later corners only widen it: x
                // values 2, -1, 3 give low -1 and high 3.
                const bool first = box.faceCount == 0 && k == 0;
                box.low[a] = first ? v : std::min(box.low[a], v);
                box.high[a] = first ? v : std::max(box.high[a], v);
            }
            mesh.coords.push_back(tex[k][0]);
            mesh.coords.push_back(tex[k][1]);
        }
        mesh.textures.push_back(block.faces[face].texture);
        // Motions without a pattern show the picture fixed, as motion 0 does.
        const bool moves = motion >= 2 && motion <= 7;
        mesh.motions.push_back(moves ? motion : 0);
        // This stays true once any face moves, so animateWorldMesh can return at once for a level
        // with no moving face.
        mesh.moving = mesh.moving || moves;
        ++box.faceCount;
    }
    // A block with no textured face adds no MeshBlock, so visibleRuns never walks an empty range.
    if (box.faceCount > 0)
        mesh.blocks.push_back(box);
}

void buildWorldMesh(WorldMesh &mesh, const BlockTable &empty, const BlockTable &full) {
    clearWorldMesh(mesh);
    // The empty table comes before the full one, which fixes the face order. The bound on
    // MaxBlocks keeps a larger count from reading past the slots.
    for (const BlockTable *table : {&empty, &full})
        for (int n = 1; n <= table->count && n <= MaxBlocks; ++n)
            addMeshBlock(mesh, table->slots[n], table == &full);
}

void animateWorldMesh(WorldMesh &mesh, const AnimationClock &clock, const float *sine,
                      const float *cosine) {
    if (!mesh.moving)
        return;
    for (size_t face = 0; face < mesh.motions.size(); ++face) {
        if (mesh.motions[face] == 0)
            continue;
        float tex[4][2];
        faceTexCoords(mesh.motions[face], clock, sine, cosine, tex);
        // The eight floats of face n start at coords[8n]; face 3 is written to 24..31.
        std::copy(&tex[0][0], &tex[0][0] + 8, mesh.coords.begin() + ptrdiff_t(face * 8));
    }
}

void visibleRuns(const WorldMesh &mesh, const Frustum &frustum, std::vector<FaceRun> &runs) {
    runs.clear();
    for (const MeshBlock &block : mesh.blocks) {
        // The whole block is left out when its box lies outside the frustum.
        if (boxOutside(frustum, block.low, block.high))
            continue;
        for (int face = block.firstFace; face < block.firstFace + block.faceCount; ++face) {
            const int texture = mesh.textures[size_t(face)];
            // A run grows only when the texture matches and the face directly follows it. A block
            // skipped between two others breaks the run even when the textures agree.
            if (!runs.empty() && runs.back().texture == texture &&
                runs.back().firstFace + runs.back().faceCount == face)
                ++runs.back().faceCount;
            else
                runs.push_back({texture, face, 1});
        }
    }
}
