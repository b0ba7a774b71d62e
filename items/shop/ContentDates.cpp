/*
 * Turns the texts of an offer window into dates and decides whether a moment lies inside it. Parse
 * fills mutable fields, and GetStartAndEndDate then takes either the absolute pair or a weekly
 * window computed around an anchor date. The absolute path reads those fields as they are, so
 * ParseDates must run first, also after copying. The weekly path reaches the absolute dates
 * through the lazy getters, which parse on demand.
 */
#include "items/shop/ContentDates.h"

#include <cctype>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "items/tasks/TimeManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/time/Clock.h"

namespace game {

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DayOfWeek;
using platform::TimeSpan;

constexpr std::pair<std::string_view, DayOfWeek> kDayNames[] = {
    {"Sunday", DayOfWeek::Sunday},     {"Monday", DayOfWeek::Monday},
    {"Tuesday", DayOfWeek::Tuesday},   {"Wednesday", DayOfWeek::Wednesday},
    {"Thursday", DayOfWeek::Thursday}, {"Friday", DayOfWeek::Friday},
    {"Saturday", DayOfWeek::Saturday},
};

// Headless there is no time zone, so a date written without one is already
// universal time.
bool ParseUtc(const std::string& text, DateTime& out) {
    // Parsing into a local keeps the caller's value untouched when the text is no date.
    DateTime parsed;
    if (!DateTime::TryParse(text, parsed))
        return false;
    out = parsed.SpecifyKind(DateTimeKind::Utc);
    return true;
}

// Reads digits into value; false without any digit or on overflow.
bool ReadNumber(std::string_view& text, int64_t& value, size_t maxDigits = 9) {
    // Digits are removed from the text only on success, while value is overwritten either way.
    // With maxDigits 2, "123" fails at the third digit and the text still starts at "1".
    size_t count = 0;
    value = 0;
    while (count < text.size() && std::isdigit(static_cast<unsigned char>(text[count]))) {
        if (count == maxDigits)
            return false;
        value = value * 10 + (text[count] - '0');
        ++count;
    }
    if (count == 0)
        return false;
    text.remove_prefix(count);
    return true;
}

// Puts a time on a calendar day: Date drops the day's own time first, then only the hour, minute
// and second parts of the interval are added, without any fraction.
DateTime AtTimeOfDay(const DateTime& day, const TimeSpan& time) {
    return day.Date().Add(TimeSpan(time.Hours(), time.Minutes(), time.Seconds()));
}

}  // namespace

DateTime ShopServerTime() {
    if (const TimeManager* manager = TimeManager::Instance())
        return manager->GetServerTime();
    return platform::Clock::UtcNow();
}

// The fields are listed by hand to leave the parsed ones out. A new content field must be added
// here and in the assignment, or copies lose it.
ContentDates::ContentDates(const ContentDates& other)
    : m_persistent(other.m_persistent),
      m_startDateString(other.m_startDateString),
      m_endDateString(other.m_endDateString),
      m_recursive(other.m_recursive),
      m_startDay1(other.m_startDay1),
      m_startHour1(other.m_startHour1),
      m_endDay1(other.m_endDay1),
      m_endHour1(other.m_endHour1),
      m_startDay2(other.m_startDay2),
      m_startHour2(other.m_startHour2),
      m_endDay2(other.m_endDay2),
      m_endHour2(other.m_endHour2) {}

ContentDates& ContentDates::operator=(const ContentDates& other) {
    // Without this check, assigning an object to itself would throw away its parsed dates below.
    if (this == &other)
        return *this;
    m_persistent = other.m_persistent;
    m_startDateString = other.m_startDateString;
    m_endDateString = other.m_endDateString;
    m_recursive = other.m_recursive;
    m_startDay1 = other.m_startDay1;
    m_startHour1 = other.m_startHour1;
    m_endDay1 = other.m_endDay1;
    m_endHour1 = other.m_endHour1;
    m_startDay2 = other.m_startDay2;
    m_startHour2 = other.m_startHour2;
    m_endDay2 = other.m_endDay2;
    m_endHour2 = other.m_endHour2;
    // The target may have been parsed before; keeping those results would let it answer with the
    // window of its old texts.
    m_startDateTimeUtc.reset();
    m_endDateTimeUtc.reset();
    m_startHour1Parsed = TimeSpan();
    m_endHour1Parsed = TimeSpan();
    return *this;
}

