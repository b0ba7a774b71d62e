// The inventory screen's widgets and controller over small inventories of
// their own: drops and double taps move stacks, the action buttons use,
// equip, split and discard, views follow their inventory, the chest view
// renames and recolours, and the point bar fills its cells.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/IInventoryUser.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryFeedback.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventoryTestSupport.h"
#include "items/transactions/ResourcesButton.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "player/Survivor.h"
#include "screens/InventoryButtonsController.h"
#include "screens/InventoryController.h"
#include "screens/InventoryUI.h"
#include "screens/ItemSlotUI.h"
#include "screens/ProgressBarBlockingUI.h"
#include "screens/SurvivorInventoryWindow.h"
#include "screens/WeaponDurabilityBar.h"

namespace game {
namespace {

using platform::GameObject;
using Contents = std::vector<std::pair<ItemIds, int>>;

// Records what the inventory model tells the survivor's side.
class RecordingUser : public IInventoryUser {
public:
    bool CanUseItem(const InventoryItemData* /*newItem*/, std::string& error,
                    const InventoryItemSO* /*oldItem*/, bool /*ignoreMaxHealth*/) override {
        error.clear();
        return true;
    }
    bool CanRemoveItem(const InventoryItemData* /*item*/) override { return canRemove; }
    void UseItem(InventorySlot* slot, bool autoApply, bool /*forceApply*/) override {
        used.emplace_back(slot->InventoryItem()->Id(), autoApply);
    }
    void RemoveItem(InventoryItemData* /*item*/, bool /*isSwitch*/, int slotIndex) override {
        removed.push_back(slotIndex);
    }

    bool canRemove = true;
    std::vector<std::pair<ItemIds, bool>> used;
    std::vector<int> removed;
};

class InventoryScreensTest : public testing::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        controller = GameObject::Create("Controller")->AddComponent<InventoryController>();
        equipment->SetViewer(&user);
        bag.SetViewer(&user);
        InventoryFeedback::InventoryUIRefreshRequested.Subscribe(this, [this] { ++refreshes; });
    }
    void TearDown() override {
        InventoryFeedback::InventoryUIRefreshRequested.Unsubscribe(this);
        InventoryTest::TearDown();
    }

    static void Put(Inventory& inventory, int index, const InventoryItemSO* item, int quantity) {
        inventory.AddItem(index, InventorySlot(InventorySlotType::All, item, quantity,
                                               item->Rarity(), 1.0f, nullptr));
    }
    static Contents Of(const Inventory& inventory) {
        Contents result;
        for (const auto& slot : inventory.GetSlots())
            result.emplace_back(slot->IsEmpty() ? ItemIds::None : slot->InventoryItem()->Id(),
                                slot->IsEmpty() ? 0 : slot->Quantity());
        return result;
    }
    static ItemSlotUI* SlotView(Inventory& inventory, int index) {
        auto* view = GameObject::Create("Slot")->AddComponent<ItemSlotUI>();
        view->Initialize(inventory, index);
        return view;
    }
    static void Drop(ItemSlotUI* dragged, ItemSlotUI* target) {
        platform::PointerEventData drag;
        drag.pointerDrag = dragged->gameObject();
        dragged->OnDrag(drag);
        target->OnDrop(drag);
    }
    static void Tap(ItemSlotUI* slot) {
        platform::PointerEventData tap;
        slot->OnPointerClick(tap);
    }

    const InventoryItemSO* rope = Make({.id = ItemIds::Rope, .maxStack = 10});
    const InventoryItemSO* cloth = Make({.id = ItemIds::Cloth, .maxStack = 5});
    const InventoryItemSO* axe = Make({.id = ItemIds::MeleeSlashTwohandFireAxe,
                                       .category = ItemCategories::Weapon,
                                       .slotType = InventorySlotType::MainWeapon});
    RecordingUser user;
    std::unique_ptr<Inventory> equipment = Inventory::EmptyEquipmentInventory();
    Inventory bag{InventoryTypes::Bag, 3, "bag", 0};
    Inventory chest{InventoryTypes::Chest, 2, "", 2};
    InventoryController* controller = nullptr;
    int refreshes = 0;
};

