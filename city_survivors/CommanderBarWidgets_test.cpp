// The commander bar's widgets on their shipped templates: the cost grid
// (rows, empty cells, stock against cost in the requirement colours, the
// recipe's time, costs paired with an inventory), the placeable items' slot
// list, and the three construction tabs with their sort orders, open and
// locked survivor places and what a tap on each entry asks of the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "actors/stats/ActorStatUtils.h"
#include "city/CityData.h"
#include "city/CityItemSO.h"
#include "city_survivors/BedsConfigDataSO.h"
#include "city_survivors/BuildingTaskFloating.h"
#include "city_survivors/CitySurvivorAttributeElementUI.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorFactoryManager.h"
#include "city_survivors/CitySurvivorIdCode.h"
#include "city_survivors/CitySurvivorTooltip.h"
#include "city_survivors/CitySurvivorsScrollUI.h"
#include "city_survivors/ColorPaletteSO.h"
#include "city_survivors/CommanderModeUI.h"
#include "city_survivors/HeaderConstructionTabsUI.h"
#include "city_survivors/ResourceRequireModule.h"
#include "city_survivors/SimpleItemSlotsUI.h"
#include "core/timing/DateTimeUtils.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventoryPool.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"
#include "screens/RecipeItemUITemplate.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;

const std::filesystem::path kBarAssets = SURVIVOR_ASSETS_DIR;

// An item built in code, so the tests choose its category and rarity without an asset. It derives
// from CityItemSO because the screen's click event carries that type.
class BarItemSO : public CityItemSO {
public:
    BarItemSO(ItemIds id, ItemCategories category, game::Rarity rarity) {
        m_id = id;
        m_category = category;
        m_rarity = rarity;
        // The path contains the id, so two items never share an icon and a cell showing the wrong
        // item's icon is noticed.
        m_icon = "Icons/" + std::to_string(static_cast<int>(id));
        m_slotType = InventorySlotType::All;
        m_maxStackPerSlot = 10;
    }
};

// The one building the database knows; AddBunkhouse refers to it by this id.
class BarBunkhouseSO : public BuildingSO {
public:
    BarBunkhouseSO() {
        m_id = ItemIds::Bunkhouse1Level1;
        m_category = ItemCategories::Building;
        m_technologyType = TechnologyTypes::BunkhouseTech;
    }
};

class BarRecipeSO : public CraftRecipeSO {
public:
    // The name is not stored. It only labels the recipe where a test creates it.
    BarRecipeSO(const char* /*name*/, RecipeTypes type, int level, int priority,
                const InventoryItemSO* result, std::vector<ItemAndQuantity> ingredients = {},
                int seconds = 0) {
        m_recipeType = type;
        m_levelToUnlock = level;
        m_orderPriority = priority;
        m_result = result;
        m_ingredients = std::move(ingredients);
        m_timeToCraft = seconds;
    }
};

// Sets up what the widgets look up for themselves: a database with items and colours, and a player
// whose pool holds a bag, a safe and a city chest. Tests then change the stock with Put and read
// the widgets back.
class CommanderBarTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::ObjectTemplate::SetTemplatesFolder(kBarAssets / "templates");
        // The rarities of the three anchorables are part of the test data: bench R3, camera R2 and
        // chest R1 give the misc tab an order that differs from the order of creation.
        m_log = Make(ItemIds::Wood1Log, ItemCategories::Resources, Rarity::R1);
        m_stone = Make(ItemIds::Stone1, ItemCategories::Resources, Rarity::R1);
        m_rope = Make(ItemIds::Rope, ItemCategories::Resources, Rarity::R1);
        m_chest = Make(ItemIds::AnchorableChestLevel1, ItemCategories::Anchorable, Rarity::R1);
        m_bench = Make(ItemIds::BenchWoodworking, ItemCategories::Anchorable, Rarity::R3);
        m_camera = Make(ItemIds::SecurityCamera, ItemCategories::Anchorable, Rarity::R2);
        m_wall = Make(ItemIds::FenceWallLevel1, ItemCategories::Wall, Rarity::R1);
        m_door = Make(ItemIds::FenceDoorSmallLevel1, ItemCategories::Door, Rarity::R1);

        // The database receives plain pointers, while m_items and m_bunkhouse keep the objects
        // alive.
        std::vector<const GameItemSO*> items;
        for (const auto& item : m_items)
            items.push_back(item.get());
        items.push_back(&m_bunkhouse);
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(std::move(items));
        database->Init();
        // Two clearly different colours, so a cell that picks the wrong one produces a different
        // colour tag.
        m_palette.m_requirementPositiveColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
        m_palette.m_requirementNegativeColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        // Three entries serve R1 to R3. A survivor of a higher rarity would get the third colour
        // and log an error.
        m_palette.m_citySurvivorRarityColorsPalette = {Color(0.1f, 0, 0, 1), Color(0.2f, 0, 0, 1),
                                                       Color(0.3f, 0, 0, 1)};
        database->SetGameColors(&m_palette);

        m_player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        m_player->SetupPlayer(true, 0, "Player", "player-1", 1, 0.0f, Teams::None);
        // The pool is given the addresses of the fixture's own inventories, so a later Put into
        // one of them changes what the pool counts.
        m_player->InventoryPool().AddInventory(&m_bag);
        m_player->InventoryPool().AddInventory(&m_safe);
        m_player->InventoryPool().AddInventory(&m_cityChest);
    }

    // The returned pointer stays valid while more items are made: growing the vector moves the
    // owning pointers, not the items on the heap.
    const InventoryItemSO* Make(ItemIds id, ItemCategories category, Rarity rarity) {
        m_items.push_back(std::make_unique<BarItemSO>(id, category, rarity));
        return m_items.back().get();
    }
    // Takes a free slot on every call and never adds to an existing stack, so putting one chest
    // twice makes two stacks of one. Tests that count stacks rely on this. A failed assertion here
    // leaves only this helper, not the calling test.
    static void Put(Inventory& inventory, const InventoryItemSO* item, int quantity) {
        int index = -1;
        ASSERT_TRUE(inventory.GetFirstSlotFree(InventorySlotType::All, index));
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(item, quantity, Rarity::R1, 1.0f));
    }
    template <class T>
    T* Instantiate(const char* templateId) {
        // A missing template is recorded as a failure and handed on as null, since a fatal
        // assertion cannot be used in a function that returns a value. Callers must check the
        // result before using it.
        GameObject* go = platform::Instantiate(templateId);
        EXPECT_NE(go, nullptr) << templateId;
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
    // What a player reads on a cell, colour tags and all.
    static std::string Value(const ResourceRequiredUITemplate* cell) {
        // A cell without a text gives a readable mismatch in place of a crash.
        return cell->ValueText() != nullptr ? cell->ValueText()->text() : "(no text)";
    }
    // Taken from the palette, so the expected tags follow the colours chosen in SetUp.
    std::string Hex(bool positive) const {
        return platform::ColorUtility::ToHtmlStringRGBA(m_palette.GetRequirementColor(positive));
    }

    // Declared before the inventories and so destroyed after them, which keeps the items alive
    // while stacks still point at them.
    std::vector<std::unique_ptr<BarItemSO>> m_items;
    BarBunkhouseSO m_bunkhouse;
    ColorPaletteSO m_palette;
    const InventoryItemSO* m_log = nullptr;
    const InventoryItemSO* m_stone = nullptr;
    const InventoryItemSO* m_rope = nullptr;
    const InventoryItemSO* m_chest = nullptr;
    const InventoryItemSO* m_bench = nullptr;
    const InventoryItemSO* m_camera = nullptr;
    const InventoryItemSO* m_wall = nullptr;
    const InventoryItemSO* m_door = nullptr;
    SurvivorPlayer* m_player = nullptr;
    Inventory m_bag{InventoryTypes::Bag, 8, "Bag", 0};
    Inventory m_safe{InventoryTypes::Safe, 4, "Safe", 0};
    Inventory m_cityChest{InventoryTypes::Chest, 4, "Chest", 0};
};

