// The bottom bar of the commander screen: three tabs over the defence
// blueprints (walls and doors), the placeable items the player owns (chests,
// benches and other anchorable items) and the city's active survivors with
// their open and locked places. Choosing a blueprint or an item asks the
// commander screen to place a new one; choosing a survivor selects it.
#pragma once

#include <memory>
#include <vector>

#include "city_survivors/CitySurvivorsScrollUI.h"
#include "city_survivors/SimpleItemSlotsUI.h"
#include "items/crafting/CraftRecipeSO.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "screens/BaseBluePrintsModuleUI.h"
#include "screens/RecipeTabButton.h"
#include "ui/widgets/TabButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CommanderModeUI;
class CitySurvivorData;
class GameItemSO;

// The defence blueprints of the bar; choosing one asks the owner to place it.
class CityItemBluePrintsUI : public BaseBluePrintsModuleUI {
public:
    // Keeps the owner (initialised exactly when one is given), sorts the
    // recipes in place in the crafting order and shows them.
    bool Initialize(CommanderModeUI* owner, std::vector<const CraftRecipeSO*>& recipes,
                    bool taskVisualization, bool autoSelectFirstItem);
    // Refused before initialisation; a recipe that makes a city item asks
    // the owner to place one.
    void RecipeSelected(RecipeItemUITemplate* recipeTemplate) override;
    void ToggleOffHighlightedItem();

    bool Initialized() const { return m_initialized; }

private:
    platform::Ref<CommanderModeUI> m_owner;
    bool m_autoSelectFirstItem = false;
    bool m_initialized = false;
};

// A tab's selected look: an object shown while the tab is the chosen one.
// The look takes only its first initialisation.
class CommanderTabLook {
public:
    void Initialize(bool selected, platform::GameObject* look);
    void Set(bool selected, platform::GameObject* look);
    bool Selected() const { return m_selected; }

private:
    bool m_initialized = false;
    bool m_selected = false;
};

// The placeable items' tab: it lists the anchorable items the main inventory
// pool holds, highest rarity first, and fills the items list when tapped.
class CityItemTabButton : public TabButton<const GameItemSO*> {
public:
    // Orders two items: negative when the first goes first, 0 when equal.
    using Sorter = int (*)(const GameItemSO*, const GameItemSO*);

    // With an items list and items: keeps the list and takes the items the
    // pool holds, each once, in the given order, then sorted. Initialised
    // exactly when both are given.
    bool Initialize(SimpleItemSlotsUI* itemsList, const std::vector<const GameItemSO*>* items,
                    Sorter sorter);
    // Every anchorable item the pool holds, each once, highest rarity first.
    void UpdateItems();
    void UpdateItemList();
    // The bar shows no new-item badge on this tab.
    void ConfigureNotification();
    void SetVisualSelected(bool selected);
    bool IsVisualSelected() const { return m_look.Selected(); }
    // Rebuilds the list, shows it in the items list, then tells the bar.
    void HandlerOnTabClicked(platform::GameObject* source) override;

    // Highest rarity first; 0 for equal rarities or a missing item.
    static int SortItems(const GameItemSO* x, const GameItemSO* y);

    bool Initialized() const { return m_initialized; }
    platform::GameObject* Notification() const { return m_notification.Get(); }

    // The tab's fields and "m_notification", "m_selectedLook" (paths
    // below the tab), optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void PrepareButton() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_notification, "m_notification");
        f(m_selectedLook, "m_selectedLook");
    }

    platform::Ref<SimpleItemSlotsUI> m_itemsList;
    WidgetPart<platform::GameObject> m_notification;
    WidgetPart<platform::GameObject> m_selectedLook;
    CommanderTabLook m_look;
    bool m_initialized = false;
};

// The survivors' tab: tapping it shows the survivors list.
class CitySurvivorsTabButton : public TabButton<const InventoryItemSO*> {
public:
    // With a list, fills the survivors list from it; initialised exactly
    // when a list is given.
    bool Initialize(const CitySurvivorsScrollUI::SurvivorList* survivors);
    void SetVisualSelected(bool selected);
    bool IsVisualSelected() const { return m_look.Selected(); }

    bool Initialized() const { return m_initialized; }
    // The list the tab fills; the bar hands it its own survivors list.
    CitySurvivorsScrollUI* SurvivorsList() const { return m_citySurvivorsScrollUI.Get(); }
    void SetSurvivorsList(CitySurvivorsScrollUI* list) { m_citySurvivorsScrollUI = list; }

    // The tab's fields and "m_selectedLook" (path below the tab), optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void PrepareButton() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_selectedLook, "m_selectedLook");
    }

    platform::Ref<CitySurvivorsScrollUI> m_citySurvivorsScrollUI;
    WidgetPart<platform::GameObject> m_selectedLook;
    CommanderTabLook m_look;
    bool m_initialized = false;
};

