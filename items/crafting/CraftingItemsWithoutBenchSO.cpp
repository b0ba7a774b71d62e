#include "items/crafting/CraftingItemsWithoutBenchSO.h"

#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(CraftingItemsWithoutBenchSO);

void CraftingItemsWithoutBenchSO::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionKeysField(reader, "m_recipes", m_recipes);
}

const std::vector<const CraftRecipeSO*>& CraftingItemsWithoutBenchSO::Recipes() const {
    if (!m_recipesResolved) {
        m_recipesResolved = true;
        for (const std::string& key : m_recipes) {
            if (const auto* recipe = platform::AssetDatabase::Load<CraftRecipeSO>(key))
                m_recipesCache.push_back(recipe);
        }
    }
    return m_recipesCache;
}

}  // namespace game
