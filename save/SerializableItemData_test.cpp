#include "save/SerializableItemData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const SerializableItemData& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

SerializableItemData Decode(const Bytes& bytes, size_t* consumed = nullptr) {
    platform::BinaryReader reader(bytes);
    SerializableItemData record;
    record.Deserialize(reader, 15, 15);
    EXPECT_TRUE(reader.Ok());
    if (consumed != nullptr)
        *consumed = reader.Position();
    return record;
}

SerializableItemData Item(int type, int quantity = 1) {
    return SerializableItemData(static_cast<ItemIds>(type), quantity);
}

TEST(SerializableItemDataTest, WritesTheDocumentedBytes) {
    struct Case {
        const char* what;
        SerializableItemData record;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"a plain item", Item(10), {0x80, 0x0A}});
    cases.push_back({"a wide type with a quantity", Item(300, 5), {0xB0, 0x2C, 0x01, 0x05}});
    cases.push_back({"a stack of 255", Item(10, 255), {0x90, 0x0A, 0xFF}});
    {
        SerializableItemData worn = Item(10);
        worn.SetDurability(0.5f);
        cases.push_back({"a worn item stores 32767", worn, {0x88, 0x0A, 0xFF, 0x7F}});
    }
    {
        SerializableItemData nearlyNew = Item(10);
        nearlyNew.SetDurability(0.999995f);
        cases.push_back({"durability within 0.00001 of 1 is not stored", nearlyNew, {0x80, 0x0A}});
    }
    {
        SerializableItemData big = Item(10, 256);
        big.SetDurability(0.5f);
        big.SetAmmo(3);
        cases.push_back(
            {"quantity 256 widens quantity, durability and ammo",
             big,
             {0x9E, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x03, 0x00, 0x00, 0x00}});
    }
    cases.push_back(
        {"a negative quantity is wide", Item(10, -1), {0x92, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF}});
    {
        SerializableItemData stamped = Item(10);
        stamped.SetTimeStamp(0x0102030405060708);
        cases.push_back({"only a time stamp",
                         stamped,
                         {0x81, 0x10, 0x0A, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}});
    }
    {
        SerializableItemData placed = Item(10);
        placed.SetLevel(1);
        placed.SetGridX(300);
        placed.SetGridY(2);
        cases.push_back({"a grid position of 300 widens the extra numbers",
                         placed,
                         {0x81, 0x89, 0x0A, 0x01, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x02,
                          0x00, 0x00, 0x00}});
    }
    {
        SerializableItemData chest = Item(10);
        chest.SetCustomName("Box");
        chest.SetState(3);
        cases.push_back(
            {"a named, rotated chest", chest, {0x81, 0x22, 0x0A, 0x03, 0x03, 'B', 'o', 'x'}});
    }
    {
        SerializableItemData chest = Item(10);
        chest.SetItems(std::make_shared<ItemList>());
        cases.push_back({"an empty nested list is not written", chest, {0x80, 0x0A}});
    }
    {
        SerializableItemData chest = Item(10);
        auto contents = std::make_shared<ItemList>();
        contents->push_back(std::make_shared<SerializableItemData>(ItemIds::None, 0));
        contents->push_back(std::make_shared<SerializableItemData>(Item(11, 2)));
        chest.SetItems(contents);
        cases.push_back({"nested contents as a slot list of the filled slots",
                         chest,
                         {0x81, 0x04, 0x0A, 0x02, 0x01, 0x90, 0x0B, 0x02}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = Encode(c.record);
        EXPECT_EQ(bytes, c.bytes);
        // Every record can stand in a record list without a class code.
        EXPECT_EQ(bytes[0] & 0xC0, 0x80);
    }
}

TEST(SerializableItemDataTest, ReadsBackEveryFieldNarrowAndWide) {
    struct Case {
        const char* what;
        int quantity, ammo, level, tier, state, gridX, gridY;
        float durability;
    };
    const Case cases[] = {
        {"narrow", 7, 4, 2, 3, 1, 10, 20, 0.25f},
        {"wide basic", 70000, -2, 2, 3, 1, 10, 20, 1.5f},
        {"wide extra", 7, 4, 1000, -1, 5, 0, 65536, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SerializableItemData record(static_cast<ItemIds>(260), c.quantity, c.durability);
        record.SetAmmo(c.ammo);
        record.SetLevel(c.level);
        record.SetTier(c.tier);
        record.SetState(c.state);
        record.SetGridX(c.gridX);
        record.SetGridY(c.gridY);
        record.SetTimeStamp(-5);
        record.SetCustomName("Crate");
        auto contents = std::make_shared<ItemList>();
        contents->push_back(std::make_shared<SerializableItemData>(Item(12, 3)));
        record.SetItems(contents);

        const Bytes bytes = Encode(record);
        size_t consumed = 0;
        const SerializableItemData read = Decode(bytes, &consumed);
        EXPECT_EQ(consumed, bytes.size());
        EXPECT_EQ(read.Type(), record.Type());
        EXPECT_EQ(read.Quantity(), c.quantity);
        EXPECT_NEAR(read.Durability(), c.durability, 1.0f / 65535.0f);
        EXPECT_EQ(read.Ammo(), c.ammo);
        EXPECT_EQ(read.Level(), c.level);
        EXPECT_EQ(read.Tier(), c.tier);
        EXPECT_EQ(read.State(), c.state);
        EXPECT_EQ(read.GridX(), c.gridX);
        EXPECT_EQ(read.GridY(), c.gridY);
        EXPECT_EQ(read.TimeStamp(), -5);
        EXPECT_EQ(read.CustomName(), "Crate");
        ASSERT_NE(read.Items(), nullptr);
        ASSERT_EQ(read.Items()->size(), 1u);
        EXPECT_EQ((*read.Items())[0]->Type(), static_cast<ItemIds>(12));
        EXPECT_EQ((*read.Items())[0]->Quantity(), 3);
    }
}

TEST(SerializableItemDataTest, ReadingFillsAbsentFieldsWithDefaultsButKeepsTheName) {
    SerializableItemData reused(static_cast<ItemIds>(5), 9, 0.1f);
    reused.SetAmmo(1);
    reused.SetLevel(2);
    reused.SetGridX(4);
    reused.SetCustomName("Kept");
    const Bytes bytes = {0x88, 0x0A, 0xFF, 0x7F};
    platform::BinaryReader reader(bytes);
    reused.Deserialize(reader, 15, 15);
    ASSERT_TRUE(reader.Ok());
    EXPECT_EQ(reused.Type(), static_cast<ItemIds>(10));
    EXPECT_EQ(reused.Quantity(), 1);
    EXPECT_NEAR(reused.Durability(), 0.4999924f, 1e-7f);
    EXPECT_EQ(reused.Ammo(), 0);
    EXPECT_EQ(reused.Level(), 0);
    EXPECT_EQ(reused.GridX(), 0);
    EXPECT_EQ(reused.CustomName(), "Kept");
    ASSERT_NE(reused.Items(), nullptr);
    EXPECT_TRUE(reused.Items()->empty());
}

TEST(SerializableItemDataTest, ARecordReadWithoutContentsHasAnEmptyListOfItsOwnThatCopiesShare) {
    const Bytes bytes = Encode(Item(12, 3));
    SerializableItemData read = Decode(bytes);
    const ItemListPtr list = read.Items();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(read.Items(), list);  // the same list every time
    EXPECT_NE(Decode(bytes).Items(), list);

    // Copies and clones share the list, as they share any other.
    SerializableItemData fresh = Decode(bytes);
    const SerializableItemData copy(fresh);
    SerializableItemData assigned;
    assigned = fresh;
    SerializableItemData cloned;
    cloned.Clone(fresh);
    ASSERT_NE(fresh.Items(), nullptr);
    EXPECT_EQ(copy.Items(), fresh.Items());
    EXPECT_EQ(assigned.Items(), fresh.Items());
    EXPECT_EQ(cloned.Items(), fresh.Items());
    fresh.Items()->push_back(std::make_shared<SerializableItemData>(static_cast<ItemIds>(4), 1));
    EXPECT_EQ(copy.Items()->size(), 1u);

    // Written back, a record read without contents has none.
    EXPECT_EQ(Encode(read), bytes);
    read.SetItems(nullptr);
    EXPECT_EQ(read.Items(), nullptr);
}

TEST(SerializableItemDataTest, EveryTruncationFailsTheReaderWithoutReadingPastTheEnd) {
    SerializableItemData record(static_cast<ItemIds>(300), 70000, 0.3f);
    record.SetLevel(1000);
    record.SetTimeStamp(77);
    record.SetCustomName("Nested");
    auto contents = std::make_shared<ItemList>();
    contents->push_back(std::make_shared<SerializableItemData>(Item(12, 3)));
    record.SetItems(contents);
    const Bytes bytes = Encode(record);
    platform::LogCapture log;  // a cut nested list is reported as too long
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        platform::BinaryReader reader(cut);
        SerializableItemData read;
        read.Deserialize(reader, 15, 15);
        EXPECT_FALSE(reader.Ok());
    }
}

TEST(SerializableItemDataTest, CloneAndSwapLeaveTheStateIndexAndShareTheNestedList) {
    SerializableItemData a(static_cast<ItemIds>(3), 4, 0.5f);
    a.SetState(1);
    a.SetCustomName("A");
    a.SetItems(std::make_shared<ItemList>());
    SerializableItemData b(static_cast<ItemIds>(7), 8);
    b.SetState(2);
    b.SetLevel(9);

    SerializableItemData copy;
    copy.Clone(a);
    EXPECT_EQ(copy.Type(), a.Type());
    EXPECT_EQ(copy.Quantity(), 4);
    EXPECT_EQ(copy.CustomName(), "A");
    EXPECT_EQ(copy.State(), 0);
    EXPECT_EQ(copy.Items(), a.Items());  // the same list object

    const ItemListPtr listOfA = a.Items();
    SerializableItemData::Swap(a, b);
    EXPECT_EQ(a.Type(), static_cast<ItemIds>(7));
    EXPECT_EQ(a.Level(), 9);
    EXPECT_EQ(a.Items(), nullptr);
    EXPECT_EQ(b.Type(), static_cast<ItemIds>(3));
    EXPECT_EQ(b.Items(), listOfA);
    EXPECT_EQ(a.State(), 1);
    EXPECT_EQ(b.State(), 2);
}

TEST(SerializableItemDataTest, ClearResetsTheFieldsAndClearsNestedRecordsInPlace) {
    SerializableItemData record(static_cast<ItemIds>(3), 4, 0.5f);
    record.SetLevel(2);
    record.SetCustomName("Box");
    auto nested = std::make_shared<SerializableItemData>(Item(12, 3));
    record.SetItems(std::make_shared<ItemList>(ItemList{nested, nullptr}));
    record.Clear();
    EXPECT_EQ(record.Type(), ItemIds::None);
    EXPECT_EQ(record.Quantity(), 0);
    EXPECT_EQ(record.Durability(), 1.0f);
    EXPECT_EQ(record.Level(), 0);
    EXPECT_EQ(record.CustomName(), "");
    ASSERT_EQ(record.Items()->size(), 2u);
    EXPECT_EQ((*record.Items())[0], nested);
    EXPECT_EQ(nested->Type(), ItemIds::None);
    EXPECT_EQ(nested->Quantity(), 0);
}

}  // namespace
}  // namespace game
