/*
 * Runs a crafting screen: it groups the given recipes into tabs, takes a choice and a quantity,
 * checks and charges the order, and lists the tasks with their skip and cancel buttons. Initialize
 * reads the parameters and selects the first tab; SelectTab leads to SelectRecipe, which prepares
 * the bench data and starting quantity that MaxQuantity, CheckOrder and Craft rely on. Payments
 * and cancellations answer through callbacks. Open binds the buttons, and Update redraws the tasks
 * while the window is open. Tabs and task views are kept for reuse, the shown ones being the first
 * m_shownTabs and m_shownTaskViews of their lists.
 */
#include "screens/GeneralCraftingWindow.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "city/CommanderManager.h"
#include "core/timing/DateTimeUtils.h"
#include "items/crafting/CraftingController.h"
#include "items/crafting/CraftingUtils.h"
#include "items/definitions/ItemDatabase.h"
#include "items/tasks/TimeManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Selectable.h"
#include "player/SurvivorPlayer.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(GeneralCraftingWindow);

namespace {

// Orders are stamped with the time TimeManager gives, in whole seconds, so that every path in
// StartOrder uses the same clock.
int32_t Now() {
    return static_cast<int32_t>(DateTimeUtils::ToUnixTime(TimeManager::ServerNow()));
}

// The result becomes the end of a tab's localization key, so a type outside the table still gives
// a key, ending in "None".
std::string RecipeTypeName(RecipeTypes type) {
    for (const auto& [name, value] : kRecipeTypesNames) {
        if (value == type)
            return std::string(name);
    }
    return "None";
}

// Equal recipes give false both ways round, which a sort comparator must do.
bool SortRecipes(const CraftRecipeSO* a, const CraftRecipeSO* b) {
    return CraftingController::Compare(a, b) < 0;
}

// Lack of stock and a wrong quantity share one text. A refusal without a text of its own, such as
// NoRecipe, gives null, and ShowRefusal then empties the error line.
const char* RefusalKey(CraftRefusal refusal) {
    switch (refusal) {
        case CraftRefusal::Stock:
        case CraftRefusal::Quantity:
            return GeneralCraftingWindow::NOT_ENOUGH_RESOURCES_KEY;
        case CraftRefusal::Space:
            return GeneralCraftingWindow::NOT_ENOUGH_SPACE_KEY;
        case CraftRefusal::Attributes:
            return GeneralCraftingWindow::NOT_ENOUGH_ATTRIBUTES_KEY;
        default:
            return nullptr;
    }
}

}  // namespace

GeneralCraftingWindow::GeneralCraftingWindow() {
    SetWindowType(WindowTypes::Crafting);
}

bool GeneralCraftingWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    const bool initialized = Window::Initialize(openMode, std::move(parameters));
    // The first opening comes before the window's object was ever active.
    ForEachPart(PartResolver(*this));
    // The same window can be opened again, so the selection and order of the previous opening are
    // dropped before anything can fail.
    m_recipes.clear();
    m_selectedRecipe = nullptr;
    m_extraData = RecipeExtraData();
    m_quantity = 0;
    m_lastRefusal = CraftRefusal::None;

    std::vector<const CraftRecipeSO*> recipes;
    // Without a recipe list the method stops here: no tabs are built and no other parameter is
    // read.
    if (!GetObjectParameter(CUSTOM_CRAFTING_LIST, recipes, true))
        return false;
    for (const CraftRecipeSO* recipe : recipes) {
        if (recipe != nullptr)
            m_recipes.push_back(recipe);
    }
    // Optional values are put back to their defaults before reading, so a parameter left out this
    // time can't keep what an earlier opening set.
    m_whoOpenUID.clear();
    m_titleKey.clear();
    GetValueParameter(WHO_OPEN_UID, m_whoOpenUID, false);
    // This id decides whose benches are searched and whose tasks are listed, so an opener that
    // isn't named falls back to the local player.
    if (m_whoOpenUID.empty())
        m_whoOpenUID = SurvivorPlayer::LOCAL_PLAYER_ID;
    GetValueParameter(TITLE, m_titleKey, false);
    m_unrestrictedMode = false;
    m_benchMode = false;
    m_outSideBench = false;
    GetValueParameter(UNRESTRICTED_MODE, m_unrestrictedMode, false);
    GetValueParameter(BENCH_MODE, m_benchMode, false);
    GetValueParameter(OUT_SIDE_BENCH, m_outSideBench, false);

    if (platform::Text* title = m_title.Get())
        title->SetText(m_titleKey.empty() ? std::string() : VantorLocalization::Get(m_titleKey));
    if (platform::Text* error = m_errorText.Get())
        error->SetText(std::string());
    // The blueprint module has to exist before the tabs, because BuildTabs hands it to each of
    // them.
    EnsureBlueprints();
    BuildTabs();
    const std::vector<RecipeTabButton*> tabs = Tabs();
    // Selecting a tab ends in RefreshOrder by itself; with no tabs the empty order has to be drawn
    // directly.
    if (!tabs.empty())
        SelectTab(tabs.front());
    else
        RefreshOrder();
    return initialized;
}

