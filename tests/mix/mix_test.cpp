// The shipped mix as a sound card takes it (16-bit, through the game's own
// sound layer): the music is heard, and every fighter firing at once next
// to player 1, with a blast and the music, stays under full scale.
#include "mixlevels.h"

#include "audio/sound.h"
#include "glcontext.h"
#include "rules/actors/actors.h"

#include <gtest/gtest.h>

using namespace mixlevels;

namespace {

TEST(Mix, MusicIsHeardAndNothingClips) {
    captureBoxesAndExits();
    if (!startLoopbackMix())
        GTEST_SKIP() << "no OpenAL loopback device";
    ASSERT_TRUE(soundDeviceOpen());
    for (int a = 0; a < MaxActors; ++a) {
        Actor &actor = match.actors[a];
        actor.x = actor.y = actor.z = 0;
        actor.kind = a % PainBankSize;
        actor.weapon = 1 + a % 2;
    }
    match.actors[0].weapon = 1;
    playShotSound(0);
    const Stereo shot = renderUntilQuiet(2.0);
    EXPECT_LE(dbfs(peak(shot)), -0.9) << "the loudest shot is louder than -1 dBFS";

    const Stereo music = renderMusic(20.0);
    ASSERT_GE(music.size(), size_t(2 * 20 * Rate));
    for (double w : windows(music, 10.0)) {
        EXPECT_GT(dbfs(w), -30.0) << "a 10 s stretch of music too quiet";
        EXPECT_LT(dbfs(w), -17.0) << "a 10 s stretch of music too loud";
    }

    for (int a = 0; a < MaxActors; ++a)
        playShotSound(a);
    playExplosionSound(0, 0, 0);
    Stereo all = renderMusic(0.5); // the music plays on under them
    const Stereo rest = renderUntilQuiet(2.0);
    all.insert(all.end(), rest.begin(), rest.end());
    EXPECT_LT(peak(all), 1.0) << "clipped";
    EXPECT_GT(dbfs(peak(all)), -3.0) << "nothing to hold: the test shows no overload";
    releaseSoundDevice();
}

} // namespace
