// F4: the picture of the game window as a binary PPM file.
#pragma once

// Writes the drawing area (width x height, the game's resolution, read from
// the colour buffer that OpenGL reads by default) to fileName. A file that cannot be
// created, or a picture too large to hold, leaves nothing written and the game
// running.
void saveScreenshot(const char *fileName, int width, int height);
