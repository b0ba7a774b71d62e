/*
 * Checks which rows, texts and blocks the item tooltip shows for consumables, walkies, weapons and
 * craftable items, and how a quest's material row colours its quantity. The fixture writes a
 * localization file and a JSON template under Root(), instantiates the template and keeps its
 * tooltip in m_tip. Tests build small item subclasses on the stack and pass them to ShowItem,
 * which sets the item before showing, then read the result back through ShownRows and
 * StatsBlockShown. The template has four stat rows, so the order in which effects claim rows
 * decides what is shown and what is logged as not fitting. The weapon filter and material row
 * tests run without that template.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/boosters/BoosterSO.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatSO.h"
#include "core/timing/DateTimeUtils.h"
#include "items/crafting/CraftRecipeSO.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/shop/ShopSlotUI.h"
#include "items/tasks/TaskData.h"
#include "needs/VitalStateDirectory.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Selectable.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/tooltips/ItemTooltip.h"
#include "ui/tooltips/TooltipRows.h"
#include "ui/tooltips/TooltipTestSupport.h"

namespace game {
namespace {

using platform::GameObject;

// Fills the inherited fields directly, so a test states an item's effects in one line. A life of 0
// or an empty list stands for an item without that effect.
class TestConsumable : public ConsumableSO {
public:
    TestConsumable(int lifeToAdd, std::vector<SerializableBooster> boosters,
                   std::vector<VitalStateConsumable> vitals) {
        m_nameKey = "RATION";
        m_category = ItemCategories::Consumable;
        m_lifeToAdd = lifeToAdd;
        m_boosters = std::move(boosters);
        m_vitalsConsumable = std::move(vitals);
    }
};

// Sets the rarity range and no name key, so tests with a walkie look at its rows and not at its
// title.
class TestWalkie : public WalkieSO {
public:
    TestWalkie(game::Rarity min, game::Rarity max) {
        m_citySurvivorGenerationData.m_minRarity = min;
        m_citySurvivorGenerationData.m_maxRarity = max;
    }
};

class TestWeapon : public WeaponSO {
public:
    TestWeapon(game::WeaponType type, std::vector<SerializableActorStats> stats) {
        m_nameKey = "RIFLE";
        m_weaponType = type;
        m_serializableActorStats = std::move(stats);
    }
};

class TestRecipe : public CraftRecipeSO {
public:
    // The requirement key is the same for each task type, which lets the crafting test vary the
    // type alone and still expect one source text.
    TestRecipe(TaskTypes type, int seconds) {
        m_taskType = type;
        m_timeToCraft = seconds;
        m_requirementNameKey = "WORKBENCH";
    }
};

class TestCraftable : public InventoryItemSO {
public:
    // The recipe is passed by address, so it has to outlive the item; tests declare it first. Null
    // makes an item without a recipe.
    explicit TestCraftable(const CraftRecipeSO* recipe) {
        m_nameKey = "RATION";
        m_craftRecipeCache = recipe;
    }
};

// An item tooltip with four stat rows, a crafting group and a 300-unit
// content panel, made and set up as the manager makes its instances.
class ItemTooltipTest : public testing::TooltipTest {
protected:
    void SetUp() override {
        TooltipTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        // The data path is shared by the whole process, so the old one is saved above and put back
        // in TearDown. It has to point at Root() before the LocalizationManager is created,
        // because the expected texts come from the LOC_EN file written there.
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN",
                  "LIFE_TO_ADD_KEY,Health\nSPEED_BOOST,Speed\n_DURATION,Duration\n_HUNGRY,Hunger\n"
                  "_RARITY,Rarity\nRATION,Ration\nCONSUMABLE_NAME_KEY,Consumable\n"
                  "WORKBENCH,Workbench\n");
        GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        std::string rows, rowPaths;
        // Builds the JSON for the four rows and, in step with it, the list of their paths for
        // m_stats. The comma goes in front of each entry but the first, so neither array ends in a
        // stray one. The order of the paths is the order in which ShownRows returns the rows.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "Row" + std::to_string(i);
            rows += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "components": [
                {"type": "RectTransform"}, {"type": "ItemTooltipStatTemplate", "m_icon": "Icon",
                 "m_name": "Name", "m_value": "Value", "m_walkieStars": "Stars"}],
                "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                             {"name": "Name", "components": [{"type": "VantorText"}]},
                             {"name": "Value", "components": [{"type": "VantorText"}]},
                             {"name": "Stars", "components": [{"type": "ShopContentWalkieStars"}]}]})";
            rowPaths += std::string(i ? "," : "") + "\"Content/Stats/" + name + "\"";
        }
        // The paths in the component are relative to the template's root and must match the names
        // in the children below; renaming a child means changing both. Source sits inside Place,
        // so hiding the crafting place hides the source text with it.
        WriteFile("templates/ItemTip.json", R"({"name": "ItemTip", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "CanvasGroup"},
            {"type": "RecipeInfoTooltip", "m_itemName": "Content/Name",
             "m_itemTypeText": "Content/Type", "m_itemDesc": "Content/Desc",
             "m_craftingInfo": "Content/Crafting", "m_craftingPlace": "Content/Crafting/Place",
             "m_itemSourceText": "Content/Crafting/Place/Source",
             "m_itemCraftingTimeText": "Content/Crafting/Time",
             "m_contentRectTransform": "Content", "m_statsBlock": "Content/Stats",
             "m_statsSeparator": "Content/Separator", "m_lifeToAddSprite": "LifeIcon",
             "m_survivorStatIcon": "SurvivorIcon", "m_stats": [)" +
                                                rowPaths + R"(]}],
            "children": [{"name": "Content", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 300]}], "children": [
              {"name": "Name", "components": [{"type": "VantorText"}]},
              {"name": "Type", "components": [{"type": "VantorText"}]},
              {"name": "Desc", "components": [{"type": "VantorText"}]},
              {"name": "Crafting", "children": [
                {"name": "Place", "children": [{"name": "Source", "components": [{"type": "VantorText"}]}]},
                {"name": "Time", "components": [{"type": "VantorText"}]}]},
              {"name": "Separator"},
              {"name": "Stats", "children": [)" +
                                                rows + R"(]}]}]})");
        GameObject* copy = Prefabs::Instantiate(Prefabs::Get("ItemTip"));
        // A fatal assertion leaves SetUp at once, so a template that fails to load is reported
        // here and not as a null dereference on the next line.
        ASSERT_NE(copy, nullptr);
        m_tip = copy->GetComponent<RecipeInfoTooltip>();
        m_tip->Initialize(m_layer);
        m_speed.m_boosterType = BoosterTypes::Speed;
        m_speed.m_nameKey = "SPEED_BOOST";
        m_speed.m_icon = "SpeedIcon";
        m_hunger.m_vitalStateType = VitalStateTypes::Hungry;
        m_hunger.m_icon = "HungerIcon";
        // Hungry is the one vital state registered, with its icon. Pee and Thirst, which some
        // tests also use, have no entry in this directory.
        GameObject::Create("Vitals")->AddComponent<VitalStateDirectory>()->SetVitalStates(
            {&m_hunger});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the path goes back first, then the base fixture
        // takes down its own state.
        platform::Application::SetDataPath(m_previousDataPath);
        TooltipTest::TearDown();
    }

    Tooltip* ShowItem(const InventoryItemSO& item) {
        // The item must be set before Show, which otherwise logs an error and returns null. The
        // target at y 300 with an offset of 30 and a bottom pivot puts the tooltip's lower edge at
        // 330, a number the tall content test relies on.
        m_tip->SetItem(&item);
        return m_tip->Show(MakeTarget({400, 300}), {0, 30}, P::BottomCenter);
    }
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of rows, so order, count and
    // texts are checked together.
    struct Row {
        std::string icon, name, value;
        bool operator==(const Row&) const = default;
    };
    // The shown rows, a stars row with "stars" as its value.
    std::vector<Row> ShownRows() const {
        std::vector<Row> shown;
        for (const auto& part : m_tip->Stats()) {
            ItemTooltipStatTemplate* row = part.Get();
            // Rows the tooltip did not fill are inactive and are left out, so the result's size is
            // the number of rows in use.
            if (!row->gameObject()->activeSelf())
                continue;
            const bool stars = row->WalkieStars()->gameObject()->activeSelf();
            // A row shows either its stars or its value text, never both and never neither; this
            // is checked for each shown row in every test that reads the rows.
            EXPECT_NE(stars, row->Value()->gameObject()->activeSelf());
            // A disabled icon is reported as an empty name, whatever sprite it may still hold.
            shown.push_back({row->Icon()->enabled() ? row->Icon()->sprite() : "",
                             row->Name()->GetUnfixedText(),
                             stars ? "stars" : row->Value()->GetUnfixedText()});
        }
        return shown;
    }
    // True when both the block and its separator are active. False can mean that just one is
    // hidden, so the test for hidden stats checks the two objects separately.
    bool StatsBlockShown() const {
        return m_tip->StatsBlock()->activeSelf() && m_tip->StatsSeparator()->activeSelf();
    }

    RecipeInfoTooltip* m_tip = nullptr;
    BoosterSO m_speed;
    VitalStateSO m_hunger;

private:
    std::filesystem::path m_previousDataPath;
};

TEST_F(ItemTooltipTest, ConsumableShowsHealthBoosterDurationAndVitalRows) {
    // A booster takes two rows, its strength and its duration. The percentage is the third number
    // divided by the second, the duration: 30 / 60 gives +0.5%. With health and hunger that fills
    // the four rows exactly.
    TestConsumable ration(25, {{&m_speed, 60.0f, 30.0f}},
                          {{VitalStateTypes::Hungry, VitalStateLevel::None, -5.0f},
                           {VitalStateTypes::Pee, VitalStateLevel::None, 3.0f}});
    ASSERT_EQ(ShowItem(ration), m_tip);
    // Negative amounts are wrapped in red. The vital row's label has no space before its colon,
    // unlike the health and booster rows.
    EXPECT_EQ(ShownRows(), (std::vector<Row>{
                               {"LifeIcon", "HEALTH :", "25"},
                               {"SpeedIcon", "SPEED :", "+0.5%"},
                               {"SpeedIcon", "DURATION :", DateTimeUtils::FormatTime(60)},
                               {"HungerIcon", "HUNGER:", "<color=red>-5</color>"},
                           }));
    EXPECT_TRUE(StatsBlockShown());
    EXPECT_EQ(m_tip->ItemName()->GetUnfixedText(), "Ration");
    EXPECT_EQ(m_tip->ItemTypeText()->GetUnfixedText(), "CONSUMABLE");
    EXPECT_FALSE(m_tip->CraftingInfo()->activeSelf());
    EXPECT_TRUE(m_tip->gameObject()->activeSelf());
}

TEST_F(ItemTooltipTest, RowsNeverRunPastTheTemplatesRows) {
    // This item asks for six rows in the order health, speed, duration, speed, duration, thirst.
    // The first four are shown: -20 / 10 gives -2% in red and 5 / 5 gives +1%.
    TestConsumable feast(10, {{&m_speed, 10.0f, -20.0f}, {&m_speed, 5.0f, 5.0f}},
                         {{VitalStateTypes::Thirst, VitalStateLevel::None, 2.0f}});
    platform::LogCapture log;
    ShowItem(feast);
    EXPECT_EQ(ShownRows(), (std::vector<Row>{
                               {"LifeIcon", "HEALTH :", "10"},
                               {"SpeedIcon", "SPEED :", "<color=red>-2%</color>"},
                               {"SpeedIcon", "DURATION :", DateTimeUtils::FormatTime(10)},
                               {"SpeedIcon", "SPEED :", "+1%"},
                           }));
    // Each row that does not fit logs its own error. The second speed row still takes the last
    // free place although its duration is then dropped, so a booster's pair can be split.
    EXPECT_EQ(log.Count(platform::LogType::Error), 2u) << "the second duration and the thirst";
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Too many stats! Unable to show "
                             "<b>_DURATION</b>"));
}

TEST_F(ItemTooltipTest, ItemsWithoutShownEffectsHideTheStatsBlock) {
    // A life of 0 makes no health row, and Pee makes none even though all four rows are free. With
    // no row in use the block and its separator are hidden.
    TestConsumable water(0, {}, {{VitalStateTypes::Pee, VitalStateLevel::None, 10.0f}});
    ShowItem(water);
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_FALSE(m_tip->StatsBlock()->activeSelf());
    EXPECT_FALSE(m_tip->StatsSeparator()->activeSelf());

    // The same instance is shown again with another item, which checks that a block hidden by the
    // previous item comes back. The rarity range is drawn as stars in place of a text value.
    TestWalkie walkie(Rarity::R2, Rarity::R4);
    ShowItem(walkie);
    EXPECT_EQ(ShownRows(), (std::vector<Row>{{"SurvivorIcon", "RARITY :", "stars"}}));
    EXPECT_TRUE(StatsBlockShown());
}

TEST_F(ItemTooltipTest, CraftingInfoShowsThePlaceOnlyForBenchWork) {
    struct Case {
        TaskTypes type;
        bool placeShown;
    };
    // Both bench work and melting show the place; crafting by the player and construction hide it.
    // The crafting group itself is shown in the four cases, since each item has a recipe.
    for (const Case& c :
         {Case{TaskTypes::CraftingBench, true}, Case{TaskTypes::Melting, true},
          Case{TaskTypes::CraftingPlayer, false}, Case{TaskTypes::Construction, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TestRecipe recipe(c.type, 90);
        TestCraftable item(&recipe);
        ShowItem(item);
        EXPECT_TRUE(m_tip->CraftingInfo()->activeSelf());
        EXPECT_EQ(m_tip->CraftingPlace()->activeSelf(), c.placeShown);
        EXPECT_EQ(m_tip->ItemCraftingTimeText()->GetUnfixedText(), DateTimeUtils::FormatTime(90));
        // Checked in the hidden cases too: the source text is filled in whether or not its parent
        // is active.
        EXPECT_EQ(m_tip->ItemSourceText()->GetUnfixedText(), "Workbench");
    }
}

TEST_F(ItemTooltipTest, TallContentMovesUpAboveTheBottomMargin) {
    // Shown with its bottom at 330: the room is 330 + 25 units.
    struct Case {
        float contentHeight, expectedY;
    };
    TestConsumable water(0, {}, {});
    // Content 395 high exceeds the 355 units of room by 40 and moves up by that much. The 300 case
    // follows it on the same tooltip, so it also checks that the earlier shift is taken back to 0.
    // Content of exactly 355 still fits.
    for (const Case& c : {Case{395, 40}, Case{300, 0}, Case{355, 0}}) {
        SCOPED_TRACE(c.contentHeight);
        m_tip->ContentRectTransform()->SetSizeDelta({200, c.contentHeight});
        ShowItem(water);
        EXPECT_FLOAT_EQ(m_tip->ContentRectTransform()->anchoredPosition().y, c.expectedY);
    }
}

TEST_F(ItemTooltipTest, NoItemShowsNothingAndRecipeButtonsNameTheirResult) {
    platform::LogCapture log;
    // No item has been set on this fresh tooltip and the plain target offers none, so Show must
    // refuse and leave the object inactive.
    EXPECT_EQ(m_tip->Show(MakeTarget({400, 300}), {0, 30}, P::BottomCenter), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] You must set the item before call the Tooltip"));
    EXPECT_FALSE(m_tip->gameObject()->activeSelf());

    // Declared before the recipe, which keeps its address. A range whose ends are equal still
    // gives a rarity row.
    TestWalkie walkie(Rarity::R1, Rarity::R1);
    class Recipe : public CraftRecipeSO {
    public:
        explicit Recipe(const InventoryItemSO* result) { m_result = result; }
    } recipe(&walkie);
    platform::RectTransform* target = MakeTarget({400, 300}, "RecipeButton");
    target->gameObject()->AddComponent<platform::Button>();
    target->gameObject()->AddComponent<VantorButton>();
    // SetItem is not called here: the tooltip takes its item from the recipe button on the target,
    // through the recipe's result.
    target->gameObject()->AddComponent<RecipeInfoTooltipButton>()->SetCraftRecipeSO(&recipe);
    ASSERT_EQ(m_tip->Show(target, {0, 30}, P::BottomCenter), m_tip);
    EXPECT_EQ(ShownRows().size(), 1u) << "the walkie's rarity row";
}

TEST_F(ItemTooltipTest, WeaponListsTheStatsItsKindShowsAndReportsWhatDoesNotFit) {
    using S = ActorStatTypes;
    auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
    database->SetItems({});
    database->Init();
    // Owns the definitions for the whole test. The stats keep plain pointers to them, which stay
    // valid when the vector grows because each definition has its own heap allocation.
    std::vector<std::unique_ptr<ActorStatSO>> definitions;
    std::vector<SerializableActorStats> stats;
    for (S type : {S::Damage, S::CriticalDamage, S::Speed, S::Durability, S::Range, S::ReloadTime,
                   S::Recoil}) {
        auto& definition = definitions.emplace_back(std::make_unique<ActorStatSO>());
        definition->m_actorStatType = type;
        definition->m_icon = ToString(type);
        // Speed alone is marked hidden, so it must be missing for both weapon kinds, apart from
        // the filter by kind.
        definition->m_hiddenStat = type == S::Speed;
        definition->m_forceFloatMax = true;
        stats.push_back({definition.get(), 3.0f});
    }
    struct Case {
        game::WeaponType type;
        std::vector<std::string> icons;
    };
    // Seven stats go in. Speed is hidden and the kind filters out one more, critical damage for
    // ranged weapons and durability for traps. That leaves five for four rows, so in both cases
    // Recoil, the last, is the one reported.
    const Case cases[] = {
        {game::WeaponType::Ranged, {"Damage", "Durability", "Range", "ReloadTime"}},
        {game::WeaponType::Trap, {"Damage", "CriticalDamage", "Range", "ReloadTime"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TestWeapon weapon(c.type, stats);
        platform::LogCapture log;
        ShowItem(weapon);
        std::vector<std::string> icons;
        for (const Row& row : ShownRows()) {
            // The icon was set to the stat type's name above, so it identifies the stat whose row
            // this is.
            icons.push_back(row.icon);
            EXPECT_EQ(row.value, "3");
        }
        EXPECT_EQ(icons, c.icons);
        EXPECT_EQ(log.Count(platform::LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "[ERROR] Too many stats! Unable to show <b>Recoil</b>"));
    }
}

TEST(ItemTooltipWeaponFilterTest, WeaponsHideTheStatsTheirKindDoesNotUse) {
    using S = ActorStatTypes;
    using W = WeaponType;
    struct Case {
        W weapon;
        S stat;
        bool shown;
    };
    // Calls the filter directly, so these pairs are decided by weapon kind and stat type alone,
    // with no definition or row limit involved. Critical damage is refused for ranged and melee
    // weapons but passes for traps and throwables.
    const Case cases[] = {
        {W::Ranged, S::CriticalDamage, false},
        {W::Melee, S::CriticalDamage, false},
        {W::Ranged, S::Durability, true},
        {W::Trap, S::Durability, false},
        {W::Trap, S::Timer, false},
        {W::Trap, S::CriticalDamage, true},
        {W::Throwable, S::Timer, true},
        {W::Throwable, S::CriticalDamage, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemTooltip::CanShowStatForWeapon(c.weapon, c.stat), c.shown)
            << static_cast<int>(c.weapon) << " " << static_cast<int>(c.stat);
    }
}

// A material row of a quest's costs.
class MaterialRowTest : public testing::WidgetTest {};

TEST_F(MaterialRowTest, QuantityIsRedUntilItReachesTheTarget) {
    GameObject* go = MakeElement(m_canvas, "Row", {0, 0, 100, 20});
    auto* row = go->AddComponent<QuestTooltipMaterialRowInfo>();
    auto* label = MakeElement(go, "Quantity", {0, 0, 50, 20})->AddComponent<VantorText>();
    // The first two parts are left null, so SetData has to fill in the quantity without them.
    row->SetParts(nullptr, nullptr, label);
    struct Case {
        int quantity, target;
        const char* text;
    };
    TestCraftable item(nullptr);
    // Reaching the target exactly already counts as enough and turns green. A surplus is shown as
    // it is, 12/10, and not cut down to the target.
    for (const Case& c :
         {Case{7, 10, "<color=red>7</color>/10"}, Case{12, 10, "<color=green>12</color>/10"},
          Case{10, 10, "<color=green>10</color>/10"}}) {
        row->SetData(item, c.quantity, c.target);
        EXPECT_EQ(label->GetUnfixedText(), c.text);
    }
}

}  // namespace
}  // namespace game
