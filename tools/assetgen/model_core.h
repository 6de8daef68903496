// Building blocks of the models: vectors, a small skeleton, and meshes made of
// generalised tubes whose skins are painted from the rest-pose surface.
#pragma once
#include "image.h"
#include "maths.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct V3 {
    double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline V3 operator*(double k, V3 a) {
    return a * k;
}
inline double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(V3 a) {
    return std::sqrt(dot(a, a));
}
inline V3 normalize(V3 a) {
    const double l = length(a);
    return l > 1e-12 ? a * (1.0 / l) : V3{0, 0, 1};
}
inline V3 mix(V3 a, V3 b, double t) {
    return a + (b - a) * t;
}
// A colour from 0..255 components, the way the skins are written down.
inline V3 rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

// Affine map p -> m p + t.
struct Xf {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    V3 t;
};
Xf operator*(const Xf &a, const Xf &b);
V3 apply(const Xf &f, V3 p);
Xf translation(V3 t);
// Right-handed rotation by deg degrees about a unit axis.
Xf rotation(V3 axis, double deg);
// Rotation about z, then y, then x of the result (yaw, pitch, roll).
Xf eulerZYX(V3 deg);

// Model frame used throughout: x forward, y left, z up, map units, origin at
// the actor's position. A rotation about +y leans upright parts forward and
// swings hanging limbs backwards.
struct Bone {
    int parent = -1;
    V3 pivot; // joint position in the rest pose
};
struct BonePose {
    V3 rot;   // degrees about x, y, z (applied z, y, x)
    V3 shift; // extra translation in the parent's space
};
using Pose = std::vector<BonePose>;

struct Rig {
    std::vector<Bone> bones;
    int add(int parent, V3 pivot) {
        bones.push_back({parent, pivot});
        return int(bones.size()) - 1;
    }
    Pose rest() const { return Pose(bones.size()); }
    // World transforms of every bone for a pose (parents come first).
    std::vector<Xf> solve(const Pose &pose) const;
};

// What a material sees of the rest-pose surface.
struct Surf {
    V3 p;        // point
    V3 n;        // outward normal
    double u, v; // around the tube (0..1 from the seam) and along it (0..1)
};
struct Paint {
    V3 colour;
    double glow = 0; // 1: not shaded (lights, eyes, energy)
};
using Material = std::function<Paint(const Surf &)>;

// A vertex follows one bone, or two blended.
struct Weights {
    int a = 0;
    int b = -1;
    double wb = 0;
};

// One cross-section of a tube: elliptical, at distance h along the axis,
// with its centre moved by (cs, cu) along the side and up directions.
// A ring with both radii 0 is a pole (first or last ring only).
struct Ring {
    double h = 0;
    double rs = 0, ru = 0;
    double cs = 0, cu = 0;
    Weights w;
};

struct Tube {
    V3 origin;
    V3 axis; // unit
    V3 seam; // direction of u = 0, made perpendicular to axis
    int segs = 8;
    double angle0 = 0; // degrees from the seam to the first vertex
    std::vector<Ring> rings;
    int material = 0;
    double detail = 1; // texel density factor for this part
};

// A finished model ready to be written: vertices per frame in the model
// frame, shared texture coordinates, triangles wound outward (CCW).
struct BuiltModel {
    int skinW = 0, skinH = 0;
    Image skin;
    std::vector<std::array<int, 2>> st; // skin pixels, t from the picture's bottom
    struct Tri {
        int v[3];
        int t[3];
    };
    std::vector<Tri> tris;
    std::vector<std::vector<V3>> frames;
    std::vector<std::string> frameNames;
};

class ModelBuilder {
  public:
    Rig rig;
    V3 light = normalize({0.55, 0.35, 0.8});
    double ambient = 0.45;

    int addMaterial(Material m) {
        materials_.push_back(std::move(m));
        return int(materials_.size()) - 1;
    }
    void addTube(Tube t) { tubes_.push_back(std::move(t)); }
    int vertexCount() const;

    // Lays the parts out in a size x size skin and paints it.
    void buildSkin(int size);
    // Poses the mesh; groundZ, when given, moves the frame so that its lowest
    // point sits there.
    void addFrame(const std::string &name, const Pose &pose, const double *groundZ = nullptr);
    BuiltModel finish();

  private:
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<Material> materials_;
    std::vector<Tube> tubes_;
    std::vector<Rect> rects_;
    Image skin_;
    std::vector<std::vector<V3>> frames_;
    std::vector<std::string> names_;

    bool pack(double density, int size);
    void paintTube(size_t i);
};

// Frame of a tube from its axis and seam directions.
void tubeFrame(const Tube &t, V3 &side, V3 &up);
// Point of the smooth surface of a tube at (u, v).
V3 tubePoint(const Tube &t, double u, double v);

// The skins' value noise and its fractal sum at a point, about -1..1.
inline double signedNoise3(V3 p, uint32_t seed) {
    return signedNoise3(p.x, p.y, p.z, seed);
}
inline double signedFbm3(V3 p, uint32_t seed, int octaves = 4) {
    return signedFbm3(p.x, p.y, p.z, seed, octaves);
}

// Tube helpers ------------------------------------------------------------

// A limb from a to b with radii r0 at a and r1 at b, closed by round ends;
// the rings near a follow wa, the middle wm, those near b follow wb.
// A zero seam picks the back (upright limbs) or the underside.
Tube limb(V3 a, V3 b, double r0, double r1, Weights wa, Weights wm, Weights wb, int material,
          int segs = 8, double flatten = 1.0, V3 seam = {0, 0, 0});
// A box from centre c with half sizes, its axis along dir (unit, one of the
// half sizes is along it), all vertices on one bone.
Tube box(V3 c, V3 axis, V3 seam, double halfLen, double halfSeam, double halfOther, Weights w,
         int material, double taper = 1.0);
// An ellipsoid-like lathe: profile of (height fraction 0..1, radius fraction)
// points between poles at c - axis*halfLen and c + axis*halfLen.
Tube lathe(V3 c, V3 axis, V3 seam, double halfLen, double rs, double ru,
           const std::vector<std::array<double, 2>> &profile, Weights w, int material,
           int segs = 10);
// Sphere from 'rings' latitude rings.
Tube sphere(V3 c, V3 axis, V3 seam, double rs, double ru, double rAxis, Weights w, int material,
            int segs = 10, int rings = 7);

} // namespace assetgen
