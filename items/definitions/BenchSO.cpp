#include "items/definitions/BenchSO.h"

#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(BenchSO);

void BenchSO::Deserialize(platform::JsonReader& reader) {
    AnchorableSO::Deserialize(reader);
    ReadEnumField(reader, "m_containTypeTechnology", m_containTypeTechnology, false);
    reader.OptionalEnum("m_taskTypeOfBench", m_taskTypeOfBench, kTaskTypesNames);
    ReadEnumField(reader, "m_citySurvivorAttributeToModifiedTask",
                  m_citySurvivorAttributeToModifiedTask, false);
    if (reader.Optional("m_inventoryBenchCapacity", m_inventoryBenchCapacity) &&
        m_inventoryBenchCapacity < 0)
        reader.Error("m_inventoryBenchCapacity", "must not be negative");
    if (reader.Optional("m_maxTasks", m_maxTasks) && m_maxTasks < 0)
        reader.Error("m_maxTasks", "must not be negative");
    reader.Optional("m_onlyCity", m_onlyCity);
    reader.Optional("m_outSideBench", m_outSideBench);
    ReadDefinitionKeysField(reader, "m_customRecipes", m_customRecipes);
}

const std::vector<const CraftRecipeSO*>& BenchSO::CustomRecipes() const {
    if (!m_customRecipesResolved) {
        m_customRecipesResolved = true;
        for (const std::string& key : m_customRecipes) {
            if (const auto* recipe = platform::AssetDatabase::Load<CraftRecipeSO>(key))
                m_customRecipesCache.push_back(recipe);
        }
    }
    return m_customRecipesCache;
}

}  // namespace game
