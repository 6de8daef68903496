// Title, waiting and end-of-match screens.
#pragma once
void drawTitleFrame();
void drawWaitingOverlay();
void drawMatchOverScreen();
