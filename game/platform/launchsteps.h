// The launch sequence reports the end of each of its parts here, so a
// benchmark can time them. Nothing listens in the game.
#pragma once

namespace platform {

using LaunchStepFn = void (*)(const char *part);
extern LaunchStepFn launchStepDone;

// The time since the previous report belongs to this part.
inline void markLaunchStep(const char *part) {
    if (launchStepDone)
        launchStepDone(part);
}

} // namespace platform
