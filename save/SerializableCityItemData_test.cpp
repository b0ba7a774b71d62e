#include "save/SerializableCityItemData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

// A task stand-in: a record that is never an item record, so a list stores
// it under its class code.
class CityTaskProbe : public ISerialize {
public:
    CityTaskProbe() = default;
    explicit CityTaskProbe(uint8_t value) : m_value(value) {}
    void Serialize(platform::BinaryWriter& writer) const override { writer.Write(m_value); }
    void Deserialize(platform::BinaryReader& reader, int, int) override {
        m_value = reader.ReadByte();
    }
    uint8_t Value() const { return m_value; }

private:
    uint8_t m_value = 0;
};
REGISTER_SERIALIZABLE(CityTaskProbe);

Bytes Encode(const SerializableCityItemData& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

SerializableCityItemData Decode(const Bytes& bytes) {
    platform::BinaryReader reader(bytes);
    SerializableCityItemData record;
    record.Deserialize(reader, 15, 15);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Position(), bytes.size()) << "every byte is read, no more";
    return record;
}

SerializableCityItemData Building(int type) {
    return SerializableCityItemData(static_cast<ItemIds>(type), 1);
}

SerializableCityItemData WithDoor(int doorId, int life) {
    SerializableCityItemData record = Building(10);
    record.SetBuildingDoorId(doorId);
    record.SetBuildingDoorLife(life);
    return record;
}

ItemListPtr Anchors(std::vector<int> types) {
    auto list = std::make_shared<ItemList>();
    list->reserve(types.size());
    for (int type : types)
        list->push_back(std::make_shared<SerializableItemData>(static_cast<ItemIds>(type), 1));
    return list;
}

TEST(SerializableCityItemDataTest, WritesTheDocumentedBytes) {
    struct Case {
        const char* what;
        SerializableCityItemData record;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"a plain building", Building(10), {0x80, 0x0A, 0x00}});
    cases.push_back({"the first door at full life stores no door bytes",
                     WithDoor(139, 100),
                     {0x80, 0x0A, 0x25}});
    cases.push_back({"a wide door id and a byte life",
                     WithDoor(300, 50),
                     {0x80, 0x0A, 0x28, 0x2C, 0x01, 0x32}});
    cases.push_back({"a byte door id and a wide life",
                     WithDoor(140, 300),
                     {0x80, 0x0A, 0x22, 0x8C, 0x2C, 0x01}});
    cases.push_back(
        {"the first door with another life", WithDoor(139, 40), {0x80, 0x0A, 0x21, 0x28}});
    cases.push_back(
        {"without a door no door bit is written", WithDoor(0, 100), {0x80, 0x0A, 0x00}});
    {
        SerializableCityItemData destroyed = Building(10);
        destroyed.SetIsDestroyed(true);
        cases.push_back({"destroyed", destroyed, {0x80, 0x0A, 0x10}});
    }
    {
        SerializableCityItemData anchored = Building(10);
        anchored.SetAnchors(Anchors({0, 5}));
        cases.push_back({"one filled anchor writes the whole list",
                         anchored,
                         {0x80, 0x0A, 0x40, 0x02, 0x02, 0x80, 0x00, 0x80, 0x05}});
    }
    {
        SerializableCityItemData emptyAnchors = Building(10);
        emptyAnchors.SetAnchors(Anchors({0, 0}));
        cases.push_back({"empty anchors are not written", emptyAnchors, {0x80, 0x0A, 0x00}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Encode(c.record), c.bytes);
    }
}

TEST(SerializableCityItemDataTest, ReadsBackEveryFieldItWrites) {
    SerializableCityItemData record = Building(300);
    record.SetQuantity(3);
    record.SetGridX(12);
    record.SetGridY(40);
    record.SetIsDestroyed(true);
    record.SetBuildingDoorId(141);
    record.SetBuildingDoorLife(1000);
    record.SetAnchors(Anchors({0, 7, 0}));
    auto tasks = std::make_shared<RecordList<ISerialize>>();
    tasks->push_back(std::make_shared<CityTaskProbe>(9));
    tasks->push_back(std::make_shared<CityTaskProbe>(4));
    record.SetTasks(tasks);
    record.SetBuildingTaskCount(2);

    platform::LogCapture capture;  // the probe's name costs a warning
    const SerializableCityItemData read = Decode(Encode(record));
    EXPECT_EQ(read.Type(), ItemIds(300));
    EXPECT_EQ(read.Quantity(), 3);
    EXPECT_EQ(read.GridX(), 12);
    EXPECT_EQ(read.GridY(), 40);
    EXPECT_TRUE(read.isDestroyed());
    EXPECT_EQ(read.BuildingDoorId(), 141);
    EXPECT_EQ(read.BuildingDoorLife(), 1000);
    ASSERT_NE(read.Anchors(), nullptr);
    ASSERT_EQ(read.Anchors()->size(), 3u);
    EXPECT_EQ((*read.Anchors())[1]->Type(), ItemIds(7));
    EXPECT_EQ((*read.Anchors())[2]->Type(), ItemIds::None);
    EXPECT_EQ(read.BuildingTaskCount(), 2);
    ASSERT_NE(read.Tasks(), nullptr);
    ASSERT_EQ(read.Tasks()->size(), 2u);
    const auto* second = dynamic_cast<const CityTaskProbe*>((*read.Tasks())[1].get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Value(), 4);
}

