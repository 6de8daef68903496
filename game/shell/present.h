// Full screen on today's desktops: the game draws its frame at the chosen
// size off screen, then shows it scaled to the largest size the screen
// holds, its proportions kept, centred on black and linearly filtered.
#pragma once

struct SDL_Window;

struct FitRect {
    int x, y, width, height;
};
// The largest rectangle of the picture's proportions inside the screen, centred.
FitRect fitInside(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);

// Makes an off-screen frame of this size the one the game draws into; false
// where the driver has no framebuffer objects (the game then draws on screen).
bool startOffscreen(int width, int height);
bool offscreenActive();
// Shows the off-screen frame in the window and presents it; the game goes on
// drawing off screen.
void presentOffscreen(SDL_Window *window);
