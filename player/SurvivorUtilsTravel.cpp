// The squad's side of the survivor utilities: whether the player can join a
// squad member where it plays, and which members play in a mission.
#include <string>
#include <vector>

#include "devtools/VantorDebug.h"
#include "flow/GameController.h"
#include "online/NakamaSessionManager.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartySystem.h"
#include "platform/gameserver/GameServerTypes.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {

// The tests run as a chain in which the first failure answers false. Both outputs are reset at the
// top, so missionIsLocked is true only when the chain reaches its very end.
bool SurvivorUtils::CanTravelToPlayer(const platform::ApiUser& user,
                                      const OnlinePlayerStatusData* playerStatusData,
                                      bool& missionIsLocked, std::string& missionId) {
    missionIsLocked = false;
    missionId.clear();
    if (playerStatusData == nullptr || !user.online)
        return false;
    if (const GameController* controller = GameController::Instance()) {
        SurvivorPlayer* registered = nullptr;
        // A user registered here as a local player is already playing on this device, so there is
        // nobody to travel to.
        if (controller->GetPlayerById(user.id, registered) && registered != nullptr &&
            registered->IsLocalPlayer())
            return false;
    }
    if (playerStatusData->m_gamePlace != PlayerGamePlaces::InWorldMapMission)
        return false;
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (!playerStatusData->InMatch(session != nullptr ? session->ActiveMatch() : nullptr))
        return false;
    if (!playerStatusData->InMission())
        return false;
    const MissionConfig* mission = nullptr;
    // For a mission the directory does not know, a debug build answers true but leaves missionId
    // empty. Callers must not take true to mean that an id was set.
    if (!MissionDirectory::GetMissionConfig(playerStatusData->m_currentMissionId, mission) ||
        mission == nullptr)
        return VantorDebug::IsDebug();
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player != nullptr && player->UserMissionConnectionData().GetConnectionsMissionUnlocked(
                                 mission->m_worldMapNodeIndex)) {
        missionId = mission->m_missionId;
        return true;
    }
    // Reached when the mission's node is not unlocked, and also when there is no main local player
    // whose progress could be checked.
    missionIsLocked = true;
    return false;
}

int SurvivorUtils::GetPartyMembersInMission(
    const MissionConfig* missionConfig, const Party* party, bool onlyMembersThatICanTravel,
    std::vector<platform::GroupUser>& partyMembersInMission) {
    // Zero capacity means the list has never held storage. clear() keeps the capacity, so a list
    // the caller passes again is not allocated anew.
    if (partyMembersInMission.capacity() == 0)
        partyMembersInMission.reserve(5);
    partyMembersInMission.clear();
    if (party == nullptr)
        return 0;
    const std::string configMissionId =
        missionConfig != nullptr ? missionConfig->m_missionId : std::string();
    const SurvivorPlayer* local = SurvivorPlayer::MainLocalPlayer();
    for (const platform::GroupUser& member : party->Members()) {
        OnlinePlayerStatusData status;
        // A member without a known status is left out in both modes, since nothing says where it
        // plays.
        if (!OnlinePlayerStatusController::GetPlayerStatus(member.user.id, status))
            continue;
        if (local != nullptr && member.user.id == local->PlayerId())
            continue;
        bool counts = false;
        if (!onlyMembersThatICanTravel) {
            // Without a mission id nobody can match, and an offline member's last status may be
            // out of date.
            if (!member.user.online || configMissionId.empty())
                continue;
            counts = (status.m_gamePlace == PlayerGamePlaces::InWorldMapMission &&
                      status.m_currentMissionId == configMissionId) ||
                     (status.m_gamePlace == PlayerGamePlaces::City && configMissionId == "City");
        } else {
            bool missionIsLocked = false;
            std::string missionId;
            // The ids are compared as well, because a member may be reachable in some other
            // mission. An unknown mission accepted in a debug build has an empty id and so drops
            // out here. Members in the city never count in this mode, as CanTravelToPlayer accepts
            // only the world-map mission place.
            counts = CanTravelToPlayer(member.user, &status, missionIsLocked, missionId) &&
                     !configMissionId.empty() && missionId == configMissionId;
        }
        if (counts)
            partyMembersInMission.push_back(member);
    }
    return static_cast<int>(partyMembersInMission.size());
}

}  // namespace game
