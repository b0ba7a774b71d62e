// The threat levels of creatures a player of a given level meets: a table of
// (player level, threat level) and a draw among the threat levels near the
// player's, by how often each occurs there.
#pragma once

#include <vector>

#include "actors/progress/GenericPointsPerLevelSO.h"

namespace game {

struct ThreatLevelChances {
    int m_threatLevel = 0;
    float m_chances = 0.0f;
};

class EnemyThreatByPlayerLevelSO : public GenericPointsPerLevelSO {
public:
    static constexpr int NUMER_OF_THREAT_LEVELS_ABOVE = 5;
    static constexpr int NUMER_OF_THREAT_LEVELS_BELOW = 5;

    // The points of the row of that level; 0 when none.
    int GetThreatLevelByPLayerLevel(int playerLevel) const;
    // With c the threat at the level: the threat values of the rows from
    // index max(0, min(c − 5, n)) up to max(0, min(c + 5, n)) (excluded),
    // each with its share of those rows, in first-seen order. Nothing when
    // the level is the one cached; no rows clears the cache.
    void CacheThreatChances(int playerLevel);
    // Warns that the draw is untested, caches the chances for the level
    // when needed, and draws one threat level through platform::Random (the
    // level's own threat when nothing could be cached).
    int GetRandomThreatLevelForPlayerLevel(int playerLevel);

    const std::vector<ThreatLevelChances>& CachedLevelChances() const {
        return m_cachedLevelChanceses;
    }

private:
    std::vector<ThreatLevelChances> m_cachedLevelChanceses;
    int m_lastPlayerCachedLevel = -1;
};

}  // namespace game