// --- The cost grid ---

// A module with six cells of its own, two to a row.
ResourceRequireModule* SixCellGrid(int perRow) {
    // Six is a multiple of both two and three, the row lengths used below, so the cells fill whole
    // rows: three rows of two or two rows of three.
    GameObject* go = GameObject::Create("Costs");
    auto* module = go->AddComponent<ResourceRequireModule>();
    module->SetNumberOfItemsByRow(perRow);
    module->Initialize(std::vector<ItemAndQuantity>(6), nullptr);  // makes the six cells
    return module;
}

TEST_F(CommanderBarTest, TheGridHasAtLeastOneRowAndEnoughRowsForEveryCost) {
    // The expected rows are the costs divided by the row length, rounded up, and never less than
    // one: 7 by 3 gives 3, 9 by 4 gives 3 and 0 by 2 gives 1.
    const struct {
        int costs, perRow, rows;
    } cases[] = {{0, 2, 1}, {1, 2, 1}, {2, 2, 1}, {3, 2, 2}, {4, 2, 2},
                 {5, 3, 2}, {6, 3, 2}, {7, 3, 3}, {1, 1, 1}, {9, 4, 3}};
    ResourceRequireModule* module =
        GameObject::Create("Costs")->AddComponent<ResourceRequireModule>();
    for (const auto& c : cases) {
        module->SetNumberOfItemsByRow(c.perRow);
        EXPECT_EQ(module->GetNumberOfRows(c.costs), c.rows) << c.costs << " by " << c.perRow;
    }
}

TEST_F(CommanderBarTest, CostsFillTheirRowsAndTheRestOfTheLastRowIsEmpty) {
    ResourceRequireModule* module = SixCellGrid(2);
    Put(m_bag, m_log, 3);
    // Three costs at two to a row need two rows, which is four cells. Cells 0 to 2 hold the costs,
    // cell 3 stays visible but empty, and cells 4 and 5 are hidden.
    module->Initialize({{m_log, 3}, {m_stone, 2}, {m_rope, 1}}, &m_player->InventoryPool());
    // The cells are collected once and read again after the second Initialize, so the module has
    // to reuse them and not build new ones.
    const std::vector<ResourceRequiredUITemplate*> cells = module->Templates();
    ASSERT_EQ(cells.size(), 6u);
    // Stone and rope are not in stock, yet their cells are full: a cell is empty for want of a
    // cost, not for want of stock.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cells[i]->gameObject()->activeSelf()) << i;
        EXPECT_FALSE(cells[i]->IsEmpty()) << i;
        EXPECT_TRUE(cells[i]->WithItemObject()->activeSelf()) << i;
    }
    EXPECT_EQ(cells[0]->Item(), m_log);
    EXPECT_EQ(cells[0]->ItemIcon()->sprite(), m_log->Icon());
    EXPECT_TRUE(cells[3]->gameObject()->activeSelf()) << "the fourth cell closes the row";
    EXPECT_TRUE(cells[3]->IsEmpty());
    EXPECT_TRUE(cells[3]->EmptyObject()->activeSelf());
    EXPECT_FALSE(cells[3]->WithItemObject()->activeSelf());
    EXPECT_TRUE(cells[3]->IsDisabled);
    EXPECT_FALSE(cells[4]->gameObject()->activeSelf());
    EXPECT_FALSE(cells[5]->gameObject()->activeSelf());

    // No cost at all still shows one row, all of it empty.
    module->Initialize({}, &m_player->InventoryPool());
    EXPECT_TRUE(cells[0]->IsEmpty() && cells[1]->IsEmpty());
    EXPECT_TRUE(cells[0]->gameObject()->activeSelf() && cells[1]->gameObject()->activeSelf());
    EXPECT_FALSE(cells[2]->gameObject()->activeSelf());
}

