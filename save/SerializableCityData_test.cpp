/*
 * Holds the city record to its exact bytes and checks that a city survives writing and reading.
 * One table compares whole encodings byte by byte, and the other tests look at wide counts, the
 * wall header, the sort order, a mixed city and cut-off input. The expected bytes are joined with
 * Concat from a flag and level part, the empty item list and the wall part, in the order Serialize
 * writes them.
 */
#include "save/SerializableCityData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "city/Directions.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

// The non-wall list of a city without other items: its room of 400 takes
// the wide list header.
const Bytes kNoNonWalls = {0xFF, 0x90, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Encode(const SerializableCityData& city) {
    platform::BinaryWriter writer;
    city.Serialize(writer);
    return writer.TakeData();
}

// Reads with save and application version both 15. The position check fails when a part is skipped
// or its width is misread, even if the reader itself reports no error.
SerializableCityData Decode(const Bytes& bytes) {
    platform::BinaryReader reader(bytes);
    SerializableCityData city;
    city.Deserialize(reader, 15, 15);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Position(), bytes.size()) << "every byte is read, no more";
    return city;
}

// A wall's rotation goes into its state field, where the wall writer looks for it.
std::shared_ptr<SerializableCityItemData> Wall(ItemIds type, int level, bool destroyed,
                                               Directions rotation, int x, int y) {
    auto wall = std::make_shared<SerializableCityItemData>(type, 1);
    wall->SetLevel(level);
    wall->SetIsDestroyed(destroyed);
    wall->SetState(static_cast<int>(rotation));
    wall->SetGridX(x);
    wall->SetGridY(y);
    return wall;
}

// The walls A, B, C of the documented example, given out of order.
CityItemList ExampleWalls() {
    // With 117 as the first wall type, the sort keys are 278, 267 and 267. The destroyed wall
    // moves to the end, while the Up and Right walls tie and keep their order.
    return {Wall(ItemIds::FenceWallLevel2, 1, true, Directions::Left, 6, 4),
            Wall(ItemIds::FenceWallLevel1, 1, false, Directions::Up, 3, 4),
            Wall(ItemIds::FenceWallLevel1, 1, false, Directions::Right, 5, 4)};
}
// Two runs. 10 is level 1, first type, intact, with 2 walls: 83 04 is (3, 4) turned Up, 05 04 is
// (5, 4) turned Right. 91 is level 1, second type, broken, with 1 wall: 06 84 is (6, 4) turned
// Left.
const Bytes kExampleWallBytes = {0x02, 0x10, 0x02, 0x83, 0x04, 0x05, 0x04, 0x91, 0x01, 0x06, 0x84};

