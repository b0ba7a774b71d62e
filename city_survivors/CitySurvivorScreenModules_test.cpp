// The parts the survivor screens share: the attribute element, the
// information module (shown here through the configuration window's) and
// the equipment preview's attack and armour, and the configuration
// window's bag view with its slot-type filter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModifier.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorAttributeElementUI.h"
#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorInfoDataModuleUI.h"
#include "city_survivors/CitySurvivorInventoryUI.h"
#include "city_survivors/CitySurvivorPreviewModule.h"
#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/time/Engine.h"
#include "ui/popups/PopupsTestSupport.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

// The five colours all differ, so a check on a colour also tells which setting it came from:
// regular, special and profession belong to the palette, inactive and icon special to the element.
const Color kRegular{0.1f, 0.2f, 0.3f, 1.0f};
const Color kSpecial{0.9f, 0.8f, 0.1f, 1.0f};
const Color kInactive{0.4f, 0.4f, 0.4f, 1.0f};
const Color kIconSpecial{0.0f, 0.5f, 1.0f, 1.0f};
const Color kProfession{0.3f, 0.6f, 0.9f, 1.0f};

// A popup scene with an item database that uses the palette below. The tests build their widgets
// by hand under the popup root and read back texts, colours and active flags.
class SurvivorScreenModulesTest : public testing::PopupTest {
protected:
    // The new lines are joined straight onto the base text, one "key,text" pair per line.
    // DOCTOR_KEY supplies the profession name that the information module's test expects.
    std::string LocalizationText() const override {
        return PopupTest::LocalizationText() + "DOCTOR_KEY,Doctor\nNEW_NAME_KEY,New name\n";
    }
    // The base set-up comes first, and the palette is filled before the database receives its
    // address and is initialised. Start comes last, when the colours are already in place.
    void SetUp() override {
        PopupTest::SetUp();
        palette.m_attributesPointsRegularColor = kRegular;
        palette.m_attributesPointsSpecialColor = kSpecial;
        // All six entries are the same colour, so the background expected in the information
        // module's test doesn't depend on which of them the rarity selects.
        palette.m_citySurvivorRarityColorsProfessionPalette = {
            kProfession, kProfession, kProfession, kProfession, kProfession, kProfession};
        auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetGameColors(&palette);
        database->Init();
        Start({});
    }

    // Builds an attribute element with a bar of six cells. The name becomes that of its game
    // object, so one parent can hold several elements that are easy to tell apart.
    CitySurvivorAttributeElementUI* MakeElement(GameObject* parent, const std::string& name) {
        GameObject* go = Child(parent, name);
        auto* element = go->AddComponent<CitySurvivorAttributeElementUI>();
        GameObject* bar = Child(go, "Bar");
        auto* points = bar->AddComponent<ProgressBarBlockingUI>();
        std::vector<platform::Image*> cells;
        for (int i = 0; i < 6; ++i)
            cells.push_back(
                Child(bar, "Cell" + std::to_string(i))->AddComponent<platform::Image>());
        points->SetCells(cells);
        // The parts are given by position; the second one is left null, so the element has to work
        // without it in these tests.
        element->SetParts({Child(go, "Icon")->AddComponent<platform::Image>(), nullptr,
                           Label(element, "Value"), points,
                           Child(go, "TypePoint")->AddComponent<platform::Image>(),
                           Label(element, "Code")});
        // These two colours are set on the element itself, while the regular and special point
        // colours come from the database's palette. The expected values below therefore mix both
        // sources.
        CitySurvivorAttributeElementUI::Colors colors;
        colors.inactive = kInactive;
        colors.iconSpecial = kIconSpecial;
        element->SetColors(colors);
        return element;
    }
    // Returns the colours in cell order, so a whole bar can be compared with one list, including
    // the cells that must stay empty.
    static std::vector<Color> CellColors(const CitySurvivorAttributeElementUI& element) {
        std::vector<Color> colors;
        for (const auto& cell : element.PointsBar()->Cells())
            colors.push_back(cell.Get()->color());
        return colors;
    }

    // The database is given this object's address. As a member it outlives the test body, which a
    // local in SetUp would not.
    ColorPaletteSO palette;
};

