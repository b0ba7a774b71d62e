// The commander screen played headless in the shipped "City": entered from
// the HUD menu's commander entry, it shows the city's limit counters (a kind
// the city has none of is not listed), a repair-all button whose price is
// the merged repair costs of every broken wall and building door (refused
// while the stock falls short), a bottom bar that slides away and back with
// its hide button, the chosen building blueprint's tooltip, and it drives the
// city's commander view through its events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/PlayDriver.h"
#include "camera_hud/CameraManager.h"
#include "city/CityData.h"
#include "city/CityGrid.h"
#include "city/CityManager.h"
#include "city/CommanderManager.h"
#include "city/ConstructionEditBuildingStep.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorCommanderDrag.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "city_survivors/CitySurvivorsScrollUI.h"
#include "city_survivors/CommanderModeUI.h"
#include "city_survivors/CommanderModeUIWidgets.h"
#include "city_survivors/HeaderConstructionTabsUI.h"
#include "city_survivors/ResourceRequireModule.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "items/transactions/ResourcesButton.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "save/SerializableSurvivorData.h"
#include "ui/GameUI.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"
#include "ui/widgets/VantorText.h"

namespace game {
namespace {

namespace p = play;
using platform::AssetDatabase;

class CommanderModePlayTest : public p::ShippedGameTest {
protected:
    static CommanderModeUI* Screen() { return GameUI::Instance()->CommanderModeUI(); }

    // The HUD menu's commander entry, until the commander screen shows.
    static void EnterCommanderView() {
        p::OpenHudMenu();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(p::Tap("Menu/Background/Commander")) << p::DescribeScreen();
        CommanderManager* commander = CommanderManager::Instance();
        ASSERT_TRUE(p::StepUntil([commander] { return commander->IsInCommanderMode(); }, 100))
            << p::DescribeScreen();
        ASSERT_NE(Screen(), nullptr);
        ASSERT_TRUE(Screen()->gameObject()->activeInHierarchy());
    }

