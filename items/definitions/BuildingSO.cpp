#include "items/definitions/BuildingSO.h"

#include <algorithm>

#include "actors/stats/ActorStatUtils.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/BenchSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(BuildingSO);
REGISTER_ASSET(WallSO);

void BuildingSO::Deserialize(platform::JsonReader& reader) {
    CityItemSO::Deserialize(reader);
    ReadDefinitionKeyField(reader, "m_repairRecipe", m_repairRecipe);
    if (reader.Optional("m_level", m_level) && m_level < 1)
        reader.Error("m_level", "must be at least 1");
    ReadDefinitionKeysField(reader, "m_levels", m_levels);
    ReadItemIdField(reader, "m_minBuildingDoor", m_minBuildingDoor, false);
    ReadDefinitionField(reader, "m_benchSO", m_benchSO, false);
    ReadEnumField(reader, "m_technologyType", m_technologyType, false);
    ReadActorStatsField(reader, "m_serializableActorStats", m_serializableActorStats);
    ActorStatUtils::ReadModifiers(reader, "m_statsModifiers", m_statsModifiers);
}

int BuildingSO::IndexLevel() const {
    const int last = std::max(0, LevelCount() - 1);
    return std::clamp(m_level - 1, 0, last);
}

const BuildingSO* BuildingSO::LevelAt(int index) const {
    if (index < 0 || index >= LevelCount())
        return nullptr;
    if (m_levelCache.size() != m_levels.size())
        m_levelCache.assign(m_levels.size(), nullptr);
    const size_t at = static_cast<size_t>(index);
    if (m_levelCache[at] == nullptr)
        m_levelCache[at] = platform::AssetDatabase::Load<BuildingSO>(m_levels[at]);
    return m_levelCache[at];
}

const BuildingSO* BuildingSO::GetNextLevelSO() const {
    return LevelAt(IndexLevel() + 1);
}

const CraftRecipeSO* BuildingSO::GetNextLevelRecipeSO() const {
    const BuildingSO* next = GetNextLevelSO();
    return next != nullptr ? next->CraftRecipe() : nullptr;
}

const CraftRecipeSO* BuildingSO::RepairRecipe() const {
    if (m_repairRecipeCache == nullptr && !m_repairRecipe.empty())
        m_repairRecipeCache = platform::AssetDatabase::Load<CraftRecipeSO>(m_repairRecipe);
    return m_repairRecipeCache;
}

const BuildingSO* BuildingSO::GetLevelSO(int level) const {
    if (m_levels.empty())
        return nullptr;
    return LevelAt(std::clamp(level - 1, 0, LevelCount() - 1));
}

void WallSO::Deserialize(platform::JsonReader& reader) {
    BuildingSO::Deserialize(reader);
    std::vector<std::string> models;
    if (reader.Optional("m_models", models)) {
        for (std::string& model : models) {
            if (!platform::AssetReference::IsValidKey(model)) {
                reader.Error("m_models", "'" + model + "' is not a valid asset key");
                continue;
            }
            m_models.emplace_back(std::move(model));
        }
    }
}

}  // namespace game