class HeaderConstructionTabsUI : public platform::Component {
public:
    static constexpr size_t MISC_ITEMS_CAPACITY = 100;
    static constexpr size_t DEFENSE_RECIPES_CAPACITY = 100;

    // Run on every refresh of the commander screen: the defence blueprints
    // of `craftRecipes`, the placeable items of the main inventory pool and
    // the survivors of `survivors` go into their tabs, and the defence tab
    // is chosen. True when the defence and the misc tab took their lists.
    bool Initialize(CommanderModeUI* owner, const std::vector<const CraftRecipeSO*>& craftRecipes,
                    const CitySurvivorsScrollUI::SurvivorList* survivors);
    // Each tab shows the selected look exactly when it is `tab`; choosing
    // the misc tab rebuilds its list first.
    void SelectTab(platform::Component* tab);
    void OnTabSelected(TabButton<const CraftRecipeSO*>* tab);
    void OnTabSelected(TabButton<const GameItemSO*>* tab);
    void SurvivorsTabButtonOnOnClickEvent(platform::GameObject* source);
    // Shows the bar with the survivors list and the survivor's glow.
    void SelectCurrentSurvivor(const CitySurvivorData* survivor);
    void DeselectCurrentSurvivor();
    // True re-reads the new-item badges of the defence and misc tabs.
    void RefreshSelectedItem(bool refreshNotificationTabs);
    // After a construction step: the misc list is rebuilt and the item's
    // slot shows its new quantity.
    void RefreshSelectedItem(const ItemAndQuantity& itemAndQuantity);
    // A placed item came back to the inventory.
    void AddMiscItem(const GameItemSO* item);
    void RefreshMiscBar();

    // Level to unlock, lowest first; 0 for equal levels or a missing recipe.
    static int SortRecipes(const CraftRecipeSO* x, const CraftRecipeSO* y);
    // Highest rarity first; 0 for equal rarities or a missing item.
    static int SortItems(const GameItemSO* x, const GameItemSO* y);

    bool Initialized() const { return m_initialized; }
    const std::vector<const CraftRecipeSO*>& DefenseRecipes() const { return m_defenseRecipes; }
    const std::vector<const GameItemSO*>& MiscItems() const { return m_miscItems; }
    RecipeTabButton* DefenseTab() const { return m_defenseTabButton.Get(); }
    CityItemTabButton* MiscTab() const { return m_miscTabButton.Get(); }
    CitySurvivorsTabButton* SurvivorsTab() const { return m_survivorsTabButton.Get(); }
    game::CityItemBluePrintsUI* CityItemBluePrintsUI() const { return m_bluePrintsModuleUI.Get(); }
    SimpleItemSlotsUI* ItemsList() const { return m_itemsScroll.Get(); }
    CitySurvivorsScrollUI* SurvivorsList() const { return m_citySurvivorsScrollUI.Get(); }

    void Awake() override;
    void OnDestroy() override;
    // "m_defenseTabButton", "m_miscTabButton", "m_survivorsTabButton",
    // "m_bluePrintsModuleUI", "m_itemsScroll", "m_citySurvivorsScrollUI"
    // (paths below the bar), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_defenseTabButton, "m_defenseTabButton");
        f(m_miscTabButton, "m_miscTabButton");
        f(m_survivorsTabButton, "m_survivorsTabButton");
        f(m_bluePrintsModuleUI, "m_bluePrintsModuleUI");
        f(m_itemsScroll, "m_itemsScroll");
        f(m_citySurvivorsScrollUI, "m_citySurvivorsScrollUI");
    }
    // Exactly one of the three lists is shown.
    void ShowOnlyList(platform::Component* list);
    void BindTabs();
    void UnbindTabs();
    void CollectMiscItems();

    WidgetPart<RecipeTabButton> m_defenseTabButton;
    WidgetPart<CityItemTabButton> m_miscTabButton;
    WidgetPart<CitySurvivorsTabButton> m_survivorsTabButton;
    WidgetPart<game::CityItemBluePrintsUI> m_bluePrintsModuleUI;
    WidgetPart<SimpleItemSlotsUI> m_itemsScroll;
    WidgetPart<CitySurvivorsScrollUI> m_citySurvivorsScrollUI;
    platform::Ref<RecipeTabButton> m_boundDefenseTab;
    platform::Ref<CityItemTabButton> m_boundMiscTab;
    platform::Ref<CitySurvivorsTabButton> m_boundSurvivorsTab;
    std::vector<const GameItemSO*> m_miscItems;
    std::vector<const CraftRecipeSO*> m_defenseRecipes;
    platform::Ref<CommanderModeUI> m_owner;
    bool m_initialized = false;
};

}  // namespace game
