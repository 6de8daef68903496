// What the renderer is handed: everything a view and the screens around it
// draw, built by the shell from the rules' state (or a joined game's). The
// drawing reads nothing of the game's state but this, its pictures and the
// map it was given.
#pragma once
#include "render/camera/camera.h"
#include "rules/actors/actors.h"
#include "rules/effects/particles.h"

#include <string>
#include <vector>

// The lines over a view.
struct HudValues {
    double health = 0;
    int energy = 0;
    int frags = 0;                       // the viewer's own, or its team's with teams on
    std::vector<std::string> scoreboard; // one line a fighter, while Tab is held
    // A network game's lines said and notices, oldest first, and the line
    // being typed ("Dire : ..."), all in the font's letters.
    std::vector<std::string> chat;
    bool saying = false;
    std::string sayLine;
};

// What the screens around play show.
struct ScreenState {
    int gameState = 0;
    bool assetsReady = false;
    float titleAngle = 0;                // degrees the logo has turned
    std::string description;             // the level's, on the waiting screen
    std::string winnerLine;              // on the end-of-match screen
    int winnerKind = 0, winnerFrame = 0; // the model standing beside it
    int windowWidth = 0, windowHeight = 0;
};

struct Scene {
    View view;
    // The fighters and objects, the viewer's among them (it is not drawn).
    const Actor *actors = nullptr;
    int actorCount = 0;
    const Shot *shots = nullptr;
    int shotCount = 0;
    const Particle *particles = nullptr;
    int particleCount = 0;
    const Explosion *explosions = nullptr;
    int explosionCount = 0;
    bool viewerAlive = false;  // its weapon is in view, which the rest of the view is drawn around
    int heldWeapon = 0;        // the weapon in the viewer's hands
    int heldWeaponFrame = 0;   // its frame in view
    bool viewerInWall = false; // the eye is in a wall or outside every room
    bool fog = false;          // the level's fog is in force
    HudValues hud;
    ScreenState screen;
};
