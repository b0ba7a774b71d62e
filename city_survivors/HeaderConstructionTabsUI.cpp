/*
 * Fills the commander screen's bottom bar and switches between its three lists. The bar's
 * Initialize sorts recipes and owned items into its own vectors, hands them to the tabs and lists,
 * and subscribes to the tabs once the defence and misc tabs are ready. A tap then comes back as an
 * event: the handler has the owner show the bar, SelectTab updates the looks, and ShowOnlyList
 * shows the matching list. Choosing a blueprint for a city item goes from the blueprints list
 * straight to the owner.
 */
#include "city_survivors/HeaderConstructionTabsUI.h"

#include <algorithm>
#include <string>

#include "city/CityItemSO.h"
#include "city_survivors/CommanderModeUI.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemEnums.h"
#include "items/inventory/InventoryPool.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(CityItemBluePrintsUI);
REGISTER_COMPONENT(CityItemTabButton);
REGISTER_COMPONENT(CitySurvivorsTabButton);
REGISTER_COMPONENT(HeaderConstructionTabsUI);

namespace {

// Gives an empty id when there is no local player, so the recipe lists can still be filled.
std::string HeaderTabsPlayerId() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    return player != nullptr ? std::string(player->PlayerId()) : std::string();
}

void HeaderTabsShow(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

// A three-way result: the sorts below test it with "< 0". Equal rarities give 0, and since those
// sorts are stable, such items keep the order they came in.
int HeaderTabsByRarity(const GameItemSO* x, const GameItemSO* y) {
    if (x == nullptr || y == nullptr || x->Rarity() == y->Rarity())
        return 0;
    return x->Rarity() > y->Rarity() ? -1 : 1;
}

// Every item of that category the pool holds, once each, in the pool's order.
std::vector<const GameItemSO*> HeaderTabsOwnedItems(ItemCategories category) {
    std::vector<const GameItemSO*> owned;
    const InventoryPool* pool = InventoryPool::GetMainInventoryPool();
    std::vector<const InventoryItemSO*> stacks;
    // A missing pool or a failed lookup gives an empty list, not an error.
    if (pool == nullptr || !pool->GetAllItemByCategory(category, stacks))
        return owned;
    for (const InventoryItemSO* item : stacks) {
        // Items are compared by pointer, so one that appears in two entries is added once; one
        // with a pool quantity of 0 is left out.
        if (item != nullptr && std::find(owned.begin(), owned.end(), item) == owned.end() &&
            pool->GetQuantityOfItem(item) > 0)
            owned.push_back(item);
    }
    return owned;
}

}  // namespace

// The recipes are sorted and shown even without an owner; only the initialised flag, which
// RecipeSelected checks, is then false. The caller's own vector is reordered. The bar passes one
// already in this order, so the stable sort leaves it as it was.
bool CityItemBluePrintsUI::Initialize(CommanderModeUI* owner,
                                      std::vector<const CraftRecipeSO*>& recipes,
                                      bool taskVisualization, bool autoSelectFirstItem) {
    m_owner = owner;
    m_initialized = owner != nullptr;
    std::stable_sort(recipes.begin(), recipes.end(),
                     [](const CraftRecipeSO* a, const CraftRecipeSO* b) {
                         return CraftingController::Compare(a, b) < 0;
                     });
    m_autoSelectFirstItem = autoSelectFirstItem;
    SetRecipes(recipes, taskVisualization, false, HeaderTabsPlayerId());
    return m_initialized;
}

void CityItemBluePrintsUI::RecipeSelected(RecipeItemUITemplate* recipeTemplate) {
    if (!m_initialized) {
        platform::Debug::LogError("[ERROR] CityItemBluePrintsUI should be initialized.");
        return;
    }
    // The base class handles the selection first, for any recipe. Asking the owner to place
    // something is an extra step, taken only when the recipe's result is a city item; a null
    // template, recipe or result ends at the check below.
    BaseBluePrintsModuleUI::RecipeSelected(recipeTemplate);
    const CraftRecipeSO* recipe = recipeTemplate != nullptr ? recipeTemplate->Recipe() : nullptr;
    const auto* cityItem =
        recipe != nullptr ? dynamic_cast<const CityItemSO*>(recipe->Result()) : nullptr;
    if (cityItem == nullptr)
        return;
    if (CommanderModeUI* owner = m_owner.Get())
        owner->ItemClicked(cityItem);
}

void CityItemBluePrintsUI::ToggleOffHighlightedItem() {
    // Only the highlight is switched off here; the selection itself is not cleared.
    if (RecipeItemUITemplate* selected = Selected())
        selected->SetHighlight(false);
}