TEST_F(InventoryScreensTest, DropsMoveMergeAndExchangeBetweenTheRoutedInventoriesOnly) {
    Inventory elsewhere{InventoryTypes::Chest, 1, "elsewhere", 0};
    Put(bag, 0, rope, 4);
    Put(bag, 1, rope, 8);
    Put(chest, 0, cloth, 2);
    Put(elsewhere, 0, cloth, 1);
    controller->SetInventories(&bag, &chest);

    Drop(SlotView(elsewhere, 0), SlotView(bag, 2));
    EXPECT_EQ(Of(elsewhere), (Contents{{ItemIds::Cloth, 1}})) << "not routed";
    EXPECT_EQ(refreshes, 0);

    Drop(SlotView(bag, 0), SlotView(chest, 1));  // into an empty slot
    EXPECT_EQ(Of(chest), (Contents{{ItemIds::Cloth, 2}, {ItemIds::Rope, 4}}));
    Drop(SlotView(chest, 1), SlotView(bag, 1));  // onto the same item: fills to 10
    EXPECT_EQ(Of(bag), (Contents{{ItemIds::None, 0}, {ItemIds::Rope, 10}, {ItemIds::None, 0}}));
    EXPECT_EQ(Of(chest), (Contents{{ItemIds::Cloth, 2}, {ItemIds::Rope, 2}}));
    Drop(SlotView(chest, 0), SlotView(bag, 1));  // onto another item: exchanged
    EXPECT_EQ(Of(bag), (Contents{{ItemIds::None, 0}, {ItemIds::Cloth, 2}, {ItemIds::None, 0}}));
    EXPECT_EQ(Of(chest), (Contents{{ItemIds::Rope, 10}, {ItemIds::Rope, 2}}));
    EXPECT_EQ(refreshes, 3) << "every move redraws the views and marks the save";

    // A screen's own logic takes the drop instead.
    int custom = 0;
    controller->SetCustomLogic([&](ItemSlotUI&, ItemSlotUI&) { return ++custom > 0; });
    Drop(SlotView(chest, 1), SlotView(bag, 0));
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(Of(chest)[1], (std::pair{ItemIds::Rope, 2}));
    controller->SetInventories(&bag, &chest);
    Drop(SlotView(chest, 1), SlotView(bag, 0));
    EXPECT_EQ(custom, 1) << "SetInventories clears the custom logic";
    EXPECT_EQ(Of(bag)[0], (std::pair{ItemIds::Rope, 2}));
}

TEST_F(InventoryScreensTest, ADoubleTapSendsTheStackToTheOtherInventory) {
    Put(chest, 0, rope, 3);
    Put(bag, 2, rope, 9);
    controller->SetInventories(&bag, &chest);
    std::vector<ItemSlotUI*> touched;
    std::vector<ItemSlotUI*> doubleTouched;
    controller->OnTouchItem.Subscribe(this, [&](ItemSlotUI* slot) { touched.push_back(slot); });
    controller->OnDoubleTouchItem.Subscribe(
        this, [&](ItemSlotUI* slot) { doubleTouched.push_back(slot); });

    ItemSlotUI* view = SlotView(chest, 0);
    Tap(view);
    EXPECT_EQ(controller->Selected(), view);
    EXPECT_TRUE(view->IsSelected());
    platform::Engine::RunFrame(ItemSlotUI::TIME_TO_GET_DOUBLE_TAP + 0.1f);
    Tap(view);
    EXPECT_TRUE(doubleTouched.empty()) << "too slow for a double tap";
    Tap(view);
    EXPECT_EQ(touched.size(), 3u);
    ASSERT_EQ(doubleTouched, (std::vector<ItemSlotUI*>{view}));
    // Merged into the partial stack first, the rest into a free slot.
    EXPECT_EQ(Of(bag), (Contents{{ItemIds::Rope, 2}, {ItemIds::None, 0}, {ItemIds::Rope, 10}}));
    EXPECT_TRUE(chest.IsEmpty());

    ItemSlotUI* other = SlotView(bag, 2);
    Tap(other);
    EXPECT_FALSE(view->IsSelected()) << "one selection at a time";
    EXPECT_TRUE(other->IsSelected());
}

