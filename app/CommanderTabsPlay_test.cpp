// The commander screen's construction bar played in the shipped "City": a
// bunkhouse gives the city its beds and survivors fill some of them, the
// player opens the commander view from the HUD menu and goes through the
// three tabs: the defence blueprints in their crafting order, the placeable
// items the bag holds, the survivors with their open and locked places; each
// entry tapped asks the commander view to place or select it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CityPlayKit.h"
#include "app/PlayDriver.h"
#include "city/CityData.h"
#include "city/CityItemSO.h"
#include "city/CommanderManager.h"
#include "city/ConstructionEditBuildingStep.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/CitySurvivorTooltip.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "city_survivors/CitySurvivorsScrollUI.h"
#include "city_survivors/CommanderModeUI.h"
#include "city_survivors/HeaderConstructionTabsUI.h"
#include "city_survivors/SimpleItemSlotsUI.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/crafting/CraftingController.h"
#include "items/inventory/Inventory.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"
#include "save/SerializableSurvivorData.h"
#include "screens/RecipeItemUITemplate.h"
#include "ui/GameUI.h"

namespace game {
namespace {

namespace p = play;

class CommanderTabsPlayTest : public p::CityClockPlayTest {
protected:
    void TearDown() override {
        CommanderModeUI::OnItemClicked.Unsubscribe(this);
        CommanderModeUI::OnSurvivalClicked.Unsubscribe(this);
        p::CityClockPlayTest::TearDown();
    }

    // Enters the commander view from the HUD menu.
    static void EnterCommanderView() {
        p::OpenHudMenu();
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(p::Tap("Menu/Background/Commander")) << p::DescribeScreen();
        CommanderManager* commander = CommanderManager::Instance();
        ASSERT_TRUE(p::StepUntil([commander] { return commander->IsInCommanderMode(); }, 100))
            << p::DescribeScreen();
    }
    // A hired survivor as the save gives it back; an active one is switched
    // on against the beds as the management window does, and walks in.
    static CitySurvivorData& Hire(const char* name, bool active) {
        SerializableSurvivorData record;
        record.SetUniqueID(CitySurvivorData::NewUniqueID());
        record.SetName(name);
        record.SetIsActive(false);
        record.SetType(ItemIds::CitySurvivorMale1);
        auto& survivors = p::Player()->CityData().m_citySurvivorsData;
        survivors.push_back(
            std::make_unique<CitySurvivorData>(record, static_cast<int>(survivors.size())));
        CitySurvivorData& hired = *survivors.back();
        if (active) {
            EXPECT_TRUE(CitySurvivorFactoryManager::Instance()->SelectCitySurvivor(
                p::Player()->CityData(), hired, true))
                << name;
            CitySurvivorsManager::Instance()->CitySurvivorStatusChange(&hired);
        }
        return hired;
    }
    static std::string Lists(const HeaderConstructionTabsUI* bar) {
        std::string shown;
        auto add = [&shown](const platform::Component* list, const char* name) {
            if (!list->gameObject()->activeInHierarchy())
                return;
            if (!shown.empty())
                shown += '+';
            shown += name;
        };
        add(bar->CityItemBluePrintsUI(), "blueprints");
        add(bar->ItemsList(), "items");
        add(bar->SurvivorsList(), "survivors");
        return shown;
    }
};

TEST_F(CommanderTabsPlayTest, TheBarListsBlueprintsItemsAndSurvivorsAndEachEntryAsksTheView) {
    const platform::Random::ScopedSeed seed(p::PlaySeed(11));
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    p::Step(30);
    p::BuildBunkhouse();  // six beds
    ASSERT_FALSE(HasFatalFailure());
    Inventory* bag = p::Body()->GetBag();
    bag->AddItems(ItemIds::AnchorableChestLevel1, 2);
    bag->AddItems(ItemIds::BenchWoodworking, 1);
    CitySurvivorData& ada = Hire("Ada", true);
    Hire("Ben", false);
    CitySurvivorData& cyd = Hire("Cyd", true);
    Hire("Dov", true);
    ASSERT_TRUE(p::StepUntil(
        [&cyd] {
            CitySurvivor* actor = nullptr;
            return CitySurvivorsManager::Instance()->GetCitySurvivorInScene(cyd, actor, true) &&
                   actor != nullptr && actor->gameObject()->activeInHierarchy();
        },
        300))
        << "Cyd walks in the city; " << p::DescribeScreen();

    std::vector<const CityItemSO*> placed;
    CommanderModeUI::OnItemClicked.Subscribe(
        this, [&placed](const CityItemSO* item) { placed.push_back(item); });
    std::vector<CitySurvivorData*> selected;
    CommanderModeUI::OnSurvivalClicked.Subscribe(
        this, [&selected](CitySurvivorData* survivor) { selected.push_back(survivor); });

    // Nothing the bar does is worth a warning.
    platform::LogCapture log;
    EnterCommanderView();
    ASSERT_FALSE(HasFatalFailure());
    CommanderModeUI* screen = GameUI::Instance()->CommanderModeUI();
    HeaderConstructionTabsUI* bar = screen->HeaderConstructionTabsUI();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Initialized());
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy());

