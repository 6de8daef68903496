// The square from (-1, -1) to (1, 1) in the plane z = 0 of the current
// matrices, with the bound texture spread once over it.
#pragma once

void drawUnitQuad();
