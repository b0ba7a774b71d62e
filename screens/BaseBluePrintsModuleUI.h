// A list of recipes on a crafting screen: one entry per recipe, made from the
// list's entry template and reused between fillings, with one entry selected
// at a time. The crafting window and the commander's blueprint list derive
// their lists from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "items/crafting/CraftRecipeSO.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "screens/RecipeItemUITemplate.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BaseBluePrintsModuleUI : public platform::Component {
public:
    // Raised with the entry that became selected.
    platform::Event<RecipeItemUITemplate*> OnRecipeSelected;

    // Shows one entry per recipe, in the given order (null recipes are left
    // out); entries beyond them are hidden. Nothing is selected afterwards.
    void SetRecipes(const std::vector<const CraftRecipeSO*>& recipes, bool taskVisualization,
                    bool unrestrictedMode, std::string_view benchId);
    // Marks the entry selected (its highlight on, the previous one's off)
    // and raises OnRecipeSelected. Derived lists extend it and call the base.
    virtual void RecipeSelected(RecipeItemUITemplate* recipeTemplate);
    // Selects the entry of the recipe; false when no shown entry has it.
    bool SelectRecipe(const CraftRecipeSO* recipe);
    // Redraws every shown entry's new-recipe badge.
    void RefreshNotifications();

    // The shown entries, in order.
    std::vector<RecipeItemUITemplate*> Templates() const;
    RecipeItemUITemplate* Selected() const { return m_selected.Get(); }
    const std::vector<const CraftRecipeSO*>& Recipes() const { return m_recipes; }

    // "m_content" (path of the entries' parent below the list, the list
    // itself when absent) and "m_recipeTemplate" (an object template holding
    // a RecipeItemUITemplate; entries are plain ones without it), both
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    RecipeItemUITemplate* MakeTemplate();

    WidgetPart<platform::Transform> m_content;
    std::string m_recipeTemplate;
    std::vector<platform::Ref<RecipeItemUITemplate>> m_templates;
    std::vector<const CraftRecipeSO*> m_recipes;
    platform::Ref<RecipeItemUITemplate> m_selected;
};

}  // namespace game
