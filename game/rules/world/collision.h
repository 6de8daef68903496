// The walkable-point test and the small geometry helpers.
#pragma once
#include "mapformat/walkable.h"

// The map format's test on the game's own tables.
bool walkable(double x, double y, double z);
double distance(double x1, double y1, double z1, double x2, double y2, double z2);
bool overlap(double ax, double ay, double az, double bx, double by, double bz, double rx, double ry,
             double rz);
double absValue(double v);
double heading(double x1, double z1, double x2, double z2);
