// What the renderer is handed, built from the game's state: the local rules',
// or a joined game's own copy of its host's match.
#pragma once
#include "render/scene/scene.h"

struct MatchState;
struct Effects;

// A view's scene: the fighters, shots and effects as they are, the viewer's
// HUD values and weapon, the screens' state.
Scene sceneOf(const View &view);
// The same from a given match, its effects and its game state.
Scene sceneFrom(const View &view, const MatchState &shown, const Effects &rings, int gameState);
// The screens' state alone (the title, the end of a match).
ScreenState screenState();
ScreenState screenStateOf(const MatchState &shown, int gameState);