void GeneralCraftingWindow::Open(bool playSound) {
    Window::Open(playSound);
    // Buttons listen only between Open and Close. The tasks are drawn at once so the list isn't
    // stale until the next Update.
    BindButtons(true);
    RefreshTasks();
}

void GeneralCraftingWindow::Close(WindowCloseModes closeMode) {
    // The buttons are released before the base class closes, so a tap during closing can't start
    // an order.
    BindButtons(false);
    Window::Close(closeMode);
}

// Entries past m_shownTabs are spares from an opening with more recipe types. Destroyed tabs are
// skipped, so the result can be shorter than m_shownTabs.
std::vector<RecipeTabButton*> GeneralCraftingWindow::Tabs() const {
    std::vector<RecipeTabButton*> tabs;
    for (size_t i = 0; i < m_shownTabs && i < m_tabs.size(); ++i) {
        if (RecipeTabButton* tab = m_tabs[i].Get())
            tabs.push_back(tab);
    }
    return tabs;
}

void GeneralCraftingWindow::SelectTab(RecipeTabButton* tab) {
    if (tab == nullptr)
        return;
    for (RecipeTabButton* other : Tabs())
        other->SetVisualSelected(false);
    // The tab is recorded before SelectRecipe runs, so the recipe is found in the selected tab and
    // no other tab is searched.
    m_selectedTab = tab;
    tab->SetVisualSelected(true);
    const auto& recipes = tab->ItemList();
    // An empty tab, or a first recipe the window doesn't offer, leaves nothing selected, and the
    // order is redrawn that way.
    if (recipes.empty() || !SelectRecipe(recipes.front())) {
        m_selectedRecipe = nullptr;
        RefreshOrder();
    }
}

// Makes a recipe the current one and rebuilds everything that hangs on it: tab highlight, bench
// data, notifications, quantity and error text. A null recipe or one outside m_recipes returns
// false and changes nothing.
bool GeneralCraftingWindow::SelectRecipe(const CraftRecipeSO* recipe) {
    if (recipe == nullptr ||
        std::find(m_recipes.begin(), m_recipes.end(), recipe) == m_recipes.end())
        return false;
    RecipeTabButton* selectedTab = m_selectedTab.Get();
    const bool inSelectedTab =
        selectedTab != nullptr &&
        std::find(selectedTab->ItemList().begin(), selectedTab->ItemList().end(), recipe) !=
            selectedTab->ItemList().end();
    // The recipe may come from the blueprint module or a caller while another tab is selected. The
    // tab that holds it is highlighted by hand, since SelectTab would pick that tab's first recipe
    // instead.
    if (!inSelectedTab) {
        for (RecipeTabButton* tab : Tabs()) {
            const auto& list = tab->ItemList();
            if (std::find(list.begin(), list.end(), recipe) != list.end()) {
                for (RecipeTabButton* other : Tabs())
                    other->SetVisualSelected(false);
                m_selectedTab = tab;
                tab->SetVisualSelected(true);
                break;
            }
        }
    }
    // Set before the blueprint module is told below: if the module answers with OnRecipeSelected,
    // RecipeClicked sees the recipe is already current and stops. MaxQuantity reads this field
    // too.
    m_selectedRecipe = recipe;
    std::vector<CityItemData*> benches;
    // Hand and building recipes need no bench, so their list stays empty.
    if (!IsHandRecipe(recipe) && !IsBuildingRecipe(recipe))
        CraftingUtils::GetAllBuildingOfBenchType(m_whoOpenUID, recipe, m_unrestrictedMode, benches);
    CraftingUtils::GenerateExtraData(recipe, std::move(benches), 0, m_unrestrictedMode,
                                     m_outSideBench, m_extraData);

    // The recipe is marked as seen before the tabs and the module redraw their notifications,
    // otherwise they would still count it as new.
    if (CraftingController* controller = CraftingController::Instance()) {
        if (recipe->Result() != nullptr && IsRecipeMarkedNew(recipe))
            controller->SetCraftRecipeDataAsBeenSeen(recipe->Result()->Id());
    }
    for (RecipeTabButton* tab : Tabs())
        tab->ConfigureNotification();
    if (BaseBluePrintsModuleUI* blueprints = m_blueprints.Get()) {
        RecipeItemUITemplate* selected = blueprints->Selected();
        // When the choice came from the module itself, it already shows this recipe and isn't told
        // again.
        if (selected == nullptr || selected->Recipe() != recipe)
            blueprints->SelectRecipe(recipe);
        blueprints->RefreshNotifications();
    }
    // The bench data must be ready by now, because MaxQuantity reads it for melting. A start at 0
    // means not even one unit is possible, and CheckOrder then works out why.
    m_quantity = MaxQuantity() > 0 ? 1 : 0;
    m_lastRefusal = CraftRefusal::None;
    if (platform::Text* error = m_errorText.Get())
        error->SetText(std::string());
    RefreshOrder();
    return true;
}

