// Every picture of the pack but the font: walls, sky box, effects, title,
// the launcher's background and the editor's pictures.
#include "assetgen.h"
#include "image.h"
#include "pic_makers.h"

#include <cstdio>

namespace assetgen {

void makePictures(const std::string &outDir) {
    const std::string tex = outDir + "/Textures/";
    for (int n = 1; n <= pic::WallCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "wall%02d.bmp", n);
        writeBmp24(tex + name, pic::makeWall(n));
    }
    for (int slot = 0; slot < 6; ++slot)
        writeBmp24(tex + "SnowCliff" + pic::skyFaceName(slot) + ".bmp", pic::makeSkyFace(slot));
    writeBmp24(tex + "explo.bmp", pic::makeExplosion());
    writeBmp24(tex + "Particle.bmp", pic::makeParticle());
    writeBmp24(tex + "crosshair.bmp", pic::makeCrosshair());
    writeBmp24(tex + "KorvaneL.bmp", pic::makeTitle());
    writeBmp24(outDir + "/BG.bmp", pic::makeLauncherBg());
    writeBmp24(outDir + "/tex000.bmp", pic::makeEditorTex(0));
    writeBmp24(outDir + "/tex001.bmp", pic::makeEditorTex(1));
}

} // namespace assetgen
