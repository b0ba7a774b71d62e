/*
 * Drives the loot window through its public calls and checks where the items end up. A shared
 * fixture gives a survivor a small bag and an equipment inventory, and holds a chest and a body to
 * loot. Tests pack these into window parameters, call Initialize, and then act through buttons,
 * direct calls or simulated drops. Open is called as well where the test presses a button or looks
 * at the grids. Results are read from the inventories themselves, so a move counts only if the
 * slots changed.
 */
#include "screens/InventoryLootWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayer.h"
#include "screens/InventoryController.h"
#include "screens/InventoryUI.h"
#include "screens/ItemSlotUI.h"
#include "ui/widgets/VantorButton.h"

namespace game {
namespace {

using platform::GameObject;

class InventoryLootWindowTest : public testing::InventoryTest {
protected:
    // The window sits on an inactive object, so it starts hidden until a test opens it. The
    // survivor gets only plain pointers to the bag and the equipment, which the fixture keeps
    // owning.
    void SetUp() override {
        InventoryTest::SetUp();
        player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->InventoryPool().AddInventory(&bag);
        player->SetEquipment(equipment.get());
        GameObject* go = GameObject::Create("Loot");
        go->SetActive(false);
        window = go->AddComponent<InventoryLootWindow>();
    }
    // Unhooks both inventories while they still exist: they are members of the fixture and are
    // destroyed after TearDown returns. The base clean-up comes last because the survivor is still
    // used here.
    void TearDown() override {
        player->SetEquipment(nullptr);
        player->InventoryPool().RemoveInventory(&bag);
        InventoryTest::TearDown();
    }

    // Builds a full set of opening parameters except GAMEOBJECT_SOURCE, which a test adds itself.
    // Entries of the list may be null or repeated.
    WindowParametersPtr Table(std::vector<Inventory*> inventories) {
        auto parameters = MakeWindowParameters();
        parameters->Set(InventoryLootWindow::SURVIVOR, player);
        parameters->Set(InventoryLootWindow::INVENTORIES, std::move(inventories));
        parameters->Set(InventoryLootWindow::LOOT_IMAGE, std::string_view("icons/Chest"));
        parameters->Set(InventoryLootWindow::LOOT_WINDOW_TITLE_KEY,
                        std::string_view("CHEST_MANAGEMENT_WINDOW_TITLE"));
        parameters->Set(InventoryLootWindow::ANALYTIC_OPENER_VALUE, std::string_view("CHEST"));
        return parameters;
    }
    // Writes the stack straight into the slot, with no search for room or merging, so a test
    // starts from exactly the layout it names.
    static void Put(Inventory& inventory, int index, const InventoryItemSO* item, int quantity) {
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(item, quantity, Rarity::R1, 1.0f));
    }
    // Gives one pair per slot in slot order, with an empty slot as {None, 0}. Comparing the result
    // therefore checks positions as well as amounts: a body holding one plank in its second slot
    // reads {None, 0}, {Cloth, 1}.
    static std::vector<std::pair<ItemIds, int>> Contents(const Inventory& inventory) {
        std::vector<std::pair<ItemIds, int>> result;
        for (const auto& slot : inventory.GetSlots())
            result.emplace_back(slot->IsEmpty() ? ItemIds::None : slot->InventoryItem()->Id(),
                                slot->IsEmpty() ? 0 : slot->Quantity());
        return result;
    }

