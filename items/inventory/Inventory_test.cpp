/*
 * Checks the slot container through its public calls: a test builds an inventory, places stacks by
 * slot index, runs an operation and compares quantities, flags, return values or raised events.
 * The items are fixture members, made in the constructor, so they exist when SetUp starts the
 * database. Raised events land in one vector shared by a whole test, so what earlier loop cases
 * left there matters. The sorting tests write a layout as a string with one character per slot.
 */
#include "items/inventory/Inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/CityItemSO.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/log/Debug.h"

using namespace game;
using game::testing::InventoryTest;

namespace {

struct Change {
    InventoryChangedReasons reason;
    InventorySlot* slot;
};

class InventoryContainerTest : public InventoryTest {
protected:
    // Maximums of 5 and 10 lie on either side of the point where the extra stack size starts to
    // count: the bonus tests see cloth stay at 5 and rope rise above 10.
    const InventoryItemSO* cloth = Make({.id = ItemIds::Cloth, .maxStack = 5});
    const InventoryItemSO* rope = Make({.id = ItemIds::Rope, .maxStack = 10});
    const InventoryItemSO* helmet =
        Make({.id = ItemIds::Tier1Helmet, .slotType = InventorySlotType::Head});
    const InventoryItemSO* fireAxe = Make({.id = ItemIds::MeleeSlashTwohandFireAxe,
                                           .category = ItemCategories::Weapon,
                                           .slotType = InventorySlotType::MainWeapon});

    void SetUp() override {
        InventoryTest::SetUp();
        StartDatabase();
    }
    // Fills slot `index` with a new stack.
    static void Put(Inventory& inventory, int index, const InventoryItemSO* item, int quantity) {
        InventorySlot* slot = inventory.GetSlot(index);
        // Writes the stack straight into the slot; this helper checks neither slot type nor
        // maximum. Tests rely on that for over-full stacks, such as 9 cloth against a maximum of
        // 5, and for an axe in a head slot.
        slot->SetInventoryItemData(
            std::make_shared<InventoryItemData>(item, quantity, Rarity::R1, 1.0f));
    }
    static std::vector<int> Quantities(const Inventory& inventory) {
        std::vector<int> result;
        for (const auto& slot : inventory.GetSlots())
            result.push_back(slot->IsEmpty() ? 0 : slot->Quantity());
        return result;
    }
    std::vector<Change> changes;
    // Callers keep the returned connection in a local declared after the inventory, so it is
    // destroyed first. The vector is not cleared here: tests that connect in a loop clear it
    // themselves or expect no events at all.
    platform::ScopedConnection Record(Inventory& inventory) {
        return inventory.InventoryChanged.Connect(
            [this](InventoryChangedReasons reason, InventorySlot* slot) {
                changes.push_back({reason, slot});
            });
    }
};

TEST_F(InventoryContainerTest, StandardEquipmentLayoutsMatchTheirTables) {
    auto equipment = Inventory::EmptyEquipmentInventory();
    // The values are type bits. 132 is 128 + 4, so slot 2 answers to two types: the look-up test
    // further down finds it for MainWeapon and also for UsableItem.
    const int types[] = {8, 128, 132, 16, 64, 32, 256, 1};
    const char* tags[] = {"", "MainItem", "SecondaryItem", "", "", "", "", ""};
    ASSERT_EQ(equipment->SlotCount(), 8);
    EXPECT_EQ(equipment->InventoryType(), InventoryTypes::Equipment);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ToBits(equipment->GetSlot(i)->SlotType()), types[i]) << i;
        EXPECT_EQ(equipment->GetSlot(i)->SlotTag(), tags[i]) << i;
        EXPECT_EQ(equipment->GetSlot(i)->AutoApply(), i != 7) << i;
        EXPECT_EQ(equipment->GetSlot(i)->GetParentInventory(), equipment.get()) << i;
    }
    auto city = Inventory::EmptyEquipmentCitySurvivorInventory();
    const int cityTypes[] = {128, 16, 8, 64, 32};
    ASSERT_EQ(city->SlotCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ToBits(city->GetSlot(i)->SlotType()), cityTypes[i]) << i;
    EXPECT_EQ(city->GetSlot(0)->SlotTag(), "MainItem");
}

