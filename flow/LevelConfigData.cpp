#include "flow/LevelConfigData.h"

#include <algorithm>

namespace game {

void LevelConfigData::CreateOrUpdateEntity(const MatchEntityData& entity) {
    for (MatchEntityData& stored : m_entities) {
        if (stored.localId == entity.localId) {
            stored = entity;
            return;
        }
    }
    m_entities.push_back(entity);
}

bool LevelConfigData::GetEntity(std::string_view localId, MatchEntityData& entity) const {
    for (const MatchEntityData& stored : m_entities) {
        if (stored.localId == localId) {
            entity = stored;
            return true;
        }
    }
    return false;
}

void LevelConfigData::RemoveEntity(std::string_view localId) {
    std::erase_if(m_entities,
                  [localId](const MatchEntityData& stored) { return stored.localId == localId; });
}

}  // namespace game
