// The picture makers, one function a picture, so tests can look at each.
#pragma once
#include "image.h"

namespace assetgen::pic {

constexpr int WallCount = 12;
constexpr int WallSize = 256;
// Wall texture n (1..12): brick, stone, metal plates, wood, tech panel, rock,
// tiles, crate, grass, lava, marble, water. Every one wraps seamlessly.
Image makeWall(int n);

constexpr int SkySize = 512;
// Sky box face by slot 0..5: Back, Front, Bottom, Top, Left, Right.
Image makeSkyFace(int slot);
const char *skyFaceName(int slot); // "Back", "Front", ...
// The point of the sky box (half sizes 200, 100, 200, centred on the origin)
// that the game draws at texture coordinate (s, t) of face slot.
void skyFacePoint(int slot, float s, float t, float out[3]);

Image makeExplosion();
Image makeParticle();
Image makeCrosshair();
Image makeTitle();          // "KORVANE" on black, drawn additively over the logo
Image makeLauncherBg();     // tiled behind the launcher's controls
Image makeEditorTex(int n); // 0 or 1: the editor's 3D window pictures

// The font picture: 16 x 8 cells of codes 32..159, red glyphs on black.
constexpr int FontSize = 256;
Image makeFontImage();

} // namespace assetgen::pic
