// The city-wide total of one survivor attribute, clamped to the caps the
// crafting checks and the bench screens work with.
#pragma once

#include <algorithm>

#include "city_survivors/CitySurvivorEnums.h"

namespace game {

struct GlobalAttributePointsData {
    static constexpr int MAX_NORMAL_POINT = 10;
    static constexpr int MAX_TOTAL_POINT = 12;

    GlobalAttributePointsData() = default;
    // Special points take precedence inside the total cap: (15, 0) gives 10
    // normal points, (8, 6) gives 6 and 6, (3, 20) gives 0 and 12.
    GlobalAttributePointsData(CitySurvivorAttributeTypes citySurvivorAttributeType,
                              int normalPoints, int specialPoints)
        : CitySurvivorAttributeType(citySurvivorAttributeType),
          NormalPointsUnclamped(normalPoints),
          SpecialPointsUnclamped(specialPoints) {
        const int special = std::clamp(specialPoints, 0, MAX_TOTAL_POINT);
        const int normal = std::clamp(normalPoints, 0, MAX_NORMAL_POINT);
        NormalPoints = std::clamp(normal + special, 0, MAX_TOTAL_POINT) - special;
        SpecialPoints = special;
    }

    int TotalPoints() const { return NormalPoints + SpecialPoints; }
    int TotalPointsUnclamped() const { return NormalPointsUnclamped + SpecialPointsUnclamped; }
    static constexpr int MaxNormalPoint() { return MAX_NORMAL_POINT; }
    static constexpr int MaxTotalPoint() { return MAX_TOTAL_POINT; }

    CitySurvivorAttributeTypes CitySurvivorAttributeType = CitySurvivorAttributeTypes::None;
    int NormalPointsUnclamped = 0;
    int SpecialPointsUnclamped = 0;
    int NormalPoints = 0;
    int SpecialPoints = 0;
};

}  // namespace game
