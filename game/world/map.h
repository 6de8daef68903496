// The map's two block tables and their loader.
#pragma once

constexpr int MaxBlocks = 99;

struct Face {
    int texture;
    int motion;
    int spare;
};

struct Block {
    double X1, Y1, Z1, X2, Y2, Z2;
    Face faces[7]; // faces 1..6; 0 unused
};

struct BlockTable {
    double count;
    Block slots[MaxBlocks + 1]; // slots 1..99; 0 unused
};

extern BlockTable emptyBlocks;
extern BlockTable fullBlocks;

void loadMap(const char *fileName);
