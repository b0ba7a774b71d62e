/*
 * Pins the exact bytes that the vital state, dead body and extra data records write, and what the
 * records make of such bytes when read. The round-trip tests pass a record through Encode, check
 * the bytes and hand them to Decode, which also checks that nothing is left over. Damaged input
 * goes to a BinaryReader directly, since Decode expects the read to succeed. The last test needs
 * the engine fixture and a pinned clock, because its record takes the start time from a
 * TimeManager in the scene.
 */
#include "save/SerializableActorData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "items/tasks/TimeManager.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const ISerialize& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

// Copies the float's own memory, so an expected value is compared bit for bit and not through a
// rounded text form.
Bytes SingleBytes(float value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);  // the tests run little-endian
    return bytes;
}

// The version argument is the one the save was written with; the application's version stays at
// 15. The position check catches a record that reads too little, which Ok() alone would not show.
// Both checks are EXPECTs, so the record is still returned after a failure.
template <class T>
T Decode(const Bytes& bytes, int version = 15) {
    platform::BinaryReader reader(bytes);
    T record;
    record.Deserialize(reader, version, 15);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Position(), bytes.size()) << "every byte is read, no more";
    return record;
}

TEST(VitalStatesDataTest, WritesACountThenFiveBytesAnEntryAndReadsThemBack) {
    VitalStatesData record;
    record.States() = {{VitalStateTypes::Hungry, 0.5f},
                       {VitalStateTypes::Thirst, 1.0f},
                       {VitalStateTypes::Stamina, 75.25f}};
    const Bytes bytes = Encode(record);
    // The count is a 32-bit integer, low byte first. Each entry adds one type byte and four value
    // bytes, so three entries make 4 + 15 = 19 bytes.
    Bytes expected = {0x03, 0x00, 0x00, 0x00};
    for (const VitalStateData& state : record.States()) {
        expected.push_back(static_cast<uint8_t>(state.VitalStateType()));
        const Bytes value = SingleBytes(state.Value());
        expected.insert(expected.end(), value.begin(), value.end());
    }
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 4u + 3u * 5u);

    const VitalStatesData read = Decode<VitalStatesData>(bytes);
    ASSERT_EQ(read.States().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.States()[i].VitalStateType(), record.States()[i].VitalStateType());
        EXPECT_EQ(read.States()[i].Value(), record.States()[i].Value());
    }
}

TEST(VitalStatesDataTest, ACountTheBytesCannotHoldFailsWithoutEntries) {
    platform::LogCapture log;
    // The count reads as 0x7FFFFFFF, over two billion entries, while the five bytes after it hold
    // just one.
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00, 0x00};
    platform::BinaryReader reader(bytes);
    VitalStatesData record;
    // An entry from before the read shows that a failed read empties the list and does not leave
    // the old content standing.
    record.States().push_back({VitalStateTypes::Cold, 2.0f});
    record.Deserialize(reader, 15, 15);
    EXPECT_FALSE(reader.Ok());
    EXPECT_TRUE(record.States().empty());
}

