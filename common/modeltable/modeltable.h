// The sizes the game and the asset generator must agree on: the scale and
// lift each model file's vertices get when the game reads them (assetgen
// stores every vertex so that it comes out at the intended size), and the
// body sizes of the character kinds (the models are built to them, actors are
// placed and collide by them). Plain numbers only: no graphics library here.
#pragma once

namespace modeltable {

struct ModelScale {
    const char *base; // path in the run folder without ".md2", ".pcx", ".bmp"
    double scale;     // every axis is multiplied by it
    double lift;      // then added to the height
};

inline constexpr ModelScale Player1{"model/player/player1", 0.02, 0};
inline constexpr ModelScale Goblin{"model/player/goblin", 0.02, 0};
inline constexpr ModelScale Robot{"model/player/robot", 0.484, -0.5};
inline constexpr ModelScale Hellpig{"model/player/hellpig", 0.3, -0.25};
inline constexpr ModelScale Skull{"model/objet/tetedemort", 0.02, 0};
inline constexpr ModelScale Ball{"model/objet/boul", 0.002, 0};
inline constexpr ModelScale Railgun{"model/wearpon/m_rail", 0.02, 0};
inline constexpr ModelScale Gun{"model/wearpon/m_gun", 0.02, 0};
inline constexpr ModelScale MachineGun{"model/wearpon/m_mitrail", 0.02, 0};
inline constexpr ModelScale ZoomRifle{"model/wearpon/m_zoom", 0.02, 0};
inline constexpr ModelScale Rocket{"model/wearpon/roquette", 0.02, 0};
inline constexpr ModelScale ShotBall{"model/wearpon/ball", 0.02, 0};
inline constexpr ModelScale Logo{"Model/objet/logo", 0.005, 0};

// A character kind's body around its position: half its width across, how
// far its feet reach below the position and its head above it.
struct KindSize {
    double halfWidth;
    double footDepth;
    double headHeight;
};

constexpr int KindCount = 7;
// Kinds 0 and 1 the soldier (player 1 and 2), 2 the goblin, 3 the robot,
// 4 the hellpig, 5 the skull, 6 the ball.
inline constexpr KindSize Kinds[KindCount] = {
    {0.3, 0.48, 0.48}, {0.3, 0.48, 0.48},  {0.4, 0.48, 0.48},   {0.4, 0.5, 0.3},
    {0.4, 0.27, 0.25}, {0.13, 0.01, 0.26}, {0.408, 0.32, 0.32},
};

} // namespace modeltable
