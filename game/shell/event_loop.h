// The game window's event loop.
#pragma once

union SDL_Event;

// One event of the game window; true when it asks for a frame.
bool handleEvent(const SDL_Event &e);
// Event loop of the game window; returns when the quit message arrives.
void runGameLoop();
