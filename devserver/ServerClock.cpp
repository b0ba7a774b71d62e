/*
 * Parses a strict UTC time text into epoch milliseconds, and builds a clock that runs on from a
 * given start. The start time is a plain number, so a parsed time can be passed on as it is.
 */
#include "devserver/ServerClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace devserver {

bool ParseUtcTime(std::string_view text, int64_t& epochMs, std::string& error) {
    const std::string s(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = '\0';
    int used = 0;
    // %n stores the characters read but is not counted: a full time gives 6 fields, or 7 with one
    // more character. For 2027-01-01T00:30:00Z, used is 19 and the size 20.
    const int fields = std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n%c", &year, &month, &day,
                                   &hour, &minute, &second, &used, &zone);
    const bool shapeOk = (fields == 6 && static_cast<size_t>(used) == s.size()) ||
                         (fields == 7 && zone == 'Z' && static_cast<size_t>(used) + 1 == s.size());
    // sscanf also accepts shorter numbers and leading spaces, so length and separator positions
    // are checked too.
    if (!shapeOk || s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T') {
        error = "'" + s + "' is not a UTC time like 2027-01-01T00:30:00Z";
        return false;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    const std::time_t seconds = timegm(&tm);
    // timegm normalises (February 30th becomes March 2nd): a date that moved
    // does not exist.
    if (year < 1970 || tm.tm_year != year - 1900 || tm.tm_mon != month - 1 || tm.tm_mday != day ||
        tm.tm_hour != hour || tm.tm_min != minute || tm.tm_sec != second) {
        error = "'" + s + "' is not a time of a day from 1970 on";
        return false;
    }
    // Written only on success; a refused text leaves epochMs untouched.
    epochMs = static_cast<int64_t>(seconds) * 1000;
    return true;
}

std::function<int64_t()> ClockStartingAt(int64_t startMs, std::function<int64_t()> elapsedMs) {
    // Without a source, steady_clock is used, which changes to the system time do not move.
    if (!elapsedMs) {
        const auto origin = std::chrono::steady_clock::now();
        elapsedMs = [origin] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - origin)
                .count();
        };
    }
    // The source need not begin at zero: with start 1000 and first 500, a reading of 750 gives
    // 1250.
    const int64_t first = elapsedMs();
    return [startMs, first, elapsedMs = std::move(elapsedMs)] {
        return startMs + (elapsedMs() - first);
    };
}

}  // namespace devserver
