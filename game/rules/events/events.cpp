/*
 * Defines the three handler slots, each empty until a layer sets one.
 */
#include "rules/events/events.h"

namespace events {

ActorEventFn shotFired = nullptr;
ActorEventFn actorHurt = nullptr;
PlaceEventFn shotExploded = nullptr;

} // namespace events
