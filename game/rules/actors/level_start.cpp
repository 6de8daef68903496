#include "rules/actors/level_start.h"

#include "rules/actors/actors.h"
#include "rules/actors/bots.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/session/session.h"
#include "rules/world/map.h"

void loadLevel(const LevelEntry &row, const char *mapFile, const char *matchFile,
               const char *weaponsFile) {
    // The settings and the session carry over whole; the resets say what else does.
    resetLevel(row);
    loadMap(mapFile);
    readWeaponsFile(weaponsFile);
    resetMatch();
    resetEffects();
    readMatchFile(matchFile);
    if (session.playerCount == 2)
        match.actors[Player2Actor].control = NoBotControl;
    prepareBots();
    Actor &camera = match.actors[CameraActor];
    camera.health = 100.0;
    camera.y = -8.0;
    camera.pitch = 45.0;
    camera.fov = 65;
}

void loadLevel() {
    // Rows past the list (an empty or short list) load as empty names.
    const LevelEntry &entry = currentLevelEntry();
    loadLevel(entry, entry.mapFile, entry.matchFile, entry.weaponsFile);
}
