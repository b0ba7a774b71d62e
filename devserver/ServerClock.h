// The devserver's clock when it is told to show another time than the
// system's: a start time in UTC from the command line, running on in real
// time from there (development and tests of what follows the server's time,
// such as the game's day and night).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace devserver {

// "YYYY-MM-DDTHH:MM:SS" with an optional "Z" (UTC either way) as Unix epoch
// milliseconds; false, with the reason, for anything else or a date that
// does not exist.
bool ParseUtcTime(std::string_view text, int64_t& epochMs, std::string& error);

// Shows startMs at once and moves on as elapsedMs does (milliseconds of a
// steady clock; the process's own when empty).
std::function<int64_t()> ClockStartingAt(int64_t startMs, std::function<int64_t()> elapsedMs = {});

}  // namespace devserver
