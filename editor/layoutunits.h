// Pixel sizes of the layout units and twips the main window's controls are placed in.
#pragma once

#include "viewmath.h"

#include <QRect>
#include <cmath>

namespace mapper {

constexpr double PixelsPerLayoutUnit = TwipsPerLayoutUnit / TwipsPerPixel;

inline int tw(int twips) {
    return int(std::lround(twips / TwipsPerPixel));
}
inline int lu(double units) {
    return int(std::lround(units * PixelsPerLayoutUnit));
}
inline QRect units(double left, double top, double width, double height) {
    return QRect(lu(left), lu(top), lu(width), lu(height));
}

} // namespace mapper
