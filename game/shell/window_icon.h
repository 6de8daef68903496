// The game window wears the program's icon, the one its launcher shows.
#pragma once

struct SDL_Window;

// Does nothing when the program has no icon (tests, a build without icons).
void setGameWindowIcon(SDL_Window *window);