    // The defence tab comes first: the walls and doors, in crafting order.
    EXPECT_EQ(Lists(bar), "blueprints");
    EXPECT_TRUE(bar->DefenseTab()->IsVisualSelected());
    std::vector<ItemIds> blueprints;
    std::vector<std::string> names;
    for (RecipeItemUITemplate* entry : bar->CityItemBluePrintsUI()->Templates()) {
        blueprints.push_back(entry->Recipe()->Result()->Id());
        names.push_back(entry->NameText() != nullptr ? entry->NameText()->text() : "");
    }
    EXPECT_EQ(blueprints,
              (std::vector<ItemIds>{ItemIds::FenceWallLevel1, ItemIds::FenceDoorSmallLevel1,
                                    ItemIds::FenceDoorBigLevel1}));
    for (const std::string& name : names)
        EXPECT_TRUE(!name.empty() && name.find("_NAME") == std::string::npos) << name;
    ASSERT_TRUE(p::Tap(bar->CityItemBluePrintsUI()->Templates()[1]));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->Id(), ItemIds::FenceDoorSmallLevel1);
    EXPECT_EQ(screen->SelectedBluePrint(), placed[0]);
    EXPECT_TRUE(bar->CityItemBluePrintsUI()->Templates()[1]->IsHighlighted());

    // The misc tab: each placeable item of the bag once, with its quantity.
    ASSERT_TRUE(p::Tap(bar->MiscTab()));
    EXPECT_EQ(Lists(bar), "items");
    EXPECT_TRUE(bar->MiscTab()->IsVisualSelected());
    EXPECT_FALSE(bar->DefenseTab()->IsVisualSelected());
    std::vector<std::pair<ItemIds, std::string>> items;
    std::vector<SimpleItemSlotUI*> itemSlots = bar->ItemsList()->Slots();
    for (SimpleItemSlotUI* slot : itemSlots)
        if (slot->InventoryItemSO() != nullptr)
            items.emplace_back(slot->InventoryItemSO()->Id(), slot->QuantityText()->text());
    EXPECT_EQ(items, (std::vector<std::pair<ItemIds, std::string>>{
                         {ItemIds::AnchorableChestLevel1, "2"}, {ItemIds::BenchWoodworking, "1"}}));
    for (size_t i = 1; i < bar->MiscTab()->ItemList().size(); ++i)
        EXPECT_GE(bar->MiscTab()->ItemList()[i - 1]->Rarity(),
                  bar->MiscTab()->ItemList()[i]->Rarity());
    EXPECT_FALSE(p::Tap(itemSlots[2])) << "an empty slot takes no tap";
    ASSERT_TRUE(p::Tap(itemSlots[1]));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1]->Id(), ItemIds::BenchWoodworking);
    EXPECT_TRUE(itemSlots[1]->IsSelectionActive());

    // The survivors tab: the three active survivors in the city's order,
    // then the three free beds, then locked places.
    ASSERT_TRUE(p::Tap(bar->SurvivorsTab()));
    EXPECT_EQ(Lists(bar), "survivors");
    const std::vector<CitySurvivorsSlotUI*> places = bar->SurvivorsList()->Slots();
    ASSERT_GE(places.size(), 7u);
    std::vector<std::string> shown;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(places[i]->FullObject()->activeInHierarchy()) << i;
        shown.push_back(places[i]->NameText()->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Ada", "Cyd", "Dov"}));
    for (size_t i = 3; i < places.size(); ++i) {
        EXPECT_TRUE(places[i]->EmptyObject()->activeInHierarchy()) << i;
        EXPECT_EQ(places[i]->LockObject()->activeInHierarchy(), i >= 6) << i;
    }
    ASSERT_TRUE(p::Tap(places[4]));
    EXPECT_TRUE(selected.empty()) << "an open place selects nobody";
    ASSERT_TRUE(p::Tap(places[1]));
    EXPECT_EQ(selected, (std::vector<CitySurvivorData*>{&cyd}));
    // The view selects her: her card shows her name and passport line.
    CitySurvivorTooltip* card = screen->SurvivorTooltip();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(p::StepUntil([card] { return card->gameObject()->activeInHierarchy(); }, 30));
    EXPECT_EQ(card->NameText()->text(), "Cyd");
    EXPECT_EQ(card->Survivor(), &cyd);
    EXPECT_NE(card->LargeCodeText()->text().find(CitySurvivorTooltip::GenerateDni(cyd.ShortSeed())),
              std::string::npos);
    EXPECT_TRUE(places[1]->IsGlowing());
    EXPECT_NE(&ada, &cyd);

    // Back on the defence tab the blueprints return.
    ASSERT_TRUE(p::Tap(bar->DefenseTab()));
    EXPECT_EQ(Lists(bar), "blueprints");
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << p::LoggedErrors(log);
    for (const platform::LogEntry& entry : log.Entries())
        EXPECT_NE(entry.type, platform::LogType::Warning) << entry.message;
}

}  // namespace
}  // namespace game
