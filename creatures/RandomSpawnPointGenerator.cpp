#include "creatures/RandomSpawnPointGenerator.h"

#include "creatures/BaseSpawnPoint.h"
#include "flow/LevelConfigData.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(RandomSpawnPointGenerator);

std::vector<BaseSpawnPoint*> RandomSpawnPointGenerator::SetupAndCreateLevelSpawnPoints(
    const MissionConfig* missionConfig, LevelConfigAsset* /*levelConfigAsset*/,
    const LevelConfigData* levelConfigData,
    const std::vector<platform::GameObject*>& levelObjects) {
    const platform::Random::State saved = platform::Random::state();
    const int fixedSeed = missionConfig != nullptr ? missionConfig->m_fixedSeed : 0;
    const int levelSeed = levelConfigData != nullptr ? levelConfigData->RandomSeed() : 0;
    platform::Random::InitState(fixedSeed + levelSeed);

    std::vector<BaseSpawnPoint*> spawnPoints;
    for (platform::GameObject* object : levelObjects) {
        if (object == nullptr || !object->activeInHierarchy())
            continue;
        std::vector<BaseSpawnPoint*> found;
        object->GetComponentsInChildren(found, false);
        spawnPoints.insert(spawnPoints.end(), found.begin(), found.end());
    }

    platform::Random::SetState(saved);
    return spawnPoints;
}

}  // namespace game