// The tabs call this with false each time they are initialised, which happens again on every
// refresh. Ignoring the later calls keeps a chosen tab's look until Set changes it.
void CommanderTabLook::Initialize(bool selected, platform::GameObject* look) {
    if (m_initialized)
        return;
    m_initialized = true;
    Set(selected, look);
}

void CommanderTabLook::Set(bool selected, platform::GameObject* look) {
    // Recorded even when there is no look object, so Selected() still answers correctly for a tab
    // without one.
    m_selected = selected;
    if (look != nullptr)
        look->SetActive(selected);
}

// Builds the tab's own filtered copy of the items. Given A, B, A with pool quantities of 2 for A
// and 0 for B, the list is just A. Without a pool every item is skipped, yet the tab still counts
// as initialised, since that depends only on the two pointers.
bool CityItemTabButton::Initialize(SimpleItemSlotsUI* itemsList,
                                   const std::vector<const GameItemSO*>* items, Sorter sorter) {
    ForEachPart(PartResolver(*this));
    m_look.Initialize(false, m_selectedLook.Get());
    m_initialized = itemsList != nullptr && items != nullptr;
    if (m_initialized) {
        m_itemsList = itemsList;
        const InventoryPool* pool = InventoryPool::GetMainInventoryPool();
        m_itemList.clear();
        for (const GameItemSO* listed : *items) {
            const auto* item = dynamic_cast<const InventoryItemSO*>(listed);
            if (item == nullptr || pool == nullptr || pool->GetQuantityOfItem(item) <= 0)
                continue;
            if (std::find(m_itemList.begin(), m_itemList.end(), listed) == m_itemList.end())
                m_itemList.push_back(listed);
        }
        // The sorter is optional; without one the given order stays. Its three-way result is
        // turned into the "goes first" test the sort expects.
        if (sorter != nullptr)
            std::stable_sort(
                m_itemList.begin(), m_itemList.end(),
                [sorter](const GameItemSO* a, const GameItemSO* b) { return sorter(a, b) < 0; });
    }
    ConfigureNotification();
    return m_initialized;
}

void CityItemTabButton::UpdateItems() {
    UpdateItemList();
}

void CityItemTabButton::UpdateItemList() {
    // Reads the pool afresh instead of filtering the items passed to Initialize, so items gained
    // or used up since then are taken into account.
    m_itemList = HeaderTabsOwnedItems(ItemCategories::Anchorable);
    std::stable_sort(m_itemList.begin(), m_itemList.end(),
                     [](const GameItemSO* a, const GameItemSO* b) { return SortItems(a, b) < 0; });
}

void CityItemTabButton::ConfigureNotification() {
    // The bar can call this through RefreshSelectedItem, so the badge is resolved here and not
    // assumed to be ready.
    ForEachPart(PartResolver(*this));
    if (platform::GameObject* badge = m_notification.Get())
        badge->SetActive(false);
}

void CityItemTabButton::SetVisualSelected(bool selected) {
    ForEachPart(PartResolver(*this));
    m_look.Set(selected, m_selectedLook.Get());
}

void CityItemTabButton::HandlerOnTabClicked(platform::GameObject* source) {
    ConfigureNotification();
    UpdateItemList();
    if (SimpleItemSlotsUI* itemsList = m_itemsList.Get())
        itemsList->SetItems(&m_itemList);
    // The base call comes last because it tells the bar about the tap; by then the items list
    // already has its new contents.
    TabButton<const GameItemSO*>::HandlerOnTabClicked(source);
}

int CityItemTabButton::SortItems(const GameItemSO* x, const GameItemSO* y) {
    return HeaderTabsByRarity(x, y);
}

