#include "save/SerializableLootData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const ISerialize& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

template <class T>
T Decode(const Bytes& bytes) {
    platform::BinaryReader reader(bytes);
    T record;
    record.Deserialize(reader, 15, 15);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Position(), bytes.size()) << "every byte is read, no more";
    return record;
}

std::vector<ItemIds> Ids(std::initializer_list<int> values) {
    std::vector<ItemIds> ids;
    for (int v : values)
        ids.push_back(static_cast<ItemIds>(v));
    return ids;
}

TEST(RecentRewardsDataTest, WritesTheDocumentedBytesAndReadsThemBack) {
    struct Case {
        std::vector<ItemIds> rewards;
        Bytes entries;
    };
    const Case cases[] = {
        {Ids({5, 300}), {0x82, 0x05, 0x81, 0x2C}},
        {Ids({5, 200}), {0x02, 0x05, 0xC8}},
        {Ids({}), {0x00}},
        {Ids({300, 100, 200}), {0x83, 0x81, 0x2C, 0x64, 0x80, 0xC8}},
    };
    for (const Case& c : cases) {
        RecentRewardsData record;
        record.SetRecentRewards(c.rewards);
        Bytes expected = {static_cast<uint8_t>(ITEM_IDS_COUNT % 256),
                          static_cast<uint8_t>(ITEM_IDS_COUNT / 256)};
        expected.insert(expected.end(), c.entries.begin(), c.entries.end());
        const Bytes bytes = Encode(record);
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(Decode<RecentRewardsData>(bytes).RecentRewards(), c.rewards);
    }
}

TEST(RecentRewardsDataTest, KeepsOnlyTheFirstHundredEntriesButReadsThemAll) {
    std::vector<ItemIds> many(120, static_cast<ItemIds>(7));
    many[99] = static_cast<ItemIds>(300);
    RecentRewardsData record;
    record.SetRecentRewards(many);
    const RecentRewardsData read = Decode<RecentRewardsData>(Encode(record));
    ASSERT_EQ(read.RecentRewards().size(), 100u);
    EXPECT_EQ(read.RecentRewards()[99], static_cast<ItemIds>(300));
}

TEST(RecentRewardsDataTest, ARecordOfAnotherItemIdCountReadsEmptyWithALog) {
    platform::LogCapture log;
    const Bytes bytes = {0x10, 0x00, 0x02, 0x05, 0x06, 0xEE};
    platform::BinaryReader reader(bytes);
    RecentRewardsData record;
    record.Deserialize(reader, 15, 15);
    EXPECT_TRUE(record.RecentRewards().empty());
    EXPECT_EQ(record.ItemIdsCount(), 16);
    EXPECT_EQ(reader.ReadByte(), 0xEE) << "the entries are still read past";
    EXPECT_TRUE(log.Contains(platform::LogType::Log,
                             "<color=orange>The ItemIds enum has been modified.\nResetting "
                             "<b>Recent Rewards</b> to prevent high drop rates!</color>"));
}

TEST(HardCoinCounterDataTest, WritesMillisecondsAndALimitedCounter) {
    HardCoinCounterData record;
    record.SetResetCounter(platform::DateTime::FromUnixTimeMilliseconds(0x0102030405));
    record.SetHardCoinCounter(70000);
    const Bytes bytes = Encode(record);
    EXPECT_EQ(bytes, Bytes({0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF}));
    const HardCoinCounterData read = Decode<HardCoinCounterData>(bytes);
    EXPECT_EQ(read.ResetCounter(), record.ResetCounter());
    EXPECT_EQ(read.HardCoinCounter(), 65535);
}

TEST(HardCoinCounterDataTest, ANegativeDateReadsAsTheUnixEpoch) {
    HardCoinCounterData record;  // the smallest date lies before 1970
    record.SetHardCoinCounter(12);
    const Bytes bytes = Encode(record);
    const HardCoinCounterData read = Decode<HardCoinCounterData>(bytes);
    EXPECT_EQ(read.ResetCounter(), platform::DateTime::UnixEpoch());
    EXPECT_EQ(read.HardCoinCounter(), 12);
    // Written as what it reads as, so the record read back writes alike.
    EXPECT_EQ(Encode(read), bytes);
}

}  // namespace
}  // namespace game