    // The limit of 10 per stack decides how ropes split and merge in the tests below.
    const InventoryItemSO* rope = Make({.id = ItemIds::Rope, .maxStack = 10});
    const InventoryItemSO* plank =
        Make({.id = ItemIds::Cloth, .slotType = InventorySlotType::None});
    std::unique_ptr<Inventory> equipment = Inventory::EmptyEquipmentInventory();
    // The number after the type is the slot count: two in the bag, three in the chest, two on the
    // body.
    Inventory bag{InventoryTypes::Bag, 2, "bag", 0};
    Inventory chest{InventoryTypes::Chest, 3, "chest", 0};
    Inventory body{InventoryTypes::Enemy, 2, "body", 0};
    SurvivorPlayer* player = nullptr;
    InventoryLootWindow* window = nullptr;
};

TEST_F(InventoryLootWindowTest, WithoutTheSurvivorTheWindowRefusesToOpen) {
    struct Case {
        const char* name;
        bool withKey;
        bool nullValue;
    };
    // The survivor can be lacking in two ways: the key is absent, or it is present and holds a
    // null pointer. Both must end in the same refusal.
    const Case cases[] = {{"no key", false, false}, {"null survivor", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parameters = MakeWindowParameters();
        parameters->Set(InventoryLootWindow::INVENTORIES, std::vector<Inventory*>{&chest});
        if (c.withKey)
            parameters->Set(InventoryLootWindow::SURVIVOR, static_cast<SurvivorPlayer*>(nullptr));
        // A new capture for each case, so an error logged by the first can't satisfy the second.
        platform::LogCapture log;
        EXPECT_FALSE(window->Initialize(WindowOpenModes::Single, parameters));
        EXPECT_TRUE(log.Contains("[ERROR] Can't get Survivor."));
        EXPECT_EQ(window->Player(), nullptr);
        // The chest was in the parameters, yet a refused window must not hold on to it.
        EXPECT_TRUE(window->Inventories().empty());
    }
}

TEST_F(InventoryLootWindowTest, ReadsItsTableAndShowsTheBagBesideOneGridPerInventory) {
    auto* title = GameObject::Create("Title")->AddComponent<platform::Text>();
    auto* image = GameObject::Create("Image")->AddComponent<platform::Image>();
    window->SetParts(title, image, nullptr);
    GameObject* source = GameObject::Create("Chest");
    // Four entries must shrink to two: the null is skipped and the second chest is dropped, while
    // the order of first appearance stays.
    auto parameters = Table({&chest, nullptr, &body, &chest});
    parameters->Set(InventoryLootWindow::GAMEOBJECT_SOURCE, source);
    ASSERT_TRUE(window->Initialize(WindowOpenModes::Single, parameters));
    // Bag and equipment are not in the parameters; the window has to get them from the survivor.
    EXPECT_EQ(window->Bag(), &bag);
    EXPECT_EQ(window->Equipment(), equipment.get());
    EXPECT_EQ(window->Inventories(), (std::vector<Inventory*>{&chest, &body}));
    EXPECT_EQ(window->AnalyticOpener(), "CHEST");
    EXPECT_EQ(window->SourceObject(), source);
    EXPECT_EQ(image->sprite(), "icons/Chest");
    EXPECT_FALSE(title->text().empty());
}

// The bag starts with 8 ropes in one of its two slots. Of the chest's 5 ropes, 2 fill that stack
// to 10 and 3 take the second slot. Nothing is left for the plank, which must stay in its own slot
// on the body.
TEST_F(InventoryLootWindowTest, TakeAllIntoANearlyFullBagLeavesWhatFindsNoRoom) {
    auto* takeAll = GameObject::Create("TakeAll")->AddComponent<VantorButton>();
    window->SetParts(nullptr, nullptr, takeAll);
    Put(bag, 0, rope, 8);
    Put(chest, 0, rope, 5);
    Put(body, 1, plank, 1);
    ASSERT_TRUE(window->Initialize(WindowOpenModes::Single, Table({&chest, &body})));
    window->Open(false);
    takeAll->OnClickEvent.Invoke(takeAll->gameObject());

    using C = std::vector<std::pair<ItemIds, int>>;
    EXPECT_EQ(Contents(bag), (C{{ItemIds::Rope, 10}, {ItemIds::Rope, 3}}));
    EXPECT_TRUE(chest.IsEmpty());
    EXPECT_EQ(Contents(body), (C{{ItemIds::None, 0}, {ItemIds::Cloth, 1}})) << "the bag is full";

    // Closed, the button no longer takes anything.
    window->Close(WindowCloseModes::CloseButton);
    // Makes room in the bag first, so the plank staying behind shows that the closed window
    // ignores the press, not that space is short.
    bag.DeleteItem(1);
    takeAll->OnClickEvent.Invoke(takeAll->gameObject());
    EXPECT_EQ(body.GetFilledSlotCount(), 1);
}

TEST_F(InventoryLootWindowTest, CollectAllEmptiesOnlyItsOwnGrid) {
    Put(chest, 0, rope, 2);
    Put(body, 0, rope, 3);
    ASSERT_TRUE(window->Initialize(WindowOpenModes::Single, Table({&chest, &body})));
    window->CollectAll(1);
    // Only grids 0 and 1 exist, so this call must change nothing; the counts below would show it.
    window->CollectAll(7);  // no such grid
    EXPECT_EQ(chest.GetItemCount(ItemIds::Rope), 2);
    EXPECT_TRUE(body.IsEmpty());
    EXPECT_EQ(bag.GetItemCount(ItemIds::Rope), 3);
}

TEST_F(InventoryLootWindowTest, DragMovesBetweenShownInventoriesOnly) {
    // One inventory is never given to the window, the other is shown but turned to refuse items.
    // They test two separate grounds for refusal.
    Inventory elsewhere{InventoryTypes::Chest, 2, "elsewhere", 0};
    Inventory oneTime{InventoryTypes::Chest, 2, "special", 0};
    oneTime.ToggleAcceptItems(false);
    Put(chest, 0, rope, 4);
    Put(bag, 1, rope, 3);
    ASSERT_TRUE(window->Initialize(WindowOpenModes::Single, Table({&chest, &oneTime})));

    // The refused moves must leave their sources whole, since the later amounts of 4 and 7 count
    // on it.
    EXPECT_FALSE(window->MoveItem(chest, 0, elsewhere, 0)) << "not in the window";
    EXPECT_FALSE(window->MoveItem(bag, 1, oneTime, 0)) << "refuses items";
    EXPECT_FALSE(window->MoveItem(chest, 2, bag, 0)) << "nothing to move";
    ASSERT_TRUE(window->MoveItem(chest, 0, bag, 0));
    EXPECT_TRUE(chest.IsEmpty());
    EXPECT_EQ(bag.GetSlot(0)->Quantity(), 4);
    // Source and target are the same inventory here. The 3 ropes join the 4, and 7 fits under the
    // limit of 10, so the source slot ends empty.
    ASSERT_TRUE(window->MoveItem(bag, 1, bag, 0)) << "merge onto the same item";
    EXPECT_EQ(bag.GetSlot(0)->Quantity(), 7);
    EXPECT_TRUE(bag.GetSlot(1)->IsEmpty());
}

TEST_F(InventoryLootWindowTest, ShowsOneGridPerInventoryWithItsCollectAllAndTakesDropsOnAnyGrid) {
    // The grid names its slot template and its collect button by text, so these names must match
    // the slot file and the child object.
    WriteFile("templates/TestGrid.json", R"({ "name": "TestGrid", "components": [
        { "type": "RectTransform" }, { "type": "InventoryUI", "m_slotTemplate": "TestSlot",
          "m_collectAllButton": "CollectAll" } ],
      "children": [ { "name": "CollectAll", "components": [ { "type": "Button" },
                                                           { "type": "VantorButton" } ] } ] })");
    WriteFile("templates/TestSlot.json",
              R"({ "name": "TestSlot", "components": [ { "type": "ItemSlotUI" } ] })");
    // The controller is never handed to the window, yet opening must give it the bag and closing
    // must take it away.
    auto* controller = GameObject::Create("Controller")->AddComponent<InventoryController>();
    auto* bagView = GameObject::Create("Bag")->AddComponent<InventoryUI>();
    bagView->SetSlotTemplate("TestSlot");
    // Only the bag's view is supplied; the loot grids have to be made from the template, one per
    // inventory.
    window->SetViews(bagView, nullptr, {});
    window->SetGridTemplate("TestGrid");
    Put(chest, 0, rope, 2);
    Put(body, 0, rope, 3);
    ASSERT_TRUE(window->Initialize(WindowOpenModes::Single, Table({&chest, &body})));
    window->Open(false);

