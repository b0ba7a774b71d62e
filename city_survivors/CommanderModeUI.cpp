/*
 * Runs the screen bar from which a player builds and repairs a city: it fills the construction
 * tabs, slides the bar in and out, and prices and pays for mending everything broken.
 * RegisterSurvivor supplies the survivor without which Refresh does nothing, and enabling the
 * screen binds its buttons and refreshes it again. The repair lists and their merged cost are
 * shared state, rebuilt by RefreshRepairAllButton, charged by OnRepairAllClicked and used up by
 * RepairAllCompleted once payment succeeds. Picking an item stores it as the selected blueprint,
 * which later decides the recipe shown in the resources tooltip. Clicks on items, survivors,
 * closing and door repairs leave the class as events for listeners to act on.
 */
#include "city_survivors/CommanderModeUI.h"

#include <algorithm>

#include "camera_hud/CameraManager.h"
#include "camera_hud/PlayerHardCoinsUILabel.h"
#include "city/CityData.h"
#include "city/CityManager.h"
#include "city/CommanderManager.h"
#include "city/Wall.h"
#include "city_survivors/CitySurvivorTooltip.h"
#include "city_survivors/CommanderModeUIWidgets.h"
#include "city_survivors/HeaderConstructionTabsUI.h"
#include "flow/GameConfig.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/transactions/ResourcesButton.h"
#include "items/transactions/TransactionDefinition.h"
#include "items/transactions/TransactionUtils.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/render/CustomShadows.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

REGISTER_COMPONENT(CommanderModeUI);

