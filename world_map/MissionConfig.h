// A mission definition: which scene the mission plays in, its kind, what the
// trip there costs, the seed its levels' spawn points start from, the
// configurations of its levels, and the texts and picture its loading screen
// shows.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/LevelSceneInfo.h"
#include "platform/assets/AssetReference.h"
#include "world_map/MissionBaseSO.h"

namespace game {

enum class MissionTypes : int32_t {
    None = 0,
    City = 1,
    CampaignMission = 2,
    Event = 3,
    Ftue = 4,
};
inline constexpr std::pair<std::string_view, MissionTypes> kMissionTypesNames[] = {
    {"None", MissionTypes::None},
    {"City", MissionTypes::City},
    {"CampaignMission", MissionTypes::CampaignMission},
    {"Event", MissionTypes::Event},
    {"Ftue", MissionTypes::Ftue},
};

// What becomes of the carried items when the player dies for good in the
// mission.
enum class DeadBodyRecoveryModeEnum : int32_t {
    KeepInventory = 0,
    LoseInventoryOnKill = 1,
    RecoverInLevel = 2,
    RecoverInCity = 3,
};
inline constexpr std::pair<std::string_view, DeadBodyRecoveryModeEnum>
    kDeadBodyRecoveryModeNames[] = {
        {"KeepInventory", DeadBodyRecoveryModeEnum::KeepInventory},
        {"LoseInventoryOnKill", DeadBodyRecoveryModeEnum::LoseInventoryOnKill},
        {"RecoverInLevel", DeadBodyRecoveryModeEnum::RecoverInLevel},
        {"RecoverInCity", DeadBodyRecoveryModeEnum::RecoverInCity},
};

class MissionConfig : public MissionBaseSO {
public:
    // A mission without an id is no mission.
    bool IsValid() const { return !m_missionId.empty(); }

    bool HasLevelConfigAssets() const { return !m_levelConfigAssets.empty(); }
    // The level configuration of level `index`; false, with an error log,
    // when the mission has none there.
    bool GetLevelConfigAsset(int index, platform::AssetReference& reference) const;

    // Every field optional: "m_missionId", "m_missionType" (a MissionTypes
    // name), "m_worldMapNodeIndex", "m_icon", "m_travelCost", "m_travelCostVehicle",
    // "m_fixedSeed", "m_recoveryMode", "m_sceneName", "m_sceneInfo" (LevelSceneInfo) and
    // "m_levelConfigAssets" (keys of level configurations, "levels/<id>",
    // checked to exist and read when a level is entered).
    void Deserialize(platform::JsonReader& reader) override;

    std::string m_missionId;
    MissionTypes m_missionType = MissionTypes::None;
    int m_worldMapNodeIndex = 0;
    // The mission's icon sprite key; "" for none.
    std::string m_icon;
    int m_travelCost = 0;
    int m_travelCostVehicle = 0;
    int m_fixedSeed = 0;
    DeadBodyRecoveryModeEnum m_recoveryMode = DeadBodyRecoveryModeEnum::KeepInventory;
    std::string m_sceneName;
    LevelSceneInfo m_sceneInfo;
    std::vector<platform::AssetReference> m_levelConfigAssets;
};

}  // namespace game
