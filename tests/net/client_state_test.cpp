// What a joined game draws: its own copy of the match filled from the
// server's snapshots, remote fighters part of the way between the two latest
// by arrival time, the player's own look turned at once by the mouse, the
// events' effects started; the rules' state is left alone.
#include "net/client/client_state.h"
#include "net/client/roster_names.h"

#include "rules/actors/actors.h"
#include "rules/effects/particles.h"
#include "rules/session/session.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using net::NetClient;

net::NetActor fighter(double x, double yaw) {
    net::NetActor a;
    a.x = x;
    a.y = -1;
    a.z = 2;
    a.yaw = yaw;
    a.pitch = 5;
    a.health = 100;
    a.kind = 2;
    a.weapon = 3;
    a.frame = 7;
    return a;
}

// Two snapshots 33 ms apart: the seat (1) and two others, one of which came
// back somewhere else between them.
NetClient twoSnapshots() {
    NetClient c;
    c.phase = net::ClientPhase::Playing;
    net::Snapshot s;
    s.actorCount = 3;
    s.seat = 1;
    s.gameState = Playing;
    s.actors[0] = fighter(0, 350);
    s.actors[1] = fighter(4, 90);
    s.actors[2] = fighter(-6, 0);
    c.previous = s;
    c.previousAt = 1000;
    s.frame = 2;
    s.actors[0] = fighter(1, 10);
    s.actors[1] = fighter(5, 100);
    s.actors[2] = fighter(6, 0); // twelve units away: a respawn
    s.teamFrags[2] = 7;
    s.winner = 2;
    s.shotCount = 1;
    s.shots[0].slot = 40;
    s.shots[0].x = 3;
    s.shots[0].weapon = 3;
    c.latest = s;
    c.latestAt = 1033;
    c.snapshots = 2;
    return c;
}

TEST(ClientState, OthersMoveBetweenTheTwoLatestSnapshotsByArrivalTime) {
    match = MatchState{};
    net::ShownMatch shown;
    NetClient c = twoSnapshots();
    shown.match.shots[12].active = true; // a shot the server no longer has
    const struct {
        uint32_t now;
        double x, yaw;
    } cases[] = {
        {1033, 0.0, 350.0}, // just arrived: the previous is shown
        {1049, 16.0 / 33, 350.0 + 20.0 * 16 / 33},
        {1066, 1.0, 370.0}, // a period later: the latest, turned through 0°
        {1500, 1.0, 370.0}, // no newer one: it stays there
        {900, 0.0, 350.0},  // a clock behind the arrival does not run backwards
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.now);
        net::showSnapshot(c, net::Prediction{}, k.now, shown);
        EXPECT_NEAR(shown.match.actors[0].x, k.x, 1e-9);
        EXPECT_NEAR(shown.match.actors[0].yaw, k.yaw, 1e-9);
        EXPECT_EQ(shown.match.actors[2].x, 6) << "a respawn is shown at once";
        EXPECT_EQ(shown.match.actors[1].x, 5) << "the own fighter is where the server says";
    }
    EXPECT_EQ(shown.match.actorCount, 3);
    EXPECT_EQ(shown.match.actors[0].kind, 2);
    EXPECT_EQ(shown.match.actors[0].frame, 7);
    EXPECT_EQ(shown.match.actors[0].health, 100);
    EXPECT_EQ(shown.match.teamFrags[2], 7);
    EXPECT_EQ(shown.match.winner, 2);
    EXPECT_EQ(shown.match.viewActor, 1);
    EXPECT_EQ(shown.gameState, Playing);
    EXPECT_EQ(match.actorCount, 0) << "the rules' match is not written";
    EXPECT_TRUE(shown.match.shots[40].active);
    EXPECT_EQ(shown.match.shots[40].x, 3);
    EXPECT_FALSE(shown.match.shots[12].active);

    // With one snapshot only, everything is where it says.
    c.snapshots = 1;
    net::showSnapshot(c, net::Prediction{}, 1033, shown);
    EXPECT_EQ(shown.match.actors[0].x, 1);
}

