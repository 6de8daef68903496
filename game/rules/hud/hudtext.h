// The texts of the HUD and of the end-of-match screen, and the glyph layout
// of the bitmap font: pure rules, no drawing.
#pragma once
#include "fontpicture/fontpicture.h"

#include <cstdarg>
#include <string>

struct Actor;

constexpr int TextBufferSize = 1024; // 1023 characters and the terminator
constexpr int FontLists = 256;
// Opacity of a font texel from its colour.
unsigned char fontTexelAlpha(unsigned char r, unsigned char g, unsigned char b);

// Formats into buffer (at most 1023 characters); false when the text was cut
// or could not be formatted (the buffer then holds what fits, or nothing).
bool formatText(char (&buffer)[TextBufferSize], const char *format, va_list args);

// A UTF-8 text in the font's letters: accented Latin letters lose their
// accents, anything else the font lacks reads as '?'.
std::string fontText(const std::string &utf8);

std::string healthLine(double health);
std::string energyLine(int energy);
std::string fragLine(int frags);
// Frags shown for an actor: its own, or its team's counter with teams on.
int hudFragCount(const Actor &a, bool teams, const int *teamCounters, int teamCount);

// Display list (from the font base) that draws character code k in a set;
// sets above 1 are taken as 1, below 0 as 0.
int clampTextSet(int set);
int glyphList(unsigned char code, int set);

// Texture window of font list n: left s, top t, width and height.
struct GlyphWindow {
    double left, top, width, height;
};
GlyphWindow glyphWindow(int n);

// End-of-match winner line: "Le joueur N Gagne !!" or "L'equipe N Gagne !!".
std::string winnerLine(bool teams, int winner);
// The actor whose model stands for the winner on the end-of-match screen.
int winnerModelActor(bool teams, int winner, const Actor *table, int count);
// The winner's "stand" step: one frame on the frames where tick is 0, kept
// within first..last.
int stepStandFrame(int frame, int tick, int first, int last);
