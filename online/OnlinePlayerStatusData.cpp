#include "online/OnlinePlayerStatusData.h"

#include "platform/gameserver/GameServerTypes.h"

namespace game {

bool OnlinePlayerStatusData::InMatch(const platform::Match* activeMatch) const {
    if (m_matchId.empty())
        return false;
    return activeMatch == nullptr || activeMatch->matchId != m_matchId;
}

bool OnlinePlayerStatusData::InMission() const {
    return m_gamePlace == PlayerGamePlaces::InWorldMapMission && !m_currentMissionId.empty();
}

}  // namespace game
