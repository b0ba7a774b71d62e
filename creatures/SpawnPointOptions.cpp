#include "creatures/SpawnPointOptions.h"

#include "creatures/BaseSpawnPoint.h"
#include "creatures/NPCBrain.h"
#include "creatures/NpcInitBootstrap.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace game {

void LootSpawnPointOptions::OverrideOptions(const SpawnPointOptions& newOptions) {
    if (const auto* loot = dynamic_cast<const LootSpawnPointOptions*>(&newOptions))
        m_lootOptions = loot->m_lootOptions;
}

void LootSpawnPointOptions::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_lootOptions", [this](platform::JsonReader& loot) { m_lootOptions->Deserialize(loot); },
        false);
}

void NpcSpawnPointOptions::ApplyOptions(BaseSpawnPoint* spawnPoint, platform::GameObject* spawned) {
    if (spawned == nullptr)
        return;
    auto* bootstrap = spawned->GetComponent<NpcInitBootstrap>();
    if (bootstrap == nullptr)
        return;
    bootstrap->AdaptableLevel().Override(*m_adaptableLevel);
    platform::Random::InitState(spawnPoint != nullptr ? spawnPoint->SpawnPointSeed() : 0);
    const float draw = platform::Random::value();
    if (auto* brain = spawned->GetComponent<NPCBrain>()) {
        brain->SetCanWander(draw <= m_wanderProbability);
        brain->SetSpawnPos(spawned->transform()->position());
    }
}

void NpcSpawnPointOptions::OverrideOptions(const SpawnPointOptions& newOptions) {
    if (const auto* npc = dynamic_cast<const NpcSpawnPointOptions*>(&newOptions)) {
        m_wanderProbability = npc->m_wanderProbability;
        m_adaptableLevel = npc->m_adaptableLevel;
    }
}

void NpcSpawnPointOptions::Deserialize(platform::JsonReader& reader) {
    if (reader.Optional("m_wanderProbability", m_wanderProbability) &&
        !(m_wanderProbability >= 0.0f && m_wanderProbability <= 1.0f)) {
        reader.Error("m_wanderProbability", "must lie in [0, 1]");
        m_wanderProbability = 0.0f;
    }
    reader.Object(
        "m_adaptableLevel",
        [this](platform::JsonReader& level) { m_adaptableLevel->Deserialize(level); }, false);
}

}  // namespace game