namespace {

// Accepts null so that callers can pass a part straight from its reference, bound or not.
void SetCommanderShown(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

// The recipe that builds the item, among the crafting controller's.
const CraftRecipeSO* CommanderRecipeOf(const CityItemSO* item) {
    const CraftingController* crafting = CraftingController::Instance();
    if (item == nullptr || crafting == nullptr)
        return nullptr;
    // A linear search where the first recipe with this exact result wins. Null entries are
    // skipped, and an item that no recipe makes yields null, which callers treat as nothing to
    // show.
    for (const CraftRecipeSO* recipe : crafting->RecipesSO()) {
        if (recipe != nullptr && recipe->Result() == item)
            return recipe;
    }
    return nullptr;
}

// Adds the recipe's ingredients to the cost, one entry per item in the order
// items were first added.
void MergeCommanderRepairCost(const CraftRecipeSO* recipe, std::vector<ItemAndQuantity>& cost) {
    if (recipe == nullptr)
        return;
    for (const ItemAndQuantity& ingredient : recipe->Ingredients()) {
        bool merged = false;
        // Example: if the cost holds 10 of A and 5 of B, a recipe asking for 4 of A and 2 of C
        // leaves 14 of A, 5 of B and 2 of C. Two broken walls with the same recipe therefore
        // double its quantities instead of adding rows.
        for (ItemAndQuantity& entry : cost) {
            if (entry.InventoryItem() == ingredient.InventoryItem()) {
                entry.SetQuantity(entry.Quantity() + ingredient.Quantity());
                merged = true;
                break;
            }
        }
        if (!merged)
            cost.emplace_back(ingredient.InventoryItem(), ingredient.Quantity());
    }
}

}  // namespace

void CommanderModeUI::Initialize() {
    GameUIBase::Initialize();
    BatterySavingMode::SetType(BatterySavingMode::TypeEnum::InGame);
    BatterySavingMode::SetLimitMaxQuality(false);
    if (CityManager* city = CityManager::Instance())
        city->Grid().ActivateGridView();
}

void CommanderModeUI::RegisterSurvivor(Survivor* survivor, bool forceUseScreenJoysticks) {
    GameUIBase::RegisterSurvivor(survivor, forceUseScreenJoysticks);
    // Without a city the survivor is not stored, so later calls to Refresh return at once.
    if (CityManager::Instance() == nullptr)
        return;
    ForEachPart(PartResolver(*this));
    // Must be set before the Refresh at the end of this method, which gives up while no survivor
    // is held.
    m_survivor = survivor;
    if (PlayerHardCoinsUILabel* label = m_hardCoinsLabel.Get()) {
        InventoryPool* pool = InventoryPool::GetMainInventoryPool();
        Inventory* global = nullptr;
        // The inventory comes back through the second argument, so both the result and the pointer
        // are checked. If either fails, the label is hidden rather than left showing an earlier
        // amount.
        if (pool != nullptr && pool->GetFirstInventoryOfType(InventoryTypes::Global, global) &&
            global != nullptr) {
            label->gameObject()->SetActive(true);
            label->Initialize(global, HARD_COINS_CONTEXT);
        } else {
            label->gameObject()->SetActive(false);
        }
    }
    m_repairCost.clear();
    m_repairItems.clear();
    m_repairBuildingDoor.clear();
    HideTooltip();
    SetCommanderShown(m_craftingButton.Get(), m_showCraftingButton);
    // Kept for LateUpdate, which holds these settings off while the screen runs.
    m_postProcessing = CameraManager::PostProcessing();
    Refresh();
}

Survivor* CommanderModeUI::RegisteredSurvivor() const {
    return m_survivor.Get();
}

void CommanderModeUI::Refresh() {
    // OnEnable can get here before a survivor is registered, and OnCloseClicked drops the one
    // held. In both cases the screen waits for the next RegisterSurvivor.
    if (!m_survivor)
        return;
    m_headerConstructionTabsUI.Resolve(*this, "m_headerConstructionTabsUI");
    game::HeaderConstructionTabsUI* tabs = m_headerConstructionTabsUI.Get();
    CraftingController* crafting = CraftingController::Instance();
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (tabs != nullptr && crafting != nullptr && player != nullptr) {
        // One copy of the recipe list serves both calls: new recipes are recorded for the player's
        // level first, then the tabs are filled from the same list.
        const std::vector<const CraftRecipeSO*> recipes = crafting->RecipesSO();
        crafting->AddNewRecipesDataIfNeed(recipes, player->Level());
        tabs->Initialize(this, recipes, &player->CityData().m_citySurvivorsData);
    }
    RefreshRepairAllButton();
    RefreshLimits();
}

void CommanderModeUI::HideBar() {
    // Hiding a hidden bar does nothing, so repeated calls don't restart the slide. ShowBar has the
    // matching guard.
    if (m_hide)
        return;
    m_hide = true;
    Animation(true);
    HideTooltip();
}

void CommanderModeUI::ShowBar() {
    if (!m_hide)
        return;
    m_hide = false;
    Animation(false);
    ShowResourcesTooltipOfSelected();
}

void CommanderModeUI::ShowTooltip() {
    ShowResourcesTooltipOfSelected();
}

void CommanderModeUI::ShowResourcesTooltipOfSelected() {
    ResourcesTooltipCommanderViewUI* tooltip = m_resourcesTooltip.Get();
    const CraftRecipeSO* recipe = CommanderRecipeOf(m_selectedBluePrint);
    // With nothing selected, or an item without a recipe, the tooltip is left as it is. This
    // method never hides it; that is HideTooltip's job.
    if (tooltip != nullptr && recipe != nullptr)
        tooltip->Show(recipe);
}

void CommanderModeUI::HideTooltip() {
    if (ResourcesTooltipCommanderViewUI* tooltip = m_resourcesTooltip.Get())
        tooltip->Hide();
}

game::HeaderConstructionTabsUI* CommanderModeUI::HeaderConstructionTabsUI() const {
    return m_headerConstructionTabsUI.Get();
}

CitySurvivorTooltip* CommanderModeUI::SurvivorTooltip() const {
    return m_survivorTooltip.Get();
}

void CommanderModeUI::ToggleOffHighlightedItem() {
    if (game::HeaderConstructionTabsUI* tabs = m_headerConstructionTabsUI.Get())
        if (CityItemBluePrintsUI* blueprints = tabs->CityItemBluePrintsUI())
            blueprints->ToggleOffHighlightedItem();
}

void CommanderModeUI::RefreshMiscBar() {
    if (game::HeaderConstructionTabsUI* tabs = m_headerConstructionTabsUI.Get())
        tabs->RefreshMiscBar();
}

void CommanderModeUI::SelectCurrentSurvivor(CitySurvivorData* survivor) {
    // The tooltip is bound again before use, so selection doesn't depend on Awake having found it.
    // The tooltip and the tabs are each optional, and one still follows the selection when the
    // other is missing.
    m_survivorTooltip.Resolve(*this, "m_survivorTooltip");
    if (CitySurvivorTooltip* tooltip = m_survivorTooltip.Get())
        tooltip->Initialize(survivor);
    if (game::HeaderConstructionTabsUI* tabs = m_headerConstructionTabsUI.Get())
        tabs->SelectCurrentSurvivor(survivor);
}

void CommanderModeUI::DeselectCurrentSurvivor() {
    m_survivorTooltip.Resolve(*this, "m_survivorTooltip");
    if (CitySurvivorTooltip* tooltip = m_survivorTooltip.Get())
        tooltip->Close();
    if (game::HeaderConstructionTabsUI* tabs = m_headerConstructionTabsUI.Get())
        tabs->DeselectCurrentSurvivor();
}

void CommanderModeUI::ItemClicked(const CityItemSO* cityItem) {
    // Stored before the tabs and listeners are told, so a listener that asks for the tooltip gets
    // the new item's recipe and not the previous one's.
    m_selectedBluePrint = cityItem;
    if (game::HeaderConstructionTabsUI* tabs = m_headerConstructionTabsUI.Get())
        tabs->RefreshSelectedItem(true);
    OnItemClicked.Invoke(cityItem);
}

void CommanderModeUI::SurvivalClicked(CitySurvivorData* survivor) {
    OnSurvivalClicked.Invoke(survivor);
}

void CommanderModeUI::RefreshRepairAllButton() {
    // Rebuilt from nothing on each call, since the cost is a running sum and a second pass over
    // old entries would charge twice. With no city data the lists stay empty and the button is
    // hidden.
    m_repairCost.clear();
    m_repairItems.clear();
    m_repairBuildingDoor.clear();
    const CityManager* city = CityManager::Instance();
    const CityData* data = city != nullptr ? city->CityData() : nullptr;
    const ItemDatabase* database = ItemDatabase::Instance();
    if (data != nullptr) {
        for (const auto& item : data->m_cityItemsData) {
            if (item == nullptr || !item->m_isDestroyed)
                continue;
            // The lists hold plain pointers to records the city owns. They can outlive those
            // records, so RepairAllCompleted checks each one against the city before using it.
            m_repairItems.push_back(item.get());
            // Only walls cost: any other placed item is mended for free.
            const auto* wall =
                database != nullptr ? database->GetItem<WallSO>(item->m_itemId) : nullptr;
            if (wall != nullptr)
                MergeCommanderRepairCost(wall->RepairRecipe(), m_repairCost);
        }
        for (const auto& building : data->m_buildingData) {
            // A building counts only when it has a door and that door's life is exactly 0; a
            // damaged door with life left is neither listed nor priced.
            if (building == nullptr ||
                building->m_buildingDoorData.m_buildingDoorId == ItemIds::None ||
                building->m_buildingDoorData.m_life != 0)
                continue;
            m_repairBuildingDoor.push_back(building.get());
            const auto* door =
                database != nullptr
                    ? database->GetItem<BuildingSO>(building->m_buildingDoorData.m_buildingDoorId)
                    : nullptr;
            if (door != nullptr)
                MergeCommanderRepairCost(door->RepairRecipe(), m_repairCost);
        }
    }
    // Visibility follows the cost, not the number of broken pieces.
    const bool shown = !m_repairCost.empty();
    SetCommanderShown(m_repairAllButton.Get(), shown);
    if (shown) {
        if (ResourcesButton* cost = m_repairAllCost.Get())
            cost->Initialize(std::span<const ItemAndQuantity>(m_repairCost));
    }
}

void CommanderModeUI::RefreshLimits() {
    if (CityLimitsUI* limits = m_cityLimits.Get())
        limits->RefreshLimits();
}

void CommanderModeUI::OnCloseClicked(platform::GameObject* /*source*/) {
    // Dropping the survivor turns Refresh into a no-op until the screen is registered again. The
    // flag below is set before the event, so listeners to the close already see it.
    m_survivor.Reset();
    ConstructionEditBuildingStep::openCraftingWindowOnCancel = true;
    OnClickClose.Invoke();
}

void CommanderModeUI::OnHideClicked(platform::GameObject* /*source*/) {
    m_hide = !m_hide;
    Animation(m_hide);
    if (!m_hide)
        ShowResourcesTooltipOfSelected();
}

void CommanderModeUI::OnCraftingClicked(platform::GameObject* /*source*/) {
    // The building menu clears openCraftingWindowOnCancel itself.
    if (CommanderManager* commander = CommanderManager::Instance())
        commander->OpenBuildingMenu();
}

void CommanderModeUI::OnRepairAllClicked(platform::GameObject* /*source*/) {
    // Priced afresh: a piece taken out of the city since the button was
    // shown must be neither paid for nor touched.
    RefreshRepairAllButton();
    // The recount above has already hidden the button in this case, and no transaction is made for
    // an empty cost.
    if (m_repairCost.empty())
        return;
    m_repairTransaction = TransactionUtils::GenerateTransaction(TransactionDefinition(
        REPAIR_ALL_RESULT_ID, TransactionReasons::RepairAll, TransactionResultType::RepairAll,
        REPAIR_ALL_CONTEXT, true, 0.0f, m_repairCost));
    CraftingController* crafting = CraftingController::Instance();
    if (crafting == nullptr) {
        // Takes the same failure path as a refused payment, so the player still gets the error
        // where one is due.
        RepairAllCompleted(false);
        return;
    }
    // Payment can finish long after the click. The callback holds a reference it can test instead
    // of a bare this, and does nothing if the screen is gone by then.
    platform::Ref<CommanderModeUI> self(this);
    crafting->ProcessCraftTransactionAndOpenShop(m_repairTransaction, [self](bool paid) {
        if (CommanderModeUI* screen = self.Get())
            screen->RepairAllCompleted(paid);
    });
}

void CommanderModeUI::RepairAllCompleted(bool success) {
    if (!success) {
        const GameConfig* config = GameConfig::Instance();
        // The shortage error appears only when hard-coin conversion is off or there is no config.
        // The lists are left alone, and the next click recounts them anyway.
        if (config == nullptr || !config->AllowHardCoinConversion()) {
            if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
                toasts->ShowError(RESOURCES_ERROR, true, true);
        }
        return;
    }
    m_repairAllCue.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
    SetCommanderShown(m_repairAllButton.Get(), false);
    CityManager* city = CityManager::Instance();
    const CityData* data = city != nullptr ? city->CityData() : nullptr;
    const ItemDatabase* database = ItemDatabase::Instance();
    // The payment may have taken a while (the hard-coin offer): only records
    // the shown city still holds are mended.
    const auto stillPlaced = [data](const auto& records, const auto* record) {
        return std::any_of(records.begin(), records.end(),
                           [record](const auto& placed) { return placed.get() == record; });
    };
    for (CityItemData* item : m_repairItems) {
        if (data == nullptr || !stillPlaced(data->m_cityItemsData, item))
            continue;
        // Cleared first, so the wall and the grid below are handed a record already marked as
        // whole. A non-null data also means city is non-null, which is why city is used here
        // without a check.
        item->m_isDestroyed = false;
        // The wall standing for the record closes its side again.
        if (auto* wall = dynamic_cast<Wall*>(city->GetSceneItem(*item))) {
            wall->Repair();
            MerkaAnalyticsUtils::SendRepairBaseItemAnalytics(
                database != nullptr ? database->GetItem(item->m_itemId) : nullptr, 1);
        }
        // Runs for walls and other items alike, while Repair and the analytics event are for walls
        // found in the scene.
        city->Grid().Refresh(*item);
    }
    for (BuildingData* building : m_repairBuildingDoor) {
        if (data == nullptr || !stillPlaced(data->m_buildingData, building))
            continue;
        // This method doesn't change the door's life itself; the listeners receive the building
        // and do the mending.
        OnRepairBuildingDoor.Invoke(*building);
        const GameItemSO* definition =
            database != nullptr ? database->GetItem(building->m_itemId) : nullptr;
        MerkaAnalyticsUtils::SendRepairBaseItemAnalytics(definition, 1);
    }
    // Emptied once used, so no pointer to a city record is kept past the repair.
    m_repairItems.clear();
    m_repairBuildingDoor.clear();
    m_repairCost.clear();
    if (city != nullptr)
        city->ToggleCityItems(true);
}

void CommanderModeUI::Animation(bool hide) {
    // A slide still running is stopped first, otherwise two routines would write the bar's
    // position in the same frames.
    StopCoroutine(m_animationRoutine);
    m_animationRoutine = {};
    // A y scale of -1 flips the arrow upside down while the bar is hidden.
    if (platform::Transform* arrow = m_hideArrow.Get())
        arrow->SetLocalScale(hide ? platform::Vector3(1.0f, -1.0f, 1.0f)
                                  : platform::Vector3(1.0f, 1.0f, 1.0f));
    if (gameObject()->activeInHierarchy() && enabled()) {
        m_animationRoutine = StartCoroutine(AnimationRoutine(hide));
    } else if (platform::Transform* end = hide ? m_hiddenPosition.Get() : m_shownPosition.Get()) {
        // A hidden screen takes the end at once.
        SetBarPosition(end->localPosition());
    }
}

platform::Routine CommanderModeUI::AnimationRoutine(bool hide) {
    platform::Transform* from = hide ? m_shownPosition.Get() : m_hiddenPosition.Get();
    platform::Transform* to = hide ? m_hiddenPosition.Get() : m_shownPosition.Get();
    if (from == nullptr || to == nullptr || m_bar.Get() == nullptr)
        co_return;
    // The slide runs between the two markers, not from where the bar currently stands, so
    // reversing it midway starts from the opposite end.
    const platform::Vector3 start = from->localPosition();
    const platform::Vector3 target = to->localPosition();
    const float length = m_animationTime > 0.0f ? m_animationTime : 1.0f;
    // t is progress from 0 to 1, and the curve turns it into the blend between the ends. With a
    // time of 2 seconds and frames of 0.5, t grows by 0.25, so the bar is placed at 0, 0.25, 0.5
    // and 0.75 before the loop ends.
    for (float t = 0.0f; t < 1.0f;) {
        const float at = m_animationCurve.Evaluate(platform::Mathf::Clamp01(t));
        SetBarPosition(platform::Vector3::Lerp(start, target, at));
        t += platform::Time::deltaTime() / length;
        co_await platform::NextFrame();
    }
    // The loop stops before drawing t = 1, and the curve need not end at exactly 1, so the bar is
    // put on its target explicitly.
    SetBarPosition(target);
    m_animationRoutine = {};
}

void CommanderModeUI::SetBarPosition(const platform::Vector3& localPosition) {
    platform::Transform* bar = m_bar.Get();
    if (bar == nullptr)
        return;
    bar->SetLocalPosition(localPosition);
    // The bar's rect follows, so what it covers moves with it.
    if (auto* rect = bar->GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition(platform::Vector2(localPosition.x, localPosition.y));
}

void CommanderModeUI::Listen(bool listen) {
    // Dropping the old connections first keeps a repeated Listen(true) from handling one click
    // twice. The handlers capture this, so the connections must not outlast the screen; OnDisable
    // clears them.
    m_clickConnections.clear();
    if (!listen)
        return;
    const auto bind = [this](VantorButton* button,
                             void (CommanderModeUI::*handler)(platform::GameObject*)) {
        // Buttons not bound yet are skipped without notice, which is why OnEnable resolves the
        // parts before it calls Listen.
        if (button != nullptr)
            m_clickConnections.push_back(button->OnClickEvent.Connect(
                [this, handler](platform::GameObject* source) { (this->*handler)(source); }));
    };
    bind(m_closeButton.Get(), &CommanderModeUI::OnCloseClicked);
    bind(m_hideButton.Get(), &CommanderModeUI::OnHideClicked);
    bind(m_repairAllButton.Get(), &CommanderModeUI::OnRepairAllClicked);
    bind(m_craftingButton.Get(), &CommanderModeUI::OnCraftingClicked);
}

VantorButton* CommanderModeUI::CloseButton() const {
    return m_closeButton.Get();
}
VantorButton* CommanderModeUI::HideButton() const {
    return m_hideButton.Get();
}
VantorButton* CommanderModeUI::RepairAllButton() const {
    return m_repairAllButton.Get();
}
VantorButton* CommanderModeUI::CraftingButton() const {
    return m_craftingButton.Get();
}
platform::Transform* CommanderModeUI::Bar() const {
    return m_bar.Get();
}
platform::Transform* CommanderModeUI::BarShownPosition() const {
    return m_shownPosition.Get();
}
platform::Transform* CommanderModeUI::BarHiddenPosition() const {
    return m_hiddenPosition.Get();
}
platform::Transform* CommanderModeUI::HideArrow() const {
    return m_hideArrow.Get();
}
ResourcesTooltipCommanderViewUI* CommanderModeUI::ResourcesTooltip() const {
    return m_resourcesTooltip.Get();
}
CityLimitsUI* CommanderModeUI::CityLimits() const {
    return m_cityLimits.Get();
}
PlayerHardCoinsUILabel* CommanderModeUI::HardCoinsLabel() const {
    return m_hardCoinsLabel.Get();
}
ResourcesButton* CommanderModeUI::RepairAllCost() const {
    return m_repairAllCost.Get();
}

void CommanderModeUI::Awake() {
    ForEachPart(PartResolver(*this));
    m_headerConstructionTabsUI.Resolve(*this, "m_headerConstructionTabsUI");
    m_survivorTooltip.Resolve(*this, "m_survivorTooltip");
}

void CommanderModeUI::OnEnable() {
    ForEachPart(PartResolver(*this));
    Listen(true);
    // Custom shadows stay off for as long as the screen is enabled; OnDisable turns them back on.
    CustomShadows::SetEnabled(false);
    Refresh();
}

void CommanderModeUI::OnDisable() {
    Listen(false);
    CustomShadows::SetEnabled(true);
}

void CommanderModeUI::LateUpdate() {
    PostProcessingSettings* settings = m_postProcessing.Get();
    // Checked each frame because other code may switch the effects on again while the screen is
    // open.
    if (settings != nullptr && settings->enabled())
        settings->SetEnabled(false);
}

void CommanderModeUI::Deserialize(platform::JsonReader& reader) {
    GameUIBase::Deserialize(reader);
    ForEachPart(PartReader(reader));
    m_headerConstructionTabsUI.Read(reader, "m_headerConstructionTabsUI");
    m_survivorTooltip.Read(reader, "m_survivorTooltip");
    reader.Optional("m_showCraftingButton", m_showCraftingButton);
    // Written as a negated comparison so that NaN is rejected along with zero and negatives. The
    // error is reported and 1 second is used, since AnimationRoutine divides by this time.
    if (reader.Optional("m_animationTime", m_animationTime) && !(m_animationTime > 0.0f)) {
        reader.Error("m_animationTime", "must be above 0");
        m_animationTime = 1.0f;
    }
    platform::ReadAnimationCurve(reader, "m_animationCurve", m_animationCurve);
    m_repairAllCue.Deserialize(reader, "m_repairAllCue");
}

}  // namespace game