// Stock gives the first limit, or a fixed cap when ingredients are skipped. Hand and building
// orders are then held to their own order sizes, and melting to the free slots outside
// unrestricted mode. With ingredients for 8 units and 3 free slots, a melting order stops at 3.
int GeneralCraftingWindow::MaxQuantity() const {
    const CraftRecipeSO* recipe = m_selectedRecipe;
    if (recipe == nullptr)
        return 0;
    const CraftingController* controller = CraftingController::Instance();
    int stock = controller != nullptr && controller->SkipIngredients()
                    ? MAX_ORDER_WITHOUT_INGREDIENTS
                    : CraftingUtils::GetMaxCraftQuantityWithStock(recipe);
    if (IsHandRecipe(recipe))
        return std::min(stock, HAND_ORDER_QUANTITY);
    if (IsBuildingRecipe(recipe))
        return std::min(stock, BUILDING_ORDER_QUANTITY);
    if (recipe->TaskType() == TaskTypes::Melting && !m_unrestrictedMode) {
        // Melting orders fill the bench's task slots; what does not fit would
        // be dropped.
        int freeSpaces = 0;
        CraftingUtils::HasFreeSpacesToCraft(recipe, m_extraData, freeSpaces, 1);
        stock = std::min(stock, freeSpaces);
    }
    // SetQuantity clamps between 0 and this value, and std::clamp requires that the upper bound
    // isn't below the lower one.
    return std::max(stock, 0);
}

// A request out of range is trimmed, not refused: with a limit of 5, a request for 9 gives 5 and
// one for -1 gives 0. The limit is worked out anew on each call, so stock spent in the meantime
// counts.
void GeneralCraftingWindow::SetQuantity(int quantity) {
    m_quantity = std::clamp(quantity, 0, MaxQuantity());
    RefreshOrder();
}

std::vector<ItemAndQuantity> GeneralCraftingWindow::Costs() const {
    std::vector<ItemAndQuantity> costs;
    if (m_selectedRecipe == nullptr)
        return costs;
    // At quantity 0 the price of one unit is listed, so the player can see what is missing. An
    // ingredient needed 4 times per unit shows 12 for three units and 4 for none.
    const int units = std::max(m_quantity, 1);
    for (const ItemAndQuantity& ingredient : m_selectedRecipe->Ingredients())
        costs.emplace_back(ingredient.InventoryItem(), ingredient.Quantity() * units);
    return costs;
}

