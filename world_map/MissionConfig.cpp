#include "world_map/MissionConfig.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

REGISTER_ASSET(MissionConfig);

bool MissionConfig::GetLevelConfigAsset(int index, platform::AssetReference& reference) const {
    reference = {};
    if (index < 0 || static_cast<size_t>(index) >= m_levelConfigAssets.size() ||
        !m_levelConfigAssets[static_cast<size_t>(index)].RuntimeKeyIsValid()) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Level config asset reference: {0} is null. {1}", index, m_missionId));
        return false;
    }
    reference = m_levelConfigAssets[static_cast<size_t>(index)];
    return true;
}

void MissionConfig::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_missionId", m_missionId);
    reader.OptionalEnum("m_missionType", m_missionType, kMissionTypesNames);
    reader.Optional("m_worldMapNodeIndex", m_worldMapNodeIndex);
    reader.Optional("m_icon", m_icon);
    reader.Optional("m_travelCost", m_travelCost);
    reader.Optional("m_travelCostVehicle", m_travelCostVehicle);
    reader.OptionalEnum("m_recoveryMode", m_recoveryMode, kDeadBodyRecoveryModeNames);
    reader.Optional("m_fixedSeed", m_fixedSeed);
    reader.Optional("m_sceneName", m_sceneName);
    reader.Object(
        "m_sceneInfo", [this](platform::JsonReader& info) { m_sceneInfo.Read(info); }, false);
    std::vector<std::string> levelKeys;
    reader.Optional("m_levelConfigAssets", levelKeys);
    m_levelConfigAssets.clear();
    for (size_t i = 0; i < levelKeys.size(); ++i) {
        // Only checked to exist: a level configuration may name this mission
        // as its parent.
        if (!platform::AssetDatabase::Exists(levelKeys[i])) {
            reader.Error("m_levelConfigAssets[" + std::to_string(i) + "]",
                         "'" + levelKeys[i] + "' is no definition");
            continue;
        }
        m_levelConfigAssets.emplace_back(levelKeys[i]);
    }
}

}  // namespace game
