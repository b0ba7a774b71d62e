/*
 * Clamps and converts times between epoch milliseconds and ticks, flattens a JSON object into one
 * line, and parses integers; the functions share no state and need no order of calls.
 */
#include "online/ServerExt.h"

#include <charconv>

#include "platform/core/Format.h"

namespace game {

platform::DateTime ServerExt::ToDateTime(int64_t milliseconds) {
    // Checked before multiplying: a huge value from the server must not overflow.
    constexpr int64_t maxMilliseconds =
        (platform::DateTime::MaxTicks - platform::DateTime::UnixEpochTicks) /
        platform::TimeSpan::TicksPerMillisecond;
    if (milliseconds < 0)
        milliseconds = 0;
    if (milliseconds > maxMilliseconds)
        return platform::DateTime(platform::DateTime::MaxTicks, platform::DateTimeKind::Utc);
    return platform::DateTime::FromUnixTimeMilliseconds(milliseconds);
}

int64_t ServerExt::ToEpoch(const platform::DateTime& dateTime) {
    return dateTime.ToUnixTimeMilliseconds();
}

std::string ServerExt::ToStringKeyValue(const nlohmann::json& dictionary) {
    if (!dictionary.is_object())
        return {};
    std::string text;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        // Each entry adds at least ": ", so the text is empty only before the first one, even if a
        // key is empty.
        if (!text.empty())
            text += ", ";
        text += it.key();
        text += ": ";
        const nlohmann::json& value = it.value();
        // Text is taken as it is because dump() would quote it. A null matches no branch and
        // leaves "n: ".
        if (value.is_string())
            text += value.get<std::string>();
        else if (value.is_boolean())
            text += platform::Format("{0}", value.get<bool>());
        else if (!value.is_null())
            text += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return text;
}

bool ServerExt::ParseInt64(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    // Parsing stops at the first unfit character: "5ms" stores 5 but fails the end check, so the
    // value counts only on true.
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

}  // namespace game
