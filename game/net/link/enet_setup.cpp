/*
 * Starts ENet once per process, and hands the result, failure included, to every later call.
 */
#include "net/link/enet_setup.h"

#include <cstdlib>
#include <enet/enet.h>

namespace net {

bool startEnet() {
    static const bool started = [] {
        if (enet_initialize() != 0)
            return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return started;
}

} // namespace net
