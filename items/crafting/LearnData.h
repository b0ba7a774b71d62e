// The player's knowledge of recipes: one record per recipe the player knows
// of, named by the recipe's result, with whether the screens have shown it
// and whether it is learned. Saved with the player.
#pragma once

#include <span>
#include <vector>

#include "items/definitions/ItemIds.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class CraftRecipeData {
public:
    CraftRecipeData() = default;
    CraftRecipeData(ItemIds itemRecipe, bool isNew, bool learned)
        : m_itemRecipe(itemRecipe), m_isNew(isNew), m_learned(learned) {}

    // The recipe's result, which names the recipe.
    ItemIds ItemRecipe() const { return m_itemRecipe; }
    // Not yet seen in the screens.
    bool IsNew() const { return m_isNew; }
    void SetIsNew(bool isNew) { m_isNew = isNew; }
    bool Learned() const { return m_learned; }
    void SetLearned(bool learned) { m_learned = learned; }

private:
    ItemIds m_itemRecipe = ItemIds::None;
    bool m_isNew = true;
    bool m_learned = false;
};

class LearnData {
public:
    LearnData() { m_craftRecipesData.reserve(10); }

    // Records are never removed, so their addresses stay valid until the
    // next one is added.
    std::vector<CraftRecipeData>& CraftRecipesData() { return m_craftRecipesData; }
    const std::vector<CraftRecipeData>& CraftRecipesData() const { return m_craftRecipesData; }
    void AddCraftRecipeData(std::span<const CraftRecipeData> records) {
        m_craftRecipesData.insert(m_craftRecipesData.end(), records.begin(), records.end());
    }

private:
    std::vector<CraftRecipeData> m_craftRecipesData;
};

// A stored recipe-knowledge template for designers; the game does not read it.
class CraftRecipeDataSO : public platform::ScriptableObject {
public:
    void Deserialize(platform::JsonReader& reader) override;

    const game::LearnData& LearnData() const { return m_learnData; }

private:
    game::LearnData m_learnData;
};

}  // namespace game
