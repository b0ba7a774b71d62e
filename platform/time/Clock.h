// Wall-clock time. Headless runs and tests fix it and move it by hand, so
// everything measured in dates (server time, timed tasks, offers) is
// reproducible; otherwise it follows the system clock.
#pragma once

#include "platform/time/DateTime.h"

namespace platform {

class Clock {
public:
    static DateTime UtcNow();
    // There is no time zone headless: local time is UTC, with the Local kind.
    static DateTime Now();
    // Fixes the clock at `utc` (taken as UTC whatever its kind).
    static void SetUtcNow(const DateTime& utc);
    // Moves a fixed clock; starts fixing it at the system time when it follows the system.
    static void Advance(TimeSpan span);
    static void UseSystemClock();
    static bool IsFixed();
};

}  // namespace platform
