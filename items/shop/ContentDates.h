// The date window of a shop offer: an absolute start and end, or a weekly
// window (start weekday and hour to end weekday and hour) whose week the
// absolute dates only choose. Times are universal time, compared with server
// time.
#pragma once

#include <optional>
#include <string>

#include "platform/time/DateTime.h"

namespace platform {
class JsonReader;
}

namespace game {

// Server time now (the device's UTC time before a time manager exists): the
// clock of every offer window.
platform::DateTime ShopServerTime();

class ContentDates {
public:
    ContentDates() = default;
    // Copies the stored fields; the parsed fields start without value.
    ContentDates(const ContentDates& other);
    ContentDates& operator=(const ContentDates& other);

    // Parses the texts; `now` is not used.
    void ConfigureDates(const platform::DateTime& now);
    // Fills the parsed fields from the texts, logging every text that does
    // not parse (an unparsable absolute date opens the window on that side).
    void ParseDates();

    // start <= now <= end.
    bool IsActive(const platform::DateTime& now) const;
    // Without both absolute dates (and no weekly window) false, with a window
    // that contains no instant. Reads the parsed fields as they are.
    bool GetStartAndEndDate(const platform::DateTime& now, platform::DateTime& start,
                            platform::DateTime& end) const;
    // The weekly window of the anchor's week (or the next one when its end
    // weekday is already past in it); always true.
    bool GetWeeklyStartAndEndDate(const platform::DateTime& now, platform::DayOfWeek startDay,
                                  platform::DayOfWeek endDay, platform::DateTime& start,
                                  platform::DateTime& end) const;
    // Monday 0 ... Sunday 6.
    static int GetDayIndex(platform::DayOfWeek day);
    bool ItWillBeActive(const platform::DateTime& now) const;
    bool ItWasActive(const platform::DateTime& now) const;
    // Lazy: parses when not parsed yet; still without value the earliest
    // (start) or latest (end) representable date.
    platform::DateTime GetStartDateTimeUtc() const;
    platform::DateTime GetEndDateTimeUtc() const;

    // Content fields, all optional: "m_persistent", "m_startDateString",
    // "m_endDateString" ("2023-06-01 10:00:00" or ISO 8601), "m_recursive",
    // "m_startDay1", "m_endDay1", "m_startDay2", "m_endDay2" (weekday names),
    // "m_startHour1", "m_endHour1", "m_startHour2", "m_endHour2" ("10:00",
    // "10:00:00" or "d.hh:mm:ss").
    void Deserialize(platform::JsonReader& reader);

    // Parses a time interval "[-][d.]hh:mm[:ss[.fffffff]]" or a whole number
    // of days.
    static bool TryParseTimeSpan(const std::string& text, platform::TimeSpan& out);

    bool m_persistent = false;
    std::string m_startDateString;
    std::string m_endDateString;
    bool m_recursive = false;
    platform::DayOfWeek m_startDay1 = platform::DayOfWeek::Monday;
    std::string m_startHour1;
    platform::DayOfWeek m_endDay1 = platform::DayOfWeek::Monday;
    std::string m_endHour1;
    platform::DayOfWeek m_startDay2 = platform::DayOfWeek::Monday;
    std::string m_startHour2;
    platform::DayOfWeek m_endDay2 = platform::DayOfWeek::Monday;
    std::string m_endHour2;

private:
    // Run-time only: filled by ParseDates, also from the const getters.
    mutable std::optional<platform::DateTime> m_startDateTimeUtc;
    mutable std::optional<platform::DateTime> m_endDateTimeUtc;
    mutable platform::TimeSpan m_startHour1Parsed;
    mutable platform::TimeSpan m_endHour1Parsed;

    void Parse() const;
};

}  // namespace game