TEST_F(InventoryContainerTest, GrownSlotsAreAllTypedEmptyAndKeepExistingObjects) {
    Inventory inventory(InventoryTypes::Bag, 2, "bag", 0);
    InventorySlot* first = inventory.GetSlot(0);
    // The sign of the count is ignored: -3 adds three slots to the two that exist, which gives
    // five. The new ones remember rope as their source.
    inventory.AddSlotsToInventoryWithSlotsOwner(rope, -3);
    ASSERT_EQ(inventory.SlotCount(), 5);
    // Growing must keep the existing slot objects where they are, since code such as this test
    // holds raw pointers to them.
    EXPECT_EQ(inventory.GetSlot(0), first);
    EXPECT_EQ(inventory.GetSlot(1)->Source(), nullptr);
    for (int i = 2; i < 5; ++i) {
        const InventorySlot* slot = inventory.GetSlot(i);
        EXPECT_EQ(slot->SlotType(), InventorySlotType::All);
        EXPECT_EQ(slot->Source(), rope);
        EXPECT_TRUE(slot->IsEmpty());
        EXPECT_FLOAT_EQ(slot->InventoryItemData()->DurabilityNormalized(), 0.0f);
    }
    EXPECT_TRUE(inventory.CanRemoveBagFromInventory(rope));
    Put(inventory, 3, cloth, 1);
    EXPECT_FALSE(inventory.CanRemoveBagFromInventory(rope));
}

TEST_F(InventoryContainerTest, RemovingMoreSlotsThanExistLeavesNone) {
    Inventory inventory(InventoryTypes::Chest, 3, "chest", 0);
    auto connection = Record(inventory);
    // Five slots are asked for, again as a negative number, and three exist, so removal stops at
    // zero. One event covers the whole removal and carries no slot.
    inventory.RemoveSlotsToInventory(-5);
    EXPECT_EQ(inventory.SlotCount(), 0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].reason, InventoryChangedReasons::SlotsRemoved);
    EXPECT_EQ(changes[0].slot, nullptr);
}

// Cloth stacks to 5. In the first row 9 more go as 2 into the open stack, then 5 and 2 into the
// empty slots. In the second, 1 and 5 find room and 3 come back. With limits ignored the whole
// amount goes to one slot, an existing stack first: 2 + 20 = 22 in slot 1 although slot 0 is free.
// An over-full stack of 9 has room -4, which must count as none, so all 3 go to the next slot.
TEST_F(InventoryContainerTest, AddItemsByIdStackingTable) {
    struct Case {
        const char* name;
        std::vector<int> cloth;  // per slot; 0 leaves the slot empty
        int add;
        bool ignoreLimits;
        int extraStack;
        bool placed;
        int left;
        std::vector<int> expected;
    } cases[] = {
        {"tops up then fills empties", {3, 0, 0}, 9, false, 0, true, 0, {5, 5, 2}},
        {"stops when full", {4, 0}, 9, false, 0, false, 3, {5, 5}},
        {"ignored limits go to the first stack", {0, 2, 4}, 20, true, 0, true, 0, {0, 22, 4}},
        {"ignored limits without a stack use first empty", {0, 0}, 12, true, 0, true, 0, {12, 0}},
        {"over-full stack gives nothing back", {9, 0}, 3, false, 0, true, 0, {9, 3}},
        {"bonus does not reach small stacks", {0, 0}, 7, false, 3, true, 0, {5, 2}},
        {"a negative count takes nothing", {3, 0}, -2, false, 0, true, -2, {3, 0}},
    };
    for (const Case& c : cases) {
        // The bonus is static and outlives the inventory, so each case sets its own value, 0
        // included, to be independent of the case before.
        InventoryItemSO::SetExtraStackSize(c.extraStack);
        Inventory inventory(InventoryTypes::Chest, static_cast<int>(c.cloth.size()), "chest", 0);
        for (size_t i = 0; i < c.cloth.size(); ++i) {
            if (c.cloth[i] > 0)
                Put(inventory, static_cast<int>(i), cloth, c.cloth[i]);
        }
        auto connection = Record(inventory);
        // Passed by reference: on return it holds what found no place. The negative row returns
        // true with -2 unchanged.
        int quantity = c.add;
        EXPECT_EQ(inventory.AddItems(ItemIds::Cloth, quantity, c.ignoreLimits), c.placed) << c.name;
        EXPECT_EQ(quantity, c.left) << c.name;
        EXPECT_EQ(Quantities(inventory), c.expected) << c.name;
        EXPECT_TRUE(changes.empty()) << c.name;
    }
}

