// The game-server session. What the rest of the game reads of it is the
// session clock: the device's UTC time corrected by the offset the session
// measured against the server's clock.
#pragma once

#include <cstdint>

#include "platform/time/DateTime.h"

namespace game {

class NakamaSessionManager {
public:
    // Device UTC plus the measured server offset; the offset is zero until
    // the session's server-time call has measured it.
    static platform::DateTime UtcNow();

    // TODO: the session's server-time call, which measures and sets the
    // offset, comes with the session itself.

private:
    static inline int64_t s_serverTimeOffsetMilliseconds = 0;
};

}  // namespace game
