// A tab of the crafting screens over a group of recipes: selecting it fills
// the blueprint list with its recipes, and its badge shows while one of them
// is still new to the player.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "items/crafting/CraftRecipeSO.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/widgets/TabButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BaseBluePrintsModuleUI;

class RecipeTabButton : public TabButton<const CraftRecipeSO*> {
public:
    // Orders two recipes: true when the first goes first.
    using Sorter = std::function<bool(const CraftRecipeSO*, const CraftRecipeSO*)>;

    // Keeps the list and the recipes (sorted with `sorter` when given, null
    // recipes left out). False, logged, without a list; false without
    // recipes (the tab has nothing to show).
    bool Initialize(BaseBluePrintsModuleUI* blueprints, std::vector<const CraftRecipeSO*> recipes,
                    const Sorter& sorter, bool unrestrictedMode, std::string_view benchId);
    // The badge is active exactly while a recipe of the tab has its result
    // marked new in the player's recipe records.
    void ConfigureNotification();
    bool HasNotification() const { return m_hasNotification; }
    // The selected look; a selected tab also fills the blueprint list.
    void SetVisualSelected(bool selected);
    bool IsVisualSelected() const { return m_visualSelected; }

    // The tab's shown name.
    void SetLabel(std::string label);
    const std::string& Label() const { return m_labelText; }

    platform::GameObject* Notification() const { return m_notification.Get(); }
    void SetNotificationObject(platform::GameObject* badge) { m_notification.Set(badge); }

    // The tab's fields and "m_notification" (path of the badge) and
    // "m_label" (path of its name's text), both optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void PrepareButton() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_notification, "m_notification");
        f(m_label, "m_label");
    }

    platform::Ref<BaseBluePrintsModuleUI> m_blueprints;
    bool m_unrestrictedMode = false;
    std::string m_benchId;
    bool m_hasNotification = false;
    bool m_visualSelected = false;
    WidgetPart<platform::GameObject> m_notification;
    WidgetPart<platform::Text> m_label;
    std::string m_labelText;
};

}  // namespace game
