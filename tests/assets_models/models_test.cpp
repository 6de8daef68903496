// The models made by assetgen, read back with the game's own MD2 and PCX
// readers, its animation table and its per-kind sizes.
#include "assetgen.h"
#include "model_parts.h"

#include "render/assets/catalogue.h"
#include "render/assets/texture.h"
#include "rules/actors/actors.h"
#include "rules/models/md2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> fileBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    // Reads the whole file; a missing file gives an empty vector, which the size checks in the
    // tests then catch.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int32_t le32(const std::vector<uint8_t> &b, size_t at) {
    // Little-endian 32-bit value; the casts to uint32_t keep a set top byte from shifting into an
    // int's sign.
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                   uint32_t(b[at + 3]) << 24);
}
int le16(const std::vector<uint8_t> &b, size_t at) {
    // Unsigned little-endian 16-bit value, 0 to 65535; callers cast it to int16_t where the field
    // is signed.
    return int(b[at] | b[at + 1] << 8);
}

fs::path scratch(const std::string &name) {
    // The process id keeps parallel runs apart, and removing first clears what an earlier run
    // left.
    fs::path p = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Every model file once, with the load transform the game's own catalogue
// gives it (character slots 0 and 1 share the soldier, item slots 22 to 24 the ball).
std::vector<ModelFile> everyModelFile() {
    std::vector<ModelFile> all;
    auto add = [&](const ModelFile &f) {
        // The first entry for a base name wins, so a shared file is read with the transform of its
        // earliest entry: characters before items, the logo last.
        for (const ModelFile &m : all)
            if (std::strcmp(m.base, f.base) == 0)
                return;
        all.push_back(f);
    };
    for (const ModelFile &f : characterFiles)
        add(f);
    for (const ModelFile &f : itemFiles)
        add(f);
    add(logoFile);
    return all;
}
const std::vector<ModelFile> allModels = everyModelFile();

const ModelFile &itemFile(int slot) {
    for (const ModelFile &f : itemFiles)
        if (f.slot == slot)
            return f;
    // Records the failure but still returns a valid entry, so the calling test can go on.
    ADD_FAILURE() << "no item slot " << slot;
    return itemFiles[0];
}

struct Box {
    // Starts inverted so the first vertex sets both ends on each axis; an empty frame leaves lo
    // above hi.
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
};
Box bounds(const std::vector<MeshVertex> &frame) {
    Box b;
    for (const MeshVertex &v : frame) {
        const double c[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a) {
            b.lo[a] = std::min(b.lo[a], c[a]);
            b.hi[a] = std::max(b.hi[a], c[a]);
        }
    }
    return b;
}

class Models : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = scratch("korvane-models");
        // Generated once for the whole suite; every test reads from this one directory.
        assetgen::makeModels(dir_.string());
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static std::string path(const ModelFile &m, const char *ext) {
        return (dir_ / (std::string(m.base) + ext)).string();
    }
    static bool read(ModelMesh &mesh, const ModelFile &m) {
        // Set right before each read, so each file is read with its own scale and lift.
        setLoadTransform(m.scale, m.scale, m.scale, m.lift);
        // readMd2 reports success as 1.
        return readMd2(mesh, path(m, ".md2").c_str()) == 1;
    }
    static fs::path dir_;
};
fs::path Models::dir_;

