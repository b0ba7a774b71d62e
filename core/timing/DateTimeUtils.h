// The short duration texts of every countdown the UI shows ("1d 2h 3m 4s")
// and UTC dates as milliseconds since the Unix epoch.
//
// Main thread only: every call formats into one shared text builder, so
// that countdowns rebuilt each frame allocate only the returned text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/time/DateTime.h"

namespace game {

class DateTimeUtils {
public:
    // 1970-01-01 00:00:00 UTC.
    static const platform::DateTime UNIX_REFERENCE_TIME;

    static std::string FormatTime(int seconds);
    // Seconds always; minutes, hours and days in front once the duration
    // reaches one such unit, lower units then written even when 0.
    static std::string FormatTime(platform::TimeSpan timeSpan);
    // Milliseconds from UNIX_REFERENCE_TIME, cut toward zero; the date is
    // taken as UTC whatever its kind.
    static int64_t ToUnixTime(const platform::DateTime& utcDateTime);

private:
    static std::string m_stringBuilder;
};

}  // namespace game
