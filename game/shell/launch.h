// The launch sequence of the launcher's "&GO".
#pragma once
#include <functional>

// Without ownLevel (a game that joins another's match) the chosen level of
// Config.cfg is not loaded: the host says which level to play.
void startGame(int playersIndex, int resolutionIndex, int displayIndex,
               const std::function<void()> &hideLauncher, bool ownLevel = true);

// The index in the level list a match starts with: the chosen level,
// counted from 1, or the first when the list has no such level.
int startLevelIndex(int chosen, int levelCount);