TEST(SerializableCityDataTest, WritesTheDocumentedBytes) {
    struct Case {
        const char* what;
        SerializableCityData city;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        SerializableCityData city;
        // With a level other than 0 and nothing else set, the flag byte is 0 and the level follows
        // it. The closing 0 is the wall run count.
        city.SetLevel(2);
        cases.push_back({"a bare city of level 2", std::move(city),
                         Concat({{0x00, 0x02}, kNoNonWalls, {0x00}})});
    }
    cases.push_back(
        {"level 0 is not written", SerializableCityData(), Concat({{0x08}, kNoNonWalls, {0x00}})});
    {
        SerializableCityData city;
        for (const auto& wall : ExampleWalls())
            city.Buildings().push_back(wall);
        cases.push_back({"three walls in two runs", std::move(city),
                         Concat({{0x08}, kNoNonWalls, kExampleWallBytes})});
    }
    {
        SerializableCityData city;
        // The flag byte is 0x80 for technologies plus 0x08 for level 0. In the list, 0x32 is the
        // room of 50 and the next byte the count; the entry is the type 01 00 and the level 02.
        city.TechnologyLevelData().emplace_back(TechnologyTypes::ArmoryTech, 2);
        cases.push_back({"a technology as a fixed record list", std::move(city),
                         Concat({{0x88}, kNoNonWalls, {0x32, 0x01, 0x01, 0x00, 0x02}, {0x00}})});
    }
    {
        SerializableCityData city;
        // 0x48 is 0x40 for removed numbers plus 0x08 for level 0. Both the count and the numbers
        // fit in bytes.
        city.CityItemsRemove() = {3, 200};
        cases.push_back({"removed numbers as bytes", std::move(city),
                         Concat({{0x48}, kNoNonWalls, {0x00}, {0x02, 0x03, 0xC8}})});
    }
    {
        SerializableCityData city;
        // 0x58 adds 0x10 to the flags, so the number is written as FF 00. The count stays a single
        // byte, since its width has a flag of its own.
        city.CityItemsRemove() = {255};
        cases.push_back({"a removed number of 255 makes them UInt16", std::move(city),
                         Concat({{0x58}, kNoNonWalls, {0x00}, {0x01, 0xFF, 0x00}})});
    }
    {
        SerializableCityData city;
        city.SetLevel(1);
        // The list header differs from kNoNonWalls in the count alone, now 1. The last byte is
        // again the wall run count of 0.
        city.Buildings().push_back(std::make_shared<SerializableCityItemData>(ItemIds(10), 1));
        cases.push_back({"a non-wall item",
                         std::move(city),
                         {0x00, 0x01, 0xFF, 0x90, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x80,
                          0x0A, 0x00, 0x00}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Encode(c.city), c.bytes);
    }
}

TEST(SerializableCityDataTest, ManyRemovedObjectsTakeAWideCount) {
    SerializableCityData city;
    // 256 is the smallest count that no longer fits a byte, while the number 7 still does.
    city.CityItemsRemove().assign(256, 7);
    const Bytes bytes = Encode(city);
    // 0x40 for removed numbers, 0x20 for the wide count and 0x08 for level 0.
    EXPECT_EQ(bytes[0], 0x68);
    // Flags, the empty item list of 9 bytes, the wall run count, the two-byte removed count and
    // 256 numbers of one byte each: 269 in all.
    EXPECT_EQ(bytes.size(), 1 + kNoNonWalls.size() + 1 + 2 + 256);
    EXPECT_EQ(Decode(bytes).CityItemsRemove(), city.CityItemsRemove());
}

TEST(SerializableCityDataTest, WallHeaderBytesCarryLevelTypeAndBreakage) {
    struct Case {
        int level;
        ItemIds type;
        bool broken;
        uint8_t byte;
    };
    // The third row fills each part of the byte: 7 × 16 + 2 + 128 = 242, which is 0xF2.
    const Case cases[] = {
        {1, ItemIds::FenceWallLevel1, false, 0x10},
        {1, ItemIds::FenceWallLevel2, true, 0x91},
        {7, ItemIds::FenceWallLevel3, true, 0xF2},
        {0, ItemIds::FenceWallLevel1, false, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(SerializableCityData::WallHeaderByte(c.level, c.type, c.broken), c.byte);
        int level = -1;
        ItemIds type = ItemIds::None;
        // Each output starts with a value different from the expected one, so a part that
        // ReadWallHeaderByte failed to set would show.
        bool broken = !c.broken;
        SerializableCityData::ReadWallHeaderByte(c.byte, level, type, broken);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(broken, c.broken);
    }
}

TEST(SerializableCityDataTest, WallsSortByLevelThenIntactFirstThenType) {
    CityItemList buildings = {
        Wall(ItemIds::FenceWallLevel3, 2, false, Directions::Up, 0, 0),
        Wall(ItemIds::FenceWallLevel1, 2, true, Directions::Up, 1, 0),
        std::make_shared<SerializableCityItemData>(ItemIds(10), 1),
        Wall(ItemIds::FenceWallLevel2, 1, false, Directions::Up, 2, 0),
        Wall(ItemIds::FenceWallLevel1, 2, false, Directions::Up, 3, 0),
    };
    // Both lists start with a record that belongs in the other, to show that the split empties
    // them first.
    CityItemList walls = {buildings[2]};
    CityItemList nonWalls = {buildings[0]};
    SerializableCityData::SplitWallsAndNonWalls(buildings, walls, nonWalls);
    ASSERT_EQ(nonWalls.size(), 1u);
    EXPECT_EQ(nonWalls[0], buildings[2]);
    std::vector<int> order;
    for (const auto& wall : walls)
        order.push_back(wall->GridX());
    // The x coordinates serve as names. The keys are 268 for x = 2, 417 for 3, 419 for 0 and 427
    // for 1, so the intact third type still comes before the destroyed first type.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 0, 1}));
}

TEST(SerializableCityDataTest, ReadsBackNonWallsFirstThenSortedWalls) {
    SerializableCityData city;
    city.SetLevel(4);
    auto chest = std::make_shared<SerializableCityItemData>(ItemIds(10), 1);
    chest->SetGridX(20);
    chest->SetBuildingDoorId(300);
    chest->SetBuildingDoorLife(50);
    CityItemList walls = ExampleWalls();
    // 127 is the largest coordinate the seven bits hold. Here it shares its byte with a rotation
    // bit, so mixing the two up would show.
    walls.push_back(Wall(ItemIds::FenceWallLevel1, 3, false, Directions::Down, 127, 0));
    walls.push_back(Wall(ItemIds::FenceWallLevel1, 3, false, Directions::None, 1, 127));
    // The chest stands between walls here and comes back in front of them, because the items that
    // are not walls are written first.
    city.Buildings() = {walls[0], walls[1], chest, walls[2], walls[3], walls[4]};
    city.TechnologyLevelData() = {{TechnologyTypes::None, 3},
                                  {TechnologyTypes::FireplaceTech, 4},
                                  {TechnologyTypes::WoodTech, 1}};
    // 999 forces two bytes on both numbers, so 1 must come back from a UInt16 as well.
    city.CityItemsRemove() = {1, 999};

    const SerializableCityData read = Decode(Encode(city));
    EXPECT_EQ(read.Level(), 4);
    struct Expected {
        ItemIds type;
        int level;
        bool destroyed;
        Directions rotation;
        int x, y;
    };
    const Expected expected[] = {
        {ItemIds(10), 0, false, Directions::None, 20, 0},
        {ItemIds::FenceWallLevel1, 1, false, Directions::Up, 3, 4},
        {ItemIds::FenceWallLevel1, 1, false, Directions::Right, 5, 4},
        {ItemIds::FenceWallLevel2, 1, true, Directions::Left, 6, 4},
        {ItemIds::FenceWallLevel1, 3, false, Directions::Down, 127, 0},
        // a wall turned None comes back turned Right
        {ItemIds::FenceWallLevel1, 3, false, Directions::Right, 1, 127},
    };
    ASSERT_EQ(read.Buildings().size(), std::size(expected));
    // The sizes were asserted equal just before, so indexing both lists is within bounds.
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const SerializableCityItemData& item = *read.Buildings()[i];
        EXPECT_EQ(item.Type(), expected[i].type);
        EXPECT_EQ(item.Level(), expected[i].level);
        EXPECT_EQ(item.isDestroyed(), expected[i].destroyed);
        EXPECT_EQ(item.State(), static_cast<int>(expected[i].rotation));
        EXPECT_EQ(item.GridX(), expected[i].x);
        EXPECT_EQ(item.GridY(), expected[i].y);
        EXPECT_EQ(item.Quantity(), 1);
    }
    EXPECT_EQ(read.Buildings()[0]->BuildingDoorId(), 300);
    ASSERT_EQ(read.TechnologyLevelData().size(), 2u) << "a None entry is not written";
    EXPECT_EQ(read.TechnologyLevelData()[0].m_technologyType, TechnologyTypes::FireplaceTech);
    EXPECT_EQ(read.TechnologyLevelData()[0].m_level, 4);
    EXPECT_EQ(read.TechnologyLevelData()[1].m_technologyType, TechnologyTypes::WoodTech);
    EXPECT_EQ(read.CityItemsRemove(), (std::vector<int>{1, 999}));
}

TEST(SerializableCityDataTest, MoreThan255WallsTakeWideRunLengths) {
    SerializableCityData city;
    // The walls are alike but for their position, so they form one run. x goes through 0 to 127
    // and then starts again with the next y.
    for (int i = 0; i < 300; ++i)
        city.Buildings().push_back(
            Wall(ItemIds::FenceWallLevel1, 1, false, Directions::Up, i % 128, i / 128));
    const Bytes bytes = Encode(city);
    // 0x08 for level 0 plus 0x04 for wide run lengths.
    EXPECT_EQ(bytes[0], 0x0C);
    const size_t walls = 1 + kNoNonWalls.size();
    EXPECT_EQ(bytes[walls], 1) << "one run";
    // Behind the run count and the header byte, the length 300 is 0x012C, low byte first.
    EXPECT_EQ(bytes[walls + 2], 0x2C);
    EXPECT_EQ(bytes[walls + 3], 0x01);
    const SerializableCityData read = Decode(bytes);
    ASSERT_EQ(read.Buildings().size(), 300u);
    // The stable sort keeps equal walls in their given order, so the last wall is still number
    // 299, at x = 43 and y = 2.
    EXPECT_EQ(read.Buildings()[299]->GridX(), 299 % 128);
    EXPECT_EQ(read.Buildings()[299]->GridY(), 2);
}

TEST(SerializableCityDataTest, TruncatedBytesFailTheReaderWithoutInventingWalls) {
    SerializableCityData city;
    for (const auto& wall : ExampleWalls())
        city.Buildings().push_back(wall);
    Bytes bytes = Encode(city);
    // Without its last three bytes the wall part ends at the second run's header, 0x91. The length
    // byte is gone too, so that run fails before it makes a wall.
    bytes.resize(bytes.size() - 3);
    platform::LogCapture capture;
    platform::BinaryReader reader(bytes);
    SerializableCityData read;
    read.Deserialize(reader, 15, 15);
    EXPECT_FALSE(reader.Ok());
    // The complete first run may stay, which allows up to its two walls but not a third.
    EXPECT_LE(read.Buildings().size(), 2u);
}

}  // namespace
}  // namespace game
