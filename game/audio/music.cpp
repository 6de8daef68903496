// Module music: libopenmpt renders, a thread keeps a ring of OpenAL buffers
// queued on the music source, well over a second ahead of what is heard.
#include "audio/music.h"

#include "platform/wholefile.h"

#include <AL/al.h>
#include <libopenmpt/libopenmpt.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
// 16 x 4096 frames hold 1.5 s; a buffer is refilled as soon as it has been
// heard, so even a thread held off the CPU for a second leaves no gap.
constexpr int RingBuffers = 16;
constexpr int FramesPerBuffer = 4096;

struct MusicStream {
    openmpt_module *module = nullptr;
    ALuint source = 0;
    ALuint buffers[RingBuffers] = {};
    bool outputOpen = false;
    std::thread worker;
    std::atomic<bool> stop{false};
    std::atomic<bool> running{false};
    std::atomic<long long> frames{0};

    // Stops the thread before the libraries go away, whichever way the
    // program ends (closing the window does not close the sound).
    ~MusicStream() { halt(); }

    void fill(ALuint buffer) {
        static int16_t pcm[FramesPerBuffer * 2];
        size_t n = openmpt_module_read_interleaved_stereo(module, SampleRate, FramesPerBuffer, pcm);
        if (n == 0) { // end of a module that does not loop: keep the queue alive with silence
            for (int16_t &s : pcm)
                s = 0;
            n = FramesPerBuffer;
        }
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm, ALsizei(n * 2 * sizeof(int16_t)), SampleRate);
        frames += static_cast<long long>(n);
    }

    void run() {
        while (!stop) {
            ALint processed = 0;
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            while (processed-- > 0) {
                ALuint b = 0;
                alSourceUnqueueBuffers(source, 1, &b);
                fill(b);
                alSourceQueueBuffers(source, 1, &b);
            }
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) // an underrun stops the source: start it again
                alSourcePlay(source);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void play() {
        if (!module || !outputOpen || running)
            return;
        for (ALuint b : buffers)
            fill(b);
        alSourceQueueBuffers(source, RingBuffers, buffers);
        alSourcePlay(source);
        stop = false;
        running = true;
        worker = std::thread([this] { run(); });
    }

    void halt() {
        if (running) {
            stop = true;
            if (worker.joinable())
                worker.join();
            running = false;
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
        if (module) {
            openmpt_module_destroy(module);
            module = nullptr;
        }
    }
};

MusicStream stream;

} // namespace

bool musicLibraryUsable() {
    const uint32_t built =
        OPENMPT_API_VERSION_MAKE(OPENMPT_API_VERSION_MAJOR, OPENMPT_API_VERSION_MINOR, 0);
    return openmpt_get_library_version() >= built;
}

bool loadMusicModule(const char *path) {
    std::vector<uint8_t> data;
    if (!platform::readWholeFile(path, platform::NoFileLimit, data) || data.empty())
        return false;
    stream.halt(); // a module loaded before is replaced
    stream.module = openmpt_module_create_from_memory2(
        data.data(), data.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, nullptr, nullptr, nullptr);
    if (!stream.module)
        return false;
    openmpt_module_set_repeat_count(stream.module, -1);
    return true;
}

bool openMusicOutput(float gain) {
    alGetError();
    alGenSources(1, &stream.source);
    alGenBuffers(RingBuffers, stream.buffers);
    // The music is heard where the listener is, not placed in the scene.
    alSourcei(stream.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(stream.source, AL_POSITION, 0, 0, 0);
    alSourcef(stream.source, AL_GAIN, gain);
    stream.outputOpen = alGetError() == AL_NO_ERROR;
    return stream.outputOpen;
}

void playMusicModule() {
    stream.play();
}
void freeMusicModule() {
    stream.halt();
}
unsigned int musicStreamSource() {
    return stream.source;
}
bool musicStreamRunning() {
    return stream.running;
}
long long musicStreamFrames() {
    return stream.frames;
}