// Each case fixes the look for one mix of points, special flag and shop flag. In "shop special"
// the two colour sources part: with 1 point the value and icon take the element's kIconSpecial,
// while the filled cell keeps the palette's kSpecial.
TEST_F(SurvivorScreenModulesTest, AttributeElementShowsPointsInTheirPaletteColour) {
    const Color empty = ProgressBarBlockingUI::EMPTY_COLOR;
    const struct {
        const char* what;
        int points;
        bool special;
        bool shopProduct;
        const char* value;
        const char* code;
        Color valueColor;
        Color iconColor;
        bool typePointShown;
        std::vector<Color> cells;
    } cases[] = {
        {"regular",
         2,
         false,
         false,
         "2",
         "N",
         kRegular,
         Color::white(),
         true,
         {kRegular, kRegular, empty, empty, empty, empty}},
        {"special",
         3,
         true,
         false,
         "3",
         "S",
         kSpecial,
         Color::white(),
         true,
         {kSpecial, kSpecial, kSpecial, empty, empty, empty}},
        {"shop special",
         1,
         true,
         true,
         "1",
         "S",
         kIconSpecial,
         kIconSpecial,
         true,
         {kSpecial, empty, empty, empty, empty, empty}},
        {"shop without points",
         0,
         false,
         true,
         "-",
         "N",
         kInactive,
         kInactive,
         false,
         {empty, empty, empty, empty, empty, empty}},
    };
    // A new element is made for each case, so no colour or flag carries over from the case before.
    for (const auto& c : cases) {
        CitySurvivorAttributeElementUI* element = MakeElement(root, c.what);
        // The shop flag is in place before Initialize, because the colours checked next depend on
        // it: zero points in the shop give "-" in the inactive colour and no type point.
        element->SetIsShopProduct(c.shopProduct);
        element->Initialize(c.points, c.special);
        EXPECT_EQ(element->ValueText()->text(), c.value) << c.what;
        EXPECT_EQ(element->ValueText()->color(), c.valueColor) << c.what;
        EXPECT_EQ(element->TypeCodeText()->text(), c.code) << c.what;
        EXPECT_EQ(element->Icon()->color(), c.iconColor) << c.what;
        EXPECT_EQ(element->TypePoint()->gameObject()->activeSelf(), c.typePointShown) << c.what;
        EXPECT_EQ(CellColors(*element), c.cells) << c.what;

        // Clear has to reach the same look from all four starting states. With this flag on, the
        // cleared cells are expected to be black, while value, icon and code turn to the inactive
        // colour.
        element->SetSpecialColorForInactiveBar(true);
        element->Clear();
        EXPECT_EQ(element->ValueText()->text(), "-") << c.what;
        for (const Color shown : {element->ValueText()->color(), element->Icon()->color(),
                                  element->TypeCodeText()->color()})
            EXPECT_EQ(shown, kInactive) << c.what;
        EXPECT_FALSE(element->TypePoint()->gameObject()->activeSelf()) << c.what;
        EXPECT_EQ(CellColors(*element), std::vector<Color>(6, Color::black())) << c.what;
    }
}

// Covers three things in turn: the first display of a survivor, the answer to a rename, and the
// error for points that belong to no attribute.
TEST_F(SurvivorScreenModulesTest, InfoModuleShowsTheSurvivorAndRenamesItOnAcceptOnly) {
    GameObject* go = Child(root, "Info");
    auto* info = go->AddComponent<CitySurvivorInfoDataModuleUI>();
    CitySurvivorInfoDataModuleBase::Parts parts;
    parts.nameText = Label(info, "Name");
    parts.professionText = Label(info, "Profession");
    parts.professionBackground = Child(go, "ProfessionBack")->AddComponent<platform::Image>();
    GameObject* stars = Child(go, "Stars");
    parts.starsBar = stars->AddComponent<ProgressBarBlockingUI>();
    std::vector<platform::Image*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Child(stars, "Star" + std::to_string(i))->AddComponent<platform::Image>());
    parts.starsBar->SetCells(cells);
    // One element per attribute. The survivor below gets points in two of them, so both the filled
    // and the empty display are seen.
    parts.crafting = MakeElement(go, "Crafting");
    parts.military = MakeElement(go, "Military");
    parts.intelligence = MakeElement(go, "Intelligence");
    parts.survival = MakeElement(go, "Survival");
    parts.greenButton = MakeButton(go, "Green");
    parts.redButton = MakeButton(go, "Red");
    info->SetParts(parts);

    CitySurvivorData survivor(7, "survivor-1", Rarity::R3);
    survivor.SetName("Rook");
    survivor.SetProfession(CitySurvivorProfessionTypes::Doctor);
    int32_t total = 0;
    survivor.AddPointsToAttribute(CitySurvivorAttributeTypes::Military, 4, total);
    survivor.AddPointsToAttribute(CitySurvivorAttributeTypes::Survival, 2, total);
    // Hidden beforehand so that the later check proves Initialize shows the button again, and not
    // just that it was active from the start.
    parts.greenButton->gameObject()->SetActive(false);
    // The first two arguments are null: showing the survivor's data has to work without them.
    info->Initialize(nullptr, nullptr, &survivor);

    EXPECT_EQ(parts.nameText->text(), "Rook");
    // The localisation text holds "Doctor", so the capitals expected here are applied for display.
    EXPECT_EQ(parts.professionText->text(), "DOCTOR");
    EXPECT_EQ(parts.professionBackground->color(), kProfession);
    // Cells count from 0, so indices 2 and 3 are the two sides of the edge for R3: the third star
    // is lit and the fourth is empty.
    EXPECT_EQ(cells[2]->color(), Color::white()) << "three stars for R3";
    EXPECT_EQ(cells[3]->color(), ProgressBarBlockingUI::EMPTY_COLOR);
    EXPECT_EQ(parts.military->ValueText()->text(), "4");
    EXPECT_EQ(parts.survival->ValueText()->text(), "2");
    // Attributes that were given no points show "-" and not "0".
    EXPECT_EQ(parts.crafting->ValueText()->text(), "-");
    EXPECT_EQ(parts.intelligence->ValueText()->text(), "-");
    EXPECT_TRUE(parts.greenButton->gameObject()->activeSelf());

    // The first argument is the player's answer. A refusal must leave the stored name alone; an
    // acceptance must change both the survivor's data and the text on screen.
    info->Callback(false, "Ash");
    EXPECT_EQ(survivor.Name(), "Rook");
    info->Callback(true, "Ash");
    EXPECT_EQ(survivor.Name(), "Ash");
    EXPECT_EQ(parts.nameText->text(), "Ash");

    // None has no element to show its point. The capture starts after the point is added, so the
    // error is expected from Initialize.
    CitySurvivorData broken(8, "survivor-2", Rarity::R1);
    broken.AddPointsToAttribute(CitySurvivorAttributeTypes::None, 1, total);
    LogCapture capture;
    info->Initialize(nullptr, nullptr, &broken);
    EXPECT_TRUE(
        capture.Contains(LogType::Error, "[ERROR] CitySurvivorAttributeType can not be NONE."));
}

