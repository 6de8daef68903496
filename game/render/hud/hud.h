// HUD and crosshair.
#pragma once

void drawHud();
void drawCrosshair();
