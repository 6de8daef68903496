/*
 * Holds the one session, a way back to its launch values, and the wrapping tick step.
 */
#include "rules/session/session.h"

Session session;

void resetSession() {
    session = Session{};
}

static const int tickLimit = 5;

void advanceTick(int &tick) {
    // 5 steps to 0, so the tick cycles through six values.
    tick += 1;
    if (tick > tickLimit)
        tick = 0;
}
