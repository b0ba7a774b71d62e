// Dates and durations with the engine's conventions: 100-nanosecond ticks
// counted from 0001-01-01, a kind (UTC, local or unspecified), and the
// invariant culture's text forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : m_ticks(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : m_ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : m_ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                  seconds * TicksPerSecond + milliseconds * TicksPerMillisecond) {}

    // Rounded to the nearest millisecond, as the engine's runtime does.
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double s) { return FromMilliseconds(s * 1000.0); }
    static TimeSpan FromMinutes(double m) { return FromMilliseconds(m * 60'000.0); }
    static TimeSpan FromHours(double h) { return FromMilliseconds(h * 3'600'000.0); }
    static TimeSpan FromDays(double d) { return FromMilliseconds(d * 86'400'000.0); }
    static constexpr TimeSpan Zero() { return TimeSpan(); }

    constexpr int64_t Ticks() const { return m_ticks; }
    constexpr int Days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((m_ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((m_ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((m_ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const {
        return static_cast<int>((m_ticks / TicksPerMillisecond) % 1000);
    }
    constexpr double TotalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(m_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(m_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const {
        return static_cast<double>(m_ticks) / TicksPerMillisecond;
    }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(m_ticks + o.m_ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(m_ticks - o.m_ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-m_ticks); }
    TimeSpan& operator+=(TimeSpan o) {
        m_ticks += o.m_ticks;
        return *this;
    }
    TimeSpan& operator-=(TimeSpan o) {
        m_ticks -= o.m_ticks;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

private:
    int64_t m_ticks = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    constexpr DateTime() = default;
    // Ticks are clamped into the representable range.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Invalid components give MinValue.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime FromUnixTimeMilliseconds(int64_t ms) {
        return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
    }
    static DateTime FromUnixTimeSeconds(int64_t s) { return FromUnixTimeMilliseconds(s * 1000); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return m_ticks; }
    DateTimeKind Kind() const { return m_kind; }
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(m_ticks, kind); }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const {
        return static_cast<int>((m_ticks / TimeSpan::TicksPerMillisecond) % 1000);
    }
    DayOfWeek GetDayOfWeek() const {
        return static_cast<DayOfWeek>((m_ticks / TimeSpan::TicksPerDay + 1) % 7);
    }
    int DayOfYear() const;
    DateTime Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % TimeSpan::TicksPerDay); }
    int64_t ToUnixTimeMilliseconds() const {
        return (m_ticks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    }
    int64_t ToUnixTimeSeconds() const {
        return (m_ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    }

    DateTime Add(TimeSpan span) const { return DateTime(m_ticks + span.Ticks(), m_kind); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
    DateTime AddTicks(int64_t t) const { return DateTime(m_ticks + t, m_kind); }
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(m_ticks - o.m_ticks); }
    // Compares the ticks only, whatever the kinds, as the engine does.
    bool operator==(const DateTime& o) const { return m_ticks == o.m_ticks; }
    auto operator<=>(const DateTime& o) const { return m_ticks <=> o.m_ticks; }

    // The invariant culture's default text: "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // Round-trip form "yyyy-MM-ddTHH:mm:ss.fffffffZ" (Z only for UTC).
    std::string ToIsoString() const;
    // Accepts the invariant default form, "yyyy-MM-dd[ HH:mm[:ss[.fff]]]" and
    // ISO 8601 with 'T' and an optional 'Z' (then the kind is UTC).
    static bool TryParse(std::string_view text, DateTime& out);

private:
    void Civil(int& year, int& month, int& day) const;
    int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

}  // namespace platform