// Tells why an order can't go ahead, or None. The first failed test decides the text shown, so the
// order of the tests matters: recipe, stock, order limit, attributes, space. RefreshOrder uses it
// to enable the cost button, and Craft asks again because stock or slots may have changed since
// the last drawing.
CraftRefusal GeneralCraftingWindow::CheckOrder(int quantity) const {
    const CraftRecipeSO* recipe = m_selectedRecipe;
    if (recipe == nullptr)
        return CraftRefusal::NoRecipe;
    const CraftingController* controller = CraftingController::Instance();
    const bool skipIngredients = controller != nullptr && controller->SkipIngredients();
    // This is the usual state when MaxQuantity is 0, so the cause is looked up: too few
    // ingredients first, then a melting bench without room, and otherwise just a quantity that is
    // too low.
    if (quantity < 1) {
        if (!skipIngredients && CraftingUtils::GetMaxCraftQuantityWithStock(recipe) < 1)
            return CraftRefusal::Stock;
        return recipe->TaskType() == TaskTypes::Melting && MaxQuantity() < 1
                   ? CraftRefusal::Space
                   : CraftRefusal::Quantity;
    }
    if (!skipIngredients && quantity > CraftingUtils::GetMaxCraftQuantityWithStock(recipe))
        return CraftRefusal::Stock;
    // Stock has been ruled out as the cause, so what is left is the slot limit of melting, told as
    // lack of space, or a limit on the order size, told as a wrong quantity.
    if (quantity > MaxQuantity())
        return recipe->TaskType() == TaskTypes::Melting ? CraftRefusal::Space
                                                        : CraftRefusal::Quantity;
    if (!m_extraData.CanCraftByAttributes())
        return CraftRefusal::Attributes;
    // Buildings don't take a place in a queue here, so only other recipes are tested. The test
    // uses the full quantity, while MaxQuantity asks with a single unit to learn how many slots
    // are free.
    if (!IsBuildingRecipe(recipe)) {
        int freeSpaces = 0;
        if (!CraftingUtils::HasFreeSpacesToCraft(recipe, m_extraData, freeSpaces, quantity))
            return CraftRefusal::Space;
    }
    return CraftRefusal::None;
}

// Returns true when the payment completed before the call ended or when building placement took
// over. False covers a refusal, but also a payment that hasn't answered yet, so callers can't read
// it as a final no.
bool GeneralCraftingWindow::Craft() {
    const CraftRefusal refusal = CheckOrder(m_quantity);
    if (refusal != CraftRefusal::None) {
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] Can't craft {0} units of {1}: refused ({2}).", m_quantity,
            m_selectedRecipe != nullptr ? m_selectedRecipe->name() : std::string("nothing"),
            static_cast<int>(refusal)));
        ShowRefusal(refusal);
        return false;
    }
    // In the city's commander view a building is placed before it is paid:
    // the view takes the blueprint, and its confirmation pays.
    if (IsBuildingRecipe(m_selectedRecipe)) {
        // If there is no commander, or it declines the placement, the building is paid for here
        // like any other order.
        if (CommanderManager* commander = CommanderManager::Instance();
            commander != nullptr && commander->StartBuildingPlacement(m_selectedRecipe)) {
            Close(WindowCloseModes::NonUserControlled);
            return true;
        }
    }
    const TransactionPtr transaction =
        CraftingUtils::GenerateCraftTransaction(m_selectedRecipe, m_quantity);
    if (transaction == nullptr)
        return false;
    // The payment may answer later (the shop opens on a shortage): the order
    // keeps what it was given, and the window only refreshes while it lives.
    const CraftRecipeSO* recipe = m_selectedRecipe;
    const int quantity = m_quantity;
    const RecipeExtraData extraData = m_extraData;
    platform::Ref<GeneralCraftingWindow> self(this);
    // The flag lives on the heap and is shared with the callback, which may run long after this
    // method has returned; a reference to a local variable would dangle by then.
    auto paid = std::make_shared<bool>(false);
    CraftingUtils::ProcessCraftTransactionAndOpenShop(
        transaction, [self, recipe, quantity, extraData, paid](bool completed) {
            if (!completed)
                return;
            *paid = true;
            if (GeneralCraftingWindow* window = self.Get())
                window->StartOrder(recipe, quantity, extraData);
        });
    return *paid;
}

// Works from its arguments, not from the current selection, because the player may have picked
// another recipe while the payment was open. Recipes that are neither made by hand nor buildings
// go to the bench held in extraData.
void GeneralCraftingWindow::StartOrder(const CraftRecipeSO* recipe, int quantity,
                                       const RecipeExtraData& extraData) {
    if (IsHandRecipe(recipe)) {
        CraftingUtils::CraftActionWithoutBench(recipe, Now());
    } else if (IsBuildingRecipe(recipe)) {
        if (CraftingController* controller = CraftingController::Instance())
            controller->CreateCraftingTask(recipe, BUILDING_ORDER_QUANTITY, m_whoOpenUID, Now(),
                                           1.0f);
    } else {
        CraftingUtils::CraftActionWithBench(recipe, extraData, quantity, Now());
    }
    // The stock went down: the limits follow.
    if (m_selectedRecipe == recipe)
        SetQuantity(std::max(m_quantity, 1));
    RefreshTasks();
}

