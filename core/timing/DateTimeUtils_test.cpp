/*
 * Pins the duration texts at the unit boundaries and the conversion to Unix milliseconds,
 * including how both treat fractions.
 */
#include "core/timing/DateTimeUtils.h"

#include <gtest/gtest.h>

using namespace game;
using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// The cases sit on both sides of each threshold, such as 59 and 60 or 86399 and 86400. 90061 is
// 86400 + 3600 + 60 + 1, so each unit shows a 1.
TEST(DateTimeUtilsTest, FormatTimeShowsLowerUnitsOnceALargerOneIsShown) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0s"},
        {45, "45s"},
        {59, "59s"},
        {60, "1m 0s"},
        {125, "2m 5s"},
        {3599, "59m 59s"},
        {3600, "1h 0m 0s"},
        {86399, "23h 59m 59s"},
        {86400, "1d 0h 0m 0s"},
        {90061, "1d 1h 1m 1s"},
        {10 * 86400 + 5, "10d 0h 0m 5s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeUtils::FormatTime(c.seconds), c.text) << c.seconds << " s";
}

TEST(DateTimeUtilsTest, FormatTimeOfADurationIgnoresFractionsOfASecond) {
    // The arguments are days, hours, minutes, seconds and milliseconds: 65.999 s, whose fraction
    // is dropped, not rounded up to "1m 6s".
    EXPECT_EQ(DateTimeUtils::FormatTime(TimeSpan(0, 0, 1, 5, 999)), "1m 5s");
    EXPECT_EQ(DateTimeUtils::FormatTime(TimeSpan::FromMilliseconds(999)), "0s");
    // Each call returns its own text although they share one builder.
    const std::string first = DateTimeUtils::FormatTime(3600);
    // Both calls come before the checks, so a first result that still pointed into the builder
    // would show up as changed.
    const std::string second = DateTimeUtils::FormatTime(5);
    EXPECT_EQ(first, "1h 0m 0s");
    EXPECT_EQ(second, "5s");
}

TEST(DateTimeUtilsTest, ToUnixTimeCountsMillisecondsFromTheEpochWhateverTheKind) {
    EXPECT_EQ(DateTimeUtils::ToUnixTime(DateTime(1970, 1, 1, 0, 0, 1, 0, DateTimeKind::Utc)), 1000);
    EXPECT_EQ(DateTimeUtils::ToUnixTime(DateTimeUtils::UNIX_REFERENCE_TIME), 0);
    // A Local date and one with no kind given yield the same number, so no time zone offset is
    // applied.
    EXPECT_EQ(DateTimeUtils::ToUnixTime(DateTime(2021, 3, 4, 5, 6, 7, 89, DateTimeKind::Local)),
              1614834367089);
    EXPECT_EQ(DateTimeUtils::ToUnixTime(DateTime(2021, 3, 4, 5, 6, 7, 89)), 1614834367089);
    // Fractions of a millisecond are cut toward zero, on both sides of the epoch.
    EXPECT_EQ(DateTimeUtils::ToUnixTime(DateTimeUtils::UNIX_REFERENCE_TIME.AddTicks(19'999)), 1);
    // A millisecond has 10,000 ticks, so -19,999 ticks is -1.9999 ms and gives -1, where rounding
    // down would give -2.
    EXPECT_EQ(DateTimeUtils::ToUnixTime(DateTimeUtils::UNIX_REFERENCE_TIME.AddTicks(-19'999)), -1);
    EXPECT_EQ(DateTimeUtils::UNIX_REFERENCE_TIME.Kind(), DateTimeKind::Utc);
}