TEST_F(CommanderBarTest, ACellShowsTheStockAgainstTheCostInTheRequirementColours) {
    ResourceRequireModule* module = SixCellGrid(3);
    ResourceRequiredUITemplate* cell = module->GetFirstTemplate();
    ASSERT_NE(cell, nullptr);
    // Below the cost only the stock figure is coloured; from the cost upwards the whole text is. A
    // stock equal to the cost counts as enough, so 5 of 5 is positive.
    const struct {
        int stock;
        std::string text;
        bool positiveFrame;
    } cases[] = {
        {4, "<color=#" + Hex(false) + ">4</color>/5", false},
        {0, "<color=#" + Hex(false) + ">0</color>/5", false},
        {5, "<color=#" + Hex(true) + ">5/5</color>", true},
        {9, "<color=#" + Hex(true) + ">9/5</color>", true},
    };
    for (const auto& c : cases) {
        // Put adds a new stack every time, so without clearing, the stocks of 4 and 5 would add up
        // to 9.
        m_bag.Clear();
        if (c.stock > 0)
            Put(m_bag, m_log, c.stock);
        module->Initialize({{m_log, 5}}, &m_player->InventoryPool());
        EXPECT_EQ(Value(cell), c.text) << c.stock;
        // Too little stock leaves the frame in its default colour; the negative colour appears in
        // the text only.
        EXPECT_EQ(cell->FrameImage()->color(),
                  c.positiveFrame ? m_palette.GetRequirementColor(true) : cell->DefaultFrameColor())
            << c.stock;
    }
    // Only the cost, for what a payment adds.
    cell->SetShowOnlyRequired(true);
    module->Initialize({{m_log, 5}}, &m_player->InventoryPool());
    EXPECT_EQ(Value(cell), "+ 5");
}

TEST_F(CommanderBarTest, ARecipeShowsItsTimeOrInstantAndItsCostsAgainstTheMainPool) {
    ResourceRequireModule* module =
        GameObject::Create("Costs")->AddComponent<ResourceRequireModule>();
    module->SetTimerText(GameObject::Create("Timer")->AddComponent<platform::Text>());
    Put(m_bag, m_log, 7);
    // A crafting time of 0 seconds selects the localised word for instant in place of a formatted
    // time.
    const BarRecipeSO walls("Walls", RecipeTypes::DefenseBlueprint, 1, 1, m_wall, {{m_log, 4}}, 0);
    module->Initialize(&walls);
    EXPECT_EQ(module->TimerText()->text(), VantorLocalization::Get("INSTANT_KEY"));
    EXPECT_EQ(module->LastRecipe(), &walls);
    // This overload is given no pool, so the module has to find the main one by itself.
    EXPECT_EQ(module->Pool(), InventoryPool::GetMainInventoryPool());
    EXPECT_EQ(Value(module->GetFirstTemplate()), "<color=#" + Hex(true) + ">7/4</color>");

    const BarRecipeSO door("Door", RecipeTypes::DefenseBlueprint, 1, 2, m_door, {{m_log, 9}}, 95);
    module->Initialize(&door);
    EXPECT_EQ(module->TimerText()->text(), DateTimeUtils::FormatTime(95));
    // The stock changed: Refresh reads it again for the last recipe.
    Put(m_bag, m_log, 3);
    module->Refresh();
    EXPECT_EQ(Value(module->GetFirstTemplate()), "<color=#" + Hex(true) + ">10/9</color>");
}

TEST_F(CommanderBarTest, CostsAgainstOneInventoryPairEachCellWithItsSlotOrLogTheMismatch) {
    ResourceRequireModule* module = SixCellGrid(3);
    // Not part of the player's pool, so a count of 2 can only have come from this inventory. The
    // costs are paired with its slots by position, logs in slot 0 and stone in slot 1.
    Inventory repair{InventoryTypes::Chest, 2, "Repair", 0};
    Put(repair, m_log, 2);
    Put(repair, m_stone, 1);
    module->Initialize({{m_log, 4}, {m_stone, 1}}, repair);
    const std::vector<ResourceRequiredUITemplate*> cells = module->Templates();
    EXPECT_EQ(cells[0]->GetSlot(), repair.GetSlot(0));
    EXPECT_EQ(cells[1]->GetSlot(), repair.GetSlot(1));
    EXPECT_EQ(cells[0]->GetSlotType(), InventorySlotType::All);
    // Looks for the figures only and leaves the colour code before them open.
    EXPECT_NE(Value(cells[0]).find(">2</color>/4"), std::string::npos)
        << "counted in that inventory";

    platform::LogCapture log;
    // One cost against two slots cannot be paired by position, so the length mismatch is logged.
    module->Initialize({{m_log, 4}}, repair);
    EXPECT_TRUE(log.Contains("[ERROR] Costs Costs length: 1 doesn't match inventory length: 2"));
    // Emptied so that the next check can only be met by a message from the call that follows.
    log.Clear();
    // The lengths agree now, but slot 0 holds logs where stone is asked for. That mismatch is
    // logged for template 0, and the second cell is still paired with its slot.
    module->Initialize({{m_stone, 4}, {m_stone, 1}}, repair);
    EXPECT_TRUE(log.Contains("Item assigned in template 0:"));
    EXPECT_EQ(module->Templates()[1]->GetSlot(), repair.GetSlot(1));
}

