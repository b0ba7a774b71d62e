// Chooses a mission level's spawn points: which of the level objects' spawn
// points take part, drawn from the mission's fixed seed plus the level's
// random seed so that a level entered again spawns the same way.
#pragma once

#include <vector>

#include "platform/object/Component.h"

namespace platform {
class GameObject;
}

namespace game {

class BaseSpawnPoint;
class LevelConfigAsset;
class LevelConfigData;
class MissionConfig;

class RandomSpawnPointGenerator : public platform::Component {
public:
    // The spawn points under the level's objects (active ones, in hierarchy
    // order). The global random stream is seeded with the mission's fixed
    // seed plus the level's seed while choosing and restored afterwards.
    // The level objects are the instances the level bootstrap made of the
    // configuration's object templates.
    std::vector<BaseSpawnPoint*> SetupAndCreateLevelSpawnPoints(
        const MissionConfig* missionConfig, LevelConfigAsset* levelConfigAsset,
        const LevelConfigData* levelConfigData,
        const std::vector<platform::GameObject*>& levelObjects);
};

}  // namespace game
