#include "platform/time/DateTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/time/Clock.h"

namespace platform {
namespace {

constexpr int kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

int64_t DaysBeforeYear(int year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

bool ParseInt(std::string_view s, size_t& pos, int digitsMin, int digitsMax, int& out) {
    int n = 0, count = 0;
    while (pos < s.size() && count < digitsMax && s[pos] >= '0' && s[pos] <= '9') {
        n = n * 10 + (s[pos] - '0');
        ++pos;
        ++count;
    }
    if (count < digitsMin)
        return false;
    out = n;
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double ms) {
    double rounded = ms >= 0 ? std::floor(ms + 0.5) : std::ceil(ms - 0.5);
    double ticks = rounded * static_cast<double>(TicksPerMillisecond);
    constexpr double kLimit = 9.2e18;
    ticks = std::clamp(ticks, -kLimit, kLimit);
    return TimeSpan(static_cast<int64_t>(ticks));
}

std::string TimeSpan::ToString() const {
    int64_t t = m_ticks;
    std::string out;
    if (t < 0) {
        out += '-';
        t = -t;
    }
    int64_t days = t / TicksPerDay;
    char buf[64];
    if (days != 0) {
        std::snprintf(buf, sizeof buf, "%lld.", static_cast<long long>(days));
        out += buf;
    }
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>((t / TicksPerHour) % 24),
                  static_cast<int>((t / TicksPerMinute) % 60),
                  static_cast<int>((t / TicksPerSecond) % 60));
    out += buf;
    if (int64_t frac = t % TicksPerSecond; frac != 0) {
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(frac));
        out += buf;
    }
    return out;
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind)
    : m_ticks(std::clamp<int64_t>(ticks, 0, MaxTicks)), m_kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : m_kind(kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        m_ticks = 0;
        return;
    }
    int64_t days =
        DaysBeforeYear(year) + kCumulativeDays[IsLeapYear(year) ? 1 : 0][month - 1] + (day - 1);
    m_ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
              minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
              millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12)
        return 0;
    const int* cum = kCumulativeDays[IsLeapYear(year) ? 1 : 0];
    return cum[month] - cum[month - 1];
}

void DateTime::Civil(int& year, int& month, int& day) const {
    int64_t n = m_ticks / TimeSpan::TicksPerDay;  // days since 0001-01-01
    int64_t y400 = n / 146097;
    n -= y400 * 146097;
    int64_t y100 = std::min<int64_t>(n / 36524, 3);
    n -= y100 * 36524;
    int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = std::min<int64_t>(n / 365, 3);
    n -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* cum = kCumulativeDays[IsLeapYear(year) ? 1 : 0];
    month = 1;
    while (month < 12 && n >= cum[month])
        ++month;
    day = static_cast<int>(n - cum[month - 1] + 1);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

int DateTime::DayOfYear() const {
    int y, m, d;
    Civil(y, m, d);
    return kCumulativeDays[IsLeapYear(y) ? 1 : 0][m - 1] + d;
}

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    Civil(y, m, d);
    int total = (y * 12 + (m - 1)) + months;
    int ny = total / 12, nm = total % 12 + 1;
    if (ny < 1)
        return DateTime(0, m_kind);
    if (ny > 9999)
        return DateTime(MaxTicks, m_kind);
    int nd = std::min(d, DaysInMonth(ny, nm));
    DateTime date(ny, nm, nd, 0, 0, 0, 0, m_kind);
    return DateTime(date.m_ticks + m_ticks % TimeSpan::TicksPerDay, m_kind);
}

std::string DateTime::ToString() const {
    int y, m, d;
    Civil(y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", m, d, y, Hour(), Minute(),
                  Second());
    return buf;
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    Civil(y, m, d);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", y, m, d, Hour(),
                  Minute(), Second(), static_cast<long long>(m_ticks % TimeSpan::TicksPerSecond),
                  m_kind == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

bool DateTime::TryParse(std::string_view s, DateTime& out) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int first = 0;
    size_t start = pos;
    if (!ParseInt(s, pos, 1, 4, first))
        return false;
    if (pos - start == 4 && Expect(s, pos, '-')) {
        year = first;
        if (!ParseInt(s, pos, 1, 2, month) || !Expect(s, pos, '-') || !ParseInt(s, pos, 1, 2, day))
            return false;
    } else if (Expect(s, pos, '/')) {
        month = first;
        if (!ParseInt(s, pos, 1, 2, day) || !Expect(s, pos, '/') || !ParseInt(s, pos, 4, 4, year))
            return false;
    } else {
        return false;
    }
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
        ++pos;
        if (!ParseInt(s, pos, 1, 2, hour) || !Expect(s, pos, ':') ||
            !ParseInt(s, pos, 2, 2, minute))
            return false;
        if (Expect(s, pos, ':')) {
            if (!ParseInt(s, pos, 2, 2, second))
                return false;
            if (Expect(s, pos, '.')) {
                int digits = 0;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    if (digits < 7)
                        fraction = fraction * 10 + (s[pos] - '0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0)
                    return false;
                for (int i = std::min(digits, 7); i < 7; ++i)
                    fraction *= 10;
            }
        }
    }
    if (Expect(s, pos, 'Z'))
        kind = DateTimeKind::Utc;
    if (pos != s.size())
        return false;
    DateTime date(year, month, day, hour, minute, second, 0, kind);
    if (date.m_ticks == 0 && !(year == 1 && month == 1 && day == 1))
        return false;
    out = DateTime(date.m_ticks + fraction, kind);
    return true;
}

// --- Clock ----------------------------------------------------------------

namespace {
// The fixed time in ticks, or kFollowsSystem. One atomic value, so that a
// thread reading the clock (an in-process server's) never sees half a change.
constexpr int64_t kFollowsSystem = std::numeric_limits<int64_t>::min();
std::atomic<int64_t>& FixedTicks() {
    static std::atomic<int64_t> ticks{kFollowsSystem};
    return ticks;
}
int64_t SystemTicks() {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime::UnixEpochTicks + ns / 100;
}
}  // namespace

DateTime Clock::UtcNow() {
    const int64_t fixed = FixedTicks().load(std::memory_order_relaxed);
    return DateTime(fixed != kFollowsSystem ? fixed : SystemTicks(), DateTimeKind::Utc);
}

DateTime Clock::Now() {
    return UtcNow().SpecifyKind(DateTimeKind::Local);
}

void Clock::SetUtcNow(const DateTime& utc) {
    FixedTicks().store(utc.Ticks(), std::memory_order_relaxed);
}

void Clock::Advance(TimeSpan span) {
    const int64_t fixed = FixedTicks().load(std::memory_order_relaxed);
    const int64_t from = fixed != kFollowsSystem ? fixed : SystemTicks();
    FixedTicks().store(DateTime(from + span.Ticks()).Ticks(), std::memory_order_relaxed);
}

void Clock::UseSystemClock() {
    FixedTicks().store(kFollowsSystem, std::memory_order_relaxed);
}

bool Clock::IsFixed() {
    return FixedTicks().load(std::memory_order_relaxed) != kFollowsSystem;
}

}  // namespace platform
