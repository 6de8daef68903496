// The launch sequence of the launcher's "&GO": settings, sound, window,
// level, assets, then the first title frame.
#include "shell/launch.h"

#include "audio/sound.h"
#include "platform/launchsteps.h"
#include "render/assets/catalogue.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/prefs/prefs.h"
#include "shell/netplay.h"
#include "shell/sdl_desktop.h"
#include "shell/shell.h"
#include "shell/window.h"

#include <SDL2/SDL.h>

int startLevelIndex(int chosen, int levelCount) {
    return chosen >= 1 && chosen <= levelCount ? chosen - 1 : 0;
}

void startGame(int playersIndex, int resolutionIndex, int displayIndex,
               const std::function<void()> &hideLauncher, bool ownLevel) {
    readSettingsFile("Config.cfg");
    // The pictures and models are read and decoded on other threads while
    // the sound starts and the window opens; the loading steps below upload.
    startReadingAhead();
    platform::markLaunchStep("settings");
    session.gameState = Title;
    if (hideLauncher)
        hideLauncher();
    session.playerCount = playersIndex + 1;
    if (session.playerCount != 1 && session.playerCount != 2)
        session.playerCount = 1;
    static const int sizes[4][2] = {{1024, 768}, {1152, 864}, {320, 200}, {800, 600}};
    if (resolutionIndex >= 0 && resolutionIndex < 4) {
        session.screenWidth = sizes[resolutionIndex][0];
        session.screenHeight = sizes[resolutionIndex][1];
    } else if (resolutionIndex == 4) {
        // The item after the fixed ones: the desktop's own size.
        SDL_DisplayMode desktop;
        if ((SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) &&
            SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            session.screenWidth = desktop.w;
            session.screenHeight = desktop.h;
        }
    }
    session.fullScreen = displayIndex == 1;
    if (session.fullScreen)
        platform::changeDisplayMode(nullptr, session.screenWidth, session.screenHeight, false);
    startSound();
    platform::markLaunchStep("sound");
    if (createGameWindow())
        gameFrame();
    if (gameWindow) {
        SDL_RaiseWindow(gameWindow);
        SDL_SetWindowInputFocus(gameWindow);
    }
    platform::markLaunchStep("window");
    settings.currentLevel = startLevelIndex(prefs.level, settings.levelCount);
    if (ownLevel) {
        loadLevel();
        hostLevelLoaded();
    }
    platform::markLaunchStep("level");
    loadAssets();
    loadCharacterModels();
    initGlState();
    fillParticleKinds();
    session.assetsReady = true;
    platform::markLaunchStep("gl state");
}
