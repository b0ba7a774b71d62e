#include "actors/progress/ExperienceModuleGeneric.h"

#include <algorithm>

namespace game {

float ExperienceModuleGeneric::GetCurrentLevelExp(int totalExp) const {
    const float total = static_cast<float>(totalExp);
    return total - GetLevelTotalExp(GetLevel(total, false));
}

float ExperienceModuleGeneric::CheckGlobalGameplayTimeForLevel(int level, float xpPerMinute) const {
    return GetLevelTotalExp(level) / xpPerMinute / 60.0f;
}

float ExperienceModuleGeneric::CheckGameplayTimeSiceTheLastLevel(int level,
                                                                 float xpPerMinute) const {
    return (GetLevelTotalExp(level) - GetLevelTotalExp(std::max(level - 1, 0))) / xpPerMinute /
           60.0f;
}

}  // namespace game