TEST(SerializableCityItemDataTest, FieldsWithoutTheirFlagKeepTheirValues) {
    SerializableCityItemData read;
    read.SetBuildingDoorId(150);
    read.SetBuildingDoorLife(20);
    read.SetIsDestroyed(true);
    const Bytes plain = {0x80, 0x0A, 0x00};
    platform::BinaryReader reader(plain);
    read.Deserialize(reader, 15, 15);
    EXPECT_EQ(read.BuildingDoorId(), 150);
    EXPECT_EQ(read.BuildingDoorLife(), 20);
    EXPECT_FALSE(read.isDestroyed()) << "the destroyed bit is always read";
}

TEST(SerializableCityItemDataTest, ATaskCountAboveAByteDoesNotMisalignTheDoor) {
    SerializableCityItemData record = WithDoor(300, 50);
    auto tasks = std::make_shared<RecordList<ISerialize>>();
    tasks->push_back(std::make_shared<CityTaskProbe>(1));
    record.SetTasks(tasks);
    record.SetBuildingTaskCount(300);
    platform::LogCapture capture;
    const SerializableCityItemData read = Decode(Encode(record));
    EXPECT_EQ(read.BuildingTaskCount(), 255);
    EXPECT_EQ(read.Tasks()->size(), 1u);
    EXPECT_EQ(read.BuildingDoorId(), 300);
    EXPECT_EQ(read.BuildingDoorLife(), 50);
}

TEST(SerializableCityItemDataTest, ClearEmptiesTheTaskAndAnchorLists) {
    SerializableCityItemData record = Building(10);
    record.SetGridX(5);
    record.SetAnchors(Anchors({3}));
    auto tasks = std::make_shared<RecordList<ISerialize>>();
    tasks->push_back(std::make_shared<CityTaskProbe>(1));
    record.SetTasks(tasks);
    record.Clear();
    EXPECT_EQ(record.Type(), ItemIds::None);
    EXPECT_EQ(record.Quantity(), 0);
    EXPECT_EQ(record.GridX(), 0);
    ASSERT_NE(record.Anchors(), nullptr);
    EXPECT_TRUE(record.Anchors()->empty());
    EXPECT_TRUE(record.Tasks()->empty());
}

TEST(SerializableCityItemDataTest, ToStringNamesTypePositionAndLevel) {
    SerializableCityItemData record(ItemIds::FenceWallLevel1, 2);
    record.SetGridX(3);
    record.SetGridY(4);
    EXPECT_EQ(record.ToString(), "Building: FenceWallLevel1, x: 3, y: 4, level: 2");
}

TEST(SerializableCityItemDataTest, BuildingItemListsReadBackAsCityRecords) {
    auto list = std::make_shared<CityItemList>();
    list->push_back(std::make_shared<SerializableCityItemData>(WithDoor(300, 50)));
    list->push_back(nullptr);
    platform::BinaryWriter writer;
    {
        platform::LogCapture capture;  // the class name is not in the code table
        SerializationExt::Write(writer, list);
    }
    const Bytes bytes = writer.TakeData();
    platform::BinaryReader reader(bytes);
    const CityItemListPtr read = SerializationExt::ReadBuildingItemList(reader, 15, 15);
    ASSERT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Position(), bytes.size());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->size(), 2u);
    ASSERT_NE((*read)[0], nullptr);
    EXPECT_EQ((*read)[0]->BuildingDoorId(), 300);
    EXPECT_EQ((*read)[1], nullptr);
}

}  // namespace
}  // namespace game
