#include "platform/time/DateTime.h"

#include <gtest/gtest.h>

#include "platform/time/Clock.h"

using namespace platform;

TEST(DateTimeTest, CalendarFieldsRoundTripAcrossLeapYearsAndCenturies) {
    struct Case {
        int y, m, d;
        DayOfWeek dow;
    } cases[] = {
        {1, 1, 1, DayOfWeek::Monday},       {1970, 1, 1, DayOfWeek::Thursday},
        {2000, 2, 29, DayOfWeek::Tuesday},  {1900, 3, 1, DayOfWeek::Thursday},
        {2024, 12, 31, DayOfWeek::Tuesday}, {2026, 12, 26, DayOfWeek::Saturday},
        {9999, 12, 31, DayOfWeek::Friday},
    };
    for (const auto& c : cases) {
        DateTime t(c.y, c.m, c.d, 13, 14, 15, 16);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), 13);
        EXPECT_EQ(t.Minute(), 14);
        EXPECT_EQ(t.Second(), 15);
        EXPECT_EQ(t.Millisecond(), 16);
        EXPECT_EQ(t.GetDayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(DateTime(2023, 2, 29), DateTime::MinValue()) << "invalid dates give MinValue";
}

TEST(DateTimeTest, UnixMillisecondsAndMonthArithmetic) {
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 1, 0, DateTimeKind::Utc).ToUnixTimeMilliseconds(), 1000);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1'700'000'000'123).ToIsoString(),
              "2023-11-14T22:13:20.1230000Z");
    DateTime jan31(2024, 1, 31, 8, 0, 0);
    EXPECT_EQ(jan31.AddMonths(1), DateTime(2024, 2, 29, 8, 0, 0));
    EXPECT_EQ(jan31.AddMonths(-2), DateTime(2023, 11, 30, 8, 0, 0));
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)).TotalDays(), 29.0);
}

TEST(DateTimeTest, ParsesTheInvariantAndIsoForms) {
    struct Case {
        const char* text;
        bool ok;
        DateTime expected;
    } cases[] = {
        {"2023-06-01 10:00:00", true, DateTime(2023, 6, 1, 10, 0, 0)},
        {"06/01/2023 10:00:00", true, DateTime(2023, 6, 1, 10, 0, 0)},
        {"2023-06-01T10:00:00.5Z", true, DateTime(2023, 6, 1, 10, 0, 0, 500)},
        {"2023-06-01", true, DateTime(2023, 6, 1)},
        {"2023-13-01", false, {}},
        {"yesterday", false, {}},
        {"2023-06-01 10:00:00 junk", false, {}},
    };
    for (const auto& c : cases) {
        DateTime out;
        EXPECT_EQ(DateTime::TryParse(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.text;
        }
    }
    DateTime utc;
    ASSERT_TRUE(DateTime::TryParse("2023-06-01T10:00:00Z", utc));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2023, 6, 1, 9, 5, 7).ToString(), "06/01/2023 09:05:07");
}

TEST(DateTimeTest, TimeSpanComponentsAndRounding) {
    TimeSpan span = TimeSpan::FromSeconds(90061.0004);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 1);
    EXPECT_EQ(span.Seconds(), 1);
    EXPECT_EQ(span.Milliseconds(), 0) << "rounded to whole milliseconds";
    EXPECT_EQ(TimeSpan(0, 2, 5).ToString(), "00:02:05");
    EXPECT_EQ((-TimeSpan(1, 0, 0, 0)).ToString(), "-1.00:00:00");
}

TEST(ClockTest, FixedClockMovesOnlyWhenAdvanced) {
    Clock::SetUtcNow(DateTime(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 1, 1));
    EXPECT_EQ(Clock::UtcNow().Kind(), DateTimeKind::Utc);
    Clock::Advance(TimeSpan::FromHours(25));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 1, 2, 1, 0, 0));
    Clock::UseSystemClock();
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_GT(Clock::UtcNow().Year(), 2020);
}
