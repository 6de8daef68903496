// The launch sequence of the launcher's "&GO".
#pragma once
#include <functional>

// Without ownLevel (a game that joins another's match) the first level of
// Config.cfg is not loaded: the host says which level to play.
void startGame(int playersIndex, int resolutionIndex, int displayIndex,
               const std::function<void()> &hideLauncher, bool ownLevel = true);
