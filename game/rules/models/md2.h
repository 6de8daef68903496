// MD2 models: reading and animation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One triangle, corners in drawing order: vertex index and skin pixel (s, t).
struct MeshTriangle {
    int vertex[3];
    int st[3][2];
};

struct MeshVertex {
    float x, y, z;
};

struct ModelMesh {
    std::vector<MeshTriangle> triangles;
    std::vector<std::vector<MeshVertex>> frames;
    int numFrames = 0;
    int numVerts = 0;
    int numTris = 0;
    void clear();
};

// The reader's fixed limits; bigger files are refused.
constexpr int Md2MaxSkins = 32;
constexpr int Md2MaxTexCoords = 2048;
constexpr int Md2MaxVertices = 2070;

// Scale and lift applied to every vertex of the following reads.
void setLoadTransform(double scaleX, double scaleY, double scaleZ, double lift);
struct LoadTransform {
    double scaleX, scaleY, scaleZ, lift;
};
// The same reading from bytes already in memory, with its own transform (the
// one set above is left alone); false, with the mesh left empty and the reason
// in why, when refused.
bool decodeMd2(const std::vector<uint8_t> &bytes, const LoadTransform &transform, ModelMesh &mesh,
               std::string *why = nullptr);
// readMd2 with a transform of its own, for readers on other threads.
int readMd2(ModelMesh &mesh, const char *path, const LoadTransform &transform);
// 1 when the file was read; 0 when it could not be opened or was refused
// (then the mesh is left empty).
int readMd2(ModelMesh &mesh, const char *path);

// Animation table: per character slot, records 0..9 (1 stand, 2 run, 3 attack, 4 pain).
constexpr int AnimatedSlots = 10;
constexpr int AnimationsPerSlot = 10;
struct AnimationRecord {
    char name[16];
    int first;
    int last;
};
extern AnimationRecord animations[AnimatedSlots][AnimationsPerSlot];
void setAnimation(int slot, int number, const char *name, int first, int last);

// One animation step: the frame moves on when frameTick is 0 and switches to
// nextAnim once it leaves the range of anim.
void stepAnimation(int kind, int &frame, int &anim, int &nextAnim);
// The animation records of a character slot (the frame ranges of its model),
// written as each model loads, and by a server that loads none.
void fillAnimationTable(int slot);
void animateActor(int actor);
// Steps every actor a view shows (alive or dying, not the viewer), right
// before the view draws them.
void animateSeenActors(int viewer);