// --- The task badge ---

TEST_F(CommanderBarTest, TheTaskBadgeFillsItsProgressImageAndShowsTheTaskIcon) {
    auto* badge = Instantiate<BuildingTaskFloating>("FireplaceCookingFloating");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->ProgressImage(), nullptr);
    // Values are limited to the range 0 to 1, so 1.5 fills the image completely and -0.5 leaves it
    // empty. Value() reports the limited figure too, not the one passed in.
    const struct {
        float value, fill;
    } cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        badge->SetValue(c.value);
        EXPECT_FLOAT_EQ(badge->ProgressImage()->fillAmount(), c.fill) << c.value;
        EXPECT_FLOAT_EQ(badge->Value(), c.fill) << c.value;
    }
    badge->SetIcon("Icons/GrilledMeat");
    EXPECT_EQ(badge->TaskIcon()->sprite(), "Icons/GrilledMeat");
}

// --- The placeable items' slots ---

SimpleItemSlotsUI* ItemsOf(HeaderConstructionTabsUI* tabs) {
    // Passes null on, so a template that failed to load ends at the caller's assertion.
    return tabs != nullptr ? tabs->ItemsList() : nullptr;
}

// The quantity is kept as text because the tests compare what the player reads.
struct ShownSlot {
    const InventoryItemSO* item;
    std::string quantity;
    bool operator==(const ShownSlot&) const = default;
};

// A slot counts only if it has an item and its filled look is active, so an item left behind a
// hidden look is not reported. Empty slots are skipped without a trace: the result gives the order
// of the items, not their slot numbers.
std::vector<ShownSlot> Shown(const SimpleItemSlotsUI* list) {
    std::vector<ShownSlot> shown;
    for (SimpleItemSlotUI* slot : list->Slots()) {
        if (slot->InventoryItemSO() != nullptr && slot->WithItemObject()->activeSelf())
            shown.push_back({slot->InventoryItemSO(), slot->QuantityText()->text()});
    }
    return shown;
}

TEST_F(CommanderBarTest, TheItemSlotsShowWhatThePoolHoldsAndForgetWhatIsGone) {
    auto* list = Instantiate<HeaderConstructionTabsUI>("HeaderConstructionTabsUI");
    ASSERT_NE(list, nullptr);
    SimpleItemSlotsUI* slots = ItemsOf(list);
    ASSERT_NE(slots, nullptr);
    auto* screen = GameObject::Create("Screen")->AddComponent<CommanderModeUI>();
    Put(m_bag, m_chest, 2);
    Put(m_bag, m_bench, 1);
    // The camera is listed but not in stock. The bench therefore moves up into the second slot and
    // the third one stays empty.
    std::vector<const GameItemSO*> listed = {m_chest, m_camera, m_bench};
    ASSERT_TRUE(slots->Initialize(screen, &listed, false));
    EXPECT_EQ(Shown(slots), (std::vector<ShownSlot>{{m_chest, "2"}, {m_bench, "1"}}))
        << "an item the pool lacks takes no slot";
    EXPECT_FALSE(slots->Slots()[2]->interactable());
    EXPECT_TRUE(slots->Slots()[2]->EmptyObject()->activeSelf());

    // The chest was placed: the list without it shows the bench alone.
    m_bag.Clear();
    Put(m_bag, m_bench, 1);
    listed = {m_bench};
    slots->SetItems(&listed);
    EXPECT_EQ(Shown(slots), (std::vector<ShownSlot>{{m_bench, "1"}}));

    // After a construction step the item's slot follows its new quantity.
    slots->RefreshSelectedItem(ItemAndQuantity(m_bench, 4));
    EXPECT_EQ(Shown(slots), (std::vector<ShownSlot>{{m_bench, "4"}}));
    slots->RefreshSelectedItem(ItemAndQuantity(m_camera, 1));
    EXPECT_EQ(Shown(slots), (std::vector<ShownSlot>{{m_bench, "4"}, {m_camera, "1"}}))
        << "a new item takes the first empty slot";
    // A quantity of 0 frees the bench's slot, and the camera keeps its own.
    slots->RefreshSelectedItem(ItemAndQuantity(m_bench, 0));
    EXPECT_EQ(Shown(slots), (std::vector<ShownSlot>{{m_camera, "1"}}));

    // Bad lists change nothing.
    platform::LogCapture log;
    slots->SetItems(nullptr);
    EXPECT_TRUE(log.Contains("ItemsSO is null."));
    // One more than the template has slots, whatever that number is. The list is refused as a
    // whole, so the camera is still shown afterwards.
    const std::vector<const GameItemSO*> tooMany(slots->Slots().size() + 1, m_chest);
    slots->SetItems(&tooMany);
    EXPECT_TRUE(log.Contains("[ERROR] More items than templates in the SimpleItemSlotsUI."));
    EXPECT_EQ(Shown(slots), (std::vector<ShownSlot>{{m_camera, "1"}}));

    // A quantity of 0 clears a slot.
    slots->Slots()[0]->SetItem(m_chest, 0);
    EXPECT_EQ(slots->Slots()[0]->InventoryItemSO(), nullptr);
}

