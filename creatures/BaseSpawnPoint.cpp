#include "creatures/BaseSpawnPoint.h"

#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(BaseSpawnPoint);

void BaseSpawnPoint::Initialize(int index, const MissionConfig* /*missionConfig*/,
                                MissionData* /*missionData*/, LevelConfigData* levelConfigData) {
    m_index = index;
    m_levelConfigData = levelConfigData;
    m_initialized = true;
}

void BaseSpawnPoint::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_itemToSpawn", m_itemToSpawn, false);
}

}  // namespace game
