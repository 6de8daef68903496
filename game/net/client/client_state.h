// What a client shows: the server's latest state written into the rules'
// state the drawing reads, remote fighters moved smoothly between the two
// latest snapshots, the player's own look turned at once by the local mouse.
#pragma once
#include "net/client/client.h"

#include <cstdint>
#include <string>

namespace net {

// The player's own look, sent as the look wanted. The server turns the
// fighter towards it; the view turns at once.
struct OwnLook {
    bool known = false;
    uint8_t epoch = 0;
    double yaw = 0, pitch = 0;
};

// Turns the look by a mouse motion in pixels, with the player's settings. A
// look the server set afresh (a new seat, a new level) is taken first.
void turnOwnLook(const NetClient &c, OwnLook &look, int dx, int dy);

// Loads the level the server plays from the files the client found or
// received, with the server's row (gravity, teams, fog) and settings.
void loadClientLevel(const NetClient &c);

// Writes what to draw at nowMs into the rules' state (match, session):
// every fighter of the latest snapshot, the others than the client's own
// part of the way from the previous one by arrival time, its own with the
// own look; the shots in flight, team frags, winner and game state.
void showSnapshot(const NetClient &c, const OwnLook &look, uint32_t nowMs);

// The sounds, explosions and particles that came since the last call start
// now (at the places showSnapshot put the actors).
void playClientEvents(NetClient &c);

} // namespace net