TEST(VitalStatesDataTest, KeepsOneEntryPerTypeAndSharesItsListOnOverride) {
    VitalStatesData record;
    record.AddVitalStateData({VitalStateTypes::Hungry, 0.5f});
    record.AddVitalStateData({VitalStateTypes::Pee, 1.0f});
    {
        platform::LogCapture log;
        // A second entry of a type is refused with an error, and the first value, 0.5, stays. The
        // bytes below therefore hold two entries: Hungry with 0.5 and Pee with 1.0.
        record.AddVitalStateData({VitalStateTypes::Hungry, 0.1f});
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "[ERROR] VitalState data already exist into list."));
    }
    const Bytes expected = {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                            0x00, 0x3F, 0x04, 0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(Encode(record), expected);
    VitalStateData hunger;
    ASSERT_TRUE(record.TryGetVitalStateData(VitalStateTypes::Hungry, hunger));
    EXPECT_EQ(hunger.Value(), 0.5f);
    EXPECT_FALSE(record.TryGetVitalStateData(VitalStateTypes::Cold, hunger));

    VitalStatesData shared;
    // Override makes both records use one list, so a change through either is seen by the other.
    // Copy construction, checked next, duplicates the entries instead.
    shared.Override(record);
    shared.States()[0].SetValue(0.25f);
    EXPECT_EQ(record.States()[0].Value(), 0.25f) << "one list for both";
    VitalStatesData copy = record;
    copy.States()[0].SetValue(0.75f);
    EXPECT_EQ(record.States()[0].Value(), 0.25f) << "a copy has a list of its own";

    // Reading keeps duplicates and leaves no entry for a count of 0 or less.
    for (int32_t count : {0, -3}) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &count, 4);
        platform::BinaryReader reader(bytes);
        // In the first round the record still holds its two entries, so the empty list afterwards
        // shows that a count of 0 clears them. A negative count is no read error either.
        record.Deserialize(reader, 15, 15);
        EXPECT_TRUE(reader.Ok()) << count;
        EXPECT_TRUE(record.States().empty()) << count;
    }
    // Two entries of the same type, 0x02. Deserialize does not apply the one-per-type rule that
    // AddVitalStateData keeps, so both survive.
    const Bytes twice = {0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
                         0x00, 0x3F, 0x02, 0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(Decode<VitalStatesData>(twice).States().size(), 2u);
}

std::shared_ptr<ItemList> Items(std::initializer_list<std::pair<ItemIds, int>> entries) {
    auto items = std::make_shared<ItemList>();
    for (const auto& [type, quantity] : entries)
        items->push_back(std::make_shared<SerializableItemData>(type, quantity));
    return items;
}

TEST(PlayerDeadBodyDataTest, WritesCompactCoordinatesAndReadsThemBack) {
    PlayerDeadBodyData body;
    body.SetMissionId("M07");
    // x and z are stored as 16-bit whole numbers cut toward zero, so 12.7 becomes 12 and -5.9
    // becomes -5. The height y keeps its full float.
    body.SetPosition({12.7f, 3.25f, -5.9f});
    body.SetEquipment(Items({{ItemIds::HardCoin, 1}}));
    body.SetRecoveryItems(Items({{ItemIds::HardCoin, 3}, {ItemIds::HardCoin, 4}}));
    ASSERT_TRUE(body.ThereIsDeadBody());

    const Bytes bytes = Encode(body);
    // A length byte and the mission's three letters, then x as 0x000C. After y, z follows as -5,
    // which is 0xFFFB and so FB FF with the low byte first.
    Bytes head = {0x03, 'M', '0', '7', 0x0C, 0x00};
    const Bytes y = SingleBytes(3.25f);
    head.insert(head.end(), y.begin(), y.end());
    head.insert(head.end(), {0xFB, 0xFF});
    ASSERT_GE(bytes.size(), head.size());
    // Just the first 12 bytes are compared; the two inventories behind them are checked through
    // the read-back.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);

    const PlayerDeadBodyData read = Decode<PlayerDeadBodyData>(bytes);
    EXPECT_EQ(read.MissionId(), "M07");
    EXPECT_EQ(read.Position().x, 12.0f);
    EXPECT_EQ(read.Position().y, 3.25f);
    EXPECT_EQ(read.Position().z, -5.0f);
    ASSERT_NE(read.Equipment(), nullptr);
    ASSERT_NE(read.RecoveryItems(), nullptr);
    EXPECT_EQ(read.Equipment()->size(), 1u);
    // GetCount adds up the quantities of both HardCoin entries, 3 + 4, and does not count the
    // entries.
    EXPECT_EQ(SerializationExt::GetCount(read.RecoveryItems().get(), ItemIds::HardCoin), 7);
    EXPECT_TRUE(read.ThereIsDeadBody());
}

