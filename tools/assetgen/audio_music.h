// The background music as a module, before it is written to disk.
#pragma once
#include "audio_s3m.h"

namespace assetgen::audio {

s3m::Module composeMusic();

} // namespace assetgen::audio
