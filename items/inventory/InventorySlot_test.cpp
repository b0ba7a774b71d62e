/*
 * Fixes the behaviour of slots and of the stacks inside them: emptiness and fullness, quantity
 * changes, sharing against copying, type matching and detaching from an inventory. Several tests
 * skip the slot and exercise InventoryItemData directly, because the slot relies on its id and
 * copy rules. Most slots come from the fixture's Slot helper and have no parent; only the Clean
 * test builds a real Inventory. No item database is registered, since the items are used by
 * pointer.
 */
#include "items/inventory/InventorySlot.h"

#include <gtest/gtest.h>

#include <regex>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/log/Debug.h"

using namespace game;
using game::testing::InventoryTest;

namespace {

class InventorySlotTest : public InventoryTest {
protected:
    // The base part of the fixture, which owns the items, is constructed before these initialisers
    // run, so Make can be called here. GoogleTest builds a new fixture for each test, so no item
    // carries over.
    const InventoryItemSO* wood = Make({.id = ItemIds::Cloth, .maxStack = 10});
    const InventoryItemSO* axe = Make({.id = ItemIds::MeleeSlashTwohandFireAxe,
                                       .category = ItemCategories::Tool,
                                       .slotType = InventorySlotType::MainWeapon});
    InventorySlot Slot(const InventoryItemSO* item, int quantity,
                       InventorySlotType type = InventorySlotType::All) {
        // InventorySlot cannot be copied or moved; this compiles because the returned temporary is
        // constructed directly in the caller's variable. Naming it first and returning the name
        // would not.
        return InventorySlot(type, item, quantity, Rarity::R1, 1.0f, nullptr);
    }
};

TEST_F(InventorySlotTest, NewStackHasFreshGuidFullAmmoAndDefaultColour) {
    InventorySlot a = Slot(wood, 3);
    InventorySlot b = Slot(wood, 3);
    // Lowercase hexadecimal digits in groups of 8, 4, 4, 4 and 12; uppercase would fail.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(a.InventoryItemData()->Id(), guid));
    EXPECT_NE(a.InventoryItemData()->Id(), b.InventoryItemData()->Id());
    EXPECT_FLOAT_EQ(a.InventoryItemData()->AmmoProgress(), 1.0f);
    EXPECT_EQ(a.InventoryItemData()->ColorIndex(), 0);
    EXPECT_EQ(a.Quantity(), 3);
}

TEST_F(InventorySlotTest, EmptyAndFullFollowItemQuantityAndMaximum) {
    const InventoryItemSO* single = Make({.id = ItemIds::Rope, .maxStack = 1});
    // A null item is empty whatever its quantity, and so is an item with quantity 0. Against the
    // maximum of 10, 9 is not full, while 10 and the overfilled 12 are.
    struct Case {
        const InventoryItemSO* item;
        int quantity;
        bool empty;
        bool full;
    } cases[] = {
        {nullptr, 5, true, false}, {wood, 0, true, false},  {wood, 9, false, false},
        {wood, 10, false, true},   {wood, 12, false, true}, {single, 1, false, true},
    };
    for (const Case& c : cases) {
        InventorySlot slot = Slot(c.item, c.quantity);
        EXPECT_EQ(slot.IsEmpty(), c.empty) << c.quantity;
        EXPECT_EQ(slot.IsFull(), c.full) << c.quantity;
    }
}

TEST_F(InventorySlotTest, RemoveQuantityTakesAbsoluteValueAndWarnsBelowZero) {
    InventorySlot slot = Slot(wood, 5);
    int modified = 0;
    auto connection = slot.OnInventorySlotModified.Connect([&] { ++modified; });
    platform::LogCapture log;
    // The minus sign is dropped: 5 - 3 = 2, and no warning yet.
    slot.RemoveQuantity(-3);
    EXPECT_EQ(slot.Quantity(), 2);
    EXPECT_EQ(log.Count(platform::LogType::Warning), 0u);
    // 2 - 4 = -2: the negative result is kept, not clamped, and brings the warning.
    slot.RemoveQuantity(4);
    EXPECT_EQ(slot.Quantity(), -2);
    // The source and parent fields print blank because this slot has neither.
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[WARNING] You are removing too many items in slot: m_slotType: "
                             "All, Item: " +
                                 wood->ToString() + ", m_source: , m_parentInventory: "));
    // Unlike removal, adding keeps the sign: -2 + -1 = -3.
    slot.AddMoreItems(-1);
    EXPECT_EQ(slot.Quantity(), -3);
    // One event for each of the three calls, including the one that went below zero.
    EXPECT_EQ(modified, 3);
}

