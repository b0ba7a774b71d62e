#include "screens/RecipeTabButton.h"

#include <algorithm>
#include <utility>

#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/BaseBluePrintsModuleUI.h"
#include "screens/RecipeItemUITemplate.h"

namespace game {

REGISTER_COMPONENT(RecipeTabButton);

bool RecipeTabButton::Initialize(BaseBluePrintsModuleUI* blueprints,
                                 std::vector<const CraftRecipeSO*> recipes, const Sorter& sorter,
                                 bool unrestrictedMode, std::string_view benchId) {
    ForEachPart(PartResolver(*this));
    m_itemList.clear();
    m_blueprints.Reset();
    if (blueprints == nullptr) {
        platform::Debug::LogError("[ERROR] RecipeTabButton needs a blueprints list.");
        return false;
    }
    m_blueprints = blueprints;
    m_unrestrictedMode = unrestrictedMode;
    m_benchId = std::string(benchId);
    std::erase(recipes, nullptr);
    if (sorter)
        std::stable_sort(recipes.begin(), recipes.end(), sorter);
    m_itemList = std::move(recipes);
    ConfigureNotification();
    return !m_itemList.empty();
}

void RecipeTabButton::ConfigureNotification() {
    m_hasNotification = std::any_of(m_itemList.begin(), m_itemList.end(), &IsRecipeMarkedNew);
    if (platform::GameObject* badge = m_notification.Get())
        badge->SetActive(m_hasNotification);
}

void RecipeTabButton::SetVisualSelected(bool selected) {
    m_visualSelected = selected;
    if (!selected)
        return;
    if (BaseBluePrintsModuleUI* blueprints = m_blueprints.Get())
        blueprints->SetRecipes(m_itemList, false, m_unrestrictedMode, m_benchId);
}

void RecipeTabButton::SetLabel(std::string label) {
    m_labelText = std::move(label);
    ForEachPart(PartResolver(*this));
    if (platform::Text* text = m_label.Get())
        text->SetText(m_labelText);
}

void RecipeTabButton::Deserialize(platform::JsonReader& reader) {
    TabButton<const CraftRecipeSO*>::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void RecipeTabButton::PrepareButton() {
    TabButton<const CraftRecipeSO*>::PrepareButton();
    ForEachPart(PartResolver(*this));
}

}  // namespace game
