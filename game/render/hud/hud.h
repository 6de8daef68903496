// HUD and crosshair.
#pragma once
#include "render/scene/scene.h"

// The viewer's lines, the screen of the state the game is in, and the death notice.
void drawHud(const Scene &scene);
void drawCrosshair();
// A network game's lines at the top left, and the line typed at the bottom.
void drawChat(const Scene &scene);
// The scoreboard over the view, while Tab is held.
void drawScoreboard(const Scene &scene);