TEST_F(Models, EveryModelIsAStandardMd2WithinTheReadersLimits) {
    for (const ModelFile &m : allModels) {
        SCOPED_TRACE(m.base);
        const std::vector<uint8_t> b = fileBytes(path(m, ".md2"));
        // 68 bytes is the size of the MD2 header whose fields are read below.
        ASSERT_GE(b.size(), 68u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "IDP2");
        // MD2 version field at offset 4; skin width and height sit at 8 and 12.
        EXPECT_EQ(le32(b, 4), 8);
        const int skins = le32(b, 20), verts = le32(b, 24), st = le32(b, 28), tris = le32(b, 32);
        const int glcmds = le32(b, 36), frames = le32(b, 40);
        EXPECT_EQ(skins, 1);
        EXPECT_LE(st, Md2MaxTexCoords);
        EXPECT_LE(verts, Md2MaxVertices);
        EXPECT_GT(tris, 0);
        EXPECT_GT(frames, 0);
        // Frame size: 12 bytes of scale, 12 of translation, 16 of name and 4 per vertex.
        EXPECT_EQ(le32(b, 16), 40 + 4 * verts);
        // Sections one after the other, in the order the game reads them.
        EXPECT_EQ(le32(b, 44), 68);
        // Skin names take 64 bytes each, texture coordinates 4, triangles 12 and GL commands 4;
        // with one skin the coordinates start at 68 + 64 = 132.
        EXPECT_EQ(le32(b, 48), 68 + 64 * skins);
        EXPECT_EQ(le32(b, 52), le32(b, 48) + 4 * st);
        EXPECT_EQ(le32(b, 56), le32(b, 52) + 12 * tris);
        EXPECT_EQ(le32(b, 60), le32(b, 56) + (40 + 4 * verts) * frames);
        EXPECT_EQ(le32(b, 64), le32(b, 60) + 4 * glcmds);
        // The end offset must be the file size, so no trailing or missing bytes.
        EXPECT_EQ(size_t(le32(b, 64)), b.size());
        // Texture coordinates inside the skin, indices inside their tables.
        const int skinW = le32(b, 8), skinH = le32(b, 12);
        for (int i = 0; i < st; ++i) {
            // Each coordinate is two signed shorts, s then t.
            const int s = int16_t(le16(b, size_t(le32(b, 48) + 4 * i)));
            const int t = int16_t(le16(b, size_t(le32(b, 48) + 4 * i + 2)));
            // A coordinate may equal the skin width or height, the skin's far edge.
            ASSERT_TRUE(s >= 0 && s <= skinW && t >= 0 && t <= skinH) << "coordinate " << i;
        }
        for (int i = 0; i < tris; ++i)
            for (int k = 0; k < 3; ++k) {
                // A triangle holds three vertex indices at offsets 0, 2 and 4, then three
                // coordinate indices at 6, 8 and 10.
                ASSERT_LT(le16(b, size_t(le32(b, 52) + 12 * i + 2 * k)), verts);
                ASSERT_LT(le16(b, size_t(le32(b, 52) + 12 * i + 6 + 2 * k)), st);
            }
        ModelMesh mesh;
        ASSERT_TRUE(read(mesh, m));
        EXPECT_EQ(mesh.numFrames, frames);
        EXPECT_EQ(mesh.numTris, tris);
    }
}

