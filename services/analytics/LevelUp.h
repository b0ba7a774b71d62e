// The publisher's "level_up" event: the player rose from one level to
// another, with where the experience since the last level-up came from.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class LevelUp {
public:
    static constexpr const char* EVENT_KEY = "level_up";
    static constexpr const char* OLDER_LEVEL = "older_level";
    static constexpr const char* NEW_LEVEL = "new_level";
    static constexpr const char* XP_DISTRIBUTION = "xp_distribution";

    static bool Track(int32_t olderLevel, int32_t newLevel, std::string xpDistribution);
};

}  // namespace game
