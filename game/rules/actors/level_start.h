// A level's start, at launch, at every restart and on a server.
#pragma once

// Loads the current level of the list: its row, map, weapons and match files,
// the match afresh, the camera put back above the map.
void loadLevel();