TEST_F(InventoryScreensTest, TheButtonsEquipUseSplitAndDiscardTheSelectedStack) {
    auto* go = GameObject::Create("Buttons");
    auto* buttons = go->AddComponent<InventoryButtonsController>();
    auto* equip = GameObject::Create("Equip")->AddComponent<VantorButton>();
    auto* split = GameObject::Create("Split")->AddComponent<VantorButton>();
    auto* discard = GameObject::Create("Discard")->AddComponent<VantorButton>();
    auto* use = GameObject::Create("Use")->AddComponent<VantorButton>();
    buttons->SetButtons(use, equip, split, discard);
    buttons->Initialize(&bag, equipment.get(), nullptr, &user);
    controller->SetInventories(&bag, nullptr);
    controller->SetEquipment(equipment.get());
    Put(bag, 0, axe, 1);
    Put(bag, 1, rope, 7);
    auto click = [](VantorButton* button) { button->OnClickEvent.Invoke(button->gameObject()); };

    int main = -1;
    ASSERT_TRUE(equipment->GetSlot(InventorySlotType::MainWeapon, main));
    Tap(SlotView(bag, 0));
    click(equip);
    EXPECT_EQ(equipment->GetSlot(main)->InventoryItem(), axe);
    EXPECT_TRUE(bag.GetSlot(0)->IsEmpty());
    EXPECT_EQ(user.used, (std::vector<std::pair<ItemIds, bool>>{{axe->Id(), true}}))
        << "the equipment slot applies the weapon";

    Tap(SlotView(bag, 1));
    click(equip);
    EXPECT_EQ(bag.GetSlot(1)->Quantity(), 7) << "rope has no equipment slot";
    click(split);
    EXPECT_EQ(Of(bag), (Contents{{ItemIds::Rope, 3}, {ItemIds::Rope, 4}, {ItemIds::None, 0}}));
    click(use);
    EXPECT_EQ(user.used.back(), (std::pair{ItemIds::Rope, false}));
    click(discard);
    EXPECT_EQ(Of(bag), (Contents{{ItemIds::Rope, 3}, {ItemIds::None, 0}, {ItemIds::None, 0}}));

    // An equipped stack leaves only when the user lets it go.
    Tap(SlotView(*equipment, main));
    user.canRemove = false;
    click(discard);
    EXPECT_EQ(equipment->GetSlot(main)->InventoryItem(), axe);
    user.canRemove = true;
    click(equip);  // from the equipment back into the bag
    EXPECT_TRUE(equipment->GetSlot(main)->IsEmpty());
    EXPECT_EQ(bag.GetItemCount(axe->Id()), 1);
    EXPECT_EQ(user.removed, (std::vector<int>{main}));

    // Split refuses a single item and a full inventory.
    Put(bag, 2, rope, 2);
    EXPECT_FALSE(buttons->Split(*bag.GetSlot(0))) << "no free slot";
    EXPECT_FALSE(buttons->Split(*bag.GetSlot(1))) << "a single axe";
}