    ASSERT_EQ(window->Grids().size(), 2u);
    EXPECT_EQ(window->Grids()[1]->GetInventory(), &body);
    EXPECT_EQ(window->Grids()[1]->SlotViews().size(), 2u);
    EXPECT_EQ(bagView->SlotViews().size(), 2u);
    EXPECT_EQ(controller->MainInventory(), &bag);

    // A drop from the second grid onto the first: both are the window's.
    platform::PointerEventData drag;
    // The dragged slot is named in the event and the drop is called directly on the target. The
    // body's 3 ropes then merge with the chest's 2.
    drag.pointerDrag = window->Grids()[1]->SlotView(0)->gameObject();
    window->Grids()[0]->SlotView(0)->OnDrop(drag);
    using C = std::vector<std::pair<ItemIds, int>>;
    EXPECT_EQ(Contents(chest), (C{{ItemIds::Rope, 5}, {ItemIds::None, 0}, {ItemIds::None, 0}}));
    EXPECT_TRUE(body.IsEmpty());

    VantorButton* collect = window->Grids()[0]->CollectAllButton();
    ASSERT_NE(collect, nullptr);
    collect->OnClickEvent.Invoke(collect->gameObject());
    EXPECT_TRUE(chest.IsEmpty());
    EXPECT_EQ(bag.GetItemCount(ItemIds::Rope), 5);
    EXPECT_EQ(bagView->SlotView(0)->GetSlot()->Quantity(), 5);

    window->Close(WindowCloseModes::CloseButton);
    EXPECT_EQ(controller->MainInventory(), nullptr) << "the controller lets go of the bag";
    // The grid object outlives the closing but no longer points at the chest.
    EXPECT_EQ(window->Grids()[0]->GetInventory(), nullptr);
}

}  // namespace
}  // namespace game
