/*
 * Checks the offer windows with fixed moments passed in as now, so no result depends on the clock.
 * Tables of cases cover weekly windows, absolute windows and the interval parser, and one test
 * covers copying. Log captures show which bad texts are reported.
 */
#include "items/shop/ContentDates.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log/Debug.h"

namespace game {
namespace {

using platform::DateTime;
using platform::DayOfWeek;
using platform::LogCapture;
using platform::LogType;

// 2023-06-02 is a Friday.
DateTime At(int day, int hour, int minute = 0) {
    // With the month fixed to June 2023, day 3 is a Saturday, 4 a Sunday, 5 a Monday and 7 a
    // Wednesday.
    return DateTime(2023, 6, day, hour, minute, 0, 0, platform::DateTimeKind::Utc);
}

ContentDates Weekly(DayOfWeek startDay, const char* startHour, DayOfWeek endDay,
                    const char* endHour, std::string absoluteStart = "",
                    std::string absoluteEnd = "") {
    ContentDates dates;
    dates.m_recursive = true;
    dates.m_startDay1 = startDay;
    dates.m_startHour1 = startHour;
    dates.m_endDay1 = endDay;
    dates.m_endHour1 = endHour;
    dates.m_startDateString = std::move(absoluteStart);
    dates.m_endDateString = std::move(absoluteEnd);
    // The window holds even if returning it makes a copy, which drops parsed fields: the weekly
    // path parses again when the absolute dates have no value.
    dates.ParseDates();
    return dates;
}

TEST(ContentDatesTest, WeeklyWindowsFollowTheWeekOfTheAnchor) {
    struct Case {
        const char* name;
        ContentDates dates;
        DateTime now;
        DateTime start;
        DateTime end;
        bool active;
    };
    // In the case with a later absolute start, now is Friday 2 June and the start Saturday 3 June.
    // The anchor becomes that Saturday, the end Sunday 4 June and the start 2 June at 10:00. Noon
    // on the 2nd is thus active although the absolute start is still ahead. For equal weekdays,
    // Wednesday 7 June is itself the end date and the start lies seven days back, on 31 May.
    const Case cases[] = {
        {"inside, Saturday", Weekly(DayOfWeek::Friday, "10:00", DayOfWeek::Sunday, "22:00"),
         At(3, 12), At(2, 10), At(4, 22), true},
        {"before, Monday", Weekly(DayOfWeek::Friday, "10:00", DayOfWeek::Sunday, "22:00"), At(5, 9),
         At(9, 10), At(11, 22), false},
        {"same weekday is a seven-day window",
         Weekly(DayOfWeek::Wednesday, "08:00", DayOfWeek::Wednesday, "20:00:00"), At(7, 12),
         DateTime(2023, 5, 31, 8, 0, 0, 0, platform::DateTimeKind::Utc), At(7, 20), true},
        {"end day after the end hour",
         Weekly(DayOfWeek::Friday, "10:00", DayOfWeek::Sunday, "22:00"), At(4, 23), At(2, 10),
         At(4, 22), false},
        {"the next day takes the next week",
         Weekly(DayOfWeek::Friday, "10:00", DayOfWeek::Sunday, "22:00"), At(5, 0), At(9, 10),
         At(11, 22), false},
        {"a later absolute start chooses its week",
         Weekly(DayOfWeek::Friday, "10:00", DayOfWeek::Sunday, "22:00", "2023-06-03 00:00:00",
                "2023-12-31 00:00:00"),
         At(2, 12), At(2, 10), At(4, 22), true},
        {"an earlier absolute end chooses its week",
         Weekly(DayOfWeek::Friday, "10:00", DayOfWeek::Sunday, "22:00", "2023-05-01 00:00:00",
                "2023-06-03 00:00:00"),
         At(20, 12), At(2, 10), At(4, 22), false},
    };
    for (const Case& c : cases) {
        DateTime start;
        DateTime end;
        // A weekly window reports true even when now is outside it; only IsActive tells the two
        // apart.
        EXPECT_TRUE(c.dates.GetStartAndEndDate(c.now, start, end)) << c.name;
        EXPECT_EQ(start, c.start) << c.name << ": " << start.ToString();
        EXPECT_EQ(end, c.end) << c.name << ": " << end.ToString();
        EXPECT_EQ(c.dates.IsActive(c.now), c.active) << c.name;
    }
}

TEST(ContentDatesTest, AbsoluteWindowsNeedBothDatesAndIncludeTheirBounds) {
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        bool parse;
        DateTime now;
        bool active;
        int errors;
    };
    // An empty text and a bad one behave differently. The empty end leaves the inverted default,
    // so the window is never active and nothing is logged. The end "soon" logs one error and
    // becomes the latest date, so even the year 9000 is inside.
    const Case cases[] = {
        {"inside", "2023-06-01 10:00:00", "2023-06-10 10:00:00", true, At(5, 0), true, 0},
        {"at the start", "2023-06-01 10:00:00", "2023-06-10 10:00:00", true, At(1, 10), true, 0},
        {"at the end", "2023-06-01 10:00:00", "2023-06-10 10:00:00", true, At(10, 10), true, 0},
        {"before", "2023-06-01 10:00:00", "2023-06-10 10:00:00", true, At(1, 9), false, 0},
        {"after", "2023-06-01 10:00:00", "2023-06-10 10:00:00", true, At(10, 11), false, 0},
        {"never parsed", "2023-06-01 10:00:00", "2023-06-10 10:00:00", false, At(5, 0), false, 0},
        {"empty end is never active", "2023-06-01 10:00:00", "", true, At(5, 0), false, 0},
        {"unparsable end never ends", "2023-06-01 10:00:00", "soon", true, DateTime(9000, 1, 1),
         true, 1},
        {"unparsable start has begun", "whenever", "2023-06-10 10:00:00", true, At(5, 0), true, 1},
    };
    for (const Case& c : cases) {
        ContentDates dates;
        dates.m_startDateString = c.start;
        dates.m_endDateString = c.end;
        // The capture starts before parsing and lives for one case, so the count holds only that
        // case's errors.
        LogCapture log;
        if (c.parse)
            dates.ParseDates();
        EXPECT_EQ(dates.IsActive(c.now), c.active) << c.name;
        EXPECT_EQ(log.Count(LogType::Error), static_cast<size_t>(c.errors)) << c.name;
    }
}

TEST(ContentDatesTest, CopiesKeepTheTextsButNotTheParsedDates) {
    ContentDates dates;
    dates.m_startDateString = "2023-06-01 10:00:00";
    dates.m_endDateString = "2023-06-10 10:00:00";
    dates.ParseDates();
    ASSERT_TRUE(dates.IsActive(At(5, 0)));
    ContentDates copy(dates);
    // The copy has both texts, but the absolute path does not parse by itself, so the window stays
    // closed until ParseDates runs.
    EXPECT_FALSE(copy.IsActive(At(5, 0)));
    copy.ParseDates();
    EXPECT_TRUE(copy.IsActive(At(5, 0)));
}

TEST(ContentDatesTest, HoursParseAsTimeIntervals) {
    struct Case {
        const char* text;
        bool ok;
        platform::TimeSpan value;
    };
    // The failing texts each stop at a different point: "24:00" at the hour limit, "10:60" at the
    // minute limit, "10h" where a colon must follow, and the empty text for lack of a digit.
    const Case cases[] = {
        {"10:00", true, platform::TimeSpan(10, 0, 0)},
        {"22:30:15", true, platform::TimeSpan(22, 30, 15)},
        {"1.02:00:00", true, platform::TimeSpan(1, 2, 0, 0)},
        {"3", true, platform::TimeSpan(3, 0, 0, 0)},
        {"24:00", false, {}},
        {"10:60", false, {}},
        {"10h", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        platform::TimeSpan value;
        EXPECT_EQ(ContentDates::TryParseTimeSpan(c.text, value), c.ok) << c.text;
        // A failed parse leaves value untouched, so there is nothing to compare.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    ContentDates dates;
    // ParseDates returns nothing, so the log is where a bad hour shows up.
    dates.m_startHour1 = "ten";
    LogCapture log;
    dates.ParseDates();
    EXPECT_TRUE(log.Contains("[ERROR] Can't parse hour m_startHour1"));
}

}  // namespace
}  // namespace game