// Once predicted, the own fighter is where its prediction has it (health and
// energy stay the server's), and its own shots fly from the prediction alone:
// the server's copies of them are not drawn twice.
TEST(ClientState, TheOwnFighterAndItsShotsComeFromThePrediction) {
    net::ShownMatch shown;
    NetClient c = twoSnapshots();
    c.latest.shots[0].owner = 1; // the seat's shot, as the server has it
    c.latest.shotCount = 2;
    c.latest.shots[1].slot = 41;
    c.latest.shots[1].owner = 0;
    net::Prediction p;
    p.known = true;
    p.seat = 1;
    p.own.x = 5.5;
    p.own.yaw = 130;
    p.own.pitch = 90;
    p.own.health = 1; // the prediction's own word on it is not shown
    p.errorX = 0.25;  // what is left of a correction, fading
    p.errorAt = 1000;
    p.shots[3].active = true;
    p.shots[3].x = -2;
    net::showSnapshot(c, p, 1050, shown);
    const Actor &a = shown.match.actors[1];
    EXPECT_DOUBLE_EQ(a.x, 5.5 + 0.25 * 0.5) << "half of the correction left after 50 ms";
    EXPECT_EQ(a.yaw, 130);
    EXPECT_EQ(a.pitch, 90);
    EXPECT_EQ(a.health, 100);
    EXPECT_FALSE(shown.match.shots[40].active) << "the server's copy of an own shot";
    EXPECT_TRUE(shown.match.shots[41].active) << "another fighter's shot";
    int own = 0;
    for (const Shot &shot : shown.match.shots)
        own += shot.active && shot.x == -2 ? 1 : 0;
    EXPECT_EQ(own, 1);
    net::showSnapshot(c, p, 1200, shown);
    EXPECT_DOUBLE_EQ(shown.match.actors[1].x, 5.5) << "the correction is gone after 100 ms";
}

TEST(ClientState, EventsStartTheirEffectsInTheShownRings) {
    effects = Effects{};
    fillParticleKinds();
    NetClient c;
    net::NetEvent e;
    e.kind = net::EventKind::ShotSound;
    e.actor = 3;
    c.events[c.eventCount++] = e;
    e.kind = net::EventKind::Explosion;
    e.x = 2;
    e.vx = 1.5;
    c.events[c.eventCount++] = e;
    e.kind = net::EventKind::Particle;
    e.particleKind = 2;
    c.events[c.eventCount++] = e;
    net::ShownMatch shown;
    net::startClientEffects(c, shown);
    EXPECT_TRUE(shown.effects.explosions[0].active);
    EXPECT_EQ(shown.effects.explosions[0].x, 2);
    EXPECT_EQ(shown.effects.explosions[0].maxRadius, 1.5);
    EXPECT_EQ(shown.effects.nextExplosion, 1);
    EXPECT_TRUE(shown.effects.particles[0].active);
    EXPECT_EQ(shown.effects.particles[0].kind, 2);
    EXPECT_EQ(shown.effects.nextParticle, 1);
    EXPECT_EQ(effects.nextExplosion, 0) << "the rules' rings are left alone";
    EXPECT_EQ(effects.nextParticle, 0);
}

TEST(ClientState, TheRosterNamesTheFightersInTheFontsLetters) {
    net::Roster r;
    r.count = 2;
    r.actor[0] = 0;
    r.name[0] = "Zoé";
    r.actor[1] = 3;
    r.name[1] = "Ηλίας";
    std::string names[MaxActors] = {"old", "old", "old"};
    net::rosterNames(r, names);
    EXPECT_EQ(names[0], "Zoe");
    EXPECT_EQ(names[1], "") << "a seat no longer named is the computer's again";
    EXPECT_EQ(names[3], "?????");
}

} // namespace
