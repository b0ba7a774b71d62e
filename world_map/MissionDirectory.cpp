#include "world_map/MissionDirectory.h"

#include <utility>

#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "world_map/MissionConfig.h"

namespace game {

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

}  // namespace game
