// Where the game is (title, waiting, playing, match over), what the launcher
// chose, and the frame counters the rules step by.
#pragma once

enum GameState { Launcher = 1, Playing = 2, Waiting = 3, MatchOver = 4, Title = 5 };

extern int gameState;
extern int playerCount;
extern int screenWidth;
extern int screenHeight;
extern bool fullScreen;
extern bool assetsReady;
extern bool hudInPlay; // the HUD during play, turned by the Ctrl key
extern int playTick;
extern int frameTick;
// Degrees; turned by the title frame (+1) and the end-of-match screen (+3).
extern float titleAngle;

void advanceTick(int &tick); // 0..5 then back to 0
