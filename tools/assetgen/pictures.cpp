// Every picture of the pack: walls, sky box, effects, title, font, the
// launcher's background and the editor's pictures.
#include "assetgen.h"
#include "image.h"
#include "pic_makers.h"

#include <cstdio>

namespace assetgen {

namespace {

// Pairs a file name with a generator that builds the image and encodes it as a 24-bit BMP only
// when the generator is called.
AssetFile bmp(std::string name, Image (*make)()) {
    return {std::move(name), [make] { return encodeBmp24(make()); }};
}

} // namespace

AssetList pictureAssets() {
    AssetList files;
    for (int n = 1; n <= pic::WallCount; ++n) {
        char name[32];
        // Walls are numbered from 1 with two digits, so n = 3 gives "Textures/wall03.bmp".
        std::snprintf(name, sizeof name, "Textures/wall%02d.bmp", n);
        files.push_back({name, [n] { return encodeBmp24(pic::makeWall(n)); }});
    }
    // Each of the six sky slots, 0 to 5, gets a face named through skyFaceName.
    for (int slot = 0; slot < 6; ++slot)
        files.push_back({std::string("Textures/SnowCliff") + pic::skyFaceName(slot) + ".bmp",
                         [slot] { return encodeBmp24(pic::makeSkyFace(slot)); }});
    files.push_back(bmp("Textures/explo.bmp", pic::makeExplosion));
    files.push_back(bmp("Textures/Particle.bmp", pic::makeParticle));
    files.push_back(bmp("Textures/crosshair.bmp", pic::makeCrosshair));
    files.push_back(bmp("Textures/KorvaneL.bmp", pic::makeTitle));
    files.push_back(bmp("BG.bmp", pic::makeLauncherBg));
    // The editor textures are built inline because bmp only accepts a maker that takes no
    // arguments, and makeEditorTex takes an index.
    files.push_back({"tex000.bmp", [] { return encodeBmp24(pic::makeEditorTex(0)); }});
    files.push_back({"tex001.bmp", [] { return encodeBmp24(pic::makeEditorTex(1)); }});
    return files;
}

AssetList fontAssets() {
    // The font is returned apart from pictureAssets, so a caller can include it or leave it out.
    return {bmp("Textures/Font.bmp", pic::makeFontImage)};
}

} // namespace assetgen
