// Float-to-integer conversions as the game's records and reports store
// numbers: toward zero, never undefined for NaN, infinities or values out of
// range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

// Toward zero, as stats are shown and reported: held at the int range; a
// value that is not finite gives 0.
inline int TruncatedInt(double value) {
    if (!std::isfinite(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The whole part of `value`, of which the low 16 bits are kept (as a wrapping
// 16-bit field stores it); a value that is not finite gives 0.
inline int16_t TruncatedLow16(float value) {
    // Inside the int range the conversion truncates exactly and keeps the
    // low bits the remainder would; only larger values take the remainder.
    if (value > -2147483648.0f && value < 2147483648.0f)
        return static_cast<int16_t>(
            static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFFF));
    if (!std::isfinite(value))
        return 0;
    const double whole = std::fmod(std::trunc(static_cast<double>(value)), 65536.0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(whole) & 0xFFFF));
}

}  // namespace game