void CityItemTabButton::Deserialize(platform::JsonReader& reader) {
    TabButton<const GameItemSO*>::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void CityItemTabButton::PrepareButton() {
    TabButton<const GameItemSO*>::PrepareButton();
    ForEachPart(PartResolver(*this));
}

// The list to fill has to be set through SetSurvivorsList beforehand. Without it the tab still
// becomes initialised, but nothing is filled.
bool CitySurvivorsTabButton::Initialize(const CitySurvivorsScrollUI::SurvivorList* survivors) {
    ForEachPart(PartResolver(*this));
    m_look.Initialize(false, m_selectedLook.Get());
    m_initialized = survivors != nullptr;
    if (m_initialized) {
        if (CitySurvivorsScrollUI* list = m_citySurvivorsScrollUI.Get())
            list->Initialize(survivors);
    }
    return m_initialized;
}

void CitySurvivorsTabButton::SetVisualSelected(bool selected) {
    ForEachPart(PartResolver(*this));
    m_look.Set(selected, m_selectedLook.Get());
}

void CitySurvivorsTabButton::Deserialize(platform::JsonReader& reader) {
    TabButton<const InventoryItemSO*>::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void CitySurvivorsTabButton::PrepareButton() {
    TabButton<const InventoryItemSO*>::PrepareButton();
    ForEachPart(PartResolver(*this));
}

// The order matters: both vectors are filled before any tab or list receives them, and the tabs
// are bound only near the end. A missing list widget returns false before that step, so such a
// call makes no new subscriptions.
bool HeaderConstructionTabsUI::Initialize(CommanderModeUI* owner,
                                          const std::vector<const CraftRecipeSO*>& craftRecipes,
                                          const CitySurvivorsScrollUI::SurvivorList* survivors) {
    ForEachPart(PartResolver(*this));
    m_owner = owner;
    // Both vectors are emptied first because this runs on every refresh; otherwise each run would
    // append the same entries again.
    m_defenseRecipes.clear();
    m_miscItems.clear();
    for (const CraftRecipeSO* recipe : craftRecipes) {
        if (recipe == nullptr)
            continue;
        // Only defence blueprints are kept. Recipes of other types are passed over silently, while
        // the type None is logged as a data error.
        if (recipe->RecipeType() == RecipeTypes::DefenseBlueprint)
            m_defenseRecipes.push_back(recipe);
        else if (recipe->RecipeType() == RecipeTypes::None)
            platform::Debug::LogError("[ERROR] The recipe " + recipe->name() +
                                      " has been setted the recipeType to NONE. Check it.");
    }
    // In the crafting order from the start: the defence tab refills the
    // blueprints list from its own list, sorted by level only, whenever it is
    // chosen, and both lists then agree.
    std::stable_sort(m_defenseRecipes.begin(), m_defenseRecipes.end(),
                     [](const CraftRecipeSO* a, const CraftRecipeSO* b) {
                         return CraftingController::Compare(a, b) < 0;
                     });
    CollectMiscItems();

    bool defenseTabOk = false;
    if (RecipeTabButton* defenseTab = m_defenseTabButton.Get()) {
        const bool filled = defenseTab->Initialize(
            m_bluePrintsModuleUI.Get(), m_defenseRecipes,
            [](const CraftRecipeSO* a, const CraftRecipeSO* b) { return SortRecipes(a, b) < 0; },
            false, HeaderTabsPlayerId());
        // A city without defence blueprints yet still has a working bar: an
        // empty tab is no failure, a tab without its list is.
        defenseTabOk =
            filled || (m_defenseRecipes.empty() && m_bluePrintsModuleUI.Get() != nullptr);
    } else {
        platform::Debug::LogError("BlueprintsButton can not be null.");
    }
    bool miscTabOk = false;
    if (CityItemTabButton* miscTab = m_miscTabButton.Get())
        miscTabOk = miscTab->Initialize(m_itemsScroll.Get(), &m_miscItems, &SortItems);
    else
        platform::Debug::LogError("MaterialsButton can not be null.");

    game::CityItemBluePrintsUI* blueprints = m_bluePrintsModuleUI.Get();
    if (blueprints == nullptr) {
        platform::Debug::LogError("BluePrintsModuleUI can not be null.");
        return false;
    }
    // Done before the remaining widget checks, so the tab looks are already right if one of them
    // returns early.
    SelectTab(m_defenseTabButton.Get());
    // Gives the blueprints list its owner; until then its RecipeSelected refuses every choice.
    blueprints->Initialize(owner, m_defenseRecipes, false, false);
    HeaderTabsShow(blueprints, true);

    SimpleItemSlotsUI* itemsList = m_itemsScroll.Get();
    if (itemsList == nullptr) {
        platform::Debug::LogError("ItemsScroll can not be null.");
        return false;
    }
    itemsList->Initialize(owner, &m_miscItems, false);
    HeaderTabsShow(itemsList, false);

    CitySurvivorsTabButton* survivorsTab = m_survivorsTabButton.Get();
    if (survivorsTab == nullptr) {
        platform::Debug::LogError("Survivors Tab can not be null.");
        return false;
    }
    CitySurvivorsScrollUI* survivorsList = m_citySurvivorsScrollUI.Get();
    // Has to come before the tab's Initialize, which fills the list it was given.
    survivorsTab->SetSurvivorsList(survivorsList);
    survivorsTab->Initialize(survivors);
    if (survivorsList != nullptr) {
        survivorsList->SetOwner(owner);
        HeaderTabsShow(survivorsList, false);
    }

    // The survivors tab's result is not counted: without a survivor list the bar can still be
    // initialised.
    m_initialized = defenseTabOk && miscTabOk;
    if (m_initialized)
        BindTabs();
    SelectTab(m_defenseTabButton.Get());
    return m_initialized;
}

// Tabs are compared by address as components, so one call serves all three types. Passing null
// matches no tab and switches every look off.
void HeaderConstructionTabsUI::SelectTab(platform::Component* tab) {
    CityItemTabButton* miscTab = m_miscTabButton.Get();
    if (miscTab != nullptr && tab == miscTab)
        miscTab->UpdateItemList();
    if (RecipeTabButton* defenseTab = m_defenseTabButton.Get())
        defenseTab->SetVisualSelected(tab == defenseTab);
    if (miscTab != nullptr)
        miscTab->SetVisualSelected(tab == miscTab);
    if (CitySurvivorsTabButton* survivorsTab = m_survivorsTabButton.Get())
        survivorsTab->SetVisualSelected(tab == survivorsTab);
}

// The two overloads differ only in the tab's item type, which decides the list shown: recipes lead
// to the blueprints, items to the items list.
void HeaderConstructionTabsUI::OnTabSelected(TabButton<const CraftRecipeSO*>* tab) {
    if (CommanderModeUI* owner = m_owner.Get())
        owner->ShowBar();
    SelectTab(tab);
    ShowOnlyList(m_bluePrintsModuleUI.Get());
}

void HeaderConstructionTabsUI::OnTabSelected(TabButton<const GameItemSO*>* tab) {
    if (CommanderModeUI* owner = m_owner.Get())
        owner->ShowBar();
    SelectTab(tab);
    ShowOnlyList(m_itemsScroll.Get());
}

void HeaderConstructionTabsUI::SurvivorsTabButtonOnOnClickEvent(platform::GameObject* /*source*/) {
    if (CommanderModeUI* owner = m_owner.Get())
        owner->ShowBar();
    SelectTab(m_survivorsTabButton.Get());
    ShowOnlyList(m_citySurvivorsScrollUI.Get());
}

void HeaderConstructionTabsUI::SelectCurrentSurvivor(const CitySurvivorData* survivor) {
    // Reuses the click handler, which ignores its source, so that the survivors list is the one on
    // show before the survivor is selected in it.
    SurvivorsTabButtonOnOnClickEvent(nullptr);
    if (CitySurvivorsScrollUI* list = m_citySurvivorsScrollUI.Get())
        list->SelectCurrentSurvivor(survivor);
}

void HeaderConstructionTabsUI::DeselectCurrentSurvivor() {
    // Leaves the chosen tab and the visible list as they are.
    if (CitySurvivorsScrollUI* list = m_citySurvivorsScrollUI.Get())
        list->DeselectCurrentSurvivor();
}

void HeaderConstructionTabsUI::RefreshSelectedItem(bool refreshNotificationTabs) {
    if (!refreshNotificationTabs)
        return;
    if (RecipeTabButton* defenseTab = m_defenseTabButton.Get())
        defenseTab->ConfigureNotification();
    if (CityItemTabButton* miscTab = m_miscTabButton.Get())
        miscTab->ConfigureNotification();
}

void HeaderConstructionTabsUI::RefreshSelectedItem(const ItemAndQuantity& itemAndQuantity) {
    if (CityItemTabButton* miscTab = m_miscTabButton.Get())
        miscTab->UpdateItemList();
    if (SimpleItemSlotsUI* itemsList = m_itemsScroll.Get())
        itemsList->RefreshSelectedItem(itemAndQuantity);
}

// The item is not used, because the list is rebuilt from the pool. It therefore has to be back in
// the pool before this call to appear.
void HeaderConstructionTabsUI::AddMiscItem(const GameItemSO* /*item*/) {
    if (CityItemTabButton* miscTab = m_miscTabButton.Get())
        miscTab->UpdateItemList();
}

void HeaderConstructionTabsUI::RefreshMiscBar() {
    // Collected first, since both the tab and the items list are then given this vector.
    // Initialising the tab again does not disturb its selected look.
    CollectMiscItems();
    if (CityItemTabButton* miscTab = m_miscTabButton.Get())
        miscTab->Initialize(m_itemsScroll.Get(), &m_miscItems, &SortItems);
    if (SimpleItemSlotsUI* itemsList = m_itemsScroll.Get())
        itemsList->SetItems(&m_miscItems);
}

int HeaderConstructionTabsUI::SortRecipes(const CraftRecipeSO* x, const CraftRecipeSO* y) {
    // Levels 3 and 5 give -1, so the recipe unlocked earlier goes first.
    if (x == nullptr || y == nullptr || x->LevelToUnlock() == y->LevelToUnlock())
        return 0;
    return x->LevelToUnlock() < y->LevelToUnlock() ? -1 : 1;
}

int HeaderConstructionTabsUI::SortItems(const GameItemSO* x, const GameItemSO* y) {
    return HeaderTabsByRarity(x, y);
}

void HeaderConstructionTabsUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void HeaderConstructionTabsUI::OnDestroy() {
    // The subscriptions hold a pointer to this bar, so they are removed before it goes away.
    UnbindTabs();
}

void HeaderConstructionTabsUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

// A null list hides every list that exists; a widget that is missing is simply skipped.
void HeaderConstructionTabsUI::ShowOnlyList(platform::Component* list) {
    HeaderTabsShow(m_bluePrintsModuleUI.Get(), list == m_bluePrintsModuleUI.Get());
    HeaderTabsShow(m_itemsScroll.Get(), list == m_itemsScroll.Get());
    HeaderTabsShow(m_citySurvivorsScrollUI.Get(), list == m_citySurvivorsScrollUI.Get());
}

void HeaderConstructionTabsUI::BindTabs() {
    // Initialize runs repeatedly, so old subscriptions are dropped first; otherwise one tap could
    // call a handler several times.
    UnbindTabs();
    using DefenseHandler = void (HeaderConstructionTabsUI::*)(TabButton<const CraftRecipeSO*>*);
    using MiscHandler = void (HeaderConstructionTabsUI::*)(TabButton<const GameItemSO*>*);
    if (RecipeTabButton* defenseTab = m_defenseTabButton.Get()) {
        // The cast picks the overload, as the name OnTabSelected alone is ambiguous.
        defenseTab->OnTabClicked.Subscribe(
            this, static_cast<DefenseHandler>(&HeaderConstructionTabsUI::OnTabSelected));
        // Remembered separately from the resolved part, so that unbinding reaches the very tab
        // that was subscribed to.
        m_boundDefenseTab = defenseTab;
    }
    if (CityItemTabButton* miscTab = m_miscTabButton.Get()) {
        miscTab->OnTabClicked.Subscribe(
            this, static_cast<MiscHandler>(&HeaderConstructionTabsUI::OnTabSelected));
        m_boundMiscTab = miscTab;
    }
    if (CitySurvivorsTabButton* survivorsTab = m_survivorsTabButton.Get()) {
        survivorsTab->OnClickEvent.Subscribe(
            this, &HeaderConstructionTabsUI::SurvivorsTabButtonOnOnClickEvent);
        m_boundSurvivorsTab = survivorsTab;
    }
}

void HeaderConstructionTabsUI::UnbindTabs() {
    using DefenseHandler = void (HeaderConstructionTabsUI::*)(TabButton<const CraftRecipeSO*>*);
    using MiscHandler = void (HeaderConstructionTabsUI::*)(TabButton<const GameItemSO*>*);
    if (RecipeTabButton* defenseTab = m_boundDefenseTab.Get())
        defenseTab->OnTabClicked.Unsubscribe(
            this, static_cast<DefenseHandler>(&HeaderConstructionTabsUI::OnTabSelected));
    if (CityItemTabButton* miscTab = m_boundMiscTab.Get())
        miscTab->OnTabClicked.Unsubscribe(
            this, static_cast<MiscHandler>(&HeaderConstructionTabsUI::OnTabSelected));
    if (CitySurvivorsTabButton* survivorsTab = m_boundSurvivorsTab.Get())
        survivorsTab->OnClickEvent.Unsubscribe(
            this, &HeaderConstructionTabsUI::SurvivorsTabButtonOnOnClickEvent);
    // Once these are cleared, a further call finds nothing to unsubscribe and does nothing.
    m_boundDefenseTab.Reset();
    m_boundMiscTab.Reset();
    m_boundSurvivorsTab.Reset();
}

// Takes the pool's entries as they come; the misc tab does its own filtering and sorting on a
// copy. Without a pool, or when the lookup fails, the vector stays empty.
void HeaderConstructionTabsUI::CollectMiscItems() {
    m_miscItems.clear();
    const InventoryPool* pool = InventoryPool::GetMainInventoryPool();
    std::vector<const InventoryItemSO*> stacks;
    if (pool != nullptr && pool->GetAllItemByCategory(ItemCategories::Anchorable, stacks))
        m_miscItems.assign(stacks.begin(), stacks.end());
}

}  // namespace game
