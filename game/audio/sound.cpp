// Sound effects through OpenAL, placed relative to player 1, and the music.
#include "audio/sound.h"

#include "audio/music.h"
#include "platform/platform.h"
#include "rules/actors/actors.h"
#include "rules/events/events.h"
#include "rules/prefs/prefs.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/alut.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A null device means the game runs silent; most calls below check it before touching OpenAL.
static ALCdevice *device = nullptr;
static ALCcontext *context = nullptr;
static ALuint painBank[PainBankSize];
static ALuint shotBank[ShotBankSize];
static ALuint explosionBuf = 0;
static ALuint actorSources[ActorSourceCount];
static ALuint effectSources[EffectSourceCount];
static SoundPlay last;

// Weapon 1 uses bank slot 1 and weapons 2 to 4 share slot 2; any other weapon gets -1 and plays
// nothing. Slot 0 is never loaded.
int shotBankIndex(int weapon) {
    if (weapon == 1)
        return 1;
    if (weapon >= 2 && weapon <= 4)
        return 2;
    return -1;
}

// A context on the device, with the mix's limiter on where the library has
// one: every fighter firing at once must not clip.
static bool makeContext(const ALCint *format) {
    ALCint attributes[16];
    int n = 0;
    // Copies the format's pairs up to its zero, at most five pairs, so with the limiter pair and
    // the final zero the list fits in 16 entries.
    for (; format && format[n] && n < 10; n += 2) {
        attributes[n] = format[n];
        attributes[n + 1] = format[n + 1];
    }
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter")) {
        attributes[n++] = ALC_OUTPUT_LIMITER_SOFT;
        attributes[n++] = ALC_TRUE;
    }
    attributes[n] = 0;
    context = alcCreateContext(device, attributes);
    // On failure the device is closed and both pointers are nulled, so the rest of the code treats
    // sound as absent.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        return false;
    }
    return true;
}

// The default device; with none the game runs silent.
static void openDevice() {
    // A second call does nothing while a device is open.
    if (device)
        return;
    device = alcOpenDevice(nullptr);
    if (!device)
        return;
    makeContext(nullptr);
}

using LoopbackOpen = ALCdevice *(ALC_APIENTRY *)(const ALCchar *);
using LoopbackRender = void(ALC_APIENTRY *)(ALCdevice *, ALCvoid *, ALCsizei);
static LoopbackRender renderLoopback = nullptr;

