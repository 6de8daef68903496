// Keyboard and mouse buttons into player 1's controls and immediate actions.
#pragma once
#include "shell/controls.h"

// Virtual-key codes of the key table.
enum VirtualKey {
    VkBackspace = 0x08,
    VkTab = 0x09,
    VkReturn = 0x0D,
    VkControl = 0x11,
    VkEscape = 0x1B,
    VkSpace = 0x20,
    VkLeft = 0x25,
    VkUp = 0x26,
    VkRight = 0x27,
    VkDown = 0x28,
    VkA = 0x41,
    VkG = 0x47,
    VkM = 0x4D,
    VkP = 0x50,
    VkQ = 0x51,
    VkR = 0x52,
    VkT = 0x54,
    VkY = 0x59,
    VkF1 = 0x70,
    VkF4 = 0x73
};

void keyDown(int vk);
void keyUp(int vk);
// Text the keyboard typed (UTF-8), for the line said in a network game.
void textTyped(const char *utf8);
void leftButtonDown();
void leftButtonUp();
void rightButtonDown();
