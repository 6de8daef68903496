// A level's start, at launch, at every restart and on a server.
#pragma once

struct LevelEntry;

// Loads the current level of the list: its row, map, weapons and match files,
// the match afresh, the camera put back above the map.
void loadLevel();

// The same for a level given by its row's gravity, teams and fog and by file
// names, which may be longer than a row's (a level played from outside the list).
void loadLevel(const LevelEntry &row, const char *mapFile, const char *matchFile,
               const char *weaponsFile);