// The task list follows the selected recipe: the local player's tasks for a hand recipe, the
// chosen bench's for a bench recipe, and the opener's for a building, for no selection or when no
// bench is chosen. Picking another recipe can therefore switch the whole list.
std::string GeneralCraftingWindow::ProcessorId() const {
    const CraftRecipeSO* recipe = m_selectedRecipe;
    if (recipe != nullptr && IsHandRecipe(recipe)) {
        const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        return player != nullptr ? player->PlayerId() : m_whoOpenUID;
    }
    CityItemData* bench = nullptr;
    if (recipe != nullptr && !IsBuildingRecipe(recipe) &&
        m_extraData.GetSelectedBuildingOfBenchType(bench))
        return bench->CraftingId();
    return m_whoOpenUID;
}

std::vector<TaskDataPtr> GeneralCraftingWindow::Tasks() const {
    std::vector<TaskDataPtr> tasks;
    if (CraftingController* controller = CraftingController::Instance())
        controller->GetAllTaskOfProcessor(ProcessorId(), tasks);
    return tasks;
}

// The price follows from the time left at the moment of the tap. The same figure goes to the
// analytics even if the payment answers later.
void GeneralCraftingWindow::SkipTask(const TaskDataPtr& task) {
    if (task == nullptr ||
        (task->status != TaskStatus::Pending && task->status != TaskStatus::Progress))
        return;
    const double remaining = task->GetRemainingTime();
    const TransactionPtr transaction =
        CraftingUtils::GenerateCraftTransaction(task->targetId, static_cast<float>(remaining));
    if (transaction == nullptr)
        return;
    // The callback holds the task and the transaction itself, so both are still there when the
    // answer comes, even if the task has left the list or the window is gone.
    platform::Ref<GeneralCraftingWindow> self(this);
    CraftingUtils::ProcessCraftTransactionAndOpenShop(
        transaction, [self, task, transaction, remaining](bool completed) {
            if (!completed)
                return;
            // The skip has been paid for, so it is carried out whether or not the window still
            // exists; only the redraw needs the window.
            CraftingUtils::SkipProgressTask(task);
            if (GeneralCraftingWindow* window = self.Get())
                window->RefreshTasks();
            const ItemDatabase* database = ItemDatabase::Instance();
            const bool building = task->type == TaskTypes::Construction;
            // The speed-up is reported after each completed payment, but the currency event only
            // when hard coins were really spent.
            const int cost = transaction->SkipTimeHardCoins();
            MerkaAnalyticsUtils::SendSpeedUpTaskAnalytics(
                database != nullptr ? database->GetItem(task->targetId) : nullptr, remaining,
                building ? "BUILD" : "CRAFT", cost);
            // The publisher's context text reads "buiding".
            if (cost > 0)
                MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(
                    cost, (building ? "skip_buiding_" : "skip_crafting_") +
                              game::ToString(task->targetId));
        });
}

// The task is cancelled only after an accepted answer. The callback keeps the task and not the
// window, so it also works after closing; an open window drops the entry in its next Update.
void GeneralCraftingWindow::CancelTask(const TaskDataPtr& task) {
    if (task == nullptr)
        return;
    CraftingUtils::CancelSurvivorTask([task](bool accepted) {
        if (!accepted)
            return;
        if (CraftingController* controller = CraftingController::Instance())
            controller->CancelTask(task);
    });
}

