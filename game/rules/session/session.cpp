#include "rules/session/session.h"

int gameState = Launcher;
int playerCount = 1;
int screenWidth = 800;
int screenHeight = 600;
bool fullScreen = false;
bool assetsReady = false;
bool hudInPlay = true;
int playTick = 0;
int frameTick = 0;
float titleAngle = 0;

static const int tickLimit = 5;

void advanceTick(int &tick) {
    tick += 1;
    if (tick > tickLimit)
        tick = 0;
}
