// Which file fills which slot, with each model's scale and lift, in loading order.
#include "render/assets/catalogue.h"

#include "modeltable/modeltable.h"
#include "platform/launchsteps.h"
#include "render/assets/aheadqueue.h"
#include "render/assets/upload.h"
#include "rules/world/face_coords.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

// GL texture names by slot, filled through uploadAhead from the pictures read ahead.
unsigned int generalTextures[GeneralTextureCount];
unsigned int skyTextures[SkyTextureCount];
unsigned int characterTextures[CharacterSlots];
unsigned int itemTextures[ItemSlots];
unsigned int logoTexture[1];
// Each slot's mesh and skin, copied in by loadModel; the logo's are copied in by loadAssets.
ModelSlot characterModels[CharacterSlots];
ModelSlot itemModels[ItemSlots];
ModelSlot logoModel;

namespace {
namespace mt = modeltable;
// The catalogue's record for one slot: its model's file base, scale and lift, taken from the model
// table.
constexpr ModelFile inSlot(int slot, const mt::ModelScale &m) {
    return {slot, m.base, m.scale, m.lift};
}
} // namespace

// Slots 0 and 1 both use Player1's files; PackAhead reads those files once, and loadModel copies
// them into each slot.
const ModelFile characterFiles[CharacterFileCount] = {
    inSlot(0, mt::Player1), inSlot(1, mt::Player1), inSlot(2, mt::Goblin), inSlot(3, mt::Robot),
    inSlot(4, mt::Hellpig), inSlot(5, mt::Skull),   inSlot(6, mt::Ball),
};

// Shots 2 to 4 share ShotBall, so its three files are queued and read only once.
const ModelFile itemFiles[ItemFileCount] = {
    inSlot(heldWeaponSlot(1), mt::Railgun),    inSlot(heldWeaponSlot(2), mt::Gun),
    inSlot(heldWeaponSlot(3), mt::MachineGun), inSlot(heldWeaponSlot(4), mt::ZoomRifle),
    inSlot(shotSlot(1), mt::Rocket),           inSlot(shotSlot(2), mt::ShotBall),
    inSlot(shotSlot(3), mt::ShotBall),         inSlot(shotSlot(4), mt::ShotBall),
};

const ModelFile logoFile = inSlot(0, mt::Logo);

namespace {

// Entry i of this table fills generalTextures[i], and generalParts[i] names its timing part.
const char *const generalFiles[GeneralTextureCount] = {
    "Textures/explo.bmp",  "Textures/Particle.bmp",  "Textures/KorvaneL.bmp",
    "Textures/Font.bmp",   "Textures/crosshair.bmp", "Textures/wall01.bmp",
    "Textures/wall02.bmp", "Textures/wall03.bmp",    "Textures/wall04.bmp",
    "Textures/wall05.bmp", "Textures/wall06.bmp",    "Textures/wall07.bmp",
    "Textures/wall08.bmp", "Textures/wall09.bmp",    "Textures/wall10.bmp",
    "Textures/wall11.bmp", "Textures/wall12.bmp",
};

// The part of the launch each general slot belongs to, for its timing.
const char *const generalParts[GeneralTextureCount] = {
    "effects", "effects", "title", "font",  "effects", "walls", "walls", "walls", "walls",
    "walls",   "walls",   "walls", "walls", "walls",   "walls", "walls", "walls",
};

const char *const skyFiles[SkyTextureCount] = {
    "Textures/SnowCliffBack.bmp", "Textures/SnowCliffFront.bmp", "Textures/SnowCliffBottom.bmp",
    "Textures/SnowCliffTop.bmp",  "Textures/SnowCliffLeft.bmp",  "Textures/SnowCliffRight.bmp",
};

std::string withExtension(const char *base, const char *ext) {
    return std::string(base) + ext;
}

// The same scale on all three axes, with the model's lift.
LoadTransform transformOf(const ModelFile &f) {
    return {f.scale, f.scale, f.scale, f.lift};
}

// Files of the pack read and decoded ahead on worker threads, each file once
// however many slots it fills; the main thread only uploads and copies.
struct PictureAhead {
    // path is the key that find and ready search by. The worker sets read and why, and builds
    // levels only after a successful read.
    std::string path;
    bool read = false;
    std::string why; // the reader's reason when not read
    BmpPicture picture;
    std::vector<MipLevel> levels;
};
struct SkinAhead {
    std::string path;
    bool read = false;
    // True when the worker already built the padded rgba picture, which adoptSkin then copies; it
    // stays false when the read failed or skinExpandsWithoutGl refused.
    bool expanded = false;
    SkinImage skin;
};
struct MeshAhead {
    std::string path;
    // Stored when the piece is queued, so the worker reads the mesh with this transform.
    LoadTransform transform;
    ModelMesh mesh;
};

class PackAhead {
  public:
    // Bits, combined with | as startReadingAhead does.
    enum Parts { Assets = 1, Fighters = 2 };

