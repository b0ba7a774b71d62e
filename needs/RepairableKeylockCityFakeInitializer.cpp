/*
 * Polls each frame until start-up and scene loading are over, then gives the key lock found in
 * Awake a single Initialize call with the mission read by Deserialize, which may be null.
 */
#include "needs/RepairableKeylockCityFakeInitializer.h"

#include <string>

#include "core/util/PeltoExtensionMethods.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelConfigData.h"
#include "flow/LoadingInitBootstrap.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "save/ProgressRecords.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(RepairableKeylockCityFakeInitializer);

void RepairableKeylockCityFakeInitializer::Awake() {
    PeltoExtensionMethods::GetRequiredComponent(this, m_repairableKeyLock);
}

void RepairableKeylockCityFakeInitializer::Update() {
    if (m_initialized || GameInitBootstrap::IsInitRunning())
        return;
    // No loading instance means there is nothing to wait for.
    if (const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
        loading != nullptr && loading->IsRunning())
        return;
    // Set even when the key lock is gone, so there is no second attempt.
    m_initialized = true;
    if (RepairableKeyLock* keyLock = m_repairableKeyLock.Get()) {
        // Both records end with this block, so the key lock must not keep pointers to them.
        MissionData missionData;
        LevelConfigData levelData;
        keyLock->Initialize(0, m_cityMissionConfig, &missionData, &levelData);
    }
    SetEnabled(false);
}

void RepairableKeylockCityFakeInitializer::Deserialize(platform::JsonReader& reader) {
    std::string mission;
    if (reader.Optional("m_cityMissionConfig", mission) && !mission.empty()) {
        m_cityMissionConfig =
            platform::AssetDatabase::Load<MissionConfig>(mission, &reader.Errors());
        // Only a key that finds no mission is an error; a missing or empty one leaves null.
        if (m_cityMissionConfig == nullptr)
            reader.Error("m_cityMissionConfig", "no mission " + mission);
    }
}

}  // namespace game