TEST_F(CommanderBarTest, TappingAnItemSlotSelectsItAndAsksTheScreenToPlaceIt) {
    auto* tabs = Instantiate<HeaderConstructionTabsUI>("HeaderConstructionTabsUI");
    SimpleItemSlotsUI* slots = ItemsOf(tabs);
    ASSERT_NE(slots, nullptr);
    std::vector<const CityItemSO*> asked;
    // The event is static and the handler refers to a local vector, so it has to be removed again
    // before the test returns.
    CommanderModeUI::OnItemClicked.Subscribe(
        this, [&asked](const CityItemSO* item) { asked.push_back(item); });
    Put(m_bag, m_chest, 1);
    Put(m_bag, m_bench, 1);
    std::vector<const GameItemSO*> listed = {m_chest, m_bench};
    slots->gameObject()->SetActive(true);  // the misc tab shows it

    platform::LogCapture log;
    // The slots are filled here without a screen to report to. A tap in that state must log the
    // error and raise no event.
    slots->SetItems(&listed);
    slots->Slots()[0]->OnClick();
    EXPECT_TRUE(log.Contains("[ERROR] SimpleItemSlotsUI should be initialized."));
    EXPECT_TRUE(asked.empty());

    auto* screen = GameObject::Create("Screen")->AddComponent<CommanderModeUI>();
    ASSERT_TRUE(slots->Initialize(screen, &listed, false));
    slots->Slots()[1]->OnClick();
    // The fixture keeps its items as InventoryItemSO while the event carries CityItemSO, hence the
    // cast before comparing.
    EXPECT_EQ(asked, (std::vector<const CityItemSO*>{dynamic_cast<const CityItemSO*>(m_bench)}));
    EXPECT_EQ(screen->SelectedBluePrint(), dynamic_cast<const CityItemSO*>(m_bench));
    EXPECT_TRUE(slots->Slots()[1]->IsSelectionActive());
    // Tapping the first slot has to take the selection away from the second, which was tapped
    // before.
    slots->Slots()[0]->OnClick();
    EXPECT_TRUE(slots->Slots()[0]->IsSelectionActive());
    EXPECT_FALSE(slots->Slots()[1]->IsSelectionActive()) << "one selection at a time";
    CommanderModeUI::OnItemClicked.Unsubscribe(this);
}

// --- The tabs ---

class CommanderTabsTest : public CommanderBarTest {
protected:
    void SetUp() override {
        CommanderBarTest::SetUp();
        m_tabs = Instantiate<HeaderConstructionTabsUI>("HeaderConstructionTabsUI");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_tabs
        // without checking it.
        ASSERT_NE(m_tabs, nullptr);
        m_screen = GameObject::Create("Screen")->AddComponent<CommanderModeUI>();
        // Technology level 1 gives three beds, the number from which the survivors' places are
        // worked out.
        m_beds.SetTechnologyLevelsAndBeds({{1, 3}});
        m_factory = GameObject::Create("Factory")->AddComponent<CitySurvivorFactoryManager>();
        m_factory->SetBedsConfig(&m_beds);
    }
    // The reference stays valid while more survivors are added, because the list owns each one
    // through its own pointer. It ends when that survivor is erased.
    CitySurvivorData& AddSurvivor(const char* name, bool active, Rarity rarity = Rarity::R1) {
        auto& survivors = m_player->CityData().m_citySurvivorsData;
        survivors.push_back(std::make_unique<CitySurvivorData>(1, name, rarity));
        survivors.back()->SetName(name);
        survivors.back()->SetActive(active);
        return *survivors.back();
    }
    void AddBunkhouse() {
        m_player->CityData().AddBuildingData(
            std::make_unique<BuildingData>("bunkhouse", 0, 0, ItemIds::Bunkhouse1Level1, nullptr));
    }
    // Passes the address of the city's own list and not a copy, so survivors added or erased later
    // are seen through the same pointer.
    bool Initialize(const std::vector<const CraftRecipeSO*>& recipes) {
        return m_tabs->Initialize(m_screen, recipes, &m_player->CityData().m_citySurvivorsData);
    }
    std::vector<const CraftRecipeSO*> ShownRecipes() const {
        std::vector<const CraftRecipeSO*> shown;
        // Entries that are not in use are switched off and not removed, so only active ones count
        // as shown.
        for (RecipeItemUITemplate* entry : m_tabs->CityItemBluePrintsUI()->Templates())
            if (entry->gameObject()->activeSelf())
                shown.push_back(entry->Recipe());
        return shown;
    }
    // Which of the three lists is shown, as "blueprints", "items" or
    // "survivors" joined by "+".
    std::string ShownLists() const {
        // All visible lists are joined, so two shown at once give "blueprints+items" and fail a
        // comparison with a single name.
        std::string shown;
        auto add = [&shown](const platform::Component* list, const char* name) {
            if (!list->gameObject()->activeSelf())
                return;
            if (!shown.empty())
                shown += '+';
            shown += name;
        };
        add(m_tabs->CityItemBluePrintsUI(), "blueprints");
        add(m_tabs->ItemsList(), "items");
        add(m_tabs->SurvivorsList(), "survivors");
        return shown;
    }

    HeaderConstructionTabsUI* m_tabs = nullptr;
    CommanderModeUI* m_screen = nullptr;
    BedsConfigDataSO m_beds;
    CitySurvivorFactoryManager* m_factory = nullptr;
};

