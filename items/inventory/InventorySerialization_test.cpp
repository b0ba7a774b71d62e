/*
 * Checks the save path of inventories in both directions, with exact bytes, a round trip, unknown
 * items and damaged input. The fixture makes two item definitions and registers them in a
 * database, which reading needs to turn item ids back into definitions. Tests write a prepared bag
 * or supply bytes by hand, then inspect the resulting slots and the captured log.
 */
#include "items/inventory/InventorySerialization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryTestSupport.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

class InventorySerializationTest : public testing::InventoryTest {
protected:
    // The order matters: the base fixture comes up first, and both items must exist before
    // StartDatabase, which registers only what has been made so far.
    void SetUp() override {
        InventoryTest::SetUp();
        m_pistol = Make({.id = static_cast<ItemIds>(10), .maxStack = 1});
        m_planks = Make({.id = static_cast<ItemIds>(300), .maxStack = 10});
        StartDatabase();
    }
    // A bag of three slots: a worn pistol, an empty slot, five planks of colour 2.
    std::unique_ptr<Inventory> Bag() {
        auto bag = std::make_unique<Inventory>(InventoryTypes::Bag, 3, "Bag", 1);
        Put(*bag, 0, m_pistol, 1, 0.5f, 0);
        Put(*bag, 2, m_planks, 5, 1.0f, 2);
        return bag;
    }
    // Places a new stack straight into the slot, replacing whatever it held and raising no
    // modified event. The colour is set separately because the stack's constructor does not take
    // one.
    static void Put(Inventory& inventory, int index, const InventoryItemSO* item, int quantity,
                    float durability, int color) {
        auto stack = std::make_shared<InventoryItemData>(item, quantity, Rarity::None, durability);
        stack->SetColorIndex(color);
        inventory.GetSlot(index)->SetInventoryItemData(std::move(stack));
    }
    static Bytes Written(const Inventory* inventory) {
        platform::BinaryWriter writer;
        Inventory::WriteInventory(inventory, writer);
        return writer.TakeData();
    }

    // Not owned here: the base fixture keeps the definitions alive for the whole test.
    const InventoryItemSO* m_pistol = nullptr;
    const InventoryItemSO* m_planks = nullptr;
};

TEST_F(InventorySerializationTest, WriteInventoryWritesOneItemRecordPerSlot) {
    const auto bag = Bag();
    // Exact bytes are compared because a round trip alone would still pass if writer and reader
    // changed their layout together.
    EXPECT_EQ(Written(bag.get()), (Bytes{0x03, 0x03,                       // record list header
                                         0x88, 0x0A, 0xFF, 0x7F,           // worn pistol
                                         0x90, 0x00, 0x00,                 // empty slot
                                         0xB4, 0x2C, 0x01, 0x05, 0x02}));  // planks, colour in ammo
    // A null inventory is written as a null list, the same input that the damaged-bytes test below
    // reads back as no inventory.
    EXPECT_EQ(Written(nullptr), Bytes{0x00});
}

TEST_F(InventorySerializationTest, ReadInventoryRebuildsAChestWithOneSlotPerRecord) {
    const auto bag = Bag();
    const Bytes bytes = Written(bag.get());
    platform::BinaryReader reader(bytes);
    std::unique_ptr<Inventory> chest;
    ASSERT_TRUE(Inventory::ReadInventory(reader, chest, 15, 15));
    // The reader must consume the whole list and no more, or whatever follows an inventory in a
    // stream would be read from the wrong position.
    EXPECT_EQ(reader.Remaining(), 0u);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->InventoryType(), InventoryTypes::Chest);
    EXPECT_EQ(chest->InventoryName(), "");
    ASSERT_EQ(chest->SlotCount(), 3);
    // Compared by address: the database hands back the very definition object the fixture
    // registered.
    EXPECT_EQ(chest->GetSlot(0)->InventoryItem(), m_pistol);
    // The tolerance accepts a small rounding loss in the stored durability.
    EXPECT_NEAR(chest->GetSlot(0)->InventoryItemData()->DurabilityNormalized(), 0.5f, 1e-4f);
    EXPECT_TRUE(chest->GetSlot(1)->IsEmpty());
    EXPECT_EQ(chest->GetSlot(2)->InventoryItem(), m_planks);
    EXPECT_EQ(chest->GetSlot(2)->Quantity(), 5);
    EXPECT_EQ(chest->GetSlot(2)->InventoryItemData()->ColorIndex(), 2);
    // New stacks with ids of their own, in slots that know their inventory.
    EXPECT_NE(chest->GetSlot(2)->InventoryItemData()->Id(),
              bag->GetSlot(2)->InventoryItemData()->Id());
    for (const auto& slot : chest->GetSlots())
        EXPECT_EQ(slot->GetParentInventory(), chest.get());
}

TEST_F(InventorySerializationTest, ARecordOfAnUnknownItemLeavesItsSlotEmpty) {
    // The known pistol comes second on purpose: it shows that loading goes on after the unknown
    // record and that the pistol keeps index 1 instead of moving up.
    const Bytes bytes = {0x02, 0x02, 0x80, 0x4D, 0x80, 0x0A};  // item 77 is not defined
    platform::BinaryReader reader(bytes);
    platform::LogCapture log;
    std::unique_ptr<Inventory> chest;
    // An unknown item does not make the read fail; only its slot is affected.
    ASSERT_TRUE(Inventory::ReadInventory(reader, chest, 15, 15));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "not found in the itemManager"));
    ASSERT_EQ(chest->SlotCount(), 2);
    EXPECT_TRUE(chest->GetSlot(0)->IsEmpty());
    EXPECT_EQ(chest->GetSlot(1)->InventoryItem(), m_pistol);
}

TEST_F(InventorySerializationTest, ReadInventoryGivesNoInventoryForANullListOrDamagedBytes) {
    struct Case {
        const char* what;
        Bytes bytes;
        // Whether the deserialize error is expected: a null list is valid input and stays silent,
        // unlike broken bytes.
        bool logged;
    };
    const Case cases[] = {
        {"a null list", {0x00}, false},
        {"a truncated record", {0x02, 0x02, 0x80, 0x0A, 0xB0, 0x2C}, true},
        {"more records than bytes", {0x02, 0x40, 0x80, 0x0A}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::BinaryReader reader(c.bytes);
        platform::LogCapture log;
        // Starts as a real inventory, so the null check below proves that ReadInventory discarded
        // it and did not merely leave it alone.
        auto inventory = std::make_unique<Inventory>();
        EXPECT_FALSE(Inventory::ReadInventory(reader, inventory, 15, 15));
        EXPECT_EQ(inventory, nullptr);
        EXPECT_EQ(log.Contains(platform::LogType::Error, "[ERROR] Can't deserialize inventory"),
                  c.logged);
    }
}

TEST_F(InventorySerializationTest, InventoryFromDataNeverShrinksTheTarget) {
    // One record against a bag of three slots: slot 0 changes from the pistol to 4 planks, and
    // slot 2 loses its 5 planks although no record mentions it.
    ItemList records = {std::make_shared<SerializableItemData>(static_cast<ItemIds>(300), 4)};
    const auto bag = Bag();
    InventoryFromData(&records, *bag);
    ASSERT_EQ(bag->SlotCount(), 3);
    EXPECT_EQ(bag->GetSlot(0)->InventoryItem(), m_planks);
    EXPECT_EQ(bag->GetSlot(0)->Quantity(), 4);
    EXPECT_TRUE(bag->GetSlot(2)->IsEmpty());
}

}  // namespace
}  // namespace game