    // Pieces are queued in the order the loading steps later ask for them: general, sky, logo,
    // items, then fighters. Workers therefore tend to start each file before the main thread waits
    // on it.
    explicit PackAhead(int parts) {
        if (parts & Assets) {
            for (const char *f : generalFiles)
                addPicture(f);
            for (const char *f : skyFiles)
                addPicture(f);
            // The logo reads its picture first, then its mesh and skin.
            addPicture(withExtension(logoFile.base, ".bmp"));
            addMesh(withExtension(logoFile.base, ".md2"), transformOf(logoFile));
            addSkin(withExtension(logoFile.base, ".pcx"));
            for (const ModelFile &f : itemFiles)
                addModel(f);
        }
        if (parts & Fighters)
            for (const ModelFile &f : characterFiles)
                addModel(f);
        // Each queued lambda holds a reference to its entry in the deques, which stay in place for
        // the pack's life.
        queue_ =
            std::make_unique<AheadQueue>(std::move(pieces_), AheadQueue::workersForThisMachine());
    }
    // The queue goes first: no worker may outlive what it fills.
    ~PackAhead() { queue_.reset(); }

    // Each blocks until the file's piece has run, either on a worker or, when none has claimed it,
    // on the calling thread.
    const PictureAhead &picture(const std::string &path) { return ready(pictures_, path); }
    const SkinAhead &skin(const std::string &path) { return ready(skins_, path); }
    const MeshAhead &mesh(const std::string &path) { return ready(meshes_, path); }

  private:
    // piece is the index of the entry's job in pieces_, the index handed to waitFor.
    template <class T> struct Entry {
        explicit Entry(size_t p) : piece(p) {}
        T value;
        size_t piece;
    };

    template <class T> T *find(std::deque<Entry<T>> &list, const std::string &path) {
        for (Entry<T> &e : list)
            if (e.value.path == path)
                return &e.value;
        return nullptr;
    }
    template <class T> const T &ready(std::deque<Entry<T>> &list, const std::string &path) {
        for (Entry<T> &e : list)
            if (e.value.path == path) {
                queue_->waitFor(e.piece);
                return e.value;
            }
        // Only files listed above are asked for.
        std::abort();
    }
    // The entry's piece index is the size of pieces_ before its job is pushed. The caller must
    // therefore push exactly one job right after each add.
    template <class T> T &add(std::deque<Entry<T>> &list, const std::string &path) {
        list.emplace_back(pieces_.size());
        list.back().value.path = path;
        return list.back().value;
    }

    // A path already queued is skipped, so a picture that fills two slots is read and decoded
    // once.
    void addPicture(const std::string &path) {
        if (find(pictures_, path))
            return;
        PictureAhead &p = add(pictures_, path);
        // Captures p by reference; the deque keeps it in place as later entries are added.
        pieces_.push_back([&p] {
            p.read = readBmpFile(p.path.c_str(), p.picture, &p.why);
            if (p.read)
                p.levels = buildMipChain(p.picture.rgb.get(), p.picture.width, p.picture.height);
        });
    }
    void addSkin(const std::string &path) {
        if (find(skins_, path))
            return;
        SkinAhead &s = add(skins_, path);
        pieces_.push_back([&s] {
            s.read = readPcxSkin(s.skin, s.path.c_str());
            // Expanded on the worker only when that needs no GL; otherwise adoptSkin expands it on
            // the main thread.
            if (s.read && skinExpandsWithoutGl(s.skin)) {
                expandSkin(s.skin);
                s.expanded = true;
            }
        });
    }
    void addMesh(const std::string &path, const LoadTransform &t) {
        if (find(meshes_, path)) // every model file has one scale in the catalogue
            return;
        MeshAhead &m = add(meshes_, path);
        m.transform = t;
        pieces_.push_back([&m] { readMd2(m.mesh, m.path.c_str(), m.transform); });
    }
    // Skin, mesh, then picture: the order in which loadModel asks for them.
    void addModel(const ModelFile &f) {
        addSkin(withExtension(f.base, ".pcx"));
        addMesh(withExtension(f.base, ".md2"), transformOf(f));
        addPicture(withExtension(f.base, ".bmp"));
    }