TEST_F(InventoryContainerTest, StackBonusRaisesLargeMaximums) {
    InventoryItemSO::SetExtraStackSize(2);
    Inventory inventory(InventoryTypes::Chest, 1, "chest", 0);
    // The maximum of 10 and the bonus of 2 make 12, so a stack of 10 takes 2 more but not 3.
    Put(inventory, 0, rope, 10);
    EXPECT_TRUE(inventory.ThereIsSpaceForItem(rope, 2));
    EXPECT_FALSE(inventory.ThereIsSpaceForItem(rope, 3));
    int quantity = 2;
    EXPECT_TRUE(inventory.AddItems(ItemIds::Rope, quantity, false));
    EXPECT_EQ(inventory.GetSlot(0)->Quantity(), 12);
}

TEST_F(InventoryContainerTest, AddItemsByIdUsesEquipmentSlotsOfAnyType) {
    auto equipment = Inventory::EmptyEquipmentInventory();
    int quantity = 4;
    // Adding by id does not look at the slot type: cloth lands in slot 0, the slot that a look-up
    // for Head finds.
    EXPECT_TRUE(equipment->AddItems(ItemIds::Cloth, quantity, false));
    EXPECT_EQ(equipment->GetSlot(0)->InventoryItem(), cloth);
    EXPECT_EQ(equipment->GetSlot(0)->Quantity(), 4);
}

TEST_F(InventoryContainerTest, AddItemsRefusesIdsThatAreNotInventoryItems) {
    Inventory inventory(InventoryTypes::Chest, 2, "crate", 0);
    int quantity = 3;
    EXPECT_FALSE(inventory.AddItems(ItemIds::HardCoin, quantity, false));
    EXPECT_EQ(quantity, 3);
    EXPECT_TRUE(inventory.IsEmpty());
    platform::LogCapture log;
    inventory.AddItems(ItemIds::HardCoin, 3);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Failed to place 3 out of 3 items of type HardCoin into "
                             "inventory: crate"));
}

TEST_F(InventoryContainerTest, SpaceForItemTable) {
    // Three full-inventory stacks of rope with room 2 each.
    Inventory inventory(InventoryTypes::Chest, 4, "chest", 0);
    Put(inventory, 0, rope, 8);
    Put(inventory, 1, cloth, 5);
    Put(inventory, 2, rope, 8);
    Put(inventory, 3, rope, 8);
    // The room is 3 x 2 = 6, added up across separate stacks: 6 rope fit and 7 do not. Cloth is at
    // its maximum and the helmet has no stack here, so without an empty slot one of either is too
    // many. A quantity of 0 fits even in a full inventory.
    struct Case {
        const InventoryItemSO* item;
        int quantity;
        bool space;
    } cases[] = {
        {rope, 6, true}, {rope, 7, false}, {cloth, 1, false}, {helmet, 1, false}, {rope, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inventory.ThereIsSpaceForItem(c.item, c.quantity), c.space) << c.quantity;
        EXPECT_EQ(inventory.ThereIsSpaceForItem(c.item->Id(), c.quantity), c.space) << c.quantity;
    }
    inventory.DeleteItem(1);
    EXPECT_TRUE(inventory.ThereIsSpaceForItem(helmet, 1));
}

