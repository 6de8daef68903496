// The music module, decoded on a thread of its own and streamed into one
// OpenAL source. Internal to the sound layer.
#pragma once

// Is the library new enough for the interface we were built against?
bool musicLibraryUsable();
// Reads and opens the module; false when the file is missing or not a module.
bool loadMusicModule(const char *path);
// Creates the stream's source and buffers, at this gain, on the current
// OpenAL context.
bool openMusicOutput(float gain);
void playMusicModule();
// Stops the stream thread and frees the module.
void freeMusicModule();
unsigned int musicStreamSource();
bool musicStreamRunning();
long long musicStreamFrames();