TEST_F(Models, SkinsAreTheSamePictureAsPcxAndBmp) {
    for (const ModelFile &m : allModels) {
        SCOPED_TRACE(m.base);
        const std::vector<uint8_t> pcx = fileBytes(path(m, ".pcx"));
        const std::vector<uint8_t> bmp = fileBytes(path(m, ".bmp"));
        // 128 bytes of PCX header plus the marker and the 768-byte palette at the end.
        ASSERT_GT(pcx.size(), 128u + 769u);
        ASSERT_GT(bmp.size(), 54u);
        // The palette marker sits exactly 769 bytes before the end.
        EXPECT_EQ(pcx[pcx.size() - 769], 12);
        const int w = le32(bmp, 18), h = le32(bmp, 22);
        // PCX stores the window as inclusive limits at offsets 4 to 11, so width is xmax - xmin +
        // 1.
        EXPECT_EQ(le16(pcx, 8) - le16(pcx, 4) + 1, w);
        EXPECT_EQ(le16(pcx, 10) - le16(pcx, 6) + 1, h);
        // w & (w - 1) is 0 only for a power of two, e.g. 64 & 63 = 0 but 48 & 47 = 32.
        EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && h > 0 && (h & (h - 1)) == 0) << w << "x" << h;
        // The MD2 names the same skin size.
        const std::vector<uint8_t> md2 = fileBytes(path(m, ".md2"));
        EXPECT_EQ(le32(md2, 8), w);
        EXPECT_EQ(le32(md2, 12), h);

        SkinImage skin;
        ASSERT_TRUE(readPcxSkin(skin, path(m, ".pcx").c_str()));
        ASSERT_EQ(skin.width, w);
        ASSERT_EQ(skin.height, h);
        // BMP rows are padded to 4 bytes: a width of 3 gives 9 bytes, padded to 12. The pixel data
        // starts at the offset stored at byte 10.
        const size_t row = (size_t(w) * 3 + 3) & ~size_t(3), data = size_t(le32(bmp, 10));
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // BMP rows run bottom first and pixels are stored blue, green, red, hence the
                // flipped row and swapped channels below.
                const uint8_t *px = &bmp[data + size_t(h - 1 - y) * row + size_t(x) * 3];
                const uint8_t *pal =
                    &skin.palette[3 * skin.indices[size_t(y) * size_t(w) + size_t(x)]];
                // Mismatches are counted rather than asserted per pixel, so a bad skin gives one
                // failure.
                differing += pal[0] != px[2] || pal[1] != px[1] || pal[2] != px[0];
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(Models, FramesCoverTheAnimationTableOfEveryCharacterSlot) {
    for (int slot = 0; slot < CharacterFileCount; ++slot) {
        SCOPED_TRACE(slot);
        ModelMesh mesh;
        ASSERT_TRUE(read(mesh, characterFiles[slot]));
        fillAnimationTable(slot);
        for (int a = 1; a <= 4; ++a) {
            // Animations 1 to 4 are checked; the first and last frame of each must be frames the
            // mesh has.
            EXPECT_LT(animations[slot][a].last, mesh.numFrames) << "animation " << a;
            EXPECT_GE(animations[slot][a].first, 0);
        }
    }
}

// Largest distance a vertex travels between two frames.
double motion(const ModelMesh &mesh, int f0, int f1) {
    double most = 0;
    for (int v = 0; v < mesh.numVerts; ++v) {
        const MeshVertex &a = mesh.frames[size_t(f0)][size_t(v)],
                         &b = mesh.frames[size_t(f1)][size_t(v)];
        // Straight-line distance; a frame taken as rest gives 0 for every vertex.
        most = std::max(most, std::sqrt(double(a.x - b.x) * (a.x - b.x) +
                                        double(a.y - b.y) * (a.y - b.y) +
                                        double(a.z - b.z) * (a.z - b.z)));
    }
    return most;
}

TEST_F(Models, FightersMoveInEveryAnimationAndKeepTheirFeetOnTheGround) {
    // resetMatch fills the per-kind foot depth and head height read below.
    resetMatch();
    for (int slot = 0; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        ModelMesh mesh;
        ASSERT_TRUE(read(mesh, characterFiles[slot]));
        fillAnimationTable(slot);
        const float foot = match.characterKinds[slot].footDepth,
                    head = match.characterKinds[slot].headHeight;
        const Box first = bounds(mesh.frames[0]);
        // The lowest point of the first frame sits at the kind's foot depth below the origin,
        // within 0.01.
        EXPECT_NEAR(first.lo[2], -foot, 0.01);
        // The top lies between 80% of the head height and 0.1 above it.
        EXPECT_GT(first.hi[2], head * 0.8);
        EXPECT_LT(first.hi[2], head + 0.1);
        for (int a = 1; a <= 4; ++a) {
            const AnimationRecord &r = animations[slot][a];
            double most = 0;
            for (int f = r.first; f <= r.last; ++f) {
                EXPECT_NEAR(bounds(mesh.frames[size_t(f)]).lo[2], -foot, 0.01) << "frame " << f;
                // Motion is measured from the first frame of the range, so a range that comes back
                // to its start still counts as long as some frame moved.
                most = std::max(most, motion(mesh, r.first, f));
            }
            // A one-frame stand (the hellpig's) cannot move; every other range must.
            if (r.last > r.first) {
                EXPECT_GT(most, 0.03) << "animation " << a;
            }
        }
    }
}

TEST_F(Models, CarryableObjectsRestOnTheirFootDepth) {
    resetMatch();
    for (int slot : {5, 6}) {
        ModelMesh mesh;
        ASSERT_TRUE(read(mesh, characterFiles[slot]));
        for (int f = 0; f < mesh.numFrames; ++f) {
            const Box b = bounds(mesh.frames[size_t(f)]);
            // Every frame of slots 5 and 6 must fill the kind's height from foot depth to head
            // height.
            EXPECT_NEAR(b.lo[2], -match.characterKinds[slot].footDepth, 0.01)
                << slot << " frame " << f;
            EXPECT_NEAR(b.hi[2], match.characterKinds[slot].headHeight, 0.03)
                << slot << " frame " << f;
        }
    }
}

// Signed volume of a frame as drawn: vertices given as (X, Z, Y), corners in
// the order the reader stored them. Positive when the faces turn outwards
// with counter-clockwise fronts, which the back-face culling keeps.
double drawnVolume(const ModelMesh &mesh, int frame) {
    double v = 0;
    for (const MeshTriangle &t : mesh.triangles) {
        double p[3][3];
        for (int k = 0; k < 3; ++k) {
            const MeshVertex &m = mesh.frames[size_t(frame)][size_t(t.vertex[k])];
            p[k][0] = m.x;
            // Swapping Y and Z mirrors the mesh, which flips the sign of the volume, so the sign
            // matches how the faces are drawn, not how they are stored.
            p[k][1] = m.z;
            p[k][2] = m.y;
        }
        // The scalar triple product p0 . (p1 x p2) is six times the signed volume of the
        // tetrahedron from the origin to the triangle; summed over a closed mesh the origin
        // cancels out.
        v += p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
             p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
             p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
    }
    return v / 6;
}

TEST_F(Models, FacesPointOutwardsSoCullingKeepsTheOutside) {
    for (const ModelFile &m : allModels) {
        ModelMesh mesh;
        ASSERT_TRUE(read(mesh, m));
        const Box b = bounds(mesh.frames[0]);
        const double boxVolume = (b.hi[0] - b.lo[0]) * (b.hi[1] - b.lo[1]) * (b.hi[2] - b.lo[2]);
        // The volume must be positive and at least 2% of the bounding box; an inward-wound mesh
        // gives a negative sum.
        EXPECT_GT(drawnVolume(mesh, 0), boxVolume * 0.02) << m.base;
    }
}

TEST_F(Models, RocketPointsAlongItsFlightWithItsTailAtTheFlame) {
    ModelMesh mesh;
    // Item slot 21 holds the rocket.
    ASSERT_TRUE(read(mesh, itemFile(21)));
    // Forward of a shot is +X of the model; the flame starts 0.18 behind.
    const Box b = bounds(mesh.frames[0]);
    // The tail sits 0.18 behind the origin, within 0.01.
    EXPECT_NEAR(b.lo[0], -0.18, 0.01);
    EXPECT_GT(b.hi[0], 0.05);
    for (const MeshVertex &v : mesh.frames[0])
        if (v.x > b.hi[0] - 0.001) {
            EXPECT_LT(std::fabs(v.y), 0.005);
            EXPECT_LT(std::fabs(v.z), 0.005);
        }
}

// Eye-space position of a model vertex drawn as the weapon in view: turned
// +90 degrees about the vertical, vertex given as (X, Z, Y), 0.05 ahead.
struct Eye {
    double x, y, depth;
};
Eye weaponEye(const MeshVertex &v) {
    // The vertex's Y goes across the screen, its Z up, and its X plus 0.05 away from the eye.
    return {double(v.y), double(v.z), double(v.x) + 0.05};
}

TEST_F(Models, HandWeaponsSitLowRightInTheViewInEveryFrame) {
    // Half of a 65-degree vertical field of view at a 4:3 aspect; tan(32.5 degrees) is about
    // 0.637.
    const double tanHalf = std::tan(32.5 * 3.14159265358979 / 180), aspect = 4.0 / 3.0;
    for (int w = 1; w <= 4; ++w) {
        // Hand weapons take item slots 11 to 14.
        const ModelFile &m = itemFile(w + 10);
        SCOPED_TRACE(m.base);
        ModelMesh mesh;
        ASSERT_TRUE(read(mesh, m));
        EXPECT_GE(mesh.numFrames, assetgen::HandWeaponFrames);
        for (int f = 0; f < mesh.numFrames; ++f) {
            double sx = 0, sy = 0, front = 0;
            int seen = 0;
            for (const MeshVertex &v : mesh.frames[size_t(f)]) {
                const Eye e = weaponEye(v);
                front = std::max(front, e.depth);
                // Projection onto the screen, where -1 to 1 on both axes is the picture: a vertex
                // 0.5 deep and 0.2 across gives x = 0.2 / (0.5 * 0.637 * 1.333), about 0.47.
                const double x = e.x / (e.depth * tanHalf * aspect), y = e.y / (e.depth * tanHalf);
                // 0.1 stands for the near plane here.
                if (e.depth < 0.1) {
                    // Anything the near plane cuts lies outside the picture.
                    EXPECT_TRUE(std::fabs(x) > 1 || std::fabs(y) > 1) << "frame " << f;
                    continue;
                }
                // Only vertices on screen count toward the weapon's mean position.
                if (std::fabs(x) <= 1 && std::fabs(y) <= 1) {
                    sx += x;
                    sy += y;
                    ++seen;
                }
            }
            // A frame with nothing on screen would divide by zero below.
            ASSERT_GT(seen, 0);
            EXPECT_GT(sx / seen, 0.15) << "frame " << f;  // right
            EXPECT_LT(sy / seen, -0.15) << "frame " << f; // low
            EXPECT_LT(front, 1.0);                        // within reach of the hand
        }
    }
}

TEST_F(Models, LogoStaysInTheTitleViewWhileItTurns) {
    ModelMesh mesh;
    ASSERT_TRUE(read(mesh, logoFile));
    const double pi = 3.14159265358979, tanHalf = std::tan(32.5 * pi / 180), aspect = 4.0 / 3.0;
    for (int deg = 0; deg < 360; deg += 5) {
        const double a = deg * pi / 180;
        for (const MeshVertex &v : mesh.frames[0]) {
            // Drawn as (X, Z, Y), turned about the vertical, 0.5 ahead.
            const double x = v.x * std::cos(a) + v.y * std::sin(a);
            const double z = -v.x * std::sin(a) + v.y * std::cos(a) - 0.5;
            const double depth = -z;
            // Checked at every 5 degrees, so no vertex passes through the eye or the near plane
            // while the logo turns.
            ASSERT_GT(depth, 0.1) << deg;
            if (deg == 0) {
                // Only the unturned pose must fit within 90% of the picture; there x = v.x and
                // depth = 0.5 - v.y.
                EXPECT_LT(std::fabs(x) / (depth * tanHalf * aspect), 0.9);
                EXPECT_LT(std::fabs(double(v.z)) / (depth * tanHalf), 0.9);
            }
        }
    }
    // Wide, not tall: an emblem with the name across it.
    const Box b = bounds(mesh.frames[0]);
    // Width along X must be more than three times the height along Z.
    EXPECT_GT(b.hi[0] - b.lo[0], 3 * (b.hi[2] - b.lo[2]));
}

TEST_F(Models, TwoRunsWriteTheSameBytes) {
    const fs::path again = scratch("korvane-models-again");
    // A second generation into a fresh directory; every file of every model must match the first
    // byte for byte.
    assetgen::makeModels(again.string());
    for (const ModelFile &m : allModels)
        for (const char *ext : {".md2", ".pcx", ".bmp"}) {
            const std::string rel = std::string(m.base) + ext;
            EXPECT_EQ(fileBytes(dir_ / rel), fileBytes(again / rel)) << rel;
        }
    fs::remove_all(again);
}

} // namespace
