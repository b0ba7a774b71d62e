// The crafting window: the recipes it was opened with, in one tab per recipe
// type, the selected recipe's cost and quantity, and the order button. The
// same window crafts by hand, at a bench (melting is a bench whose recipes
// make melting tasks) and orders constructions from the commander view; it
// lists the running tasks of its processor with skip and cancel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/RecipeExtraData.h"
#include "items/tasks/TaskData.h"
#include "items/transactions/ResourcesButton.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "screens/BaseBluePrintsModuleUI.h"
#include "screens/CraftingTaskUI.h"
#include "screens/RecipeTabButton.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

// Why an order is refused.
enum class CraftRefusal : int {
    None = 0,
    NoRecipe = 1,
    // The quantity is outside 1 to the largest order.
    Quantity = 2,
    // The stock does not pay for the quantity.
    Stock = 3,
    // No room for the result: the bench's queue or the player's bag.
    Space = 4,
    // The city's survivors lack the recipe's attribute points.
    Attributes = 5,
};

class GeneralCraftingWindow : public Window {
public:
    // The keys of the opening's table.
    static constexpr std::string_view WHO_OPEN_UID = "WhoOpenUID";
    static constexpr std::string_view CUSTOM_CRAFTING_LIST = "CustomCraftingList";
    static constexpr std::string_view TITLE = "Title";
    static constexpr std::string_view UNRESTRICTED_MODE = "UnrestrictedMode";
    static constexpr std::string_view BENCH_MODE = "BenchMode";
    static constexpr std::string_view OUT_SIDE_BENCH = "OutSideBench";

    // The texts of the refusals (localization keys).
    static constexpr const char* NOT_ENOUGH_RESOURCES_KEY = "CRAFTING_NOT_ENOUGH_RESOURCES";
    static constexpr const char* NOT_ENOUGH_SPACE_KEY = "CRAFTING_NOT_ENOUGH_SPACE";
    static constexpr const char* NOT_ENOUGH_ATTRIBUTES_KEY = "CRAFTING_NOT_ENOUGH_ATTRIBUTES";
    // A tab's label: this prefix and the name of its recipes' type.
    static constexpr const char* TAB_KEY_PREFIX = "CRAFTING_TAB_";
    // A hand order makes one unit (one task per unit, as the crafting
    // utilities craft by hand); a construction order makes one building.
    static constexpr int HAND_ORDER_QUANTITY = 1;
    static constexpr int BUILDING_ORDER_QUANTITY = 1;
    // The largest order while the skip-ingredients switch makes stock
    // irrelevant.
    static constexpr int MAX_ORDER_WITHOUT_INGREDIENTS = 99;

    GeneralCraftingWindow();

    // Refuses the opening, logged, without the recipe list. Builds one tab
    // per recipe type (in the order the types first appear), selects the
    // first tab and its first recipe.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // The opening's values.
    const std::string& WhoOpenUID() const { return m_whoOpenUID; }
    const std::vector<const CraftRecipeSO*>& Recipes() const { return m_recipes; }
    const std::string& TitleKey() const { return m_titleKey; }
    bool UnrestrictedMode() const { return m_unrestrictedMode; }
    bool BenchMode() const { return m_benchMode; }
    bool OutSideBench() const { return m_outSideBench; }

    // The shown tabs, in order, and the selected one.
    std::vector<RecipeTabButton*> Tabs() const;
    RecipeTabButton* SelectedTab() const { return m_selectedTab.Get(); }
    void SelectTab(RecipeTabButton* tab);
    BaseBluePrintsModuleUI* Blueprints() const { return m_blueprints.Get(); }

    // Selects a recipe of the window (its tab first), marks it seen and
    // resets the quantity to 1 (0 when nothing can be ordered); false when
    // the window does not offer it.
    bool SelectRecipe(const CraftRecipeSO* recipe);
    const CraftRecipeSO* SelectedRecipe() const { return m_selectedRecipe; }
    const RecipeExtraData& ExtraData() const { return m_extraData; }

    // The largest order of the selected recipe: the stock's units, and for a
    // bench the room its queue has (melting); 1 by hand and for a building,
    // when the stock pays for one.
    int MaxQuantity() const;
    // Clamped to 0..MaxQuantity(); the cost button follows.
    void SetQuantity(int quantity);
    int Quantity() const { return m_quantity; }
    void IncreaseQuantity() { SetQuantity(m_quantity + 1); }
    void DecreaseQuantity() { SetQuantity(m_quantity - 1); }
    // The selected recipe's costs for the quantity.
    std::vector<ItemAndQuantity> Costs() const;

