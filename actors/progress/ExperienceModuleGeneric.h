// The experience model of a survivor: a definition asset that maps total
// experience to a level and back, and tells how far into its level an amount
// of experience is.
#pragma once

#include "platform/assets/ScriptableObject.h"

namespace game {

class ExperienceModuleGeneric : public platform::ScriptableObject {
public:
    // Experience between the start of level - 1 and the start of level.
    virtual float GetNeededExpToLevelUp(int level) const = 0;
    // The total experience at which the level starts.
    virtual float GetLevelTotalExp(int level) const = 0;
    // The level of that total experience; at least 1 when minLevelReturnsOne,
    // else at least 0.
    virtual int GetLevel(float totalExp, bool minLevelReturnsOne) const = 0;
    // How far into its level the experience is, 0 to 1.
    virtual float GetLevelProgress(float experience) const = 0;
    virtual int GetMaxLevel() const = 0;

    // The experience gathered since the start of the current level.
    float GetCurrentLevelExp(int totalExp) const;
    // Balancing aids: hours of play to reach the level from nothing, and from
    // the level before, at xpPerMinute.
    float CheckGlobalGameplayTimeForLevel(int level, float xpPerMinute) const;
    float CheckGameplayTimeSiceTheLastLevel(int level, float xpPerMinute) const;
};

}  // namespace game