TEST_F(InventorySlotTest, ReduceDurabilityTable) {
    // The reduction's sign is ignored, so -0.3 takes 1.0 to 0.7. A reduction of 1.5 is refused
    // with an error and the durability stays at 1.0, while 1.0 is still accepted. Results stop at
    // zero: 0.5 less 0.9 gives 0.
    struct Case {
        float start;
        float reduction;
        float expected;
        bool logged;
    } cases[] = {
        {1.0f, -0.3f, 0.7f, false},
        {1.0f, 1.5f, 1.0f, true},
        {0.5f, 0.9f, 0.0f, false},
        {0.5f, 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        InventoryItemData data(wood, 1, Rarity::R1, c.start);
        // A new capture for each row, so an error from one case cannot satisfy the next.
        platform::LogCapture log;
        data.ReduceDurability(c.reduction);
        EXPECT_NEAR(data.DurabilityNormalized(), c.expected, 1e-6f) << c.reduction;
        EXPECT_EQ(
            log.Contains(platform::LogType::Error,
                         "[ERROR] Durability reduction must be normalized to be applied. 1.5"),
            c.logged)
            << c.reduction;
    }
}

TEST_F(InventorySlotTest, CopyInfoFromSharesTheStackObject) {
    InventorySlot source = Slot(wood, 4);
    InventorySlot target;
    target.CopyInfoFrom(source, false);
    // Written through one slot and read through the other, then the reverse, since both point at
    // one stack.
    target.SetQuantity(7);
    EXPECT_EQ(source.Quantity(), 7);
    source.SetQuantity(1);
    EXPECT_EQ(target.Quantity(), 1);
    // With false for the slot properties, the target keeps its default type and does not take All
    // from the source.
    EXPECT_EQ(target.SlotType(), InventorySlotType::None);
}

TEST_F(InventorySlotTest, CreateSlotAndCopyInfoFromMakesIndependentStackWithSameId) {
    InventorySlot source = Slot(axe, 1, InventorySlotType::MainWeapon);
    // Each property gets a value other than its default, so a field the copy forgot would show up
    // below.
    source.SetSlotTag("MainItem");
    source.SetAutoApply(true);
    source.SetOwner(wood);
    source.InventoryItemData()->SetColorIndex(2);
    source.InventoryItemData()->SetAmmoProgress(0.25f);
    InventorySlot copy;
    copy.CreateSlotAndCopyInfoFrom(source, true);
    // Different objects with equal ids: the id is part of the copied values and is not generated
    // again.
    EXPECT_NE(copy.InventoryItemData(), source.InventoryItemData());
    EXPECT_EQ(copy.InventoryItemData()->Id(), source.InventoryItemData()->Id());
    EXPECT_EQ(copy.InventoryItemData()->ColorIndex(), 2);
    EXPECT_FLOAT_EQ(copy.InventoryItemData()->AmmoProgress(), 0.25f);
    EXPECT_EQ(copy.SlotType(), InventorySlotType::MainWeapon);
    EXPECT_EQ(copy.SlotTag(), "MainItem");
    EXPECT_TRUE(copy.AutoApply());
    EXPECT_EQ(copy.Source(), wood);
    // Changing the copy must not reach the source, the opposite of CopyInfoFrom.
    copy.SetQuantity(9);
    EXPECT_EQ(source.Quantity(), 1);
}

TEST_F(InventorySlotTest, GenerateIdKeepsAnExistingIdAndLogs) {
    InventoryItemData data(wood, 2, Rarity::R1, 1.0f);
    const std::string id = data.Id();
    platform::LogCapture log;
    // The constructor already gave the stack an id, so this call must refuse. That refusal is why
    // CopyInfoFrom asks for an empty id first.
    data.GenerateId();
    EXPECT_EQ(data.Id(), id);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error,
                     "[ERROR] Can't generate a new id if one exist in: Item: , Quantity: 2"));
}