    // Why an order of `quantity` units of the selected recipe would be
    // refused, None when it would not.
    CraftRefusal CheckOrder(int quantity) const;
    // The cost button: pays the order and starts its task(s) at the
    // processor of the recipe (the player by hand, the selected bench, the
    // player's construction). A refused order is logged, its reason shown,
    // and nothing is paid; false then.
    bool Craft();
    CraftRefusal LastRefusal() const { return m_lastRefusal; }

    // The processor whose tasks the window lists: the selected bench for a
    // bench recipe, otherwise the opener (the main local player by hand).
    std::string ProcessorId() const;
    std::vector<TaskDataPtr> Tasks() const;
    // Buys a running or waiting task's remaining time and skips it
    // ("speed_up_task" analytics with "CRAFT", "BUILD" for constructions).
    void SkipTask(const TaskDataPtr& task);
    // Asks for confirmation, then cancels the task.
    void CancelTask(const TaskDataPtr& task);
    // The task list: one entry per task of Tasks(), in its order, made from
    // the task template and reused; entries beyond them are hidden. Redrawn
    // every frame while the window is open, as tasks run and finish.
    void RefreshTasks();
    std::vector<CraftingTaskUI*> TaskViews() const;

    platform::Text* Title() const { return m_title.Get(); }
    platform::Text* QuantityText() const { return m_quantityText.Get(); }
    platform::Text* ErrorText() const { return m_errorText.Get(); }
    ResourcesButton* CostButton() const { return m_costButton.Get(); }
    void SetParts(platform::Text* title, platform::Text* quantityText, platform::Text* errorText,
                  ResourcesButton* costButton, BaseBluePrintsModuleUI* blueprints);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The window's fields, and "m_title", "m_quantityText", "m_errorText",
    // "m_costButton", "m_plusButton", "m_minusButton", "m_blueprints",
    // "m_tabsParent", "m_tasksParent" (paths below the window),
    // "m_tabTemplate" (an object template holding a RecipeTabButton) and
    // "m_taskTemplate" (one holding a CraftingTaskUI; entries are plain ones
    // without it), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_title, "m_title");
        f(m_quantityText, "m_quantityText");
        f(m_errorText, "m_errorText");
        f(m_costButton, "m_costButton");
        f(m_plusButton, "m_plusButton");
        f(m_minusButton, "m_minusButton");
        f(m_blueprints, "m_blueprints");
        f(m_tabsParent, "m_tabsParent");
        f(m_tasksParent, "m_tasksParent");
    }
    void EnsureBlueprints();
    void BuildTabs();
    RecipeTabButton* MakeTab();
    void TabClicked(TabButton<const CraftRecipeSO*>* tab);
    void RecipeClicked(RecipeItemUITemplate* entry);
    void BindButtons(bool bind);
    void CostClicked(platform::GameObject* source);
    void PlusClicked(platform::GameObject* source);
    void MinusClicked(platform::GameObject* source);
    CraftingTaskUI* MakeTaskView();
    void TaskSkipClicked(CraftingTaskUI* entry);
    void TaskCancelClicked(CraftingTaskUI* entry);
    void StartOrder(const CraftRecipeSO* recipe, int quantity, const RecipeExtraData& extraData);
    void RefreshOrder();
    void ShowRefusal(CraftRefusal refusal);
    bool IsHandRecipe(const CraftRecipeSO* recipe) const;
    bool IsBuildingRecipe(const CraftRecipeSO* recipe) const;

    WidgetPart<platform::Text> m_title;
    WidgetPart<platform::Text> m_quantityText;
    WidgetPart<platform::Text> m_errorText;
    WidgetPart<ResourcesButton> m_costButton;
    WidgetPart<VantorButton> m_plusButton;
    WidgetPart<VantorButton> m_minusButton;
    WidgetPart<BaseBluePrintsModuleUI> m_blueprints;
    WidgetPart<platform::Transform> m_tabsParent;
    WidgetPart<platform::Transform> m_tasksParent;
    std::string m_tabTemplate;
    std::string m_taskTemplate;
    std::vector<platform::Ref<CraftingTaskUI>> m_taskViews;
    size_t m_shownTaskViews = 0;
    std::vector<platform::Ref<RecipeTabButton>> m_tabs;
    size_t m_shownTabs = 0;
    platform::Ref<RecipeTabButton> m_selectedTab;
    platform::Ref<BaseBluePrintsModuleUI> m_boundBlueprints;
    std::vector<platform::Ref<VantorButton>> m_boundButtons;

    std::string m_whoOpenUID;
    std::vector<const CraftRecipeSO*> m_recipes;
    std::string m_titleKey;
    bool m_unrestrictedMode = false;
    bool m_benchMode = false;
    bool m_outSideBench = false;

    // Recipes are definition assets and outlive every window.
    const CraftRecipeSO* m_selectedRecipe = nullptr;
    RecipeExtraData m_extraData;
    int m_quantity = 0;
    CraftRefusal m_lastRefusal = CraftRefusal::None;
};

}  // namespace game