// Follows the two numbers from no model, through a bare-handed model and added modifiers, to a
// model that has been let go. The displayed text and the values stored in the survivor's data are
// checked side by side.
TEST_F(SurvivorScreenModulesTest, PreviewShowsAttackOnlyWithAWeaponAndArmourAlways) {
    ActorStatSO damageSo;
    damageSo.m_actorStatType = ActorStatTypes::Damage;
    // The maximum is far above the values used here, at most 15, so a limit can't influence the
    // results.
    damageSo.m_maxValue = 1000.0f;
    ActorStatSO armorSo;
    armorSo.m_actorStatType = ActorStatTypes::Armor;
    armorSo.m_maxValue = 1000.0f;
    GameObject* model = GameObject::Create("Model");
    auto* stats = model->AddComponent<ActorStatModule>();
    const std::vector<SerializableActorStats> base = {{&damageSo, 10.0f}, {&armorSo, 3.5f}};
    stats->Initialize(&base, nullptr);
    auto* citySurvivor = model->AddComponent<CitySurvivor>();

    GameObject* go = Child(root, "Preview");
    auto* preview = go->AddComponent<CitySurvivorPreviewModule>();
    preview->SetStatTexts(Label(preview, "Attack"), Label(preview, "Armor"));
    CitySurvivorData survivor(9, "survivor-3", Rarity::R2);
    // With a survivor but no model there are no stats to read, and both texts show "0".
    preview->Initialize(nullptr, &survivor);
    EXPECT_EQ(preview->AttackText()->text(), "0");
    EXPECT_EQ(preview->ArmorText()->text(), "0");

    // The model has a base damage of 10, yet attack stays "0" here, while the armour of 3.5 is
    // shown as it is.
    preview->SetCitySurvivorInstance(citySurvivor);
    EXPECT_EQ(preview->AttackText()->text(), "0") << "bare hands show no attack";
    EXPECT_EQ(preview->ArmorText()->text(), "3.5");
    // The survivor's data keeps whole numbers with the fraction dropped: 3.5 is stored as 3, and
    // further down 5.5 as 5.
    EXPECT_EQ(survivor.CitySurvivorStats().Armor(), 3);
    EXPECT_EQ(survivor.CitySurvivorStats().Attack(), 0);

    // The added damage makes attack appear, and the base counts in it: 10 + 5 = 15. Armour becomes
    // 3.5 + 2 = 5.5.
    stats->AddModifier(
        std::make_shared<ActorStatModifier>(ActorStatTypes::Damage, ActorStatOperators::Add, 5.0f),
        ActorStatModifierType::Default);
    stats->AddModifier(
        std::make_shared<ActorStatModifier>(ActorStatTypes::Armor, ActorStatOperators::Add, 2.0f),
        ActorStatModifierType::Default);
    // A frame runs between the change and the checks, so the stats and the preview have had an
    // update before the texts are read.
    platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(preview->AttackText()->text(), "15");
    EXPECT_EQ(preview->ArmorText()->text(), "5.5");
    EXPECT_EQ(survivor.CitySurvivorStats().Attack(), 15);
    EXPECT_EQ(survivor.CitySurvivorStats().Armor(), 5);

    // Once cleared, the model's changes reach the preview no more.
    preview->ClearCitySurvivorInstance();
    // If the preview still followed the model, armour would now read 6.5.
    stats->AddModifier(
        std::make_shared<ActorStatModifier>(ActorStatTypes::Armor, ActorStatOperators::Add, 1.0f),
        ActorStatModifierType::Default);
    platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(preview->ArmorText()->text(), "5.5");
}

