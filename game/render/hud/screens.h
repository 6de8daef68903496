// Title, waiting and end-of-match screens.
#pragma once
#include "render/scene/scene.h"

// The screens draw what the rules' screen steps (rules/hud/screen_steps.h)
// have turned; the title frame draws nothing before the assets are ready.
void drawTitleFrame(const ScreenState &screen);
void drawWaitingOverlay(const ScreenState &screen);
// What the waiting overlay asks for: a jump starts the match at the desk
// that runs it; a joined game waits for its host.
extern const char *waitingPrompt;
// The line under a decided match: a joiner's game does not restart it.
extern const char *endPrompt;
void drawMatchOverScreen(const ScreenState &screen);
// A line of text across the bottom of the title: joining, or why not.
void drawNoticeLine(const char *text);