TEST_F(CommanderTabsTest, TheDefenceTabListsOnlyTheDefenceBlueprintsInTheirCraftingOrder) {
    // The recipes are built so that each sorting rule shows. The door has the lowest priority
    // number but unlocks at level 2, the walls share level 1 with priorities 2 and 9, and the
    // bench and the broken recipe are no defence blueprints.
    const BarRecipeSO door("Door", RecipeTypes::DefenseBlueprint, 2, 1, m_door, {{m_log, 1}});
    const BarRecipeSO bench("Bench", RecipeTypes::BuildingBlueprint, 1, 1, m_bench, {{m_log, 1}});
    const BarRecipeSO wallLate("WallLate", RecipeTypes::DefenseBlueprint, 1, 9, m_wall,
                               {{m_log, 1}});
    const BarRecipeSO wall("Wall", RecipeTypes::DefenseBlueprint, 1, 2, m_wall, {{m_log, 1}});
    const BarRecipeSO broken("Broken", RecipeTypes::None, 1, 1, m_chest, {{m_log, 1}});
    platform::LogCapture log;
    ASSERT_TRUE(Initialize({&door, &bench, &wallLate, &broken, &wall}));
    EXPECT_TRUE(log.Contains("has been setted the recipeType to NONE. Check it."));
    // Level decides first and priority second: wall at 1 and 2, late wall at 1 and 9, then the
    // door at 2 and 1.
    const std::vector<const CraftRecipeSO*> order = {&wall, &wallLate, &door};
    EXPECT_EQ(m_tabs->DefenseRecipes(), order);
    EXPECT_EQ(ShownRecipes(), order);
    EXPECT_TRUE(m_tabs->DefenseTab()->IsVisualSelected());
    EXPECT_FALSE(m_tabs->MiscTab()->IsVisualSelected());
    EXPECT_EQ(ShownLists(), "blueprints");

    // The sorter orders by level to unlock only.
    EXPECT_LT(HeaderConstructionTabsUI::SortRecipes(&wall, &door), 0);
    EXPECT_GT(HeaderConstructionTabsUI::SortRecipes(&door, &wall), 0);
    EXPECT_EQ(HeaderConstructionTabsUI::SortRecipes(&wall, &wallLate), 0);
    EXPECT_EQ(HeaderConstructionTabsUI::SortRecipes(&wall, nullptr), 0);

    // Choosing a blueprint asks the screen for a new wall and highlights it.
    std::vector<const CityItemSO*> asked;
    CommanderModeUI::OnItemClicked.Subscribe(
        this, [&asked](const CityItemSO* item) { asked.push_back(item); });
    // Entry 2 is the door, last in the order above. The event carries the item the recipe makes,
    // not the recipe.
    m_tabs->CityItemBluePrintsUI()->Templates()[2]->OnClick();
    EXPECT_EQ(asked, (std::vector<const CityItemSO*>{dynamic_cast<const CityItemSO*>(m_door)}));
    EXPECT_TRUE(m_tabs->CityItemBluePrintsUI()->Templates()[2]->IsHighlighted());
    m_tabs->CityItemBluePrintsUI()->ToggleOffHighlightedItem();
    EXPECT_FALSE(m_tabs->CityItemBluePrintsUI()->Templates()[2]->IsHighlighted());
    CommanderModeUI::OnItemClicked.Unsubscribe(this);
}

TEST_F(CommanderTabsTest, TheMiscTabListsEachOwnedAnchorableOnceHighestRarityFirst) {
    const BarRecipeSO wall("Wall", RecipeTypes::DefenseBlueprint, 1, 1, m_wall, {{m_log, 1}});
    // The two chests become separate stacks in the bag, and the logs between them are no
    // anchorable and must not be listed.
    Put(m_bag, m_chest, 1);
    Put(m_bag, m_log, 5);
    Put(m_cityChest, m_camera, 1);
    Put(m_bag, m_chest, 1);
    Put(m_cityChest, m_bench, 2);
    Put(m_safe, m_chest, 3);  // the safe is never listed
    ASSERT_TRUE(Initialize({&wall}));
    // The items follow the inventories, bag before city chest, and the slots within each. They are
    // neither merged nor sorted at this point.
    EXPECT_EQ(m_tabs->MiscItems(),
              (std::vector<const GameItemSO*>{m_chest, m_chest, m_camera, m_bench}))
        << "one entry per stack, the safe left out";

    ASSERT_TRUE(m_tabs->MiscTab()->interactable());
    m_tabs->MiscTab()->OnClick();
    EXPECT_EQ(ShownLists(), "items");
    EXPECT_TRUE(m_tabs->MiscTab()->IsVisualSelected());
    EXPECT_FALSE(m_tabs->DefenseTab()->IsVisualSelected());
    EXPECT_FALSE(m_tabs->MiscTab()->Notification()->activeSelf());
    // Choosing the tab reduces the list to one entry per item and sorts it by rarity: bench R3,
    // camera R2, chest R1.
    EXPECT_EQ(m_tabs->MiscTab()->ItemList(),
              (std::vector<const GameItemSO*>{m_bench, m_camera, m_chest}));
    // The chest's 2 is the sum of its two single stacks in the bag. The three in the safe are not
    // counted, or it would read 5.
    EXPECT_EQ(Shown(m_tabs->ItemsList()),
              (std::vector<ShownSlot>{{m_bench, "2"}, {m_camera, "1"}, {m_chest, "2"}}));

    // The last camera is placed: the next time the tab is chosen it is gone.
    m_cityChest.GetSlot(0)->SetInventoryItemData(nullptr);
    // Another tab has to be chosen in between, since the stock is read again when the misc tab is
    // chosen.
    m_tabs->DefenseTab()->OnClick();
    EXPECT_EQ(ShownLists(), "blueprints");
    m_tabs->MiscTab()->OnClick();
    EXPECT_EQ(Shown(m_tabs->ItemsList()), (std::vector<ShownSlot>{{m_bench, "2"}, {m_chest, "2"}}));

    // Negative means earlier, so the higher rarity comes first. Chest and log are both R1 and
    // compare as equal, and so does a null item.
    EXPECT_LT(CityItemTabButton::SortItems(m_bench, m_chest), 0);
    EXPECT_GT(CityItemTabButton::SortItems(m_chest, m_camera), 0);
    EXPECT_EQ(CityItemTabButton::SortItems(m_chest, m_log), 0);
    EXPECT_EQ(HeaderConstructionTabsUI::SortItems(nullptr, m_chest), 0);
}

