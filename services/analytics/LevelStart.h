// The publisher's "level_start" event: a level was entered, from where, and
// with how many travel points.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class LevelStart {
public:
    static constexpr const char* EVENT_KEY = "level_start";
    static constexpr const char* LEVEL_NAME = "level_name";
    static constexpr const char* LEVEL_FROM = "level_from";
    static constexpr const char* TRAVEL_POINTS = "travel_points";

    static bool Track(std::string levelName, std::string levelFrom, int32_t travelPoints);
};

}  // namespace game