TEST_F(InventoryContainerTest, TryToEquipItemsTopsUpStackableStacksOnly) {
    Inventory inventory(InventoryTypes::Equipment, 3, "eq", 0);
    Put(inventory, 0, rope, 9);
    Put(inventory, 1, rope, 10);
    Put(inventory, 2, rope, 4);
    EXPECT_TRUE(inventory.CanAddAnyToEquippedStack(rope));
    int quantity = 5;
    // Stacks are topped up in slot order: 1 goes to slot 0, none to slot 1 and the other 4 to slot
    // 2. The second call finds room for 2 and leaves 3 with the caller.
    inventory.TryToEquipItems(rope, quantity);
    EXPECT_EQ(quantity, 0);
    EXPECT_EQ(Quantities(inventory), (std::vector<int>{10, 10, 8}));
    quantity = 5;
    inventory.TryToEquipItems(rope, quantity);
    EXPECT_EQ(quantity, 3);
    EXPECT_FALSE(inventory.CanAddAnyToEquippedStack(rope));
    EXPECT_FALSE(inventory.CanAddAnyToEquippedStack(helmet));
}

// Stacks are used up from the last slot backwards. Ten out of {4, 3, 5} takes 5 from slot 2, 3
// from slot 1 and 2 from slot 0, which leaves 2 there. Asking for 20 empties all three, while 0
// and -4 take nothing.
TEST_F(InventoryContainerTest, SubtractItemsTable) {
    struct Case {
        std::vector<int> rope;
        int amount;
        std::vector<int> expected;
    } cases[] = {
        {{4, 3, 5}, 10, {2, 0, 0}}, {{4, 3, 5}, 5, {4, 3, 0}}, {{4, 3, 5}, 2, {4, 3, 3}},
        {{4, 3, 5}, 20, {0, 0, 0}}, {{4, 3, 5}, 0, {4, 3, 5}}, {{4, 3, 5}, -4, {4, 3, 5}},
    };
    for (const Case& c : cases) {
        Inventory inventory(InventoryTypes::Chest, 4, "chest", 0);
        for (size_t i = 0; i < c.rope.size(); ++i)
            Put(inventory, static_cast<int>(i), rope, c.rope[i]);
        Put(inventory, 3, cloth, 2);
        auto connection = Record(inventory);
        inventory.SubtractItems(ItemIds::Rope, c.amount);
        std::vector<int> expected = c.expected;
        expected.push_back(2);
        EXPECT_EQ(Quantities(inventory), expected) << c.amount;
        EXPECT_TRUE(changes.empty());
        // An emptied slot is a clean one, still owned by the inventory.
        for (const auto& slot : inventory.GetSlots()) {
            EXPECT_EQ(slot->IsEmpty(), slot->InventoryItem() == nullptr);
            EXPECT_EQ(slot->GetParentInventory(), &inventory);
        }
    }
}

// A negative count is read by its size here, so -5 empties a stack of 5 and reports ItemRemoved.
// SubtractItems treats a negative amount as nothing, so the two calls are not interchangeable.
// Asking for 7 out of 5 takes nothing at all, and still reports ItemQuantityChanged.
TEST_F(InventoryContainerTest, DeleteQuantityFromIndexTakesOnlyWhatTheStackHolds) {
    struct Case {
        int quantity;
        int remove;
        int expected;
        InventoryChangedReasons reason;
    } cases[] = {
        {5, 2, 3, InventoryChangedReasons::ItemQuantityChanged},
        {5, -5, 0, InventoryChangedReasons::ItemRemoved},
        {5, 7, 5, InventoryChangedReasons::ItemQuantityChanged},
    };
    for (const Case& c : cases) {
        Inventory inventory(InventoryTypes::Chest, 1, "chest", 0);
        Put(inventory, 0, rope, c.quantity);
        changes.clear();
        auto connection = Record(inventory);
        inventory.DeleteQuantityFromIndex(0, c.remove);
        EXPECT_EQ(Quantities(inventory)[0], c.expected) << c.remove;
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back().reason, c.reason) << c.remove;
        EXPECT_EQ(changes.back().slot, inventory.GetSlot(0));
    }
    Inventory empty(InventoryTypes::Chest, 1, "chest", 0);
    changes.clear();
    auto connection = Record(empty);
    // An empty slot and an index past the end are both ignored, with no event raised.
    empty.DeleteQuantityFromIndex(0, 1);
    empty.DeleteQuantityFromIndex(4, 1);
    empty.DeleteItem(4);
    EXPECT_TRUE(changes.empty());
}

