// What the font picture's maker (assetgen) and its reader (the game's HUD
// text) must agree on. Plain numbers only: no graphics library here.
#pragma once

// The font picture is its own mask: black is clear, a texel whose brightest
// channel reaches this level (the glyphs' dark outline) or more is opaque.
inline constexpr int FontOutlineLevel = 32;
