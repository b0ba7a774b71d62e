#include "creatures/EnemyDifficultyLevelModule.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(EnemyDifficultyLevelModule);

void EnemyDifficultyLevelModule::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_difficultyLevel", m_difficultyLevel);
}

}  // namespace game
