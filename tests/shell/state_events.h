// The four inputs that move the game between its states, sent as a player
// would: for the tables of the shell's state tests.
#pragma once
#include "shell/input.h"

enum Event { Right, F1, P, Space };

inline void sendEvent(Event e) {
    switch (e) {
    case Right:
        rightButtonDown();
        break;
    case F1:
        keyDown(VkF1);
        break;
    case P:
        keyDown(VkP);
        break;
    case Space:
        keyDown(VkSpace);
        break;
    }
}
