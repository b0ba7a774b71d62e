// The time of day a level forces: the game clock's own, or always day or
// always night.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

enum class DayNightEnum : int32_t { UseGameClock = 0, Day = 1, Night = 2 };

inline constexpr std::pair<std::string_view, DayNightEnum> kDayNightEnumNames[] = {
    {"UseGameClock", DayNightEnum::UseGameClock},
    {"Day", DayNightEnum::Day},
    {"Night", DayNightEnum::Night},
};

}  // namespace game
