#include "screens/RecipeItemUITemplate.h"

#include "items/crafting/CraftingController.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/BaseBluePrintsModuleUI.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(RecipeItemUITemplate);

bool IsRecipeMarkedNew(const CraftRecipeSO* recipe) {
    CraftingController* controller = CraftingController::Instance();
    if (controller == nullptr || recipe == nullptr || recipe->Result() == nullptr)
        return false;
    const CraftRecipeData* record = controller->GetCraftRecipeData(recipe->Result()->Id());
    return record != nullptr && record->IsNew();
}

void RecipeItemUITemplate::Initialize(const CraftRecipeSO* recipe, BaseBluePrintsModuleUI* owner,
                                      bool taskVisualization, bool unrestrictedMode,
                                      std::string_view benchId) {
    ForEachPart(PartResolver(*this));
    m_recipe = recipe;
    m_owner = owner;
    m_taskVisualization = taskVisualization;
    m_unrestrictedMode = unrestrictedMode;
    m_benchId = std::string(benchId);
    const game::InventoryItemSO* item = InventoryItemSO();
    if (platform::Image* icon = m_icon.Get())
        icon->SetSprite(item != nullptr ? item->Icon() : std::string());
    if (platform::Text* name = m_name.Get())
        name->SetText(item != nullptr ? VantorLocalization::Get(item->NameKey()) : std::string());
    SetHighlight(false);
    RefreshNotification();
}

void RecipeItemUITemplate::SetHighlight(bool selected) {
    m_selected = selected;
    if (platform::GameObject* highlight = m_highlight.Get())
        highlight->SetActive(selected);
}

void RecipeItemUITemplate::RefreshNotification() {
    if (platform::GameObject* badge = m_notification.Get())
        badge->SetActive(IsRecipeMarkedNew(m_recipe));
}

void RecipeItemUITemplate::Deserialize(platform::JsonReader& reader) {
    VantorButton::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void RecipeItemUITemplate::PrepareButton() {
    VantorButton::PrepareButton();
    ForEachPart(PartResolver(*this));
    OnClickEvent.Subscribe(this, &RecipeItemUITemplate::Clicked);
}

void RecipeItemUITemplate::Clicked(platform::GameObject* /*source*/) {
    if (BaseBluePrintsModuleUI* owner = m_owner.Get())
        owner->RecipeSelected(this);
}

}  // namespace game
