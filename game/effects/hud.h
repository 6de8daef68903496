// Bitmap font, HUD and crosshair.
#pragma once

void buildFont();
void printText(int x, int y, int set, const char *format, ...);
void drawHud();
void drawCrosshair();
