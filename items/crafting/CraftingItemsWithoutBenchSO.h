// The recipes the player can make by hand, without a bench.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/ScriptableObject.h"

namespace game {

class CraftRecipeSO;

class CraftingItemsWithoutBenchSO : public platform::ScriptableObject {
public:
    void Deserialize(platform::JsonReader& reader) override;

    // In definition order; keys that are not recipes are left out.
    const std::vector<const CraftRecipeSO*>& Recipes() const;

private:
    // By key, resolved on first use so the recipes may load after the list.
    std::vector<std::string> m_recipes;
    mutable std::vector<const CraftRecipeSO*> m_recipesCache;
    mutable bool m_recipesResolved = false;
};

}  // namespace game
