// Conversions shared by the online features: epoch milliseconds to and from
// UTC date-times, and a dictionary as one line of text for logs and displays.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/time/DateTime.h"

namespace game {

class ServerExt {
public:
    // The UTC date-time `milliseconds` after 1970-01-01 00:00:00 UTC. Negative
    // values count as 0; values past the last representable date give it.
    static platform::DateTime ToDateTime(int64_t milliseconds);
    // Whole milliseconds from the epoch to the date-time, truncated toward zero.
    static int64_t ToEpoch(const platform::DateTime& dateTime);
    // The whole text as a 64-bit integer (no sign but '-', no blanks); false
    // for empty text or anything else.
    static bool ParseInt64(const std::string& text, int64_t& value);
    // "key: value, key: value" in the dictionary's order; empty for anything
    // but a non-empty JSON object. Text values appear without quotes, nested
    // objects and arrays as compact JSON.
    static std::string ToStringKeyValue(const nlohmann::json& dictionary);
};

}  // namespace game
