// HUD and crosshair.
#pragma once

void drawHud();
void drawCrosshair();
// The scoreboard over the view, while Tab is held.
void drawScoreboard();