    static const InventoryItemSO* Item(const char* key) {
        const auto* item = AssetDatabase::Load<InventoryItemSO>(key);
        EXPECT_NE(item, nullptr) << key;
        return item;
    }
    static int Stock(const InventoryItemSO* item) {
        return InventoryPool::GetMainInventoryPool()->GetQuantityOfItem(item);
    }
    // Takes every unit of the item out of the player's inventories.
    static void TakeAll(const InventoryItemSO* item) {
        const int stock = Stock(item);
        if (stock > 0)
            InventoryPool::GetMainInventoryPool()->RemoveItemsFromStock(
                ItemAndQuantity(item, stock), "");
        ASSERT_EQ(Stock(item), 0);
    }
    static std::string Shown(const platform::Text* text) {
        return text != nullptr && text->gameObject()->activeInHierarchy() ? text->text()
                                                                          : "(hidden)";
    }
};

TEST_F(CommanderModePlayTest, RepairAllPaysTheMergedCostsOfEveryBrokenPieceOrNothing) {
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::Step(50);

    // What the last night left: two fence walls and a small fence door stand,
    // the walls broken; the storage's door and the initial chest are broken.
    CityManager* city = CityManager::Instance();
    CityData& data = p::Player()->CityData();
    const auto* wall = AssetDatabase::Load<CityItemSO>("items/FenceWallLevel1");
    const auto* smallDoor = AssetDatabase::Load<CityItemSO>("items/FenceDoorSmallLevel1");
    ASSERT_TRUE(wall != nullptr && smallDoor != nullptr);
    std::vector<CityItemData*> walls;
    for (int x : {20, 21}) {
        CityItemData* placed = nullptr;
        ASSERT_EQ(city->PlaceCityItem(*wall, x, 20, Directions::Up, nullptr, &placed),
                  PlacementResult::Ok);
        placed->m_isDestroyed = true;
        city->Grid().Refresh(*placed);
        walls.push_back(placed);
    }
    ASSERT_EQ(city->PlaceCityItem(*smallDoor, 23, 20, Directions::Up, nullptr),
              PlacementResult::Ok);
    ASSERT_TRUE(city->Grid().CanCross(20, 20, Directions::Up)) << "a broken wall lets through";
    BuildingData* storage = data.GetBuildingData("initial-storage");
    ASSERT_NE(storage, nullptr);
    storage->SetBuildingDoor(ItemIds::BuildingDoorLevel1, 0);
    CityItemData* chest = nullptr;
    for (const auto& item : data.m_cityItemsData)
        if (item->m_uniqueId == "initial-chest")
            chest = item.get();
    ASSERT_NE(chest, nullptr);
    chest->m_isDestroyed = true;

    // Short of planks and nails.
    const InventoryItemSO* planks = Item("items/Wood1Planks");
    const InventoryItemSO* nails = Item("items/ScrewsAndNails");
    TakeAll(planks);
    TakeAll(nails);

    EnterCommanderView();
    ASSERT_FALSE(HasFatalFailure());
    CommanderModeUI* screen = Screen();
    EXPECT_TRUE(city->Grid().IsGridViewActive()) << "the grid shows on entry";

    // The limits: the kinds the city has, counted against their limits.
    CityLimitsUI* limits = screen->CityLimits();
    ASSERT_NE(limits, nullptr);
    struct LimitCase {
        CityLimitsUI::Row row;
        const char* shown;
    } limitCases[] = {
        {CityLimitsUI::Row::Walls, "2 / 300"},
        {CityLimitsUI::Row::SmallDoors, "1 / 10"},
        {CityLimitsUI::Row::BigDoors, "(hidden)"},
        {CityLimitsUI::Row::Chests, "1 / 20"},
    };
    for (const LimitCase& c : limitCases) {
        EXPECT_EQ(Shown(limits->RowText(c.row)), c.shown) << static_cast<int>(c.row);
        EXPECT_EQ(limits->RowObject(c.row)->activeSelf(), std::string(c.shown) != "(hidden)");
    }
    EXPECT_EQ(limits->RowText(CityLimitsUI::Row::Walls)->color(), limits->DefaultColor());

    // One price for everything: planks of both walls and the door merged,
    // the door's nails; the chest is mended for nothing.
    VantorButton* repair = screen->RepairAllButton();
    ASSERT_NE(repair, nullptr);
    ASSERT_TRUE(repair->gameObject()->activeInHierarchy()) << p::DescribeScreen();
    ASSERT_EQ(screen->RepairCost().size(), 2u);
    EXPECT_EQ(screen->RepairCost()[0].InventoryItem(), planks);
    EXPECT_EQ(screen->RepairCost()[0].Quantity(), 2 + 2 + 3);
    EXPECT_EQ(screen->RepairCost()[1].InventoryItem(), nails);
    EXPECT_EQ(screen->RepairCost()[1].Quantity(), 1);
    EXPECT_EQ(Shown(screen->RepairAllCost()->QuantityText()), "7");

    // Without the stock nothing is paid and nothing mended.
    ASSERT_TRUE(p::Tap(repair)) << p::DescribeScreen();
    p::Step(5);
    EXPECT_TRUE(walls[0]->m_isDestroyed && walls[1]->m_isDestroyed && chest->m_isDestroyed);
    EXPECT_EQ(storage->m_buildingDoorData.m_life, 0);
    EXPECT_TRUE(repair->gameObject()->activeInHierarchy()) << "still to be paid";

    // One broken wall is taken out meanwhile; with the stock for the rest,
    // one tap mends all that is left and takes exactly its price.
    ASSERT_TRUE(city->DeleteCityItem(*walls[1]));
    walls.pop_back();
    p::Body()->GetBag()->AddItems(planks->Id(), 2 + 3);
    p::Body()->GetBag()->AddItems(nails->Id(), 1);
    ASSERT_TRUE(p::Tap(repair)) << p::DescribeScreen();
    p::Step(5);
    for (const CityItemData* mended : {walls[0], chest})
        EXPECT_FALSE(mended->m_isDestroyed) << mended->m_uniqueId;
    EXPECT_FALSE(city->Grid().CanCross(20, 20, Directions::Up)) << "the wall closes its side";
    EXPECT_EQ(storage->m_buildingDoorData.m_life, 100);
    EXPECT_EQ(Stock(planks), 0);
    EXPECT_EQ(Stock(nails), 0);
    EXPECT_FALSE(repair->gameObject()->activeInHierarchy()) << "nothing left to repair";

    // The close button ends the view; the grid goes with it.
    ASSERT_TRUE(p::Tap(screen->CloseButton())) << p::DescribeScreen();
    EXPECT_FALSE(CommanderManager::Instance()->IsInCommanderMode());
    EXPECT_FALSE(city->Grid().IsGridViewActive());
    EXPECT_TRUE(p::Hud()->gameObject()->activeInHierarchy());

    // A broken chest alone costs nothing, so there is no button to press.
    chest->m_isDestroyed = true;
    EnterCommanderView();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(screen->RepairCost().empty());
    EXPECT_FALSE(repair->gameObject()->activeInHierarchy());
}

TEST_F(CommanderModePlayTest, TheBarSlidesAndTheChosenBlueprintDrivesTheViewAndItsTooltip) {
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::Step(50);
    // A hired survivor walking in the city.
    SerializableSurvivorData record;
    record.SetUniqueID("commander-ana");
    record.SetName("Ana");
    record.SetIsActive(true);
    record.SetType(ItemIds::CitySurvivorMale1);
    auto& survivors = p::Player()->CityData().m_citySurvivorsData;
    survivors.push_back(
        std::make_unique<CitySurvivorData>(record, static_cast<int>(survivors.size())));
    CitySurvivorData* ana = survivors.back().get();
    CitySurvivorsManager::Instance()->CitySurvivorStatusChange(ana);
    CitySurvivor* actor = nullptr;
    ASSERT_TRUE(p::StepUntil(
        [&] { return CitySurvivorsManager::Instance()->GetCitySurvivorInScene(*ana, actor, true); },
        100));

    EnterCommanderView();
    ASSERT_FALSE(HasFatalFailure());
    CommanderModeUI* screen = Screen();
    platform::Transform* bar = screen->Bar();
    ASSERT_NE(bar, nullptr);
    const platform::Vector3 shownAt = screen->BarShownPosition()->localPosition();
    const platform::Vector3 hiddenAt = screen->BarHiddenPosition()->localPosition();
    ASSERT_NE(shownAt, hiddenAt);
    EXPECT_EQ(bar->localPosition(), shownAt);
    EXPECT_FALSE(screen->Hide());

    // The hide button slides the bar out, its arrow turned over, and back in.
    ASSERT_TRUE(p::Tap(screen->HideButton()));
    EXPECT_TRUE(screen->Hide());
    EXPECT_EQ(screen->HideArrow()->localScale().y, -1.0f);
    EXPECT_NE(bar->localPosition(), hiddenAt) << "sliding, not jumping";
    ASSERT_TRUE(p::StepUntil([&] { return bar->localPosition() == hiddenAt; }, 100));
    ASSERT_TRUE(p::Tap(screen->HideButton()));
    EXPECT_FALSE(screen->Hide());
    EXPECT_EQ(screen->HideArrow()->localScale().y, 1.0f);
    ASSERT_TRUE(p::StepUntil([&] { return bar->localPosition() == shownAt; }, 100));
    // Two taps in quick succession: the second slide starts from its own end.
    ASSERT_TRUE(p::Tap(screen->HideButton()));
    ASSERT_TRUE(p::Tap(screen->HideButton()));
    EXPECT_FALSE(screen->Hide());
    ASSERT_TRUE(p::StepUntil([&] { return bar->localPosition() == shownAt; }, 100));

    // A bunkhouse blueprint chosen in the bar (the tab's choice): the view
    // starts placing it and the tooltip shows what it is and costs.
    const auto* recipe = AssetDatabase::Load<CraftRecipeSO>("recipes/Bunkhouse1Level1");
    ASSERT_NE(recipe, nullptr);
    const auto* bunkhouse = dynamic_cast<const BuildingSO*>(recipe->Result());
    ASSERT_NE(bunkhouse, nullptr);
    screen->ItemClicked(bunkhouse);
    CommanderManager* commander = CommanderManager::Instance();
    EXPECT_EQ(commander->ItemToPlace(), bunkhouse);
    ASSERT_NE(commander->BuildingStep(), nullptr);
    EXPECT_TRUE(commander->BuildingStep()->IsActive()) << "the placement starts";
    ResourcesTooltipCommanderViewUI* tooltip = screen->ResourcesTooltip();
    ASSERT_TRUE(tooltip->IsShown());
    const std::string name = VantorLocalization::Get(bunkhouse->NameKey());
    ASSERT_NE(name, bunkhouse->NameKey());
    EXPECT_EQ(tooltip->Title()->text(), ToUpperInvariant(name));
    EXPECT_EQ(tooltip->Level()->text(), "LVL 1");
    EXPECT_EQ(tooltip->Requirements()->ShownRows(), static_cast<int>(recipe->Ingredients().size()));
    // The construction steps slide the bar away with the tooltip; the hide
    // button brings both back.
    screen->HideBar();
    EXPECT_TRUE(screen->Hide());
    EXPECT_FALSE(tooltip->IsShown());
    ASSERT_TRUE(p::Tap(screen->HideButton()));
    EXPECT_FALSE(screen->Hide());
    EXPECT_TRUE(tooltip->IsShown());
    // A blueprint of something else than a building has no building tooltip.
    tooltip->Show(AssetDatabase::Load<CraftRecipeSO>("recipes/AnchorableChestLevel1"));
    EXPECT_FALSE(tooltip->IsShown());
    // Cancelled, the blueprint is let go; the building menu stays closed.
    ASSERT_TRUE(commander->CancelBuildingPlacement());
    EXPECT_EQ(p::OpenWindow(WindowTypes::Crafting), nullptr);
    EXPECT_EQ(screen->SelectedBluePrint(), nullptr);
    EXPECT_EQ(commander->ItemToPlace(), nullptr);
    screen->ShowTooltip();
    EXPECT_FALSE(tooltip->IsShown());

    // A survivor chosen in the bar's survivors tab is selected in the city.
    HeaderConstructionTabsUI* tabs = screen->HeaderConstructionTabsUI();
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(p::Tap(tabs->SurvivorsTab())) << p::DescribeScreen();
    ASSERT_FALSE(tabs->SurvivorsList()->Slots().empty());
    CitySurvivorsSlotUI* slot = tabs->SurvivorsList()->Slots().front();
    ASSERT_EQ(slot->Data(), ana);
    ASSERT_TRUE(p::Tap(slot->Button())) << p::DescribeScreen();
    EXPECT_TRUE(actor->CommanderSelectedMarker()->activeSelf());
    auto* drag = screen->gameObject()->GetComponentInChildren<CitySurvivorCommanderDrag>(true);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->Selected(), actor);
    // The view goes to the survivor: the commander camera looks at it.
    const platform::Vector3 at = actor->transform()->position();
    platform::Camera* camera = CameraManager::Instance()->MainCamera();
    ASSERT_NE(camera, nullptr);
    const auto middleDistance = [&] {
        const platform::Vector3 shown = camera->WorldToScreenPoint(at);
        return std::hypot(shown.x - platform::Screen::width() / 2.0f,
                          shown.y - platform::Screen::height() / 2.0f);
    };
    EXPECT_TRUE(p::StepUntil([&] { return middleDistance() < 2.0f; }, 100)) << middleDistance();

    ASSERT_TRUE(p::Tap(screen->CloseButton())) << p::DescribeScreen();
    EXPECT_FALSE(commander->IsInCommanderMode());
    // Closed, the screen's choices no longer reach the view.
    screen->ItemClicked(bunkhouse);
    EXPECT_EQ(commander->ItemToPlace(), nullptr);
}

}  // namespace
}  // namespace game
