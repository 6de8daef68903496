// The rules run with nothing above them, and what they announce reaches a
// listener in the order it happens within the step.
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"
#include "rules/events/events.h"
#include "rules/world/map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> heard;

void onShot(int actor) {
    heard.push_back("shot " + std::to_string(actor));
}
void onHurt(int actor) {
    heard.push_back("hurt " + std::to_string(actor));
}
void onBlast(double, double, double) {
    heard.push_back("blast");
}
uint32_t fixedTicks() {
    return 1000;
}

// One open room around the origin, a rocket launcher for actor 0 and a
// target three units in front of it.
void rocketAtTarget() {
    emptyBlocks.count = 1;
    Block &room = emptyBlocks.slots[1];
    std::memset(&room, 0, sizeof room);
    room.X1 = room.Y1 = room.Z1 = -10;
    room.X2 = room.Y2 = room.Z2 = 10;
    fullBlocks.count = 0;
    thisLevel.weaponRows[RocketWeapon] = {0, 1.0f, 10, 0.0f, 0, 0.0f};
    settings.gameSpeed = 1.0f;
    match = MatchState{};
    resetMatch();
    addActor(0, 0, 0, 100, 0, RocketWeapon, 0, 1, 0);
    addActor(0, 0, 3, 100, 0, 0, 0, 1, 1);
    match.actors[0].energy = 100;
}

void fireAndFly() {
    fireWeapon(0);
    for (int step = 0; step < 10; ++step)
        updateShots();
}

TEST(RulesAlone, EventsReachTheListenerInTheOrderTheyHappen) {
    platform::ticks = fixedTicks;
    events::shotFired = onShot;
    events::actorHurt = onHurt;
    events::shotExploded = onBlast;
    rocketAtTarget();
    heard.clear();
    fireAndFly();
    // The direct hit hurts first, then the rocket's blast is heard before the
    // damage it does.
    const std::vector<std::string> expected = {"shot 0", "hurt 1", "blast", "hurt 1"};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(match.actors[1].health, 80);
}

TEST(RulesAlone, NobodyListeningIsNoFault) {
    platform::ticks = fixedTicks;
    events::shotFired = nullptr;
    events::actorHurt = nullptr;
    events::shotExploded = nullptr;
    rocketAtTarget();
    fireAndFly();
    EXPECT_EQ(match.actors[1].health, 80);
}

} // namespace