// Two filters are tested: which bag slots are visible at all, and for which touched slot the equip
// button appears.
TEST_F(SurvivorScreenModulesTest, TheBagShowsAndEquipsOnlyItemsOfTheEquipmentSlotTypes) {
    // The slot types decide the outcome: UsableItem is not an equipment slot type for this view,
    // Head is. The definitions are declared before the bag and so are destroyed after it.
    const testing::TestInventoryItemSO food(
        {ItemIds::None, 5, ItemCategories::Consumable, InventorySlotType::UsableItem});
    const testing::TestInventoryItemSO helmet(
        {ItemIds::Tier1Helmet, 1, ItemCategories::Clothes, InventorySlotType::Head});
    // Four slots cover the three situations: food in 0, the helmet in 1, and nothing in 2 and 3.
    Inventory bag(InventoryTypes::Bag, 4, "Bag", 0);
    bag.GetSlot(0)->SetInventoryItemData(
        std::make_shared<InventoryItemData>(&food, 2, Rarity::R1, 1.0f));
    bag.GetSlot(1)->SetInventoryItemData(
        std::make_shared<InventoryItemData>(&helmet, 1, Rarity::R1, 1.0f));

    GameObject* go = Child(root, "Bag");
    auto* view = go->AddComponent<CitySurvivorInventoryUI>();
    // One view per bag slot, in the same order, so the view at index 1 stands for the helmet's
    // slot.
    std::vector<ItemSlotUI*> slots;
    for (int i = 0; i < 4; ++i)
        slots.push_back(Child(go, "Slot" + std::to_string(i))->AddComponent<ItemSlotUI>());
    view->SetSlotViews(slots);
    view->SetButtons(MakeButton(go, "Equip"), MakeButton(go, "Cancel"));
    // Set before Initialize, since the visibility checked right after it depends on this flag. It
    // hides slots with an unsuitable item, not empty ones.
    view->SetHideIncompatibleItems(true);
    view->Initialize(&bag, true);
    EXPECT_FALSE(slots[0]->gameObject()->activeSelf()) << "food is no equipment";
    EXPECT_TRUE(slots[1]->gameObject()->activeSelf());
    EXPECT_TRUE(slots[2]->gameObject()->activeSelf()) << "an empty slot keeps its look";
    EXPECT_TRUE(slots[3]->gameObject()->activeSelf());

    GameObject* equip = view->EquipButtonWidget()->gameObject();
    GameObject* other = Child(root, "Elsewhere");
    // The touches run one after another on the same view. The helmet comes first and shows the
    // button, so the food right after it proves that the button is hidden again. The null touch
    // comes last and leaves no selection for the steps below.
    const struct {
        const char* what;
        ItemSlotUI* touched;
        bool equipShown;
    } touches[] = {
        {"the helmet", slots[1], true},
        {"the food", slots[0], false},
        {"an empty slot", slots[2], false},
        {"a slot of another view", other->AddComponent<ItemSlotUI>(), false},
        {"nothing", nullptr, false},
    };
    for (const auto& t : touches) {
        view->RefreshSelectedItem(t.touched);
        EXPECT_EQ(equip->activeSelf(), t.equipShown) << t.what;
    }
    // Without a selection, or without an owner, nothing moves.
    view->EquipButton();
    // The helmet is still in its slot, so pressing equip with nothing selected took nothing out of
    // the bag.
    EXPECT_FALSE(bag.GetSlot(1)->IsEmpty());
    LogCapture capture;
    // The test never gives the view an owner, so cancelling has nobody to report to and must log
    // the error.
    view->CancelButtonPressed();
    EXPECT_TRUE(capture.Contains(LogType::Error, "[ERROR] You need to set owner."));
}

}  // namespace
}  // namespace game
