// Title, waiting and end-of-match screens.
#pragma once

// Degrees; turned by the title frame (+1) and the end-of-match screen (+3).
extern float titleAngle;

void drawTitleFrame();
void drawWaitingOverlay();
void drawMatchOverScreen();
