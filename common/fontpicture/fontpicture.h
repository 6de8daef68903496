// What the font picture's maker (assetgen) and its reader (the game's HUD
// text) must agree on. Plain numbers only: no graphics library here.
#pragma once

// The font picture is its own mask: black is clear, a texel whose brightest
// channel reaches this level (the glyphs' dark outline) or more is opaque.
inline constexpr int FontOutlineLevel = 32;

// The picture is a grid of 16 x 8 cells. A glyph's window is its own cell
// across and 0.12 of the picture down from the cell's top; it is drawn as a
// rectangle as wide as the advance, so no window shows a neighbour's ink and
// letters can fill the advance.
inline constexpr int FontColumns = 16, FontRows = 8;
inline constexpr double FontWindowHeight = 0.12;
inline constexpr int GlyphAdvance = 14;   // text units from one pen position to the next
inline constexpr int GlyphUnitsHigh = 16; // text units the window is drawn high
