// The map's two block tables and their loader.
#pragma once
#include "mapformat/mapformat.h"

extern BlockTable emptyBlocks;
extern BlockTable fullBlocks;

// Reads the map file into both tables. A file that cannot be opened leaves an
// empty map and says so in a message box.
void loadMap(const char *fileName);