TEST_F(InventoryScreensTest, AViewBindsOneSlotWidgetPerSlotAndFollowsRefreshes) {
    WriteFile("templates/TestItemSlot.json", R"({ "name": "TestItemSlot", "components": [
        { "type": "RectTransform" }, { "type": "ItemSlotUI", "m_quantityText": "Count" } ],
      "children": [ { "name": "Count", "components": [ { "type": "Text" } ] } ] })");
    GameObject* go = GameObject::Create("BagView");
    go->SetActive(false);
    auto* view = go->AddComponent<InventoryUI>();
    view->SetSlotTemplate("TestItemSlot");
    go->SetActive(true);
    Put(bag, 1, rope, 6);
    view->Initialize(&bag, true);
    ASSERT_EQ(view->SlotViews().size(), 3u);
    EXPECT_TRUE(view->IsMainInventory());
    ItemSlotUI* second = view->SlotView(1);
    ASSERT_NE(second->QuantityText(), nullptr);
    EXPECT_EQ(second->QuantityText()->text(), "6");
    EXPECT_EQ(second->GetInventory(), &bag);
    EXPECT_EQ(second->Index(), 1);

    bag.RemoveSlotsToInventory(1);
    bag.GetSlot(1)->SetQuantity(9);
    InventoryUI::RefreshInventoryUI();
    EXPECT_EQ(view->SlotViews().size(), 2u);
    EXPECT_EQ(second->QuantityText()->text(), "9");

    go->SetActive(false);
    bag.GetSlot(1)->SetQuantity(2);
    InventoryUI::RefreshInventoryUI();
    EXPECT_EQ(second->QuantityText()->text(), "9") << "a closed view is not redrawn";
}

TEST_F(InventoryScreensTest, AChestViewShowsItsNameAndColourAndStoresTheAcceptedOnes) {
    // The chest window's swatch i shows the palette's chest colour i - 1: the
    // view wears that one for colour index i.
    ColorPaletteSO palette;
    palette.m_chestColorsPalette = {platform::Color(1, 0, 0), platform::Color(0, 1, 0),
                                    platform::Color(0, 0, 1), platform::Color(1, 1, 0)};
    StartDatabase();
    ItemDatabase::Instance()->SetGameColors(&palette);
    GameObject* go = GameObject::Create("ChestView");
    auto* view = go->AddComponent<InventoryUI>();
    auto* name = GameObject::Create("Name")->AddComponent<platform::Text>();
    auto* logo = GameObject::Create("Logo")->AddComponent<platform::Image>();
    auto* button = GameObject::Create("Edit")->AddComponent<VantorButton>();
    view->SetParts(name, logo, button);
    view->Initialize(&chest, false);
    EXPECT_FALSE(name->text().empty()) << "an unnamed chest shows the localized default";
    EXPECT_EQ(view->ShownName(), name->text());
    EXPECT_EQ(logo->color(), platform::Color(0, 1, 0));
    EXPECT_TRUE(button->gameObject()->activeSelf());

    view->NameAndColorAccepted(false, "Tools", 4);
    EXPECT_EQ(chest.InventoryName(), "");
    EXPECT_EQ(refreshes, 0);
    view->NameAndColorAccepted(true, "Tools", 4);
    EXPECT_EQ(chest.InventoryName(), "Tools");
    EXPECT_EQ(chest.ColorIndex(), 4);
    EXPECT_EQ(name->text(), "Tools");
    EXPECT_EQ(name->color(), platform::Color(1, 1, 0));
    EXPECT_EQ(refreshes, 1) << "the save is marked changed";
    EXPECT_FALSE(view->OpenNameAndColorPopUp()) << "no game UI, no pop-up";

    view->Initialize(&bag, true);
    EXPECT_FALSE(button->gameObject()->activeSelf()) << "only a chest is renamed";
    view->NameAndColorAccepted(true, "Mine", 1);
    EXPECT_EQ(bag.InventoryName(), "bag");
}