TEST_F(InventorySlotTest, CanMergeNeedsSameItemColourAndCloseDurability) {
    InventoryItemData base(wood, 1, Rarity::R1, 0.5f);
    // Each row differs from the base in one respect. A durability gap of 0.005 still merges and
    // one of 0.02 does not; a different colour or item prevents merging even at equal durability.
    struct Case {
        const InventoryItemSO* item;
        float durability;
        int colour;
        bool merge;
    } cases[] = {
        {wood, 0.505f, 0, true},
        {wood, 0.52f, 0, false},
        {wood, 0.5f, 1, false},
        {axe, 0.5f, 0, false},
    };
    for (const Case& c : cases) {
        InventoryItemData other(c.item, 1, Rarity::R1, c.durability);
        other.SetColorIndex(c.colour);
        EXPECT_EQ(base.CanMerge(other), c.merge) << c.durability << " " << c.colour;
    }
}

TEST_F(InventorySlotTest, SlotTypeTestsUseSharedBitsAndAllOnlyWhereHonoured) {
    InventorySlot secondary =
        Slot(nullptr, 0, InventorySlotType::MainWeapon | InventorySlotType::UsableItem);
    // The slot's bits are 128 + 4 = 132: 132 & 4 is not zero, while 132 & 8 is.
    EXPECT_TRUE(secondary.IsSameSlotType(InventorySlotType::UsableItem));
    EXPECT_FALSE(secondary.IsSameSlotType(InventorySlotType::Head));
    EXPECT_TRUE(secondary.IsWeapon());
    EXPECT_EQ(secondary.GetItemSlotType(), InventorySlotType::None);

    InventorySlot all = Slot(nullptr, 0, InventorySlotType::All);
    // All is a bit of its own (2), not a mask of the others, so the plain flag test against Head
    // (8) fails; only the compatibility check gives it its wider meaning.
    EXPECT_FALSE(all.IsSameSlotType(InventorySlotType::Head));
    EXPECT_TRUE(all.IsItemCompatibleWithSlot(InventorySlotType::Head));
    EXPECT_FALSE(all.IsWeapon());

    InventorySlot tool = Slot(axe, 1, InventorySlotType::All);
    // The same slot type that was no weapon when empty is one now, because the axe's Tool category
    // decides.
    EXPECT_TRUE(tool.IsWeapon());
    EXPECT_EQ(tool.GetItemSlotType(), InventorySlotType::MainWeapon);
}

TEST_F(InventorySlotTest, CleanGivesNewEmptyStackAndDropsParent) {
    Inventory inventory(InventoryTypes::Chest, 2, "chest", 0);
    // Owned by the inventory. Clean empties the slot but does not remove it, so the pointer stays
    // valid to the end of the test.
    InventorySlot* slot = inventory.GetSlot(1);
    slot->SetInventoryItem(wood);
    slot->SetQuantity(3);
    // A copy, because Clean lets go of the stack this id belongs to.
    const std::string id = slot->InventoryItemData()->Id();
    int index = -1;
    ASSERT_TRUE(slot->GetIndexInInventory(index));
    EXPECT_EQ(index, 1);
    slot->Clean();
    EXPECT_TRUE(slot->IsEmpty());
    EXPECT_NE(slot->InventoryItemData()->Id(), id);
    EXPECT_FLOAT_EQ(slot->InventoryItemData()->DurabilityNormalized(), 1.0f);
    // The inventory still holds the slot at position 1, but without its parent pointer the slot
    // can no longer ask for its index.
    EXPECT_FALSE(slot->GetIndexInInventory(index));
    EXPECT_EQ(slot->GetParentInventory(), nullptr);
}

}  // namespace