void ContentDates::ConfigureDates(const DateTime& /*now*/) {
    ParseDates();
}

void ContentDates::ParseDates() {
    Parse();
}

// An empty text is skipped and leaves its parsed field as it was.
void ContentDates::Parse() const {
    if (!m_startDateString.empty()) {
        DateTime parsed;
        if (ParseUtc(m_startDateString, parsed)) {
            m_startDateTimeUtc = parsed;
        } else {
            platform::Debug::LogError("[ERROR] Can't parse date m_startDate");
            // Storing a fallback also gives the field a value, so the lazy getters do not parse
            // and log the same bad text again.
            m_startDateTimeUtc = DateTime::MinValue();
        }
    }
    if (!m_endDateString.empty()) {
        DateTime parsed;
        if (ParseUtc(m_endDateString, parsed)) {
            m_endDateTimeUtc = parsed;
        } else {
            platform::Debug::LogError("[ERROR] Can't parse date m_endDate");
            m_endDateTimeUtc = DateTime::MaxValue();
        }
    }
    // A text that fails leaves the parsed hour unchanged, which on a fresh object is midnight.
    if (!m_startHour1.empty() && !TryParseTimeSpan(m_startHour1, m_startHour1Parsed))
        platform::Debug::LogError("[ERROR] Can't parse hour m_startHour1");
    if (!m_endHour1.empty() && !TryParseTimeSpan(m_endHour1, m_endHour1Parsed))
        platform::Debug::LogError("[ERROR] Can't parse hour m_endHour1");
}

// The result of GetStartAndEndDate can be ignored, because an incomplete window comes back with
// bounds that no moment satisfies.
bool ContentDates::IsActive(const DateTime& now) const {
    DateTime start;
    DateTime end;
    GetStartAndEndDate(now, start, end);
    return start <= now && now <= end;
}

bool ContentDates::GetStartAndEndDate(const DateTime& now, DateTime& start, DateTime& end) const {
    // The window starts out inverted. If only the start is known, end stays at the earliest date
    // and now <= end fails.
    start = DateTime::MaxValue();
    end = DateTime::MinValue();
    if (m_recursive)
        return GetWeeklyStartAndEndDate(now, m_startDay1, m_endDay1, start, end);
    if (m_startDateTimeUtc)
        start = *m_startDateTimeUtc;
    if (m_endDateTimeUtc)
        end = *m_endDateTimeUtc;
    return m_startDateTimeUtc.has_value() && m_endDateTimeUtc.has_value();
}

bool ContentDates::GetWeeklyStartAndEndDate(const DateTime& now, DayOfWeek startDay,
                                            DayOfWeek endDay, DateTime& start,
                                            DateTime& end) const {
    const int s = GetDayIndex(startDay);
    const int e = GetDayIndex(endDay);
    DateTime anchor = now;
    // The anchor is now, unless the absolute window lies wholly ahead (its start) or wholly behind
    // (its end). Missing dates read as earliest and latest, so now is kept. These calls also make
    // sure the hours are parsed before they are used below.
    if (ItWillBeActive(now))
        anchor = GetStartDateTimeUtc();
    else if (ItWasActive(now))
        anchor = GetEndDateTimeUtc();
    const int t = GetDayIndex(anchor.GetDayOfWeek());

    // Moves forward to the end weekday, staying put if the anchor is on it. From Saturday (5) to
    // Sunday (6) is 1 day; from Friday (4) to Wednesday (2) is 2 + 7 - 4 = 5 days.
    const DateTime endDate = anchor.AddDays(e >= t ? e - t : e + 7 - t);
    // The start is counted back from the end. Friday to Sunday gives 4 - 6 = -2, Friday to Monday
    // wraps to 4 - 0 - 7 = -3, and equal weekdays keep the full -7.
    int startOffset = -7;
    if (s < e)
        startOffset = s - e;
    else if (s > e)
        startOffset = s - e - 7;
    const DateTime startDate = endDate.AddDays(startOffset);

    // Hours come in only after the days are chosen. On the end weekday past the end hour the
    // result is therefore the window that has just closed, not the next one.
    start = AtTimeOfDay(startDate, m_startHour1Parsed).SpecifyKind(DateTimeKind::Utc);
    end = AtTimeOfDay(endDate, m_endHour1Parsed).SpecifyKind(DateTimeKind::Utc);
    return true;
}

