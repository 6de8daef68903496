// The bitmap font: display lists of the glyphs, and texts drawn with them.
#pragma once

extern unsigned int fontBase; // first of the font's 256 display lists

void buildFont();
// Draws a printf-style text at (x, y) in text units; false when the text was
// longer than the 1023-character buffer and has been cut.
bool printText(int x, int y, int set, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
