// The walkable-point test and the small geometry helpers.
#pragma once

struct BlockTable;

bool walkable(double x, double y, double z);
// The same test on given tables (walkable.cpp), for tools that check a map
// without loading it into the game's own tables.
bool walkableIn(const BlockTable &empty, const BlockTable &full, double x, double y, double z);
double distance(double x1, double y1, double z1, double x2, double y2, double z2);
bool overlap(double ax, double ay, double az, double bx, double by, double bz, double rx, double ry,
             double rz);
double absValue(double v);
double heading(double x1, double z1, double x2, double z2);