// Slot contents by letter: '.' is an empty slot, 'A'.. are distinct stacks.
class InventorySortTest : public InventoryContainerTest {
protected:
    // A letter is stored as a rope quantity, A as 1 and B as 2, which lets Layout read it back.
    // This holds as long as the operation under test moves stacks and does not merge or split
    // them.
    std::unique_ptr<Inventory> Build(const std::string& layout) {
        auto inventory = std::make_unique<Inventory>(InventoryTypes::Loot,
                                                     static_cast<int>(layout.size()), "loot", 0);
        for (size_t i = 0; i < layout.size(); ++i) {
            if (layout[i] != '.')
                Put(*inventory, static_cast<int>(i), rope, layout[i] - 'A' + 1);
        }
        return inventory;
    }
    static std::string Layout(const Inventory& inventory) {
        std::string result;
        for (const auto& slot : inventory.GetSlots())
            result += slot->IsEmpty() ? '.' : static_cast<char>('A' + slot->Quantity() - 1);
        return result;
    }
};

// The results fit one pass from the front in which a filled slot moves to the first free one, even
// when that lies behind it. For "ABC.", A goes to slot 3, B to 0, C to 1 and then A from 3 to 2,
// which gives "BCA" once the trailing empty slot is dropped. A full layout has nowhere to move to
// and keeps its order.
TEST_F(InventorySortTest, SortInventoryCompactionTable) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"AB.C.", "BAC"}, {"ABC.", "BCA"}, {"ABC", "ABC"}, {"...", ""}, {".A", "A"}, {"", ""},
    };
    for (const Case& c : cases) {
        auto inventory = Build(c.before);
        inventory->SortInventory();
        EXPECT_EQ(Layout(*inventory), c.after) << c.before;
        for (const auto& slot : inventory->GetSlots())
            EXPECT_EQ(slot->GetParentInventory(), inventory.get());
    }
}

TEST_F(InventorySortTest, SortInventoryRaisesRemovedThenAddedPerMove) {
    Inventory inventory(InventoryTypes::Loot, 3, "loot", 0);
    Put(inventory, 1, rope, 1);
    auto connection = Record(inventory);
    inventory.SortInventory();
    // The move from slot 1 to slot 0 raises a removal and an addition; the two empty slots behind
    // it go with a single third event.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].reason, InventoryChangedReasons::ItemRemoved);
    EXPECT_EQ(changes[1].reason, InventoryChangedReasons::ItemAdded);
    EXPECT_EQ(changes[1].slot, inventory.GetSlot(0));
    EXPECT_EQ(changes[2].reason, InventoryChangedReasons::SlotsRemoved);
    EXPECT_EQ(inventory.SlotCount(), 1);
}

TEST_F(InventorySortTest, SortInventoryWithTypedSlotsNeverDropsAFilledSlot) {
    // Typed slots can leave a gap before a filled slot; only trailing empties go.
    Inventory inventory(InventoryTypes::Chest, 0, "typed", 0);
    inventory.AddSlots(4);
    inventory.GetSlot(0)->SetSlotType(InventorySlotType::Head);
    inventory.GetSlot(1)->SetSlotType(InventorySlotType::Head);
    inventory.GetSlot(2)->SetSlotType(InventorySlotType::Chest);
    inventory.GetSlot(3)->SetSlotType(InventorySlotType::Chest);
    Put(inventory, 0, helmet, 1);
    Put(inventory, 2, cloth, 3);
    inventory.SortInventory();
    // Counts are compared rather than positions: both stacks must survive, wherever they end up.
    EXPECT_EQ(inventory.GetItemCount(ItemIds::Tier1Helmet), 1);
    EXPECT_EQ(inventory.GetItemCount(ItemIds::Cloth), 3);
    EXPECT_EQ(inventory.GetFilledSlotCount(), 2);
}

