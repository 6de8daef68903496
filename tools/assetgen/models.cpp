// The models of the pack: fighters, carryable objects, weapons, shots and the
// title emblem, each as an MD2 mesh with its skin as PCX and BMP.
#include "assetgen.h"
#include "model_formats.h"
#include "model_parts.h"

namespace assetgen {

AssetList modelAssets() {
    // Each file with the scale and lift the game reads it with.
    struct Job {
        const modeltable::ModelScale &file;
        BuiltModel (*make)();
    };
    namespace mt = modeltable;
    const Job jobs[] = {
        {mt::Player1, makeSoldier},
        {mt::Goblin, makeGoblin},
        {mt::Robot, makeRobot},
        {mt::Hellpig, makeHellpig},
        {mt::Skull, makeSkull},
        {mt::Ball, makeBall},
        {mt::Railgun, [] { return makeHandWeapon(1); }},
        {mt::Gun, [] { return makeHandWeapon(2); }},
        {mt::MachineGun, [] { return makeHandWeapon(3); }},
        {mt::ZoomRifle, [] { return makeHandWeapon(4); }},
        {mt::Rocket, makeRocket},
        {mt::ShotBall, makeShotBall},
        {mt::Logo, makeLogo},
    };
    AssetList files;
    for (const Job &j : jobs) {
        const std::string base = j.file.base;
        const auto model =
            sharedOnce<ModelFileBytes>([j] { return encodeModelFiles(j.make(), j.file); });
        files.push_back({base + ".md2", [model] { return model().md2; }});
        files.push_back({base + ".pcx", [model] { return model().pcx; }});
        files.push_back({base + ".bmp", [model] { return model().bmp; }});
    }
    return files;
}

} // namespace assetgen