// What one place of the survivors' list shows, reduced to the two facts that tell a filled, an
// open and a locked place apart.
struct PlaceView {
    std::string name;  // "" for an empty place
    bool locked;
    bool operator==(const PlaceView&) const = default;
};

// Reads only the first count places, so the expected lists do not depend on how many the template
// has.
std::vector<PlaceView> Places(const CitySurvivorsScrollUI* list, size_t count) {
    std::vector<PlaceView> places;
    for (CitySurvivorsSlotUI* slot : list->Slots()) {
        if (places.size() == count)
            break;
        const bool full = slot->FullObject()->activeSelf();
        // Exactly one of the filled and the empty look may be active; both or neither fails here,
        // for each place read.
        EXPECT_EQ(full, !slot->EmptyObject()->activeSelf());
        places.push_back({full ? slot->NameText()->text() : "", slot->IsLocked()});
    }
    return places;
}

TEST_F(CommanderTabsTest, TheSurvivorsTabShowsTheActiveSurvivorsThenOpenAndLockedPlaces) {
    AddBunkhouse();  // three beds
    // Ann comes first in the city's list but is not active, so she takes no place and Bob moves to
    // the front.
    AddSurvivor("Ann", false);
    CitySurvivorData& bob = AddSurvivor("Bob", true, Rarity::R3);
    ASSERT_TRUE(Initialize({}));
    CitySurvivorsScrollUI* list = m_tabs->SurvivorsList();
    ASSERT_NE(list, nullptr);
    // Three beds less the one active survivor leave two open places, and the places after them are
    // locked.
    EXPECT_EQ(Places(list, 6),
              (std::vector<PlaceView>{
                  {"Bob", false}, {"", false}, {"", false}, {"", true}, {"", true}, {"", true}}));
    // R3 is index 2 of the survivor palette, the colour with red 0.3.
    EXPECT_EQ(list->Slots()[0]->Background()->color(),
              m_palette.GetSurvivorRarityColor(Rarity::R3));
    EXPECT_EQ(list->Slots()[0]->Data(), &bob);
    EXPECT_TRUE(list->Slots().back()->IsLocked());

    // Tapping the tab shows the list; tapping Bob asks the screen to select
    // him, and an empty place asks nothing.
    std::vector<CitySurvivorData*> asked;
    CommanderModeUI::OnSurvivalClicked.Subscribe(
        this, [&asked](CitySurvivorData* survivor) { asked.push_back(survivor); });
    m_tabs->SurvivorsTab()->OnClick();
    EXPECT_EQ(ShownLists(), "survivors");
    EXPECT_TRUE(m_tabs->SurvivorsTab()->IsVisualSelected());
    // Place 1 is open and place 4 is locked, so both kinds of empty place are tapped before Bob.
    list->Slots()[1]->Button()->OnClick();
    list->Slots()[4]->Button()->OnClick();
    EXPECT_TRUE(asked.empty());
    list->Slots()[0]->Button()->OnClick();
    EXPECT_EQ(asked, (std::vector<CitySurvivorData*>{&bob}));

    // Selecting glows Bob's place; a survivor the list lacks turns every glow off.
    AddSurvivor("Cid", true);
    ASSERT_TRUE(Initialize({}));
    m_tabs->SelectCurrentSurvivor(&bob);
    EXPECT_EQ(ShownLists(), "survivors");
    EXPECT_TRUE(list->Slots()[0]->IsGlowing());
    EXPECT_FALSE(list->Slots()[1]->IsGlowing());
    // Never added to the city, so no place matches and Bob's glow from the step before has to go
    // out.
    const CitySurvivorData stranger(7, "stranger", Rarity::R1);
    m_tabs->SelectCurrentSurvivor(&stranger);
    EXPECT_FALSE(list->Slots()[0]->IsGlowing());
    EXPECT_FALSE(list->Slots()[1]->IsGlowing());
    m_tabs->SelectCurrentSurvivor(&bob);
    m_tabs->DeselectCurrentSurvivor();
    EXPECT_FALSE(list->Slots()[0]->IsGlowing());

    // Bob leaves the city before the list is filled again: his old place
    // asks nothing.
    asked.clear();
    auto& survivors = m_player->CityData().m_citySurvivorsData;
    // Index 1 is Bob, as Ann was added first. Erasing him destroys his data, so the reference bob
    // must not be used from here on, and the address the place was filled with no longer belongs
    // to a living survivor.
    survivors.erase(survivors.begin() + 1);
    list->Slots()[0]->Button()->OnClick();
    EXPECT_TRUE(asked.empty());
    CommanderModeUI::OnSurvivalClicked.Unsubscribe(this);
}

TEST_F(CommanderTabsTest, ABarMissingAListSaysWhichAndStaysUninitialised) {
    platform::LogCapture log;
    auto* bare = GameObject::Create("Bar")->AddComponent<HeaderConstructionTabsUI>();
    // The bar is made without a template, so every part is absent. All three messages are expected
    // from the one call, so it must not stop at the first missing part.
    EXPECT_FALSE(bare->Initialize(m_screen, {}, nullptr));
    EXPECT_TRUE(log.Contains("BlueprintsButton can not be null."));
    EXPECT_TRUE(log.Contains("MaterialsButton can not be null."));
    EXPECT_TRUE(log.Contains("BluePrintsModuleUI can not be null."));
    EXPECT_FALSE(bare->Initialized());
}