int ContentDates::GetDayIndex(DayOfWeek day) {
    // The enum counts from Sunday as 0, so Sunday becomes 6 % 7 = 6 and Monday 7 % 7 = 0.
    return (static_cast<int>(day) + 6) % 7;
}

bool ContentDates::ItWillBeActive(const DateTime& now) const {
    // Both dates must lie strictly ahead; a start equal to now already counts as begun.
    return GetStartDateTimeUtc() > now && GetEndDateTimeUtc() > now;
}

bool ContentDates::ItWasActive(const DateTime& now) const {
    return GetEndDateTimeUtc() < now && GetStartDateTimeUtc() < now;
}

DateTime ContentDates::GetStartDateTimeUtc() const {
    // With an empty text the field never gets a value, so Parse runs on each call and value_or
    // supplies the bound.
    if (!m_startDateTimeUtc)
        Parse();
    return m_startDateTimeUtc.value_or(DateTime::MinValue());
}

DateTime ContentDates::GetEndDateTimeUtc() const {
    if (!m_endDateTimeUtc)
        Parse();
    return m_endDateTimeUtc.value_or(DateTime::MaxValue());
}

bool ContentDates::TryParseTimeSpan(const std::string& input, TimeSpan& out) {
    std::string_view text(input);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    bool negative = false;
    // The sign is applied to the whole sum at the end, so "-1.02:00:00" is minus 26 hours.
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int64_t first = 0;
    if (!ReadNumber(text, first))
        return false;
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    int64_t fraction = 0;
    if (text.empty()) {
        // A number standing alone counts days, not hours: "3" is three days.
        days = first;
    } else {
        // The character after the first number decides its meaning: a dot makes it days, as in
        // "1.02:00:00", and a colon makes it hours, as in "10:00".
        if (text.front() == '.') {
            days = first;
            text.remove_prefix(1);
            if (!ReadNumber(text, hours, 2))
                return false;
        } else {
            hours = first;
        }
        if (text.empty() || text.front() != ':')
            return false;
        text.remove_prefix(1);
        if (!ReadNumber(text, minutes, 2))
            return false;
        if (!text.empty() && text.front() == ':') {
            text.remove_prefix(1);
            if (!ReadNumber(text, seconds, 2))
                return false;
            if (!text.empty() && text.front() == '.') {
                text.remove_prefix(1);
                const size_t before = text.size();
                if (!ReadNumber(text, fraction, 7))
                    return false;
                // Pads the fraction to seven digits, the size of a tick. For ".5" one digit was
                // read, so 5 is multiplied by ten six times, giving 5,000,000 ticks or half a
                // second.
                for (size_t digits = before - text.size(); digits < 7; ++digits)
                    fraction *= 10;
            }
        }
        // Leftover characters fail the whole text, and so does an hour of 24: a full day has to be
        // written in the day part.
        if (!text.empty() || hours > 23 || minutes > 59 || seconds > 59)
            return false;
    }
    if (days > 10'675'199)
        return false;
    const int64_t ticks = days * TimeSpan::TicksPerDay + hours * TimeSpan::TicksPerHour +
                          minutes * TimeSpan::TicksPerMinute + seconds * TimeSpan::TicksPerSecond +
                          fraction;
    out = TimeSpan(negative ? -ticks : ticks);
    return true;
}

// Only the texts and flags are read here; the dates are not parsed until ParseDates or a lazy
// getter runs.
void ContentDates::Deserialize(platform::JsonReader& reader) {
    const std::span<const std::pair<std::string_view, DayOfWeek>> days(kDayNames);
    reader.Optional("m_persistent", m_persistent);
    reader.Optional("m_startDateString", m_startDateString);
    reader.Optional("m_endDateString", m_endDateString);
    reader.Optional("m_recursive", m_recursive);
    reader.OptionalEnum("m_startDay1", m_startDay1, days);
    reader.Optional("m_startHour1", m_startHour1);
    reader.OptionalEnum("m_endDay1", m_endDay1, days);
    reader.Optional("m_endHour1", m_endHour1);
    reader.OptionalEnum("m_startDay2", m_startDay2, days);
    reader.Optional("m_startHour2", m_startHour2);
    reader.OptionalEnum("m_endDay2", m_endDay2, days);
    reader.Optional("m_endHour2", m_endHour2);
}

}  // namespace game
