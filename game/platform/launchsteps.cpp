/*
 * Holds the report hook that markLaunchStep calls when one is set.
 */
#include "platform/launchsteps.h"

namespace platform {

LaunchStepFn launchStepDone = nullptr;

} // namespace platform