    // deques: entries stay where they are while the list grows
    std::deque<Entry<PictureAhead>> pictures_;
    std::deque<Entry<SkinAhead>> skins_;
    std::deque<Entry<MeshAhead>> meshes_;
    std::vector<std::function<void()>> pieces_;
    std::unique_ptr<AheadQueue> queue_;
};

// Started by the launch as early as it can; each loading step takes its part.
std::unique_ptr<PackAhead> launchAhead;

// The pack read ahead for a loading step: the launch's, or one of its own.
PackAhead &aheadFor(std::unique_ptr<PackAhead> &own, PackAhead::Parts part) {
    // The launch's pack, once started, holds both parts, and own stays empty. Otherwise a pack of
    // this part alone is built, living in own until the loading step returns.
    if (launchAhead)
        return *launchAhead;
    own = std::make_unique<PackAhead>(part);
    return *own;
}

void uploadAhead(unsigned int *table, int slot, const PictureAhead &p) {
    // A picture that could not be read is not uploaded; pictureMissing gets its path and the
    // reader's reason.
    if (!p.read) {
        pictureMissing(p.path.c_str(), p.why);
        return;
    }
    uploadPicture(table, slot, p.picture.rgb.get(), p.picture.width, p.picture.height, &p.levels);
}

// A fresh array that the slot owns; a null source stays null, so a missing buffer is kept as
// missing.
uint8_t *copyOf(const uint8_t *from, size_t size) {
    if (!from)
        return nullptr;
    uint8_t *to = new uint8_t[size];
    std::memcpy(to, from, size);
    return to;
}

// As readPcxSkin then expandSkin on the slot's own record: a skin that could
// not be read leaves the record's size as it was.
void adoptSkin(SkinImage &slot, const SkinAhead &s) {
    // The file name is copied, cut to the record's size, even when the read failed.
    std::snprintf(slot.fileName, sizeof slot.fileName, "%s", s.path.c_str());
    if (s.read) {
        const size_t count = size_t(s.skin.width) * size_t(s.skin.height);
        delete[] slot.indices;
        delete[] slot.palette;
        slot.indices = copyOf(s.skin.indices, count);
        slot.palette = copyOf(s.skin.palette, 768);
        slot.width = s.skin.width;
        slot.height = s.skin.height;
    }
    // A skin the worker did not expand is expanded here, on the main thread, from the slot's own
    // record.
    if (!s.expanded) {
        expandSkin(slot);
        return;
    }
    delete[] slot.rgba;
    // Padded width times padded height times four bytes per pixel: a 256 by 256 skin copies 262144
    // bytes.
    slot.rgba = copyOf(s.skin.rgba, size_t(s.skin.paddedWidth) * s.skin.paddedHeight * 4);
    slot.paddedWidth = s.skin.paddedWidth;
    slot.paddedHeight = s.skin.paddedHeight;
}

// Skin first (for its size), then the mesh, then the texture picture.
void loadModel(PackAhead &ahead, ModelSlot &slot, unsigned int *textures, const ModelFile &f) {
    setLoadTransform(f.scale, f.scale, f.scale, f.lift);
    adoptSkin(slot.skin, ahead.skin(withExtension(f.base, ".pcx")));
    // The mesh is copied out of the pack, so the slot keeps it after the pack is dropped.
    slot.mesh = ahead.mesh(withExtension(f.base, ".md2")).mesh;
    uploadAhead(textures, f.slot, ahead.picture(withExtension(f.base, ".bmp")));
}

} // namespace

void startReadingAhead() {
    // Both parts at once, and only the first call starts it; each later loading step then takes
    // its files from this pack.
    if (!launchAhead)
        launchAhead = std::make_unique<PackAhead>(PackAhead::Assets | PackAhead::Fighters);
}

void loadAssets() {
    std::unique_ptr<PackAhead> own;
    PackAhead &ahead = aheadFor(own, PackAhead::Assets);
    for (int i = 0; i < GeneralTextureCount; ++i) {
        // Each general slot's mark follows its upload, so a part's time includes any wait for its
        // files.
        uploadAhead(generalTextures, i, ahead.picture(generalFiles[i]));
        platform::markLaunchStep(generalParts[i]);
    }
    for (int i = 0; i < SkyTextureCount; ++i)
        uploadAhead(skyTextures, i, ahead.picture(skyFiles[i]));
    platform::markLaunchStep("sky");
    // The logo takes its picture, then its mesh, then its skin: the order its pieces were queued
    // in.
    setLoadTransform(logoFile.scale, logoFile.scale, logoFile.scale, logoFile.lift);
    uploadAhead(logoTexture, logoFile.slot, ahead.picture(withExtension(logoFile.base, ".bmp")));
    logoModel.mesh = ahead.mesh(withExtension(logoFile.base, ".md2")).mesh;
    adoptSkin(logoModel.skin, ahead.skin(withExtension(logoFile.base, ".pcx")));
    platform::markLaunchStep("logo");
    for (const ModelFile &f : itemFiles)
        loadModel(ahead, itemModels[f.slot], itemTextures, f);
    // Built before the items' mark, so its time counts toward the items part.
    buildSineTables();
    platform::markLaunchStep("items");
}

void loadCharacterModels() {
    std::unique_ptr<PackAhead> own;
    PackAhead &ahead = aheadFor(own, PackAhead::Fighters);
    for (const ModelFile &f : characterFiles) {
        loadModel(ahead, characterModels[f.slot], characterTextures, f);
        // Each slot's animation table is filled right after its model is in.
        fillAnimationTable(f.slot);
    }
    // Dropping the pack joins its workers and frees every file read ahead, while the slots keep
    // their own copies; the join's time falls into the fighters part.
    launchAhead.reset(); // the last step of the launch's loading
    platform::markLaunchStep("fighters");
}
