// Where the game is (title, waiting, playing, match over), what the launcher
// chose, and the frame counters the rules step by.
#pragma once

enum GameState { Launcher = 1, Playing = 2, Waiting = 3, MatchOver = 4, Title = 5 };

struct Session {
    int gameState = Launcher;
    // The launcher's choices.
    int playerCount = 1;
    int screenWidth = 800;
    int screenHeight = 600;
    bool fullScreen = false;
    bool assetsReady = false;
    bool hudInPlay = true;        // the HUD during play, turned by the Ctrl key
    bool scoreboardShown = false; // while Tab is held
    int playTick = 0;
    int frameTick = 0;
    // Degrees; turned by the title frame (+1) and the end-of-match screen (+3).
    float titleAngle = 0;
};

extern Session session;

// Back to the values at launch. The game itself never calls it: the session
// runs from launch to exit, through every level (restart only sets the state).
void resetSession();

void advanceTick(int &tick); // 0..5 then back to 0
