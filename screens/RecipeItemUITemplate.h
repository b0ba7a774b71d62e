// One entry of a recipe list: the item the recipe makes, its name, a badge
// while the recipe is still new to the player and the highlight of the
// selected entry. Tapping it selects it in its list.
#pragma once

#include <string>
#include <string_view>

#include "items/crafting/CraftRecipeSO.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BaseBluePrintsModuleUI;

class RecipeItemUITemplate : public VantorButton {
public:
    // Shows the recipe for the list; the list is told of taps. Both are not
    // owned and outlive the entry's use.
    void Initialize(const CraftRecipeSO* recipe, BaseBluePrintsModuleUI* owner,
                    bool taskVisualization, bool unrestrictedMode, std::string_view benchId);

    const CraftRecipeSO* Recipe() const { return m_recipe; }
    // The item the entry shows: the recipe's result, null without a recipe.
    const game::InventoryItemSO* InventoryItemSO() const {
        return m_recipe != nullptr ? m_recipe->Result() : nullptr;
    }
    bool TaskVisualization() const { return m_taskVisualization; }
    bool UnrestrictedMode() const { return m_unrestrictedMode; }
    const std::string& BenchId() const { return m_benchId; }

    // The selected look: the highlight object is active exactly while
    // selected.
    void SetHighlight(bool selected);
    bool IsHighlighted() const { return m_selected; }
    // The new-recipe badge follows the player's recipe records.
    void RefreshNotification();

    platform::GameObject* Highlight() const { return m_highlight.Get(); }
    void SetHighlightObject(platform::GameObject* highlight) { m_highlight.Set(highlight); }
    platform::GameObject* Notification() const { return m_notification.Get(); }
    void SetNotificationObject(platform::GameObject* badge) { m_notification.Set(badge); }
    platform::Text* NameText() const { return m_name.Get(); }
    void SetNameText(platform::Text* text) { m_name.Set(text); }

    // The button's fields and "m_icon", "m_name", "m_highlight",
    // "m_notification" (paths below the entry), all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void PrepareButton() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_name, "m_name");
        f(m_highlight, "m_highlight");
        f(m_notification, "m_notification");
    }
    void Clicked(platform::GameObject* source);

    const CraftRecipeSO* m_recipe = nullptr;
    platform::Ref<BaseBluePrintsModuleUI> m_owner;
    bool m_taskVisualization = false;
    bool m_unrestrictedMode = false;
    std::string m_benchId;
    bool m_selected = false;
    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Text> m_name;
    WidgetPart<platform::GameObject> m_highlight;
    WidgetPart<platform::GameObject> m_notification;
};

// Whether the player's records still mark the recipe's result as new; false
// without a controller, a result or a record.
bool IsRecipeMarkedNew(const CraftRecipeSO* recipe);

}  // namespace game
