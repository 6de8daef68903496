// What a client shows: its own copy of the match, filled from the server's
// snapshots, remote fighters moved smoothly between the two latest, the
// player's own fighter where its prediction has it. The rules' state is
// left to the level loading (map, kinds, weapons) and never written with a
// snapshot.
#pragma once
#include "net/client/client.h"
#include "net/client/prediction.h"
#include "rules/actors/actors.h"
#include "rules/effects/particles.h"

#include <cstdint>
#include <string>

namespace net {

// What a joined game draws and hears from.
struct ShownMatch {
    MatchState match; // the fighters, shots, scores; viewActor is the seat
    Effects effects;  // explosions and particles, on rings of its own
    int gameState = 0;
    int playTick = 0, frameTick = 0;
};

// Loads the level the server plays from the files the client found or
// received, with the server's row (gravity, teams, fog) and settings; the
// shown match takes the level's fighter kinds.
void loadClientLevel(const NetClient &c, ShownMatch &shown);

// What to draw at nowMs: every fighter of the latest snapshot, the others
// than the client's own part of the way from the previous one by arrival
// time, its own where its prediction has it (once it has one); the shots in
// flight, the own ones from the prediction; team frags, winner and game state.
void showSnapshot(const NetClient &c, const Prediction &own, uint32_t nowMs, ShownMatch &shown);

// When on the server the others drawn at nowMs were (its frame and 256ths of
// the next), told in the controls: the server judges the player's shots
// against the fighters there.
void markShownFrame(NetClient &c, uint32_t nowMs);

// The explosions and particles of the events that came start in the shown
// rings (the caller plays their sounds, then empties the events).
void startClientEffects(const NetClient &c, ShownMatch &shown);

} // namespace net
