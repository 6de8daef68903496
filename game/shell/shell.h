// Game shell: states, the frame with its views, level loading.
#pragma once
#include "platform/platform.h"
#include "render/camera/camera.h"
#include "rules/actors/level_start.h"
#include "rules/session/session.h"

using platform::postQuit;
using platform::quitRequested;

// Frame and level flow.
void gameFrame();
void frameDispatch();
void restartLevel();
void shutdownGame();
// The frame's passes: the title screen, one view (rules steps, drawing, HUD,
// present), and the HUD with the end-of-match screen's step.
void titleScreenPass();
void viewPass(const ViewRect &rect);
// The view of a joined game's own copy of the match, which the rules do not
// step: animation frames and death spheres are shown as they are.
struct MatchState;
namespace net {
struct ShownMatch;
}
void shownViewPass(const ViewRect &rect, net::ShownMatch &shown);
void hudPass();

// The views' parts of a w x h window: the whole of it for one player, the
// lower and upper strips for two.
ViewRect wholeViewRect(int w, int h);
ViewRect lowerViewRect(int w, int h);
ViewRect upperViewRect(int w, int h);
// The view from an actor's eyes (an actor out of the table: player 1's).
View viewFrom(int actor, const ViewRect &rect);
View viewFrom(const MatchState &shown, int actor, const ViewRect &rect);
