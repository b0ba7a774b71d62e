/*
 * Converts between total experience and level through a table whose rows pair a level with the
 * experience at which it starts. Going from experience to level uses a halving search and needs
 * rows in rising order of experience; going from level to experience scans for the matching row.
 * Progress within a level joins the two: it finds the level, then measures how far the experience
 * lies between that level's start and the next. Deserialize fills the table in the order of the
 * data and does not sort it.
 */
#include "actors/progress/TableExperienceModule.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"

namespace game {

REGISTER_ASSET(TableExperienceModule);

// A negative length gives an empty table; cast directly, it would become a huge size.
ExperienceTable::ExperienceTable(int length)
    : m_tableKeys(static_cast<size_t>(std::max(length, 0))) {}

// Finds the row whose range holds `exp`. With starts 0, 100, 300, 600 and exp 350, the first probe
// at row 0 fails, the step of 2 leads to row 2, and 300 <= 350 < 600 returns that row's level.
int ExperienceTable::EvaluateExp(float exp) const {
    const int count = static_cast<int>(m_tableKeys.size());
    if (count == 0)
        return 0;
    const auto row = [this](int i) -> const ExperienceRowKey& {
        return m_tableKeys[static_cast<size_t>(i)];
    };
    int index = 0;
    int step = count / 2;
    // A halving search ends within about 2 log n probes on an ordered table;
    // the bound only keeps a disordered one from spinning.
    for (int probes = 0; probes < 2 * count + 2; ++probes) {
        // Must come before the range test, which reads the next row. It also gives experience
        // beyond the table the last level.
        if (index == count - 1)
            return row(index).LevelKey();
        const float here = row(index).ExperienceKey();
        // The start belongs to the level and the end to the next: with the starts above, 300 is
        // already the third row and 299 still the second.
        if (here <= exp && exp < row(index + 1).ExperienceKey())
            return row(index).LevelKey();
        if (here < exp) {
            index += step;
            // Never below 1, or the search would stop moving before it reached its row.
            step = std::max(step / 2, 1);
            if (index >= count)
                index -= step;
        } else {
            // Experience below the first row still gives the first row's level, not 0.
            if (index == 0)
                return row(0).LevelKey();
            step = std::max(step / 2, 1);
            index -= step;
        }
        // Keeps the index on a real row for the next probe, whatever the step did.
        index = std::clamp(index, 0, count - 1);
    }
    return row(index).LevelKey();
}

// The span that ends at `level`: with level 2 starting at 100 and level 3 at 300, asking for 3
// gives 200.
float TableExperienceModule::GetNeededExpToLevelUp(int level) const {
    return GetLevelTotalExp(level) - GetLevelTotalExp(level - 1);
}

// A level of 1 or more that has no row gets the first row's experience, not 0; GetLevelProgress
// meets this when it asks for the level after the last.
float TableExperienceModule::GetLevelTotalExp(int level) const {
    if (level < 1 || m_experienceTable.m_tableKeys.empty())
        return 0.0f;
    for (const ExperienceRowKey& row : m_experienceTable.m_tableKeys) {
        if (row.LevelKey() == level)
            return row.ExperienceKey();
    }
    return m_experienceTable.m_tableKeys.front().ExperienceKey();
}

// An empty table evaluates to 0, which the flag raises to 1.
int TableExperienceModule::GetLevel(float totalExp, bool minLevelReturnsOne) const {
    return std::max(m_experienceTable.EvaluateExp(totalExp), minLevelReturnsOne ? 1 : 0);
}

float TableExperienceModule::GetLevelProgress(float experience) const {
    // Passes false so that an empty table stays at level 0; both totals are then 0 and the
    // progress is 0.
    const int level = GetLevel(experience, false);
    const float start = GetLevelTotalExp(level);
    const float next = GetLevelTotalExp(level + 1);
    // Also the way out at the last level when the first row starts at 0, because the missing next
    // level falls back to that row.
    if (next == 0.0f)
        return 0.0f;
    if (experience == start && m_maxExpLevelsUp)
        return 1.0f;
    // A level whose next start equals its own (a one-row table) has no span.
    if (next == start)
        return 0.0f;
    // Between 100 and 300, an experience of 150 gives 50 / 200 = 0.25.
    return platform::Mathf::Clamp01((experience - start) / (next - start));
}

// Takes the last row, not the largest level, so it relies on the table's order as the search does.
int TableExperienceModule::GetMaxLevel() const {
    const auto& rows = m_experienceTable.m_tableKeys;
    return rows.empty() ? 0 : rows.back().LevelKey();
}

float TableExperienceModule::GetMaxExperience() const {
    const auto& rows = m_experienceTable.m_tableKeys;
    return rows.empty() ? 0.0f : rows.back().ExperienceKey();
}

// `index` is a row position counted from 0, not a level; outside the table the result is 0.
int TableExperienceModule::GetLevelByIndex(int index) const {
    const auto& rows = m_experienceTable.m_tableKeys;
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return 0;
    return rows[static_cast<size_t>(index)].LevelKey();
}

float TableExperienceModule::GetExperienceByIndex(int index) const {
    const auto& rows = m_experienceTable.m_tableKeys;
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return 0.0f;
    return rows[static_cast<size_t>(index)].ExperienceKey();
}

void TableExperienceModule::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_experienceTable",
        [this](platform::JsonReader& table) {
            // Loading replaces the rows; without the clear, a second load would append to the
            // first.
            m_experienceTable.m_tableKeys.clear();
            table.Array(
                "m_tableKeys",
                [this](platform::JsonReader& row, size_t) {
                    ExperienceRowKey key;
                    row.Required("m_levelKey", key.m_levelKey);
                    row.Required("m_experienceKey", key.m_experienceKey);
                    m_experienceTable.m_tableKeys.push_back(key);
                },
                false);
        },
        false);
    reader.Optional("m_maxExpLevelsUp", m_maxExpLevelsUp);
}

}  // namespace game
