// What the rules tell the layers above them, the moment it happens: a layer
// that wants to hear of it puts its handler in (the audio plays the sounds).
// No handler, nobody listens. Handlers run inside the rules step, so what they
// read (an actor's place) is what it is at that point of the step.
#pragma once

namespace events {

using ActorEventFn = void (*)(int actor);
using PlaceEventFn = void (*)(double x, double y, double z);

extern ActorEventFn shotFired;    // a firearm fired (not the hand)
extern ActorEventFn actorHurt;    // any hurt, before its death is counted
extern PlaceEventFn shotExploded; // a rocket's blast, before its damage

inline void announceShot(int actor) {
    if (shotFired)
        shotFired(actor);
}
inline void announceHurt(int actor) {
    if (actorHurt)
        actorHurt(actor);
}
inline void announceBlast(double x, double y, double z) {
    if (shotExploded)
        shotExploded(x, y, z);
}

} // namespace events