bool openLoopbackSound(int rate) {
    // Refused when a device is already open, whether a real one or an earlier loopback.
    if (device || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return false;
    auto open =
        reinterpret_cast<LoopbackOpen>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderLoopback =
        reinterpret_cast<LoopbackRender>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Both functions are needed: one opens the device, the other is kept for renderLoopbackSound.
    if (!open || !renderLoopback)
        return false;
    device = open(nullptr);
    if (!device)
        return false;
    // 16-bit, as a sound card takes it: the limiter then holds the mix just
    // under full scale.
    const ALCint format[] = {ALC_FORMAT_CHANNELS_SOFT,
                             ALC_STEREO_SOFT,
                             ALC_FORMAT_TYPE_SOFT,
                             ALC_SHORT_SOFT,
                             ALC_FREQUENCY,
                             rate,
                             0};
    return makeContext(format);
}

// The caller's buffer must hold frames x 2 floats, interleaved left and right.
void renderLoopbackSound(float *stereo, int frames) {
    if (!device || !renderLoopback || frames <= 0)
        return;
    std::vector<int16_t> pcm(size_t(frames) * 2);
    renderLoopback(device, pcm.data(), frames);
    for (size_t i = 0; i < pcm.size(); ++i)
        stereo[i] = float(pcm[i]) / 32768.0f;
}

// Reads one WAV into its buffer; false when the file cannot be read.
static bool loadWave(const char *path, ALuint buffer) {
    // Only the file's existence is tested, so with no device this succeeds without filling any
    // buffer.
    if (!device) { // the reader needs a context: with no device, only look for the file
        std::FILE *f = std::fopen(path, "rb");
        if (f)
            std::fclose(f);
        return f != nullptr;
    }
    ALenum format = 0;
    ALsizei size = 0;
    ALfloat frequency = 0;
    void *data = alutLoadMemoryFromFile(path, &format, &size, &frequency);
    if (!data)
        return false;
    alBufferData(buffer, format, data, size, ALsizei(frequency));
    std::free(data);
    return true;
}

static bool loadWaves() {
    static const char *const pain[PainBankSize] = {
        "Sounds/pain00.wav", "Sounds/pain01.wav", "Sounds/pain02.wav", "Sounds/pain03.wav",
        "Sounds/pain04.wav", "Sounds/pain05.wav", "Sounds/pain06.wav"};
    bool all = true;
    for (int i = 0; i < PainBankSize; ++i)
        all = loadWave(pain[i], painBank[i]) && all;
    all = loadWave("Sounds/fire01.wav", shotBank[1]) && all;
    all = loadWave("Sounds/fire02.wav", shotBank[2]) && all;
    all = loadWave("Sounds/explosion.wav", explosionBuf) && all;
    return all;
}

static void startMusicLibrary() {
    // Each failure here ends the process with code 1.
    if (!musicLibraryUsable())
        platform::exitProcess(1);
    // The music output is opened only with a device; its gain is MusicGain times musicVolume over
    // MaxVolume, so half volume halves it.
    if (device && !openMusicOutput(MusicGain * float(prefs.musicVolume) / MaxVolume))
        platform::exitProcess(1);
    // The module is loaded even without a device, although startMusic will not play it.
    if (!loadMusicModule("Sounds/music.s3m"))
        platform::exitProcess(1);
}

void startSound() {
    // Initialises only the WAV reader; the OpenAL context comes from openDevice.
    alutInitWithoutContext(nullptr, nullptr); // the WAV reader only
    openDevice();
    if (device) {
        // Clears any earlier error so the check below sees only these buffer calls.
        alGetError();
        alGenBuffers(PainBankSize, painBank);
        alGenBuffers(ShotBankSize, shotBank);
        alGenBuffers(1, &explosionBuf);
        if (alGetError() != AL_NO_ERROR)
            platform::exitProcess(-1);
    }
    // Files are looked for even without a device, so a missing sound is
    // reported the same way on every machine.
    bool failed = !loadWaves();
    // OpenAL errors from loading count as failures only when a device is open.
    failed = (device && alGetError() != AL_NO_ERROR) || failed;
    startMusicLibrary();
    // Any failure shows a message, asks the platform to quit, then ends the process with code -1.
    if (failed || (device && alGetError() != AL_NO_ERROR)) {
        platform::showMessage("Error sound", "Error", platform::Icon::None);
        platform::postQuit();
        platform::exitProcess(-1);
    }
    if (device) {
        alListenerf(AL_GAIN, MixLevel);
        // Sources are made last, and only with a device.
        alGenSources(ActorSourceCount, actorSources);
        alGenSources(EffectSourceCount, effectSources);
    }
}

static int hearingActor = Player1Actor;
static bool hearingAtPlace = false;
static double hearingX = 0, hearingY = 0, hearingZ = 0;

void setHearingActor(int actor) {
    // An index out of range falls back to Player1Actor, and a fixed place set before is dropped.
    hearingActor = actor >= 0 && actor < MaxActors ? actor : Player1Actor;
    hearingAtPlace = false;
}

void setHearingPlace(double x, double y, double z) {
    hearingAtPlace = true;
    hearingX = x;
    hearingY = y;
    hearingZ = z;
}

// Places a sound relative to the hearing fighter (player 1 at the desk) and
// plays it, cutting off what the source was playing.
static void playOn(ALuint source, ALuint buffer, float gain, double x, double y, double z) {
    const Actor &p1 = match.actors[hearingActor];
    last.played = true;
    last.buffer = buffer;
    last.source = source;
    last.gain = gain;
    // The position is taken relative to the hearer: a sound at x = 10 heard at x = 4 is placed at
    // 6.
    last.x = float(x - (hearingAtPlace ? hearingX : p1.x));
    last.y = float(y - (hearingAtPlace ? hearingY : p1.y));
    last.z = float(z - (hearingAtPlace ? hearingZ : p1.z));
    if (!device)
        return;
    // The gain is scaled by the effects volume over MaxVolume.
    alSourcef(source, AL_GAIN, gain * float(prefs.effectsVolume) / MaxVolume);
    alSource3f(source, AL_POSITION, last.x, last.y, last.z);
    // OpenAL refuses a new buffer on a playing source, so the source is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcePlay(source);
}

void playShotSound(int actor) {
    if (actor < 0 || actor >= MaxActors)
        return;
    const Actor &a = match.actors[actor];
    playShotSoundAt(actor, a.weapon, a.x, a.y, a.z);
}

void playShotSoundAt(int actor, int weapon, double x, double y, double z) {
    const int index = shotBankIndex(weapon);
    if (actor < 0 || actor >= MaxActors || index < 0)
        return;
    // Each actor has one source, so a new shot cuts off that actor's pain sound, and the reverse.
    playOn(actorSources[actor], shotBank[index], SoundGain, x, y, z);
}

void playPainSound(int actor) {
    if (actor < 0 || actor >= MaxActors)
        return;
    const Actor &a = match.actors[actor];
    playPainSoundAt(actor, a.kind, a.x, a.y, a.z);
}

void playPainSoundAt(int actor, int kind, double x, double y, double z) {
    // The actor's kind picks its pain sample, so kinds beyond the bank play nothing.
    if (actor < 0 || actor >= MaxActors || kind < 0 || kind >= PainBankSize)
        return;
    playOn(actorSources[actor], painBank[kind], SoundGain, x, y, z);
}

void playExplosionSound(double x, double y, double z) {
    // Every explosion uses the same effect source, so a new one cuts off the one before.
    playOn(effectSources[1], explosionBuf, ExplosionGain, x, y, z);
}

void startMusic() {
    if (device)
        playMusicModule();
}

// OpenAL stays open until the process ends.
void closeSound() {
    freeMusicModule();
}

void releaseSoundDevice() {
    // The music thread is stopped before the context and device go away.
    freeMusicModule();
    if (!device)
        return;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

const SoundPlay &lastSoundPlay() {
    return last;
}
bool soundDeviceOpen() {
    return device != nullptr;
}
unsigned int painBuffer(int kind) {
    // These accessors return 0 for an index out of range.
    return kind >= 0 && kind < PainBankSize ? painBank[kind] : 0;
}
unsigned int shotBuffer(int index) {
    return index >= 0 && index < ShotBankSize ? shotBank[index] : 0;
}
unsigned int explosionBuffer() {
    return explosionBuf;
}
unsigned int actorSource(int actor) {
    return actor >= 0 && actor < ActorSourceCount ? actorSources[actor] : 0;
}
unsigned int explosionSource() {
    return effectSources[1];
}
unsigned int musicSource() {
    return musicStreamSource();
}
bool musicPlaying() {
    return musicStreamRunning();
}
long long musicFramesQueued() {
    return musicStreamFrames();
}

void listenToTheRules() {
    // Until this runs, rule events play no sound.
    events::shotFired = playShotSound;
    events::actorHurt = playPainSound;
    events::shotExploded = playExplosionSound;
}