TEST_F(InventorySortTest, RemoveSlotsIfAreEmptyKeepsFilledSlots) {
    auto inventory = Build("A.B..");
    // Taking two slots from five would leave three, but the gap between A and B closes as well, so
    // two are left.
    inventory->RemoveSlotsIfAreEmpty(2);
    EXPECT_EQ(Layout(*inventory), "AB");
}

TEST_F(InventoryContainerTest, GetSlotBySlotTypeTable) {
    auto equipment = Inventory::EmptyEquipmentInventory();
    int index = 0;
    EXPECT_FALSE(equipment->GetSlot(InventorySlotType::All, index));
    EXPECT_EQ(index, -1);
    // The steps share one inventory and build on each other. An empty matching slot is preferred:
    // MainWeapon gives 1, then 2 once slot 1 is filled. With both filled it falls back to the
    // first match, 1, and still returns true, so success does not mean that the slot is free.
    struct Step {
        int fill;  // slot filled before the look-up, -1 for none
        InventorySlotType type;
        int expected;
    } steps[] = {
        {-1, InventorySlotType::MainWeapon, 1}, {1, InventorySlotType::MainWeapon, 2},
        {2, InventorySlotType::MainWeapon, 1},  {-1, InventorySlotType::UsableItem, 2},
        {-1, InventorySlotType::Head, 0},       {0, InventorySlotType::Head, 0},
    };
    for (const Step& s : steps) {
        if (s.fill >= 0)
            Put(*equipment, s.fill, fireAxe, 1);
        EXPECT_TRUE(equipment->GetSlot(s.type, index));
        EXPECT_EQ(index, s.expected) << ToBits(s.type);
    }
}

