// The game states, the frame with its one or two views, and level loading.
#include "shell/shell.h"

#include "audio/sound.h"
#include "net/client/client_state.h"
#include "render/hud/hud.h"
#include "render/hud/screens.h"
#include "render/world/view.h"
#include "rules/actors/actors.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/frame/play_frame.h"
#include "rules/hud/hudtext.h"
#include "rules/hud/screen_steps.h"
#include "rules/models/md2.h"
#include "rules/world/face_coords.h"
#include "rules/world/map.h"
#include "shell/chat.h"
#include "shell/controls.h"
#include "shell/netplay.h"
#include "shell/scene.h"
#include "shell/sdl_desktop.h"
#include "shell/window.h"

ViewRect wholeViewRect(int w, int h) {
    return {0, 0, w, h};
}
ViewRect lowerViewRect(int w, int h) {
    return {w / 5, 0, (w / 5) * 3, h / 2};
}
ViewRect upperViewRect(int w, int h) {
    return {w / 5, h / 2, (w / 5) * 3, h / 2};
}

View viewFrom(int actor, const ViewRect &rect) {
    return viewFrom(match, actor, rect);
}

View viewFrom(const MatchState &shown, int actor, const ViewRect &rect) {
    const int index = actor >= 0 && actor < MaxActors ? actor : Player1Actor;
    const Actor &a = shown.actors[index];
    // Every eye sits where a kind 0 fighter's would, whatever the actor's kind.
    const double eyeOffset = shown.characterKinds[0].headHeight / 2;
    View v;
    v.rect = rect;
    v.viewer = index;
    v.eyeX = a.x;
    v.eyeY = a.y - eyeOffset;
    v.eyeZ = a.z;
    v.yaw = float(a.yaw);
    v.pitch = float(a.pitch);
    v.roll = float(a.roll);
    v.fov = a.fov;
    return v;
}

void restartLevel() {
    session.gameState = Waiting;
    dropPresses();
    loadLevel();
    applyFog(thisLevel.fog);
    hostLevelLoaded();
}

void shutdownGame() {
    endNetPlay();
    if (session.fullScreen)
        platform::changeDisplayMode(gameWindow, 0, 0, true);
    closeSound();
}

static void turnCamera() {
    match.viewActor = CameraActor;
    Actor &camera = match.actors[CameraActor];
    camera.yaw += 1.0;
    if (camera.yaw > 360)
        camera.yaw = 0;
    if (camera.yaw < 0)
        camera.yaw = 360;
}

// The title, with a line under it when `notice` is given.
static void titleFrame(const std::string *notice) {
    if (!session.assetsReady)
        return;
    stepTitleScreen();
    // The title has the whole window and its proportions, with two players too.
    const ViewRect whole = wholeViewRect(session.screenWidth, session.screenHeight);
    useViewport(whole);
    loadProjection(65, rectAspect(whole, session.screenWidth, session.screenHeight));
    drawTitleFrame(screenState());
    if (notice)
        drawNoticeLine(fontText(*notice).c_str());
    presentFrame();
}

void titleScreenPass() {
    titleFrame(nullptr);
}

void hudPass() {
    if (session.gameState == MatchOver)
        stepMatchOverScreen();
    drawHud(sceneOf(viewFrom(match.viewActor, {})));
}

// A network game's lines said and the line typed, over the view.
static void chatPass(Scene scene) {
    chatIntoHud(scene.hud, platform::ticks());
    drawChat(scene);
}

// Each rules step runs right before the part of the view that shows it; the
// death spheres grow once drawn, before the HUD's scene reads who is alive.
void viewPass(const ViewRect &rect) {
    const View view = viewFrom(match.viewActor, rect);
    const Scene scene = sceneOf(view);
    beginView(scene);
    viewBodiesStep(match.viewActor, true);
    drawViewBodies(scene);
    viewSpheresStep();
    drawViewSurroundings(scene);
    if (session.hudInPlay || session.gameState != Playing)
        hudPass();
    if (session.scoreboardShown)
        drawScoreboard(sceneOf(view));
    // What is said is the first player's to read and answer: not on player 2's half.
    if (session.playerCount < 2 || match.viewActor != Player2Actor)
        chatPass(scene);
    presentFrame();
}

// A joined game's view of its own copy of the match: the animation frames and
// death spheres are shown as the server sent them.
void shownViewPass(const ViewRect &rect, net::ShownMatch &shown) {
    const MatchState &m = shown.match;
    const View view = viewFrom(m, m.viewActor, rect);
    const Scene scene = sceneFrom(view, m, shown.effects, shown.gameState);
    beginView(scene);
    // Its own trails, from the shots it is sent.
    emitRocketTrails(m.shots, MaxShots, shown.effects);
    drawViewBodies(scene);
    drawViewSurroundings(scene);
    if (session.hudInPlay || shown.gameState != Playing) {
        if (shown.gameState == MatchOver) {
            session.titleAngle += 3.0f;
            stepWinnerStand(shown.match, shown.frameTick);
        }
        drawHud(sceneFrom(viewFrom(m, m.viewActor, {}), m, shown.effects, shown.gameState));
    }
    if (session.scoreboardShown)
        drawScoreboard(sceneFrom(view, m, shown.effects, shown.gameState));
    chatPass(scene);
    presentFrame();
}

static void firstView(const ViewRect &rect) {
    if (session.gameState == Playing) {
        playerStep(Player1Actor, takeCommand(0));
        hostControls();
    } else {
        turnCamera();
    }
    if (showsMatch())
        viewPass(rect);
}

void frameDispatch() {
    platform::beginFrame();
    hostFrameStart();
    if (session.gameState == Title)
        titleScreenPass();
    beginPlayFrame();
    // One player's view has the whole window, as the window's size set it.
    if (session.playerCount == 1) {
        firstView(wholeViewRect(session.screenWidth, session.screenHeight));
    } else if (session.playerCount == 2) {
        const ViewRect lower = lowerViewRect(session.screenWidth, session.screenHeight);
        useViewport(lower);
        firstView(lower);
        const ViewRect upper = upperViewRect(session.screenWidth, session.screenHeight);
        useViewport(upper);
        match.viewActor = Player2Actor;
        if (session.gameState == Playing)
            playerStep(Player2Actor, takeCommand(1));
        if (showsMatch())
            viewPass(upper);
    }
    endPlayFrame();
    hostFrameEnd();
}

// A joined game's frame: the server's state drawn from the seat's fighter.
static void joinedFrame() {
    platform::beginFrame();
    if (joinStep())
        shownViewPass(wholeViewRect(session.screenWidth, session.screenHeight), joinedMatch());
    else
        titleFrame(&joinNotice()); // a line under the title while it has no view
    advanceAnimationClock();
}

void gameFrame() {
    if (joined()) {
        joinedFrame();
        return;
    }
    pollJoystick();
    frameDispatch();
}
