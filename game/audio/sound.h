// Positional sound effects and the music.
#pragma once

// The rules' events play their sounds from now on; the game calls it before
// any rule runs.
void listenToTheRules();
void startSound();
void playShotSound(int actor);
void playPainSound(int actor);
void playExplosionSound(double x, double y, double z);
// The same sounds placed where the caller says: a joined game's fighters are
// its own, not the rules'. `actor` picks the source, so each fighter's sound
// cuts off its last one.
void playShotSoundAt(int actor, int weapon, double x, double y, double z);
void playPainSoundAt(int actor, int kind, double x, double y, double z);
void startMusic();
void closeSound();
// The fighter whose ears the effects are placed around: player 1's at the
// desk, the seat's in a joined game.
void setHearingActor(int actor);
// A joined game's ears: where its own fighter is shown, until setHearingActor.
void setHearingPlace(double x, double y, double z);
// Closes the device after the music; the game never does (OpenAL lives as
// long as the process), a recording device needs it to finish its file.
void releaseSoundDevice();
// Tests and measures: before startSound, opens a device that renders only
// when asked, 16-bit stereo at this rate, handed over as floats in [-1, 1);
// false where there is none.
bool openLoopbackSound(int rate);
void renderLoopbackSound(float *stereo, int frames);

// What the sound layer did, for anyone who must check it without listening.
constexpr int PainBankSize = 7;
constexpr int ShotBankSize = 3;
constexpr int ActorSourceCount = 10;
constexpr int EffectSourceCount = 4;
constexpr float SoundGain = 1.0f;
constexpr float ExplosionGain = 6.0f;
// The mix's level: every effect peaks near -1 dBFS where player 1 stands,
// the music sits about -23 dBFS RMS under them, and the device's limiter
// keeps many sounds at once from clipping.
constexpr float MixLevel = 1.55f; // the listener's gain, over effects and music
constexpr float MusicGain = 0.37f;

struct SoundPlay {
    bool played = false; // false until the first play
    unsigned int buffer = 0;
    unsigned int source = 0;
    float gain = 0;
    float x = 0, y = 0, z = 0;
};
const SoundPlay &lastSoundPlay();
bool soundDeviceOpen(); // false: no audio device, the game runs silent
unsigned int painBuffer(int kind);
unsigned int shotBuffer(int index);
unsigned int explosionBuffer();
unsigned int actorSource(int actor);
unsigned int explosionSource();
unsigned int musicSource();
bool musicPlaying();
// Frames of music decoded and queued so far.
long long musicFramesQueued();

// The shot bank entry for a weapon: 1 for weapon 1, 2 for weapons 2..4, -1 for none.
int shotBankIndex(int weapon);
