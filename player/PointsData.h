// The points one level-up grants the player: skill (ability) points and
// learning points.
#pragma once

namespace game {

class PointsData {
public:
    constexpr PointsData() = default;
    constexpr PointsData(int skillPoints, int learningPoints)
        : m_skillPoints(skillPoints), m_learningPoints(learningPoints) {}

    constexpr int SkillPoints() const { return m_skillPoints; }
    constexpr void SetSkillPoints(int points) { m_skillPoints = points; }
    constexpr int LearningPoints() const { return m_learningPoints; }
    constexpr void SetLearningPoints(int points) { m_learningPoints = points; }

    constexpr bool operator==(const PointsData&) const = default;

private:
    int m_skillPoints = 0;
    int m_learningPoints = 0;
};

}  // namespace game