// Matches the views to the tasks by position and is cheap enough in work to run on each Update.
// With three views and two tasks the third view is emptied and hidden; with four tasks one more
// view is made.
void GeneralCraftingWindow::RefreshTasks() {
    const CraftingController* controller = CraftingController::Instance();
    // Without a running crafting system there is nothing to list (and asking
    // would warn every frame).
    const std::vector<TaskDataPtr> tasks =
        controller != nullptr && controller->Initialized() ? Tasks() : std::vector<TaskDataPtr>();
    // Destroyed views go first. After that, an index below the size gives a live view, and an
    // index equal to the size means that a new one was made.
    std::erase_if(m_taskViews, [](const platform::Ref<CraftingTaskUI>& view) { return !view; });
    size_t used = 0;
    for (const TaskDataPtr& task : tasks) {
        CraftingTaskUI* view = used < m_taskViews.size() ? m_taskViews[used].Get() : MakeTaskView();
        if (view == nullptr)
            break;
        // True only for a view just made. Reused views keep their subscriptions, and adding them
        // again would handle one tap twice.
        if (used == m_taskViews.size()) {
            m_taskViews.emplace_back(view);
            view->OnSkipClicked.Subscribe(this, &GeneralCraftingWindow::TaskSkipClicked);
            view->OnCancelClicked.Subscribe(this, &GeneralCraftingWindow::TaskCancelClicked);
        }
        ++used;
        view->gameObject()->SetActive(true);
        // The same task object only needs its changing parts redrawn. A different one, or the
        // first one in a new view, goes through Initialize, which also sets the icon and name.
        if (view->Task() != task)
            view->Initialize(task);
        else
            view->Refresh();
    }
    m_shownTaskViews = used;
    for (size_t i = used; i < m_taskViews.size(); ++i) {
        if (CraftingTaskUI* view = m_taskViews[i].Get()) {
            // A hidden entry must not keep a finished task alive.
            view->Initialize(nullptr);
            view->gameObject()->SetActive(false);
        }
    }
}

std::vector<CraftingTaskUI*> GeneralCraftingWindow::TaskViews() const {
    std::vector<CraftingTaskUI*> views;
    for (size_t i = 0; i < m_shownTaskViews && i < m_taskViews.size(); ++i) {
        if (CraftingTaskUI* view = m_taskViews[i].Get())
            views.push_back(view);
    }
    return views;
}

// Builds a view from the template, or on a bare object when no template is named, under the window
// itself if no parent is set. A template without the component is destroyed again and gives null,
// and RefreshTasks then stops adding entries.
CraftingTaskUI* GeneralCraftingWindow::MakeTaskView() {
    platform::Transform* parent =
        m_tasksParent.Get() != nullptr ? m_tasksParent.Get() : transform();
    if (!m_taskTemplate.empty()) {
        platform::GameObject* made = platform::Instantiate(m_taskTemplate, parent);
        CraftingTaskUI* view = made != nullptr ? made->GetComponent<CraftingTaskUI>() : nullptr;
        if (view == nullptr) {
            platform::Debug::LogError("[ERROR] Task template " + m_taskTemplate +
                                      " has no CraftingTaskUI.");
            if (made != nullptr)
                platform::Object::Destroy(made);
        }
        return view;
    }
    platform::GameObject* go = platform::GameObject::Create("Task");
    go->transform()->SetParent(parent, false);
    return go->AddComponent<CraftingTaskUI>();
}

// The task is read from the entry at the time of the tap, since a view can show different tasks
// over its life.
void GeneralCraftingWindow::TaskSkipClicked(CraftingTaskUI* entry) {
    if (entry != nullptr)
        SkipTask(entry->Task());
}

void GeneralCraftingWindow::TaskCancelClicked(CraftingTaskUI* entry) {
    if (entry != nullptr)
        CancelTask(entry->Task());
}

// Replaces these parts from code. A new blueprint module is listened to only after the next
// Initialize, through EnsureBlueprints, and a new cost button only after the next Open.
void GeneralCraftingWindow::SetParts(platform::Text* title, platform::Text* quantityText,
                                     platform::Text* errorText, ResourcesButton* costButton,
                                     BaseBluePrintsModuleUI* blueprints) {
    m_title.Set(title);
    m_quantityText.Set(quantityText);
    m_errorText.Set(errorText);
    m_costButton.Set(costButton);
    m_blueprints.Set(blueprints);
}

void GeneralCraftingWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

// The window subscribes to no task event, so new, finished and cancelled tasks as well as the time
// left reach the screen through this polling.
void GeneralCraftingWindow::Update() {
    if (IsOpened())
        RefreshTasks();
}

