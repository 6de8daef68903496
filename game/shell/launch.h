// The launch sequence of the launcher's "&GO".
#pragma once
#include <functional>

void startGame(int playersIndex, int resolutionIndex, int displayIndex,
               const std::function<void()> &hideLauncher);