// --- The survivor tooltip ---

class TooltipWeaponSO : public EquipableItemSO {
public:
    // A weapon for the main slot with a single damage stat, so the attack text depends on one
    // known value.
    TooltipWeaponSO(const ActorStatSO* damage, float value) {
        m_id = ItemIds::MeleeBluntOnehandCrowbar;
        m_category = ItemCategories::Weapon;
        m_slotType = InventorySlotType::MainWeapon;
        m_icon = "Icons/Crowbar";
        m_serializableActorStats = {{damage, value}};
    }
};

TEST_F(CommanderBarTest, TheTooltipShowsTheSurvivorItsWeaponAndItsAttributesSpecialFirst) {
    auto* tooltip = Instantiate<CitySurvivorTooltip>("CitySurvivorTooltip");
    ASSERT_NE(tooltip, nullptr);
    ActorStatSO damage;
    damage.m_actorStatType = ActorStatTypes::Damage;
    damage.m_maxValue = 1000.0f;
    const TooltipWeaponSO crowbar(&damage, 12.0f);
    auto& survivors = m_player->CityData().m_citySurvivorsData;
    // Two survivors that will share the name Eve, so that the identity line has a namesake to
    // count.
    survivors.push_back(std::make_unique<CitySurvivorData>(1, "a", Rarity::R2));
    survivors.push_back(std::make_unique<CitySurvivorData>(2, "b", Rarity::R1));
    CitySurvivorData& eve = *survivors[0];
    eve.SetName("Eve");
    survivors[1]->SetName("Eve");  // a namesake
    eve.SetShortSeed(4242);
    eve.SetProfession(CitySurvivorProfessionTypes::Doctor);
    int total = 0;
    // Military is filled first and so becomes the first attribute of the list, the one marked "S".
    // Crafting comes second and gets "N", and survival receives no points at all.
    eve.AddPointsToAttribute(CitySurvivorAttributeTypes::Military, 7, total);
    eve.AddPointsToAttribute(CitySurvivorAttributeTypes::Crafting, 3, total);
    eve.SetEquipableItem(&crowbar, InventorySlotType::MainWeapon);
    tooltip->gameObject()->SetActive(true);  // shown once before, with some armour
    ASSERT_NE(tooltip->ArmorText(), nullptr);
    // A marker text: if Initialize wrote the armour value without a chest item, this would be
    // gone.
    tooltip->ArmorText()->SetText("before");

    tooltip->Initialize(&eve);
    EXPECT_TRUE(tooltip->gameObject()->activeSelf());
    EXPECT_EQ(tooltip->NameText()->text(), "Eve");
    EXPECT_EQ(tooltip->ProfessionText()->text(),
              ToUpperInvariant(VantorLocalization::Get("DOCTOR_KEY")));
    EXPECT_EQ(tooltip->ProfessionBackground()->color(),
              m_palette.GetSurvivorRarityColorForProfession(Rarity::R2));
    EXPECT_EQ(tooltip->ThumbnailBackground()->color(),
              m_palette.GetSurvivorRarityColorForProfession(Rarity::R2));
    // Only a weapon: its icon replaces the placeholder, the armour keeps its.
    EXPECT_TRUE(tooltip->WeaponImage()->gameObject()->activeSelf());
    EXPECT_EQ(tooltip->WeaponImage()->sprite(), "Icons/Crowbar");
    EXPECT_FALSE(tooltip->WeaponPlaceholder()->activeSelf());
    EXPECT_TRUE(tooltip->ArmorPlaceholder()->activeSelf());
    EXPECT_FALSE(tooltip->ArmorImage()->gameObject()->activeSelf());
    // The expected text is built from the same preview and format as the tooltip's, which alone
    // would not notice a wrong value in both. The check for 12 below ties it to the crowbar's
    // damage.
    EXPECT_EQ(tooltip->AttackText()->text(),
              ActorStatUtils::GetTotalValueSplitFormat(
                  ItemDatabase::Instance()->GetActorStatModulePreview(crowbar)->GetActorStat(
                      ActorStatTypes::Damage, false),
                  1.0f));
    EXPECT_NE(tooltip->AttackText()->text().find("12"), std::string::npos);
    EXPECT_EQ(tooltip->ArmorText()->text(), "before") << "no chest item leaves the armour text";
    // The first attribute of the list is the special one.
    EXPECT_EQ(tooltip->MilitaryElement()->ValueText()->text(), "7");
    EXPECT_EQ(tooltip->MilitaryElement()->TypeCodeText()->text(), "S");
    EXPECT_EQ(tooltip->CraftingElement()->ValueText()->text(), "3");
    EXPECT_EQ(tooltip->CraftingElement()->TypeCodeText()->text(), "N");
    EXPECT_EQ(tooltip->SurvivalElement()->ValueText()->text(), "-") << "cleared";
    // The identity line is the passport's, with the one namesake.
    EXPECT_EQ(tooltip->GetTocayosCount(), 1);
    EXPECT_EQ(tooltip->LargeCodeText()->text(),
              CitySurvivorIdCode::GetIdentityLine(eve, survivors));
    EXPECT_EQ(CitySurvivorTooltip::GenerateDni(4242), CitySurvivorIdCode::GenerateDni(4242));

    tooltip->Close();
    EXPECT_FALSE(tooltip->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
