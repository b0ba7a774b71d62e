#include "creatures/EnemyExperienceModule.h"

#include <algorithm>
#include <cmath>

#include "creatures/EnemyDifficultyLevelModule.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/LootLevelCurve.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(EnemyExperienceModule);

int EnemyExperienceModule::GetXP(int enemyLevel, int maxEnemyLevel) const {
    // A table without levels would divide by zero; it gives the minimum.
    const float progress = maxEnemyLevel > 0
                               ? static_cast<float>(enemyLevel) / static_cast<float>(maxEnemyLevel)
                               : 0.0f;
    const float value =
        m_experienceCurve != nullptr ? m_experienceCurve->Evaluate(progress) : progress;
    const float xp = std::clamp(value, 0.0f, 1.0f) * static_cast<float>(m_maxXP - m_minXP) +
                     static_cast<float>(m_minXP);
    return static_cast<int>(std::nearbyint(xp));
}

int EnemyExperienceModule::GetXP(const EnemyDifficultyLevelModule& difficulty) const {
    if (difficulty.IsDifficultySet())
        return GetXP(difficulty.DifficultyLevel(), difficulty.GetMaxLevel());
    const platform::GameObject* owner = difficulty.gameObject();
    platform::Debug::LogWarning(
        "[WARNING] You are trying to calculate XP with a difficulty module that isn't "
        "initialized in: " +
        (owner != nullptr ? owner->name() : std::string()));
    return GetXP(0, 1);
}

void EnemyExperienceModule::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_minXP", m_minXP);
    reader.Optional("m_maxXP", m_maxXP);
    ReadDefinitionField(reader, "m_experienceCurve", m_experienceCurve, false);
}

}  // namespace game