TEST_F(InventoryScreensTest, ASlotWidgetShowsQuantityRarityAndWearOnlyWhereTheyApply) {
    const InventoryItemSO* knife = Make({.id = ItemIds::MeleeSlashOnehandToolMetalAxe,
                                         .category = ItemCategories::Tool,
                                         .slotType = InventorySlotType::MainWeapon});
    Put(bag, 0, rope, 1);
    Put(bag, 1, knife, 1);
    auto* view = GameObject::Create("Slot")->AddComponent<ItemSlotUI>();
    auto* icon = GameObject::Create("Icon")->AddComponent<platform::Image>();
    auto* count = GameObject::Create("Count")->AddComponent<platform::Text>();
    auto* bar = GameObject::Create("Wear")->AddComponent<WeaponDurabilityBar>();
    view->SetParts(icon, count, nullptr, nullptr, bar);

    view->Initialize(bag, 0);
    EXPECT_EQ(count->text(), "") << "a single item shows no count";
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "rope has no wear";
    view->Initialize(bag, 1);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_EQ(bar->Item(), bag.GetSlot(1)->InventoryItemData().get());
    view->Initialize(bag, 2);
    EXPECT_TRUE(view->IsEmpty());
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    view->Initialize(bag, 9);
    EXPECT_EQ(view->GetInventory(), nullptr) << "no slot beyond the inventory's";
    EXPECT_EQ(view->Index(), -1);
}

TEST_F(InventoryScreensTest, ThePointBarFillsRegularThenSpecialCells) {
    auto* bar = GameObject::Create("Bar")->AddComponent<ProgressBarBlockingUI>();
    std::vector<platform::Image*> cells;
    for (int i = 0; i < 5; ++i) {
        GameObject* cell = GameObject::Create("Cell");
        cell->transform()->SetParent(bar->transform(), false);
        cells.push_back(cell->AddComponent<platform::Image>());
    }
    const platform::Color regular = platform::Color::green();
    const platform::Color special = platform::Color::red();
    const platform::Color empty = ProgressBarBlockingUI::EMPTY_COLOR;
    bar->Initialize(regular, special);
    const struct {
        int points;
        int special;
        std::vector<platform::Color> expected;
    } cases[] = {
        {2, 1, {regular, regular, special, empty, empty}},
        {0, 0, {empty, empty, empty, empty, empty}},
        {0, 2, {special, special, empty, empty, empty}},
        {4, 3, {regular, regular, regular, regular, special}},
        {-1, 1, {special, empty, empty, empty, empty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + "+" + std::to_string(c.special));
        bar->SetPoints(c.points, c.special);
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i]->color(), c.expected[i]) << "cell " << i;
    }
}

TEST_F(InventoryScreensTest, ACostButtonShowsItsFirstCostAndKeepsThemAll) {
    auto* button = GameObject::Create("Cost")->AddComponent<ResourcesButton>();
    auto* count = GameObject::Create("Count")->AddComponent<platform::Text>();
    button->SetQuantityText(count);
    const std::vector<ItemAndQuantity> costs = {{rope, 3}, {cloth, 2}};
    button->Initialize(costs);
    EXPECT_EQ(count->text(), "3");
    EXPECT_EQ(button->Resources().size(), 2u);
    button->Initialize(std::span<const ItemAndQuantity>());
    EXPECT_EQ(count->text(), "");
    EXPECT_TRUE(button->Resources().empty());
}

TEST_F(InventoryScreensTest, TheSurvivorInventoryWindowRefusesToOpenWithoutItsSurvivor) {
    GameObject* go = GameObject::Create("Inventory");
    go->SetActive(false);
    auto* window = go->AddComponent<SurvivorInventoryWindow>();
    EXPECT_EQ(window->WindowType(), WindowTypes::SurvivalInventory);
    for (bool withKey : {false, true}) {
        auto parameters = MakeWindowParameters();
        if (withKey)
            parameters->Set(SurvivorInventoryWindow::SURVIVOR, static_cast<Survivor*>(nullptr));
        platform::LogCapture log;
        EXPECT_FALSE(window->Initialize(WindowOpenModes::Single, parameters));
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Can't get Survivor."));
        EXPECT_EQ(window->GetSurvivor(), nullptr);
    }
}

}  // namespace
}  // namespace game
