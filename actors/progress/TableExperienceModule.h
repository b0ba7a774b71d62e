// The experience model the game uses: a table of levels, each with the total
// experience at which it starts.
#pragma once

#include <vector>

#include "actors/progress/ExperienceModuleGeneric.h"

namespace game {

// One row: a level and the total experience at which it starts.
class ExperienceRowKey {
public:
    ExperienceRowKey() = default;
    ExperienceRowKey(int level, float experience)
        : m_levelKey(level), m_experienceKey(experience) {}

    int LevelKey() const { return m_levelKey; }
    float ExperienceKey() const { return m_experienceKey; }

    int m_levelKey = 0;
    float m_experienceKey = 0.0f;
};

// Rows ordered by strictly increasing experience (and level); the lookup's
// result for other tables is not defined, but it always ends.
class ExperienceTable {
public:
    ExperienceTable() = default;
    // That many empty rows.
    explicit ExperienceTable(int length);

    // The level of the last row whose experience is at most exp: the first
    // row's level below it, the last row's at or above the last row. 0 for
    // an empty table.
    int EvaluateExp(float exp) const;

    std::vector<ExperienceRowKey> m_tableKeys;
};

class TableExperienceModule : public ExperienceModuleGeneric {
public:
    float GetNeededExpToLevelUp(int level) const override;
    // 0 below level 1; the first row of that level, else the first row.
    float GetLevelTotalExp(int level) const override;
    int GetLevel(float totalExp, bool minLevelReturnsOne) const override;
    // 0 at the top level of a table starting at 0 experience; 1 exactly at
    // the start of a level when m_maxExpLevelsUp is set.
    float GetLevelProgress(float experience) const override;
    // The last row's level, 0 for an empty table.
    int GetMaxLevel() const override;
    // The last row's experience: the cap of a player's experience.
    float GetMaxExperience() const;
    // The row's values; 0 for an index out of range.
    int GetLevelByIndex(int index) const;
    float GetExperienceByIndex(int index) const;

    // Fields: "m_experienceTable" ({"m_tableKeys": [{"m_levelKey",
    // "m_experienceKey"}, ...]}), "m_maxExpLevelsUp", both optional.
    void Deserialize(platform::JsonReader& reader) override;

    ExperienceTable m_experienceTable;
    bool m_maxExpLevelsUp = false;
};

}  // namespace game
