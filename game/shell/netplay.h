// Network play in the game window: a match hosted beside local play, or
// another's match joined, its state shown and the player's controls sent.
#pragma once

#include <cstdint>
#include <string>

// Binds the host's port; false with the reason.
bool startHosting(uint16_t port, std::string &error);
bool hosting();
// Once the launch is done: the host's players and game named (an empty game
// name: "Partie de" the player), or the join started ("adresse[:port]", the
// player's name).
void nameHostPlayers(const std::string &playerName, const std::string &gameName);
void startJoining(const std::string &address, const std::string &playerName);
bool joined();
// Hosting or joined: a game with others to talk to.
bool netPlay();
// The host's part of a frame: what came in first, controls in the player
// pass, the snapshots at the end; and after every level load.
void hostFrameStart();
void hostControls();
void hostFrameEnd();
void hostLevelLoaded();
// A joined game's frame up to its drawing: what came in, the level loaded
// when it changes, the state to draw and the controls sent. True when there
// is a view to draw; false when the notice is shown instead (joining, or why
// the game ends: it then ends two seconds later).
bool joinStep();
const std::string &joinNotice();
// What the joined game draws: its own copy of the host's match.
namespace net {
struct ShownMatch;
}
net::ShownMatch &joinedMatch();
// The presses a joined game sends to the server.
void joinJump();
void joinWeapon(int step);
void joinFire();
void joinZoom();
// Leaves the joined match, or stops hosting; nothing otherwise.
void endNetPlay();