void GeneralCraftingWindow::OnDestroy() {
    BindButtons(false);
    // Subscribed by method: only the same pair unsubscribes.
    if (BaseBluePrintsModuleUI* blueprints = m_boundBlueprints.Get())
        blueprints->OnRecipeSelected.Unsubscribe(this, &GeneralCraftingWindow::RecipeClicked);
    // Goes over the whole list and not Tabs(), because hidden spares are still subscribed. The
    // same holds for the task views below.
    for (const auto& ref : m_tabs) {
        if (RecipeTabButton* tab = ref.Get())
            tab->OnTabClicked.Unsubscribe(this, &GeneralCraftingWindow::TabClicked);
    }
    for (const auto& ref : m_taskViews) {
        if (CraftingTaskUI* view = ref.Get()) {
            view->OnSkipClicked.Unsubscribe(this, &GeneralCraftingWindow::TaskSkipClicked);
            view->OnCancelClicked.Unsubscribe(this, &GeneralCraftingWindow::TaskCancelClicked);
        }
    }
    Window::OnDestroy();
}

void GeneralCraftingWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
    // Both templates may be missing; an empty name makes MakeTab and MakeTaskView build plain
    // objects.
    reader.Optional("m_tabTemplate", m_tabTemplate);
    reader.Optional("m_taskTemplate", m_taskTemplate);
}

// Guarantees a blueprint module, making one under the window if none was found, and one
// subscription to it. Repeated openings with the same module change nothing; a replaced module is
// released before the new one is bound.
void GeneralCraftingWindow::EnsureBlueprints() {
    if (m_blueprints.Get() == nullptr) {
        platform::GameObject* go = platform::GameObject::Create("Blueprints");
        go->transform()->SetParent(transform(), false);
        m_blueprints.Set(go->AddComponent<BaseBluePrintsModuleUI>());
    }
    BaseBluePrintsModuleUI* blueprints = m_blueprints.Get();
    if (m_boundBlueprints.Get() != blueprints) {
        if (BaseBluePrintsModuleUI* old = m_boundBlueprints.Get())
            old->OnRecipeSelected.Unsubscribe(this, &GeneralCraftingWindow::RecipeClicked);
        blueprints->OnRecipeSelected.Subscribe(this, &GeneralCraftingWindow::RecipeClicked);
        m_boundBlueprints = blueprints;
    }
}

void GeneralCraftingWindow::BuildTabs() {
    // One tab per recipe type, in the order the types first appear.
    std::vector<RecipeTypes> types;
    // The first pass collects the types, and the second fills each tab. Recipes of types A, B, A
    // give two tabs, A with two recipes and B with one.
    for (const CraftRecipeSO* recipe : m_recipes) {
        if (std::find(types.begin(), types.end(), recipe->RecipeType()) == types.end())
            types.push_back(recipe->RecipeType());
    }
    std::erase_if(m_tabs, [](const platform::Ref<RecipeTabButton>& tab) { return !tab; });
    m_shownTabs = 0;
    // A reused tab may be given another recipe type below, so the old selection no longer means
    // anything until SelectTab sets a new one.
    m_selectedTab.Reset();
    for (RecipeTypes type : types) {
        std::vector<const CraftRecipeSO*> recipes;
        for (const CraftRecipeSO* recipe : m_recipes) {
            if (recipe->RecipeType() == type)
                recipes.push_back(recipe);
        }
        RecipeTabButton* tab = m_shownTabs < m_tabs.size() ? m_tabs[m_shownTabs].Get() : MakeTab();
        if (tab == nullptr)
            break;
        // Only a tab made just now is stored and subscribed; reused ones already are.
        if (m_shownTabs == m_tabs.size()) {
            m_tabs.emplace_back(tab);
            tab->OnTabClicked.Subscribe(this, &GeneralCraftingWindow::TabClicked);
        }
        tab->gameObject()->SetActive(true);
        tab->Initialize(m_blueprints.Get(), std::move(recipes), &SortRecipes, m_unrestrictedMode,
                        m_whoOpenUID);
        tab->SetLabel(VantorLocalization::Get(TAB_KEY_PREFIX + RecipeTypeName(type)));
        ++m_shownTabs;
    }
    // Tabs left over are hidden but kept for a later opening with more types.
    for (size_t i = m_shownTabs; i < m_tabs.size(); ++i) {
        if (RecipeTabButton* tab = m_tabs[i].Get())
            tab->gameObject()->SetActive(false);
    }
}

