#include "shell/netplay.h"

#include "audio/sound.h"
#include "net/client/client.h"
#include "net/client/client_state.h"
#include "net/client/roster_names.h"
#include "net/server/server.h"
#include "platform/platform.h"
#include "render/hud/screens.h"
#include "render/world/view.h"
#include "rules/actors/actors.h"
#include "rules/config/config.h"
#include "rules/effects/particles.h"
#include "rules/hud/scoreboard.h"
#include "rules/prefs/prefs.h"
#include "rules/session/session.h"
#include "shell/chat.h"
#include "shell/controls.h"

#include <algorithm>

namespace {

net::NetClient client;
net::ShownMatch shown;
bool joining = false;
net::Prediction prediction;
// The presses made since the last command (fire, jump, zoom, weapon).
PlayerCommand presses;
uint32_t levelsShown = 0;
uint32_t endsAt = 0;
bool musicStarted = false;
bool wasPlaying = false;
std::string notice;
// How long a refusal or a lost connection stays on screen before the game ends.
const uint32_t NoticeMs = 2000;

// During play the mouse's motion since the last frame turns the own look and
// the cursor is kept in the middle; outside play the cursor is left alone,
// as in local play, and what it did meanwhile is dropped when play starts.
void readMouse(PlayerCommand &command) {
    const bool playing = client.latest.gameState == Playing;
    if (playing && platform::readCursorAndCenter) {
        const int cx = session.screenWidth / 2, cy = session.screenHeight / 2;
        int mx = cx, my = cy;
        platform::readCursorAndCenter(cx, cy, mx, my);
        if (wasPlaying) {
            command.yaw += yawTurn(mx - cx, prefs);
            command.pitch += pitchTurn(my - cy, prefs);
        }
    }
    wasPlaying = playing;
}

// The server steps a joiner's fighter about 60 times a second, whatever the
// joiner's display does: a faster display would run its own fighter ahead
// and be pulled back all the time. So commands go no faster; a frame between
// them gathers the mouse's motion and the presses into the next.
const double CommandsSentPerSecond = 60.0;
double commandCredit = 2.0;
uint32_t creditAt = 0;

bool commandDue(uint32_t now) {
    commandCredit =
        std::min(2.0, commandCredit + (now - creditAt) * CommandsSentPerSecond / 1000.0);
    creditAt = now;
    if (commandCredit < 1.0)
        return false;
    commandCredit -= 1.0;
    return true;
}

// The next command: the keys held at the desk, the presses since the last
// one and the mouse's motion. In play it moves the own fighter at once (its
// shot heard at once) and goes to the server.
void commandStep(uint32_t now) {
    net::reconcile(client, prediction, now);
    readMouse(presses);
    if (!commandDue(now))
        return;
    const PlayerCommand &held = deskControls.players[0];
    PlayerCommand command = presses;
    command.forward = held.forward;
    command.back = held.back;
    command.left = held.left;
    command.right = held.right;
    command.fire = held.fire;
    presses = PlayerCommand{};
    if (client.latest.gameState == Playing && prediction.known &&
        net::predict(client, prediction, command, now))
        playShotSoundAt(prediction.seat, prediction.own.weapon, prediction.own.x, prediction.own.y,
                        prediction.own.z);
    net::stepOwnShots(prediction, shown.match.actors, shown.match.actorCount);
}

// The snapshots' sounds, placed where the shown match has their fighters.
void playJoinedSounds() {
    const MatchState &m = shown.match;
    for (int i = 0; i < client.eventCount; ++i) {
        const net::NetEvent &e = client.events[i];
        const Actor &a = m.actors[e.actor < MaxActors ? e.actor : 0];
        switch (e.kind) {
        case net::EventKind::ShotSound:
            // The own shots were heard when they were fired.
            if (!prediction.known || e.actor != prediction.seat)
                playShotSoundAt(e.actor, a.weapon, a.x, a.y, a.z);
            break;
        case net::EventKind::PainSound:
            playPainSoundAt(e.actor, a.kind, a.x, a.y, a.z);
            break;
        case net::EventKind::BlastSound:
            playExplosionSound(e.x, e.y, e.z);
            break;
        default:
            break;
        }
    }
}

void showSent(const net::ChatLine &line) {
    showChatLine(line.from, line.text, platform::ticks());
}

bool ended() {
    return client.phase == net::ClientPhase::Refused || client.phase == net::ClientPhase::Lost ||
           client.phase == net::ClientPhase::Left;
}

} // namespace

