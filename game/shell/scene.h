// What the renderer is handed, built from the game's state: the local rules',
// which a joined game fills from its host's snapshots.
#pragma once
#include "render/scene/scene.h"

// A view's scene: the fighters, shots and effects as they are, the viewer's
// HUD values and weapon, the screens' state.
Scene sceneOf(const View &view);
// The screens' state alone (the title, the end of a match).
ScreenState screenState();
