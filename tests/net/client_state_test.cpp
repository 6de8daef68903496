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

#include <algorithm>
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

// Two snapshots 33 ms apart on the server's clock, each taken 40 ms after it
// was sent: the seat (1) and two others, one of which came back somewhere
// else between them. `ownShot` marks the latest's shot the seat's.
NetClient twoSnapshots(bool ownShot = false) {
    NetClient c;
    c.phase = net::ClientPhase::Playing;
    net::Snapshot s;
    s.actorCount = 3;
    s.seat = 1;
    s.gameState = Playing;
    s.actors[0] = fighter(0, 350);
    s.actors[1] = fighter(4, 90);
    s.actors[2] = fighter(-6, 0);
    s.frame = 1;
    s.time = 1000;
    net::takeSnapshot(c, s, 1040);
    s.frame = 2;
    s.time = 1033;
    s.actors[0] = fighter(1, 10);
    s.actors[1] = fighter(5, 100);
    s.actors[2] = fighter(6, 0); // twelve units away: a respawn
    s.teamFrags[2] = 7;
    s.winner = 2;
    s.shotCount = 1;
    s.shots[0].slot = 40;
    s.shots[0].x = 3;
    s.shots[0].weapon = 3;
    s.shots[0].owner = int8_t(ownShot ? 1 : 0);
    s.shotCount = ownShot ? 2 : 1;
    s.shots[1].slot = 41;
    net::takeSnapshot(c, s, 1073);
    return c;
}

// Drawn one snapshot period behind the latest when the snapshots come evenly.
TEST(ClientState, OthersMoveBetweenTwoSnapshotsOnePeriodBehind) {
    match = MatchState{};
    net::ShownMatch shown;
    NetClient c = twoSnapshots();
    shown.match.shots[12].active = true; // a shot the server no longer has
    const struct {
        uint32_t now;
        double x, yaw;
    } cases[] = {
        {1073, 0.0, 350.0}, // just arrived: the previous is shown
        {1089, 16.0 / 33, 350.0 + 20.0 * 16 / 33},
        {1106, 1.0, 10.0}, // a period later: the latest (turned through 0° on the way)
        {1540, 1.0, 10.0}, // no newer one: it stays there
        {940, 0.0, 350.0}, // a clock behind the arrival does not run backwards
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
    NetClient one;
    one.phase = net::ClientPhase::Playing;
    net::takeSnapshot(one, c.latest, 1073);
    net::showSnapshot(one, net::Prediction{}, 1073, shown);
    EXPECT_EQ(shown.match.actors[0].x, 1);
}

// Once predicted, the own fighter is where its prediction has it (health and
// energy stay the server's), and its own shots fly from the prediction alone:
// the server's copies of them are not drawn twice.
TEST(ClientState, TheOwnFighterAndItsShotsComeFromThePrediction) {
    net::ShownMatch shown;
    NetClient c = twoSnapshots(true); // slot 40 the seat's shot, 41 another's
    net::Prediction p;
    p.known = true;
    p.seat = 1;
    p.own.x = 5.5;
    p.own.yaw = 130;
    p.own.pitch = 90;
    p.own.health = 1; // the prediction's own word on it is not shown
    p.errorX = 0.25;  // what is left of a correction, fading
    p.errorAt = 1056;
    p.shots[3].active = true;
    p.shots[3].x = -2;
    net::showSnapshot(c, p, 1106, shown);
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
    net::showSnapshot(c, p, 1160, shown);
    EXPECT_DOUBLE_EQ(shown.match.actors[1].x, 5.5) << "the correction is gone after 100 ms";
}

// Snapshots sent every 33 ms arriving with and without jitter, one of them
// out of its order: each is kept in frame order and used, and the others
// are drawn further behind as the arrivals spread (one period at least, four
// at most).
TEST(ClientState, TheDelayFollowsTheJitterAndLateSnapshotsAreUsed) {
    const struct {
        const char *what;
        int lateness[8]; // ms after it was sent, by frame
        double behind;   // periods drawn behind the newest
    } cases[] = {
        {"even", {40, 40, 40, 40, 40, 40, 40, 40}, 1.0},
        {"40 ms of spread", {40, 80, 40, 60, 45, 80, 40, 40}, 1.0 + 40.0 / 33},
        {"a great spread", {40, 400, 40, 60, 45, 80, 40, 40}, 4.0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        NetClient c;
        c.phase = net::ClientPhase::Playing;
        // Taken in the order they arrive.
        int order[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        std::sort(order, order + 8,
                  [&](int a, int b) { return 33 * a + k.lateness[a] < 33 * b + k.lateness[b]; });
        uint32_t last = 0;
        for (int f : order) {
            net::Snapshot s;
            s.frame = uint32_t(2 * f + 2);
            s.time = uint32_t(1000 + 33 * f);
            s.actorCount = 1;
            s.actors[0] = fighter(f, 0);
            last = s.time + uint32_t(k.lateness[f]);
            net::takeSnapshot(c, s, last);
        }
        ASSERT_EQ(c.timelineCount, 8) << "every one kept, late or not";
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(c.timeline[i].frame, uint32_t(2 * i + 2));
        EXPECT_EQ(c.latest.frame, 16u);
        // Drawn at the moment the last one came: 40 ms is the least lateness.
        const uint32_t now = 1000 + 33 * 7 + 40;
        net::markShownFrame(c, now);
        const double drawn = c.controls.viewFrame + c.controls.viewFraction / 256.0;
        EXPECT_NEAR(drawn, 16 - 2 * k.behind, 0.02);
        net::ShownMatch shown;
        net::showSnapshot(c, net::Prediction{}, now, shown);
        EXPECT_NEAR(shown.match.actors[0].x, 7 - k.behind, 1e-3);
    }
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