bool startHosting(uint16_t port, std::string &error) {
    if (!net::startServer(port, false, error))
        return false;
    net::server.shown = showSent;
    return true;
}

bool hosting() {
    return net::serverRunning();
}

void nameHostPlayers(const std::string &playerName, const std::string &gameName) {
    net::server.localNames[0] = playerName.empty() ? "Joueur 1" : playerName;
    net::server.localNames[1] = "Joueur 2";
    const std::string name = net::cleanText(gameName, net::MaxNameBytes);
    net::server.name =
        name.empty() ? net::cleanText("Partie de " + net::server.localNames[0], net::MaxNameBytes)
                     : name;
}

void startJoining(const std::string &address, const std::string &playerName) {
    joining = true;
    waitingPrompt = "En attente de l'hote";
    endPrompt = "L'hote lance la suite";
    std::string host;
    uint16_t port = net::DefaultPort;
    client.name = playerName;
    client.folder = ".";
    if (!net::parseAddress(address, host, port)) {
        client.phase = net::ClientPhase::Refused;
        client.message = "Adresse invalide : " + address;
        return;
    }
    net::clientConnect(client, host, port, platform::ticks());
}

bool joined() {
    return joining;
}

bool netPlay() {
    return joining || net::serverRunning();
}

void hostFrameStart() {
    if (!net::serverRunning())
        return;
    const uint32_t now = platform::ticks();
    net::serverReceive(now);
    const std::string said = takeDueChatLine(now);
    if (!said.empty())
        net::serverSay(net::server.localNames[0], said);
}

void hostControls() {
    if (net::serverRunning())
        net::serverApplyControls();
}

void hostFrameEnd() {
    if (!net::serverRunning())
        return;
    net::serverFighterNames(fighterNames);
    net::serverEndFrame();
}

void hostLevelLoaded() {
    if (net::serverRunning())
        net::serverLevelLoaded();
}

bool joinStep() {
    const uint32_t now = platform::ticks();
    net::clientReceive(client, now);
    for (const net::ChatLine &line : client.chat)
        showChatLine(line.from, line.text, now);
    client.chat.clear();
    const std::string said = takeDueChatLine(now);
    if (!said.empty())
        net::clientSay(client, said);
    if (ended()) {
        notice = client.message;
        if (!endsAt)
            endsAt = now + NoticeMs;
        if (int32_t(now - endsAt) >= 0)
            platform::postQuit();
        return false;
    }
    if (client.levelsLoaded != levelsShown) {
        levelsShown = client.levelsLoaded;
        net::loadClientLevel(client, shown);
        // A new level, a new fighter: predicted afresh, its numbers going on.
        const uint32_t lastNumber = prediction.lastNumber;
        prediction = net::Prediction{};
        prediction.lastNumber = lastNumber;
        applyFog(thisLevel.fog);
    }
    const int seat = net::clientSeat(client);
    if (client.phase != net::ClientPhase::Playing || seat < 0) {
        notice = "Connexion...";
        return false;
    }
    if (net::clientStalled(client, now)) {
        notice = "Connexion instable...";
        return false;
    }
    if (!musicStarted) {
        musicStarted = true;
        startMusic();
    }
    commandStep(now);
    net::showSnapshot(client, prediction, now, shown);
    const Actor &own = shown.match.actors[seat];
    setHearingPlace(own.x, own.y, own.z);
    net::startClientEffects(client, shown);
    playJoinedSounds();
    client.eventCount = 0;
    net::rosterNames(client.roster, fighterNames);
    if (shown.gameState == Playing) {
        updateExplosions(shown.effects);
        updateParticles(shown.effects);
    }
    net::markShownFrame(client, now);
    net::clientSendControls(client);
    return true;
}

net::ShownMatch &joinedMatch() {
    return shown;
}

const std::string &joinNotice() {
    return notice;
}

void joinJump() {
    ++presses.jumps;
}

void joinWeapon(int step) {
    const int w = presses.weapon >= 0 ? presses.weapon : prediction.own.weapon;
    presses.weapon = (w + 5 + step % 5) % 5;
}

void joinFire() {
    ++presses.clicks;
}

void joinZoom() {
    ++presses.zooms;
}

void endNetPlay() {
    if (joining && client.host) {
        net::clientLeave(client);
        net::clientClose(client);
    }
    if (net::serverRunning())
        net::stopServer();
}
