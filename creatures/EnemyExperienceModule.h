// The experience a creature is worth to its killer, growing with its enemy
// level along a designer curve between a minimum and a maximum award.
#pragma once

#include "platform/object/Component.h"

namespace game {

class CurveSO;
class EnemyDifficultyLevelModule;

class EnemyExperienceModule : public platform::Component {
public:
    // clamp(curve(level / maxLevel), 0, 1) × (max − min) + min, rounded half
    // to even. Without a curve the progress itself is read; a maximum level
    // of 0 or below reads as progress 0.
    int GetXP(int enemyLevel, int maxEnemyLevel) const;
    // By the module's level and maximum level; an unset module is warned
    // about and counts as level 0 of 1.
    int GetXP(const EnemyDifficultyLevelModule& difficulty) const;

    // "m_minXP", "m_maxXP" and "m_experienceCurve" (a CurveSO key), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

    void SetExperienceCurve(const CurveSO* curve) { m_experienceCurve = curve; }

    int m_minXP = 10;
    int m_maxXP = 50;

private:
    const CurveSO* m_experienceCurve = nullptr;
};

}  // namespace game