TEST_F(InventoryContainerTest, CountsAndLookUps) {
    Inventory inventory(InventoryTypes::Bag, 10, "bag", 0);
    Put(inventory, 1, rope, 3);
    Put(inventory, 4, rope, 2);
    Put(inventory, 6, rope, 2);
    inventory.GetSlot(7)->SetInventoryItem(cloth);  // item set, quantity 0
    EXPECT_EQ(inventory.GetItemCount(ItemIds::Rope), 7);
    // Slot 7 makes the difference between the two figures: it has an item but quantity 0, so it is
    // left out of the 3 and included in the 4.
    EXPECT_EQ(inventory.GetFilledSlotCount(), 3);
    EXPECT_EQ(inventory.GetNumberOfSlotsFull(), 4);
    EXPECT_FALSE(inventory.GetHasItemsInAdditionalSlots());
    Put(inventory, 9, cloth, 1);
    EXPECT_TRUE(inventory.GetHasItemsInAdditionalSlots());
    bool found = false;
    int same = 0;
    // Slots 4 and 6 tie at 2 and the later one is returned. The last argument receives the number
    // of rope stacks, 3, not the number of those that tie.
    EXPECT_EQ(inventory.GetIndexWithMinQuantity({rope, 1}, found, same), 6);
    EXPECT_TRUE(found);
    EXPECT_EQ(same, 3);
    int index = -1;
    EXPECT_TRUE(inventory.GetFirstSlotFree(InventorySlotType::Head, index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(inventory.GetItemIndex(inventory.GetSlot(4)->InventoryItemData().get(), index));
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(inventory.GetItemIndex(static_cast<const InventoryItemData*>(nullptr), index));
    EXPECT_EQ(inventory.GetTravelPointQuantity(), 0);
    Inventory none;
    // With no slots the inventory is empty but not full, so a false IsFull does not promise room.
    EXPECT_FALSE(none.IsFull());
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(InventoryContainerTest, SimulateIsFullAfterRemoveItemsTable) {
    Inventory full(InventoryTypes::Bag, 3, "bag", 0);
    Put(full, 0, rope, 4);
    Put(full, 1, rope, 2);
    Put(full, 2, cloth, 5);
    // Rope lies in stacks of 4 and 2. Taking 1 empties no slot; taking 2 frees the smaller stack's
    // slot. In the third row 3 of 5 cloth and 1 rope go and still no slot is freed. A cost that is
    // not held, the helmet, changes nothing.
    struct Case {
        std::vector<ItemAndQuantity> costs;
        bool stillFull;
    } cases[] = {
        {{{rope, 1}}, true},   {{{rope, 2}}, false},  {{{cloth, 3}, {rope, 1}}, true},
        {{{cloth, 5}}, false}, {{{helmet, 1}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(full.SimulateIsFullAfterRemoveItems(c.costs), c.stillFull);
    EXPECT_EQ(full.GetItemCount(ItemIds::Rope), 6);
    Inventory gap(InventoryTypes::Bag, 2, "bag", 0);
    Put(gap, 0, rope, 1);
    EXPECT_FALSE(gap.SimulateIsFullAfterRemoveItems({{rope, 5}}));
}

TEST_F(InventoryContainerTest, AddItemSharesTheStackAndRaisesItemAdded) {
    Inventory inventory(InventoryTypes::Chest, 2, "chest", 0);
    InventorySlot loose(InventorySlotType::All, rope, 3, Rarity::R1, 1.0f, nullptr);
    auto connection = Record(inventory);
    InventorySlot* target = inventory.AddItemInFirstFreeSpot(loose);
    ASSERT_EQ(target, inventory.GetSlot(0));
    // The target holds the very same data object as the loose slot, so a change made through one
    // is seen through the other.
    EXPECT_EQ(target->InventoryItemData(), loose.InventoryItemData());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].reason, InventoryChangedReasons::ItemAdded);
    EXPECT_EQ(changes[0].slot, target);
    // The second call takes slot 1. The third finds no empty slot and returns null although both
    // stacks hold 3 of 10: this call does not top up.
    inventory.AddItemInFirstFreeSpot(loose);
    EXPECT_EQ(inventory.AddItemInFirstFreeSpot(loose), nullptr);
}

TEST_F(InventoryContainerTest, AddItemInFirstFreeSlotLogsWhenNoSlotFits) {
    auto equipment = Inventory::EmptyEquipmentCitySurvivorInventory();
    EXPECT_TRUE(equipment->AddItemInFirstFreeSlot(InventorySlotType::Head, helmet));
    EXPECT_EQ(equipment->GetSlot(2)->InventoryItem(), helmet);
    EXPECT_FLOAT_EQ(equipment->GetSlot(2)->InventoryItemData()->DurabilityNormalized(), 1.0f);
    platform::LogCapture log;
    EXPECT_FALSE(equipment->AddItemInFirstFreeSlot(InventorySlotType::Head, helmet));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] There is no slot of type Head."));
}

TEST_F(InventoryContainerTest, AddItemsBySlotsGrowsWhenAskedAndReportsDrops) {
    InventorySlot a(InventorySlotType::All, rope, 1, Rarity::R1, 1.0f, nullptr);
    InventorySlot b(InventorySlotType::All, cloth, 2, Rarity::R1, 1.0f, nullptr);
    Inventory fresh;
    // False forbids growth, yet an inventory without any slots still gets the two it needs. The
    // one-slot inventory below stays at one and drops the second stack.
    EXPECT_TRUE(fresh.AddItems(false, {&a, &b}));
    EXPECT_EQ(Quantities(fresh), (std::vector<int>{1, 2}));
    EXPECT_EQ(fresh.GetSlot(1)->InventoryItemData(), b.InventoryItemData());

    Inventory small(InventoryTypes::Chest, 1, "chest", 0);
    EXPECT_FALSE(small.AddItems(false, {&a, &b}));
    EXPECT_EQ(small.SlotCount(), 1);
    EXPECT_TRUE(small.AddItems(true, {&b}));
    EXPECT_EQ(Quantities(small), (std::vector<int>{1, 2}));
}

TEST_F(InventoryContainerTest, CopyInventoryFromSharesStacksAndOwnsItsSlots) {
    auto source = Inventory::EmptyEquipmentInventory();
    Put(*source, 1, fireAxe, 1);
    Inventory copy;
    // The stacks are shared and the slots are new. Slot types come along; AutoApply, which is true
    // for slot 1 of the source, does not.
    copy.CopyInventoryFrom(*source);
    ASSERT_EQ(copy.SlotCount(), 8);
    EXPECT_EQ(copy.GetSlot(1)->InventoryItemData(), source->GetSlot(1)->InventoryItemData());
    EXPECT_EQ(copy.GetSlot(2)->SlotType(), source->GetSlot(2)->SlotType());
    EXPECT_EQ(copy.GetSlot(1)->SlotTag(), "");
    EXPECT_FALSE(copy.GetSlot(1)->AutoApply());
    // Destroys the source before a copied slot is asked for its index, so the answer has to come
    // from the copy as its parent.
    source.reset();
    int index = -1;
    EXPECT_TRUE(copy.GetSlot(1)->GetIndexInInventory(index));
    EXPECT_EQ(index, 1);
}

TEST_F(InventoryContainerTest, CanMergeAndSameTypeSlot) {
    Inventory inventory(InventoryTypes::Chest, 4, "chest", 0);
    Put(inventory, 0, rope, 3);
    Put(inventory, 1, helmet, 1);
    Put(inventory, 2, rope, 10);
    Put(inventory, 3, rope, 4);
    InventorySlot moreRope(InventorySlotType::All, rope, 1, Rarity::R1, 1.0f, nullptr);
    InventorySlot otherHelmet(InventorySlotType::All, helmet, 1, Rarity::R1, 1.0f, nullptr);
    // Slot 2 is at its maximum of 10 and the answer is still true: the check is about matching
    // items, not about room. A helmet does not merge even with another helmet.
    EXPECT_TRUE(inventory.CanMerge(2, moreRope));
    EXPECT_FALSE(inventory.CanMerge(1, otherHelmet));
    EXPECT_FALSE(inventory.CanMerge(0, otherHelmet));
    int index = -1;
    EXPECT_TRUE(inventory.ThereIsSpaceInSameTypeItem(moreRope, index));
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(inventory.CompareTag("") == false);
    inventory.SetInventoryTag("Crafting");
    EXPECT_TRUE(inventory.CompareTag("Crafting"));
}

class TestAnchorableSO : public AnchorableSO {
public:
    TestAnchorableSO(ItemIds id, ItemCategories category) {
        m_id = id;
        m_category = category;
    }
};

TEST_F(InventoryContainerTest, GetAllFurnitureListsAnchorableCityItemsInSlotOrder) {
    const TestAnchorableSO storage(ItemIds::StorageLevel1, ItemCategories::Anchorable);
    const TestAnchorableSO notFurniture(ItemIds::StorageLevel1, ItemCategories::Resources);
    const InventoryItemSO* plainAnchorable =
        Make({.id = ItemIds::Rope, .category = ItemCategories::Anchorable});
    Inventory inventory(InventoryTypes::Chest, 5, "chest", 0);
    // Slot 0 has the category but not the class, slot 2 the class but not the category, and
    // neither is listed. Slot 4 holds two units and appears once, so the list has an entry per
    // slot, not per unit.
    Put(inventory, 0, plainAnchorable, 1);
    Put(inventory, 1, &storage, 1);
    Put(inventory, 2, &notFurniture, 1);
    Put(inventory, 4, &storage, 2);
    EXPECT_EQ(inventory.GetAllFurniture(), (std::vector<const CityItemSO*>{&storage, &storage}));
}

}  // namespace
