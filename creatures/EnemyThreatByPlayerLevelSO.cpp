/*
 * Picks a random threat level for a player level from a table of points. The player level first
 * gives a threat, which serves as a position in the table; the entries around it are turned into
 * chances, and a draw walks their running sum. The chances are cached for the last player level
 * asked, so repeated draws at one level skip the rebuild.
 */
#include "creatures/EnemyThreatByPlayerLevelSO.h"

#include <algorithm>

#include "platform/log/Debug.h"
#include "platform/math/Random.h"

namespace game {

REGISTER_ASSET(EnemyThreatByPlayerLevelSO);

int EnemyThreatByPlayerLevelSO::GetThreatLevelByPLayerLevel(int playerLevel) const {
    return GetPointsAtLevel(playerLevel);
}

void EnemyThreatByPlayerLevelSO::CacheThreatChances(int playerLevel) {
    if (playerLevel == m_lastPlayerCachedLevel)
        return;
    m_lastPlayerCachedLevel = playerLevel;
    const int count = Length();
    const int threat = GetThreatLevelByPLayerLevel(playerLevel);
    // Both ends are held within the table and the upper one is excluded, so the window shrinks
    // near the table's edges and can be empty.
    const int from = std::max(0, std::min(threat - NUMER_OF_THREAT_LEVELS_BELOW, count));
    const int to = std::max(0, std::min(threat + NUMER_OF_THREAT_LEVELS_ABOVE, count));
    m_cachedLevelChanceses.clear();
    if (to <= from)
        return;
    for (int i = from; i < to; ++i) {
        const int value = m_pointElements[static_cast<size_t>(i)].m_point;
        // Entries with equal points share one chance: points 3, 3, 4 become 2/3 for 3 and 1/3 for
        // 4.
        auto found =
            std::find_if(m_cachedLevelChanceses.begin(), m_cachedLevelChanceses.end(),
                         [value](const ThreatLevelChances& c) { return c.m_threatLevel == value; });
        if (found == m_cachedLevelChanceses.end())
            m_cachedLevelChanceses.push_back({value, 1.0f});
        else
            found->m_chances += 1.0f;
    }
    const auto looked = static_cast<float>(to - from);
    for (ThreatLevelChances& c : m_cachedLevelChanceses)
        c.m_chances /= looked;
}

int EnemyThreatByPlayerLevelSO::GetRandomThreatLevelForPlayerLevel(int playerLevel) {
    platform::Debug::LogWarning(
        "[WARNING] This code is untested in all possible ranges of the player to threat table. "
        "Delete this message after test");
    if (m_cachedLevelChanceses.empty() || playerLevel != m_lastPlayerCachedLevel)
        CacheThreatChances(playerLevel);
    // An empty window leaves nothing to draw from, so the threat itself is returned.
    if (m_cachedLevelChanceses.empty())
        return GetThreatLevelByPLayerLevel(playerLevel);
    const float r = platform::Random::value();
    float sum = 0.0f;
    for (const ThreatLevelChances& c : m_cachedLevelChanceses) {
        sum += c.m_chances;
        if (sum >= r)
            return c.m_threatLevel;
    }
    // Rounding can leave the sum slightly below 1 and below r; the last level then takes the draw.
    return m_cachedLevelChanceses.back().m_threatLevel;
}

}  // namespace game
