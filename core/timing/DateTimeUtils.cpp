/*
 * Turns durations into short unit texts and dates into Unix milliseconds, working on ticks in both
 * cases. The FormatTime overload for seconds wraps its value in a TimeSpan and hands it to the
 * other, which fills the shared builder and returns a copy.
 */
#include "core/timing/DateTimeUtils.h"

#include <charconv>

namespace game {

const platform::DateTime DateTimeUtils::UNIX_REFERENCE_TIME(platform::DateTime::UnixEpochTicks,
                                                            platform::DateTimeKind::Utc);

// Reserved once; clearing the text between calls is what lets the storage be reused.
std::string DateTimeUtils::m_stringBuilder = [] {
    std::string builder;
    builder.reserve(50);
    return builder;
}();

namespace {

void AppendNumber(std::string& builder, int64_t value, const char* unit) {
    // The longest int64_t takes 20 characters with its sign, so the conversion always fits and ec
    // needs no check.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), value);
    builder.append(digits, end);
    builder.append(unit);
}

}  // namespace

std::string DateTimeUtils::FormatTime(int seconds) {
    return FormatTime(platform::TimeSpan(0, 0, seconds));
}

std::string DateTimeUtils::FormatTime(platform::TimeSpan timeSpan) {
    using platform::TimeSpan;
    // Each test compares the whole duration, not the single part, which is why 3600 s passes both
    // the hour and minute tests and gives "1h 0m 0s".
    const int64_t ticks = timeSpan.Ticks();
    m_stringBuilder.clear();
    // Written left to right; the same text as building it from the seconds up.
    if (ticks >= TimeSpan::TicksPerDay)
        AppendNumber(m_stringBuilder, timeSpan.Days(), "d ");
    if (ticks >= TimeSpan::TicksPerHour)
        AppendNumber(m_stringBuilder, timeSpan.Hours(), "h ");
    if (ticks >= TimeSpan::TicksPerMinute)
        AppendNumber(m_stringBuilder, timeSpan.Minutes(), "m ");
    AppendNumber(m_stringBuilder, timeSpan.Seconds(), "s");
    return m_stringBuilder;
}

int64_t DateTimeUtils::ToUnixTime(const platform::DateTime& utcDateTime) {
    return (utcDateTime.Ticks() - UNIX_REFERENCE_TIME.Ticks()) /
           platform::TimeSpan::TicksPerMillisecond;
}

}  // namespace game
