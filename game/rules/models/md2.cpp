// Reading MD2 files and stepping animations; no drawing here.
#include "rules/models/md2.h"

#include "platform/wholefile.h"
#include "rules/actors/actors.h"
#include "rules/session/session.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Frame ranges per character slot and animation number, filled by fillAnimationTable or
// setAnimation and read by stepAnimation.
AnimationRecord animations[AnimatedSlots][AnimationsPerSlot];

namespace {

// Until setLoadTransform is called, vertices keep their file scale and get no lift.
LoadTransform loadTransform{1, 1, 1, 0};

// Fixed sizes in bytes: the header, one skin name, and a frame's scale, move and name.
const size_t headerSize = 68;
const size_t skinNameSize = 64;
const size_t frameHeaderSize = 40;

// Reads little-endian values at a moving position. Positions are not checked here: parseMd2
// compares the counts with the file size first.
class ByteReader {
  public:
    explicit ByteReader(const std::vector<uint8_t> &bytes) : bytes_(bytes) {}
    void seek(size_t pos) { pos_ = pos; }
    void skip(size_t n) { pos_ += n; }
    uint8_t u8() { return bytes_[pos_++]; }
    int16_t s16() {
        // For example, the bytes 0x34 0x12 read as 0x1234.
        uint16_t v = uint16_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return static_cast<int16_t>(v);
    }
    uint16_t u16() { return static_cast<uint16_t>(s16()); }
    int32_t s32() {
        uint32_t v = uint32_t(bytes_[pos_]) | uint32_t(bytes_[pos_ + 1]) << 8 |
                     uint32_t(bytes_[pos_ + 2]) << 16 | uint32_t(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        return static_cast<int32_t>(v);
    }
    float f32() {
        int32_t v = s32();
        float f;
        // The bits are copied as they are into the float, in the same byte order as the integers.
        std::memcpy(&f, &v, sizeof f);
        return f;
    }

  private:
    const std::vector<uint8_t> &bytes_;
    size_t pos_ = 0;
};

struct Counts {
    int skins, verts, texCoords, tris, frames;
};

// Why the counts do not fit: beyond the reader's limits, or a file too short
// for every section; nullptr when they fit.
const char *countsRefusal(const Counts &c, size_t fileSize) {
    if (c.skins < 0 || c.skins > Md2MaxSkins || c.texCoords < 0 || c.texCoords > Md2MaxTexCoords ||
        c.verts < 0 || c.verts > Md2MaxVertices || c.tris < 0 || c.frames < 0)
        return "counts beyond the reader's limits";
    // The sums are 64-bit so large counts cannot wrap: 100 vertices make a 440-byte frame, and ten
    // frames make 4400 bytes. Triangles have no upper limit other than this size check.
    const uint64_t frameSize = frameHeaderSize + 4 * uint64_t(c.verts);
    const uint64_t needed = headerSize + skinNameSize * uint64_t(c.skins) +
                            4 * uint64_t(c.texCoords) + 12 * uint64_t(c.tris) +
                            frameSize * uint64_t(c.frames);
    return needed <= fileSize ? nullptr : "file shorter than its counts announce";
}

// Triangles with their corners reversed; false on an index out of range.
bool readTriangles(ByteReader &in, const Counts &c, const std::vector<int16_t> &st,
                   std::vector<MeshTriangle> &out) {
    out.resize(size_t(c.tris));
    for (MeshTriangle &t : out) {
        uint16_t v[3], s[3];
        for (uint16_t &i : v)
            i = in.u16();
        for (uint16_t &i : s)
            i = in.u16();
        for (int corner = 0; corner < 3; ++corner) {
            // Corner 0 takes the file's third index, so the winding turns round.
            const int from = 2 - corner;
            if (v[from] >= c.verts || s[from] >= c.texCoords)
                return false;
            t.vertex[corner] = v[from];
            // st holds s, t pairs, so coordinate k sits at 2k and 2k + 1.
            t.st[corner][0] = st[2 * s[from]];
            t.st[corner][1] = st[2 * s[from] + 1];
        }
    }
    return true;
}

void readFrame(ByteReader &in, int verts, const LoadTransform &t, std::vector<MeshVertex> &out) {
    float scale[3], move[3];
    for (float &f : scale)
        f = in.f32();
    for (float &f : move)
        f = in.f32();
    in.skip(16); // name
    out.resize(size_t(verts));
    for (MeshVertex &v : out) {
        // Each coordinate is one byte, scaled and moved by the frame's values, then by the load
        // transform: an x byte of 10 with scale 0.5 and move -2 gives 3 before scaleX.
        const double x = in.u8(), y = in.u8(), z = in.u8();
        in.skip(1); // normal index
        v.x = float((x * scale[0] + move[0]) * t.scaleX);
        // Y is negated along with its scale, and the lift goes onto z after its scale.
        v.y = float((y * scale[1] + move[1]) * -t.scaleY);
        v.z = float((z * scale[2] + move[2]) * t.scaleZ + t.lift);
    }
}

// Nullptr when read, else why not.
const char *parseMd2(const std::vector<uint8_t> &bytes, const LoadTransform &t, ModelMesh &mesh) {
    if (bytes.size() < headerSize)
        return "file shorter than the header";
    ByteReader in(bytes);
    Counts c;
    // The counts of skins, vertices, texture coordinates and triangles sit at offsets 20, 24, 28
    // and 32, and the frame count at 40.
    in.seek(20);
    c.skins = in.s32();
    c.verts = in.s32();
    c.texCoords = in.s32();
    c.tris = in.s32();
    in.seek(40);
    c.frames = in.s32();
    if (const char *why = countsRefusal(c, bytes.size()))
        return why;
    // Sections are read back to back after the skin names, in the order countsRefusal sums them;
    // the file's own section offsets are not read.
    in.seek(headerSize + skinNameSize * size_t(c.skins));
    std::vector<int16_t> st(2 * size_t(c.texCoords));
    for (int16_t &v : st)
        v = in.s16();
    if (!readTriangles(in, c, st, mesh.triangles))
        return "a triangle names a vertex or texture coordinate out of range";
    mesh.frames.resize(size_t(c.frames));
    for (std::vector<MeshVertex> &frame : mesh.frames)
        readFrame(in, c.verts, t, frame);
    // The counts are set only once everything has been read.
    mesh.numFrames = c.frames;
    mesh.numVerts = c.verts;
    mesh.numTris = c.tris;
    return nullptr;
}

} // namespace

void ModelMesh::clear() {
    triangles.clear();
    frames.clear();
    numFrames = numVerts = numTris = 0;
}

void setLoadTransform(double scaleX, double scaleY, double scaleZ, double lift) {
    loadTransform = {scaleX, scaleY, scaleZ, lift};
}

bool decodeMd2(const std::vector<uint8_t> &bytes, const LoadTransform &transform, ModelMesh &mesh,
               std::string *why) {
    // The mesh is cleared before reading and again on refusal, so a failing file leaves no partial
    // mesh.
    mesh.clear();
    if (const char *refusal = parseMd2(bytes, transform, mesh)) {
        mesh.clear();
        if (why)
            *why = refusal;
        return false;
    }
    return true;
}

int readMd2(ModelMesh &mesh, const char *path, const LoadTransform &transform) {
    mesh.clear();
    std::vector<uint8_t> bytes;
    std::string why;
    // why is filled by whichever step refused, the file read or the decoding, and the refusal is
    // reported under "model".
    if (!platform::readWholeFile(path, platform::NoFileLimit, bytes, &why) ||
        !decodeMd2(bytes, transform, mesh, &why)) {
        platform::reportRefusal("model", path, why);
        return 0;
    }
    return 1;
}

int readMd2(ModelMesh &mesh, const char *path) {
    // Uses the shared transform from setLoadTransform.
    return readMd2(mesh, path, loadTransform);
}

void setAnimation(int slot, int number, const char *name, int first, int last) {
    // An out-of-range slot or number is ignored.
    if (slot < 0 || slot >= AnimatedSlots || number < 0 || number >= AnimationsPerSlot)
        return;
    AnimationRecord &r = animations[slot][number];
    std::memset(r.name, 0, sizeof r.name);
    // The name is zeroed first and copied to at most 15 letters, so it stays terminated; a null
    // name stays empty.
    if (name)
        std::strncpy(r.name, name, sizeof r.name - 1);
    r.first = first;
    r.last = last;
}

// Unknown kinds and animation numbers read as an empty record (frames 0..0).
static const AnimationRecord &animationOf(int kind, int number) {
    // The record is zero-initialised, so first and last are both 0.
    static const AnimationRecord none{};
    if (kind < 0 || kind >= AnimatedSlots || number < 0 || number >= AnimationsPerSlot)
        return none;
    return animations[kind][number];
}

void stepAnimation(int kind, int &frame, int &anim, int &nextAnim) {
    if (session.frameTick == 0)
        frame += 1;
    const AnimationRecord &current = animationOf(kind, anim);
    // For example, attack 102..116 at frame 116 with tick 0 moves to 117 and leaves the range, so
    // the next animation starts at its first frame and nextAnim falls back to stand.
    if (frame > current.last || frame < current.first) {
        frame = animationOf(kind, nextAnim).first;
        anim = nextAnim;
        nextAnim = StandAnimation;
    }
}

void animateActor(int actor) {
    Actor &a = match.actors[actor];
    stepAnimation(a.kind, a.frame, a.anim, a.nextAnim);
}

void animateSeenActors(int viewer) {
    for (int i = 0; i < match.actorCount; ++i) {
        const Actor &a = match.actors[i];
        // The viewer is skipped, and dead actors that are no longer dying stay on their frame.
        if ((a.health > 0 || a.dying) && i != viewer)
            animateActor(i);
    }
}

void fillAnimationTable(int slot) {
    switch (slot) {
    case 0:
    case 1:
    case 2:
        // Slots 0 to 2 share these unnamed ranges.
        setAnimation(slot, 1, nullptr, 0, 39);
        setAnimation(slot, 2, nullptr, 40, 45);
        setAnimation(slot, 3, nullptr, 46, 52);
        setAnimation(slot, 4, nullptr, 52, 56);
        break;
    case 3:
        setAnimation(slot, 1, "stand", 32, 100);
        setAnimation(slot, 2, "run", 1, 30);
        setAnimation(slot, 3, "attack", 102, 116);
        setAnimation(slot, 4, nullptr, 131, 149);
        break;
    case 4:
        setAnimation(slot, 1, "stand", 0, 0);
        setAnimation(slot, 2, "run", 1, 15);
        setAnimation(slot, 3, "attack", 51, 69);
        setAnimation(slot, 4, nullptr, 166, 181);
        break;
    case 5:
        setAnimation(slot, 1, "stand", 0, 0);
        break;
    case 6:
        setAnimation(slot, 1, "stand", 0, 18);
        break;
    // Other slots, and records not set here, keep what was last written, which is zero at start.
    default:
        break;
    }
}
