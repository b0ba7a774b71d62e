// Implemented by what follows a player's progress (the survivor, the survivor
// panel, the HUD notifications): told of every level-up and every experience
// gain of the record it registered with.
#pragma once

#include "player/PointsData.h"

namespace game {

class ILevelUpListener {
public:
    virtual ~ILevelUpListener() = default;

    // Once per gain that raised the level, with the level before and after
    // (a jump over several levels comes as one call) and the points of every
    // level gained.
    virtual void OnLevelUp(int oldLevel, int newLevel, PointsData pointsData) = 0;
    // After every gain that counted: the amount left once a level-up took
    // the part that reached the new level, and the new total.
    virtual void ExperienceAdded(float expAdded, float totalExp) = 0;
};

}  // namespace game
