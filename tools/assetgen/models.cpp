// The models of the pack: fighters, carryable objects, weapons, shots and the
// title emblem, each as an MD2 mesh with its skin as PCX and BMP.
#include "assetgen.h"
#include "model_formats.h"
#include "model_parts.h"


namespace assetgen {

AssetList modelAssets() {
    // Scale and lift match the ones the game applies when it reads each file.
    struct Job {
        const char *base;
        LoadTransform lt;
        BuiltModel (*make)();
    };
    const Job jobs[] = {
        {"model/player/player1", {0.02, 0}, makeSoldier},
        {"model/player/goblin", {0.02, 0}, makeGoblin},
        {"model/player/robot", {0.484, -0.5}, makeRobot},
        {"model/player/hellpig", {0.3, -0.25}, makeHellpig},
        {"model/objet/tetedemort", {0.02, 0}, makeSkull},
        {"model/objet/boul", {0.002, 0}, makeBall},
        {"model/wearpon/m_rail", {0.02, 0}, [] { return makeHandWeapon(1); }},
        {"model/wearpon/m_gun", {0.02, 0}, [] { return makeHandWeapon(2); }},
        {"model/wearpon/m_mitrail", {0.02, 0}, [] { return makeHandWeapon(3); }},
        {"model/wearpon/m_zoom", {0.02, 0}, [] { return makeHandWeapon(4); }},
        {"model/wearpon/roquette", {0.02, 0}, makeRocket},
        {"model/wearpon/ball", {0.02, 0}, makeShotBall},
        {"Model/objet/logo", {0.005, 0}, makeLogo},
    };
    AssetList files;
    for (const Job &j : jobs) {
        const std::string base = j.base;
        const auto model = sharedOnce<ModelFileBytes>([j, base] { return encodeModelFiles(base, j.make(), j.lt); });
        files.push_back({base + ".md2", [model] { return model().md2; }});
        files.push_back({base + ".pcx", [model] { return model().pcx; }});
        files.push_back({base + ".bmp", [model] { return model().bmp; }});
    }
    return files;
}

} // namespace assetgen
