/*
 * Plays a level without a window, using the game's own frame functions. Each play overload either
 * reads the settings or swaps the platform hooks, then hands a loader to playLoaded. playLoaded
 * resets the match, the random generator and the session, and runs frames on a fake clock with
 * player 1 idle. It watches each living bot for escapes from the map and for long stillness. The
 * platform hooks, the session and the match are globals shared with the game, so one play runs at
 * a time.
 */
#include "matchplay.h"

#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/bots.h"
#include "rules/actors/level_start.h"
#include "rules/actors/scoring.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/frame/play_frame.h"
#include "rules/session/session.h"
#include "rules/world/map.h"

#include <cmath>

namespace matchplay {

namespace {

// This is the time platform::ticks reports during play, set from the frame clock before each
// frame.
uint32_t fakeNow = 0;
uint32_t fakeTicks() {
    return fakeNow;
}

bool settingsRead = false;
bool kindsFilled = false;

void fillKindsOnce() {
    if (!kindsFilled)
        fillParticleKinds();
    kindsFilled = true;
}

void readSettingsOnce() {
    if (settingsRead)
        return;
    readSettingsFile("Config.cfg");
    // Particle kinds are filled once, whichever play runs first; the file overload needs no
    // settings.
    fillKindsOnce();
    settingsRead = true;
}

// While a level loads outside the game, the readers' messages are kept and
// their exit is refused: whoever plays it goes on and reports.
std::string heard;
void keepMessage(const std::string &text, const std::string &, platform::Icon) {
    // Several messages are joined with line breaks into one report.
    if (!heard.empty())
        heard += "\n";
    heard += text;
}
// Swallowing the exit lets a failed load return to the caller, which sees the failure as a
// non-empty heard.
void refuseExit(int) {}

// Inside some open block, walls and solids aside: the map is still around it.
bool insideMap(const Actor &a) {
    const double x = -a.x, y = a.y, z = -a.z;
    // Slots run from 1 to count: the X bounds count as inside, while Y and Z must lie strictly
    // between theirs.
    for (int n = 1; n <= int(emptyBlocks.count); ++n) {
        const Block &b = emptyBlocks.slots[n];
        if (b.X1 <= x && x <= b.X2 && b.Y1 < y && y < b.Y2 && b.Z1 < z && z < b.Z2)
            return true;
    }
    return false;
}

// Where a bot settled and the frame it did so, used to measure how long it stays within
// StillRadius.
struct Stillness {
    bool placed = false;
    double x = 0, y = 0, z = 0;
    int since = 0;
};

} // namespace

std::vector<Start> startsFor(double msPerFrame, int count) {
    std::vector<Start> out;
    for (int k = 0; k < count; ++k) {
        Start s;
        s.msPerFrame = msPerFrame;
        // For example, k = 2 gives yaw 270, tick 20838, 1226 draws and seed 2; k = 0 is the
        // after-launch start.
        s.playerYaw = std::fmod(k * 135.0, 360.0);
        s.startTick = 5000 + uint32_t(k) * 7919;
        s.drawsBefore = k * 613;
        s.leftoverYawSeed = k;
        out.push_back(s);
    }
    return out;
}

int levelCount() {
    readSettingsOnce();
    return settings.levelCount;
}

namespace {

Outcome playLoaded(const std::function<bool()> &load, const Start &start, int frameLimit,
                   bool playerIgnored, const std::function<void(int frame)> &afterFrame) {
    platform::ticks = fakeTicks;
    session.playerCount = 1;
    // A fresh table, as after launch: fields addActor leaves alone start at zero.
    match = MatchState{};
    // For example, seed 1 gives slot 0 a yaw of 97 % 360 - 90 = 7 and slot 1 a yaw of 150 - 90 =
    // 60.
    if (start.leftoverYawSeed != 0)
        for (int i = 0; i < MaxActors; ++i)
            match.actors[i].yaw = double((start.leftoverYawSeed * 97 + i * 53) % 360 - 90);
    resetGameRandom();
    // These draws leave the generator where earlier play would have left it before the level
    // loads.
    for (int i = 0; i < start.drawsBefore; ++i)
        gameRandom();
    // A failed load plays no frames, so the outcome shows 0 frames and stays undecided.
    if (!load())
        frameLimit = 0;
    match.actors[Player1Actor].yaw = start.playerYaw;
    if (playerIgnored)
        match.actors[Player1Actor].targetable = 0;
    session.playTick = 0;
    session.frameTick = 0;
    session.gameState = Playing;

    Outcome out;
    std::vector<Stillness> still(static_cast<size_t>(match.actorCount));
    std::vector<bool> escaped(static_cast<size_t>(match.actorCount), false);
    std::vector<std::pair<double, double>> lastInside(static_cast<size_t>(match.actorCount));
    // The clock keeps its fraction: at 16.7 ms a frame, the fake tick moves by 16 or 17.
    double clock = start.startTick;
    int frame = 0;
    for (; frame < frameLimit && session.gameState == Playing; ++frame) {
        fakeNow = uint32_t(clock);
        // The frame of one player at the desk who does nothing, as the game runs it.
        beginPlayFrame();
        if (session.gameState == Playing)
            playerStep(Player1Actor, PlayerCommand{});
        if (showsMatch())
            unseenViewStep(Player1Actor);
        endPlayFrame();
        clock += start.msPerFrame;
        if (afterFrame)
            afterFrame(frame);

        if (out.playerDeathFrame < 0 && match.actors[Player1Actor].health <= 0)
            out.playerDeathFrame = frame;
        for (int i = 0; i < match.actorCount; ++i) {
            const Actor &a = match.actors[i];
            Stillness &s = still[size_t(i)];
            // Only actors with control 2 that are alive are watched; any other actor breaks its
            // stillness run.
            if (a.control != 2 || a.health <= 0) {
                s.placed = false;
                continue;
            }
            if (insideMap(a)) {
                lastInside[size_t(i)] = {-a.x, -a.z};
            } else if (!escaped[size_t(i)]) {
                escaped[size_t(i)] = true;
                // Each actor counts once. The first escapee's last inside point is kept, or (0, 0)
                // if it was never seen inside.
                if (out.escapedBots++ == 0) {
                    out.escapeX = lastInside[size_t(i)].first;
                    out.escapeZ = lastInside[size_t(i)].second;
                }
            }
            // Map X, Z are the actor's x, z mirrored.
            const double x = -a.x, z = -a.z;
            // A move beyond StillRadius from where the bot settled starts a new run at this frame.
            if (!s.placed || std::hypot(x - s.x, z - s.z) > StillRadius) {
                s = Stillness{true, x, a.y, z, frame};
                continue;
            }
            if (frame - s.since > out.longestStillFrames) {
                out.longestStillFrames = frame - s.since;
                out.stillActor = i;
                out.stillX = s.x;
                out.stillY = s.y;
                out.stillZ = s.z;
            }
        }
    }
    out.frames = frame;
    // The match counts as decided only when the rules reached MatchOver, not when the frame limit
    // ran out.
    out.decided = session.gameState == MatchOver;
    out.winner = out.decided ? match.winner : -1;
    out.playerAlive = match.actors[Player1Actor].health > 0;
    return out;
}

} // namespace

Outcome play(int level, const Start &start, int frameLimit, bool playerIgnored,
             const std::function<void(int frame)> &afterFrame) {
    readSettingsOnce();
    return playLoaded(
        [&] {
            settings.currentLevel = level;
            loadLevel();
            return true;
        },
        start, frameLimit, playerIgnored, afterFrame);
}

Outcome play(const LevelFiles &level, const Start &start, int frameLimit, bool playerIgnored,
             const std::function<void(int frame)> &afterFrame) {
    fillKindsOnce();
    // The hooks are saved so they come back after play, including ticks, which playLoaded
    // replaces.
    const auto message = platform::showMessage;
    const auto exit = platform::exitProcess;
    const auto ticks = platform::ticks;
    platform::showMessage = keepMessage;
    platform::exitProcess = refuseExit;
    heard.clear();
    LevelEntry row{};
    row.gravity = level.gravity;
    row.teamPlay = level.teamPlay;
    row.fog = level.fog;
    Outcome out = playLoaded(
        [&] {
            loadLevel(row, level.mapFile.c_str(), level.matchFile.c_str(),
                      level.weaponsFile.c_str());
            // The level counts as loaded only when no reader spoke; any message stops the match
            // before its first frame.
            return heard.empty();
        },
        start, frameLimit, playerIgnored, afterFrame);
    platform::showMessage = message;
    platform::exitProcess = exit;
    platform::ticks = ticks;
    out.loadMessage = heard;
    return out;
}

} // namespace matchplay