// Works like MakeTaskView, except that the plain object also gets a Button, added first so that it
// is already there when the tab component is attached.
RecipeTabButton* GeneralCraftingWindow::MakeTab() {
    platform::Transform* parent = m_tabsParent.Get() != nullptr ? m_tabsParent.Get() : transform();
    if (!m_tabTemplate.empty()) {
        platform::GameObject* made = platform::Instantiate(m_tabTemplate, parent);
        RecipeTabButton* tab = made != nullptr ? made->GetComponent<RecipeTabButton>() : nullptr;
        if (tab == nullptr) {
            platform::Debug::LogError("[ERROR] Tab template " + m_tabTemplate +
                                      " has no RecipeTabButton.");
            if (made != nullptr)
                platform::Object::Destroy(made);
        }
        return tab;
    }
    platform::GameObject* go = platform::GameObject::Create("Tab");
    go->transform()->SetParent(parent, false);
    go->AddComponent<platform::Button>();
    return go->AddComponent<RecipeTabButton>();
}

// The event carries the base type. Comparing it with the shown tabs finds the RecipeTabButton
// without a cast and ignores hidden spares.
void GeneralCraftingWindow::TabClicked(TabButton<const CraftRecipeSO*>* tab) {
    for (RecipeTabButton* shown : Tabs()) {
        if (shown == tab) {
            SelectTab(shown);
            return;
        }
    }
}

void GeneralCraftingWindow::RecipeClicked(RecipeItemUITemplate* entry) {
    // Tapping the current recipe again does nothing, which keeps the chosen quantity; SelectRecipe
    // would set it back to its starting value.
    if (entry != nullptr && entry->Recipe() != m_selectedRecipe)
        SelectRecipe(entry->Recipe());
}

// Old bindings are removed first in either case, so opening twice can't make one tap count double.
// The remembered list is used for this, because the parts may name other buttons by now.
void GeneralCraftingWindow::BindButtons(bool bind) {
    for (const auto& ref : m_boundButtons) {
        if (VantorButton* button = ref.Get())
            button->OnClickEvent.Unsubscribe(this);
    }
    m_boundButtons.clear();
    if (!bind)
        return;
    auto add = [this](VantorButton* button,
                      void (GeneralCraftingWindow::*handler)(platform::GameObject*)) {
        // The buttons are optional, and one that is absent is simply left out.
        if (button == nullptr)
            return;
        button->OnClickEvent.Subscribe(this, handler);
        m_boundButtons.emplace_back(button);
    };
    add(m_costButton.Get(), &GeneralCraftingWindow::CostClicked);
    add(m_plusButton.Get(), &GeneralCraftingWindow::PlusClicked);
    add(m_minusButton.Get(), &GeneralCraftingWindow::MinusClicked);
}

void GeneralCraftingWindow::CostClicked(platform::GameObject* /*source*/) {
    Craft();
}

void GeneralCraftingWindow::PlusClicked(platform::GameObject* /*source*/) {
    IncreaseQuantity();
}

void GeneralCraftingWindow::MinusClicked(platform::GameObject* /*source*/) {
    DecreaseQuantity();
}

// Draws the order as it stands and never changes the quantity. At quantity 0 the cost button shows
// the price of one unit but can't be pressed.
void GeneralCraftingWindow::RefreshOrder() {
    if (platform::Text* text = m_quantityText.Get())
        text->SetText(std::to_string(m_quantity));
    if (ResourcesButton* cost = m_costButton.Get()) {
        const std::vector<ItemAndQuantity> costs = Costs();
        // The span only points into the local costs list, which is gone at the end of this block.
        cost->Initialize(std::span<const ItemAndQuantity>(costs));
        cost->SetInteractable(CheckOrder(m_quantity) == CraftRefusal::None);
    }
}

// The reason is kept even when there is no error text to show it in. Both last until the next
// successful SelectRecipe or the next Initialize.
void GeneralCraftingWindow::ShowRefusal(CraftRefusal refusal) {
    m_lastRefusal = refusal;
    const char* key = RefusalKey(refusal);
    if (platform::Text* error = m_errorText.Get())
        error->SetText(key != nullptr ? VantorLocalization::Get(key) : std::string());
}

// This test and the next split recipes three ways: by hand, building, and everything else, which
// is treated as bench work. Null is neither, so callers that go on to use the recipe must rule it
// out themselves.
bool GeneralCraftingWindow::IsHandRecipe(const CraftRecipeSO* recipe) const {
    return recipe != nullptr && recipe->TaskType() == TaskTypes::CraftingPlayer;
}

bool GeneralCraftingWindow::IsBuildingRecipe(const CraftRecipeSO* recipe) const {
    return recipe != nullptr && recipe->TaskType() == TaskTypes::Construction;
}

}  // namespace game
