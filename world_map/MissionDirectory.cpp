#include "world_map/MissionDirectory.h"

#include <algorithm>
#include <utility>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "player/SurvivorPlayer.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_RUN_STATE_RESET(MissionDirectory::Reset);

void MissionDirectory::Initialize() {
    Initialize(platform::AssetDatabase::LoadAll<MissionConfig>("missions"));
}

void MissionDirectory::Initialize(std::vector<const MissionConfig*> missions) {
    s_missions = std::move(missions);
    s_initialized = true;
}

void MissionDirectory::Reset() {
    s_missions.clear();
    s_initialized = false;
}

bool MissionDirectory::GetMissionConfig(std::string_view id, const MissionConfig*& config) {
    config = nullptr;
    if (!s_initialized) {
        platform::Debug::LogError("[ERROR] Mission Directory should be initialized.");
        return false;
    }
    for (const MissionConfig* mission : s_missions) {
        if (mission != nullptr && mission->m_missionId == id) {
            config = mission;
            return true;
        }
    }
    return false;
}

bool MissionDirectory::CanAddMissionConfig(const MissionConfig* config) {
    if (!s_initialized || config == nullptr || !config->IsValid())
        return false;
    const MissionConfig* held = nullptr;
    return std::find(s_missions.begin(), s_missions.end(), config) == s_missions.end() &&
           !GetMissionConfig(config->m_missionId, held);
}

bool MissionDirectory::AddMissionConfig(const MissionConfig* config) {
    if (!CanAddMissionConfig(config))
        return false;
    s_missions.push_back(config);
    return true;
}

bool MissionDirectory::RemoveMissionConfig(const MissionConfig* config) {
    const auto held = std::find(s_missions.begin(), s_missions.end(), config);
    if (config == nullptr || held == s_missions.end())
        return false;
    s_missions.erase(held);
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer()) {
        if (player->PlayerDeadBodyData().ThereIsDeadBodyInMission(config->m_missionId))
            player->PlayerDeadBodyData().RecoverInCity();
    }
    return true;
}

}  // namespace game