TEST(PlayerDeadBodyDataTest, EdgeCoordinatesAndAMissingMissionStillReadBack) {
    struct Case {
        float x;
        int16_t written;
    };
    // Values that are not finite are written as 0. 70000.9 is first cut to 70000, then loses 65536
    // and leaves 4464. -0.9 is cut toward zero and gives 0, not -1.
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {70000.9f, 4464},  // the low 16 bits
        {-0.9f, 0},
    };
    for (const Case& c : cases) {
        PlayerDeadBodyData body;  // no mission: the empty string
        body.SetPosition({c.x, 0.0f, 0.0f});
        const Bytes bytes = Encode(body);
        // An empty mission is a single length byte of 0.
        EXPECT_EQ(bytes[0], 0x00);
        const PlayerDeadBodyData read = Decode<PlayerDeadBodyData>(bytes);
        EXPECT_EQ(read.MissionId(), "");
        EXPECT_EQ(read.Position().x, static_cast<float>(c.written)) << c.x;
        EXPECT_FALSE(read.ThereIsDeadBody());
    }
}

TEST(PlayerDeadBodyDataTest, AnUnreadableInventoryBecomesNullWithALog) {
    platform::LogCapture log;
    // The equipment list claims more entries than there are bytes.
    const Bytes bytes = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x09};
    // The first nine bytes are a valid head: an empty mission, then x, y and z of zero. The read
    // thus fails in the equipment list and nowhere earlier.
    platform::BinaryReader reader(bytes);
    PlayerDeadBodyData body;
    body.Deserialize(reader, 15, 15);
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(body.Equipment(), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Can't deserialize inventory"));
}

TEST(PlayerExtraDataTest, TicksRoundTripFromVersionSixAndAreAbsentBefore) {
    PlayerExtraData record;
    {
        platform::LogCapture log;
        record.SetStartAliveDateTicks(0x0102030405060708);
        EXPECT_TRUE(
            log.Contains(platform::LogType::Log, "actualizamos start alive: 72623859790382856"));
    }
    const Bytes bytes = Encode(record);
    // The 64-bit tick count goes out low byte first. The log text above shows the same number in
    // decimal.
    EXPECT_EQ(bytes, Bytes({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(Decode<PlayerExtraData>(bytes, 6).StartAliveDateTicks(), 0x0102030405060708);
    // A version 5 save holds no ticks. Decoding from no bytes at all proves that none are asked
    // for, and the field stays at -1, the value for a life not yet started.
    EXPECT_EQ(Decode<PlayerExtraData>({}, 5).StartAliveDateTicks(), -1);
}

class PlayerExtraDataUpdateTest : public platform::testkit::EngineTest {
protected:
    // The pinned time is static state of Clock, so it is released here, or later tests would run
    // at this test's date.
    void TearDown() override {
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
    }
};

TEST_F(PlayerExtraDataUpdateTest, TheFirstUpdateStartsTheLifeAtServerTimeAndLaterOnesKeepIt) {
    const platform::DateTime start(2024, 5, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);
    platform::Clock::SetUtcNow(start);
    PlayerExtraData record;
    platform::LogCapture quiet;
    record.UpdateExtraData();
    // Without a TimeManager the update leaves -1 in place, so a later call can still set the
    // start.
    EXPECT_EQ(record.StartAliveDateTicks(), -1) << "no time manager: nothing to start from";

    platform::GameObject::Create("Time Manager")->AddComponent<TimeManager>();
    record.UpdateExtraData();
    EXPECT_EQ(record.StartAliveDateTicks(), start.Ticks());
    // A minute passes before the third update. A start that was set again would now differ from
    // the pinned one.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(60.0));
    record.UpdateExtraData();
    EXPECT_EQ(record.StartAliveDateTicks(), start.Ticks());
}

}  // namespace
}  // namespace game
