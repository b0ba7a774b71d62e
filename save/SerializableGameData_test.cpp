#include "save/SerializableGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "flow/GameVersion.h"
#include "items/loot/LootTableSO.h"
#include "platform/io/Application.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "save/FileSave.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;
using platform::LogCapture;
using platform::LogType;

constexpr size_t kHeader = SerializableGameData::HEADER_SIZE;

int64_t HeaderLength(const Bytes& block) {
    int64_t length = 0;
    for (int i = 0; i < 8; ++i)
        length |= static_cast<int64_t>(block[7 + i]) << (8 * i);
    return length;
}

int32_t HeaderChecksum(const Bytes& block) {
    uint32_t sum = 0;
    for (int i = 0; i < 4; ++i)
        sum |= static_cast<uint32_t>(block[3 + i]) << (8 * i);
    return static_cast<int32_t>(sum);
}

int32_t ByteSum(const Bytes& block, size_t from, size_t to) {
    uint32_t sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += block[i];
    return static_cast<int32_t>(sum);
}

// Gives an edited plain block the data length and checksum of its bytes, as
// the writer would.
void Reseal(Bytes& block) {
    const uint64_t length = block.size();
    for (int i = 0; i < 8; ++i)
        block[7 + i] = static_cast<uint8_t>(length >> (8 * i));
    const uint32_t sum = static_cast<uint32_t>(ByteSum(block, 20, block.size() - 20));
    for (int i = 0; i < 4; ++i)
        block[3 + i] = static_cast<uint8_t>(sum >> (8 * i));
}

size_t Find(const Bytes& block, std::initializer_list<uint8_t> pattern) {
    const auto it = std::search(block.begin(), block.end(), pattern.begin(), pattern.end());
    return it == block.end() ? std::string::npos : static_cast<size_t>(it - block.begin());
}

size_t SizeOf(const ISerialize& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.Position();
}

Bytes BodyOf(const SerializableGameData& data) {
    platform::BinaryWriter writer;
    data.Serialize(writer);
    return writer.TakeData();
}

std::shared_ptr<BoosterData> SpeedBooster(float remaining) {
    platform::BinaryWriter writer;
    writer.Write(static_cast<uint8_t>(BoosterTypes::Speed));
    writer.Write(2.0f);
    writer.Write(30.0f);
    writer.Write(false);
    writer.Write(remaining);
    platform::BinaryReader reader(writer.Data());
    auto booster = std::make_shared<BoosterData>();
    booster->Deserialize(reader, 15, 15);
    return booster;
}

// A record with something other than its default in every saved section.
void Fill(SerializableGameData& data) {
    data.SerializablePlayer().SetPlayerName(std::string("Ada"));
    data.SerializablePlayer().SetLevel(7);
    data.SerializableCity().SetLevel(3);
    data.UserMissions().SetLastPlayedMissionId("M_12");
    data.UserMissions().SetLastPlayedLevelIndex(2);
    data.UserMissionConnectionData().ConnectionsId().emplace_back(3, 4);
    data.AddRarityWeights({0.25f, 0.5f});
    data.AddRarityWeights({1.0f});
    auto survivor = std::make_shared<SerializableSurvivorData>();
    survivor->SetName("Bo Hart");
    survivor->SetUniqueID("s-1");
    data.Survivors().push_back(survivor);
    data.Survivors().push_back(nullptr);
    data.UserUnlockData().MissionUnlocks().emplace_back(5);
    data.SetStoreTransactionInProgress(
        InProgressShopTransactionData("offer-1", ShopContentType::None, "tab", "button",
                                      platform::DateTime(2026, 3, 4), "product"));
    data.OptionsData().SetUseSimpleControllers(true);
    data.OptionsData().SetIndexOfLanguage(4);
    data.VitalStatesData().States().emplace_back(VitalStateTypes::Thirst, 0.75f);
    data.BoostersData().push_back(SpeedBooster(12.5f));
    data.PlayerExtraData().SetStartAliveDateTicks(0x1122334455667788);
    data.SetOneTimeEvents({OneTimeEvent::Level1DialogBirthday, OneTimeEvent::Level2DialogDeadPond});
    data.PlayerQuestData().CompletedStories().push_back(StoryIds::Story2RepairTheMustang);
    QuestData quest(QuestIds{12});
    quest.SetQuantity(300);
    data.PlayerQuestData().Quests().push_back(quest);
}

void GiveDeadBody(SerializableGameData& data) {
    auto items = std::make_shared<ItemList>();
    items->push_back(std::make_shared<SerializableItemData>(ItemIds::RangedPistolP30, 1));
    data.PlayerDeadBodyData().SetRecoveryItems(items);
    data.PlayerDeadBodyData().SetMissionId("M_7");
}

// The sections the fill changes, read back: equal to the source's.
void ExpectFilled(const SerializableGameData& data) {
    EXPECT_EQ(data.SerializablePlayer().PlayerName(), std::optional<std::string>("Ada"));
    EXPECT_EQ(data.SerializableCity().Level(), 3);
    EXPECT_EQ(data.UserMissions().LastPlayedMissionId(), "M_12");
    ASSERT_EQ(data.UserMissionConnectionData().ConnectionsId().size(), 1u);
    EXPECT_EQ(data.UserMissionConnectionData().ConnectionsId()[0].Connection2(), 4);
    ASSERT_EQ(data.SurvivorRaritiesWeights().size(), 2u);
    EXPECT_FLOAT_EQ(data.SurvivorRaritiesWeights()[1][0], 1.0f);
    ASSERT_EQ(data.Survivors().size(), 2u);
    ASSERT_NE(data.Survivors()[0], nullptr);
    EXPECT_EQ(data.Survivors()[0]->UniqueID(), "s-1");
    EXPECT_EQ(data.Survivors()[1], nullptr);
    ASSERT_EQ(data.UserUnlockData().MissionUnlocks().size(), 1u);
    EXPECT_EQ(data.StoreTransactionInProgress().ShopContentUniqueId(), "offer-1");
    EXPECT_EQ(data.OptionsData().IndexOfLanguage(), 4);
    ASSERT_EQ(data.VitalStatesData().States().size(), 1u);
    ASSERT_EQ(data.BoostersData().size(), 1u);
    EXPECT_FLOAT_EQ(data.BoostersData()[0]->RemainingTime(), 12.5f);
    EXPECT_EQ(data.PlayerExtraData().StartAliveDateTicks(), 0x1122334455667788);
    EXPECT_EQ(data.OneTimeEvents(),
              (std::vector<OneTimeEvent>{OneTimeEvent::Level1DialogBirthday,
                                         OneTimeEvent::Level2DialogDeadPond}));
    ASSERT_EQ(data.PlayerQuestData().Quests().size(), 1u);
    EXPECT_EQ(data.PlayerQuestData().Quests()[0].Quantity(), 300);
}

class SerializableGameDataTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 2026-01-01 is 37,877,760 five-second units after 2020-01-01.
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 1, 1, 0, 0, 0, 0, platform::DateTimeKind::Utc));
        platform::GameObject::Create("Version")->AddComponent<GameVersion>()->Configure("0.1.0_12",
                                                                                        12);
        LootTableSO::RestoreRecentRewards({}, ITEM_IDS_COUNT);
        HardCoinLootTableSO::SetHardCoinCounter(0);
    }
    void TearDown() override {
        platform::Clock::UseSystemClock();
        LootTableSO::RestoreRecentRewards({}, ITEM_IDS_COUNT);
        HardCoinLootTableSO::SetHardCoinCounter(0);
        EngineTest::TearDown();
    }

    static Bytes Plain(SerializableGameData& data) { return data.Serialize(false); }

    // Reads a block into a new record, expecting it readable.
    static void Read(SerializableGameData& into, Bytes block) {
        ASSERT_EQ(into.Deserialize(block), SaveBlockVerdict::Readable) << into.ReadError();
    }
};

TEST_F(SerializableGameDataTest, ANewGameBlockBeginsWithTheHeaderDateAndGameVersion) {
    SerializableGameData data;
    const Bytes block = Plain(data);
    ASSERT_GT(block.size(), 40u);
    const Bytes begin(block.begin(), block.begin() + 3);
    EXPECT_EQ(begin, (Bytes{0x0F, 0x00, 0x00}));
    EXPECT_EQ(HeaderLength(block), static_cast<int64_t>(block.size()));
    EXPECT_EQ(HeaderChecksum(block), ByteSum(block, 20, block.size() - 20));
    EXPECT_EQ(block[15], 0) << "not hacked";
    // Body flags, the compact date, the game version as a counted string.
    const Bytes body(block.begin() + 16, block.begin() + 30);
    EXPECT_EQ(body,
              (Bytes{0x00, 0x00, 0xF8, 0x41, 0x02, 8, '0', '.', '1', '.', '0', '_', '1', '2'}));
    // The body ends with the one-time events (none) and the quests.
    const size_t quests = SizeOf(PlayerQuestsData{});
    const Bytes events(block.end() - static_cast<std::ptrdiff_t>(quests) - 4,
                       block.end() - static_cast<std::ptrdiff_t>(quests) - 1);
    EXPECT_EQ(events, (Bytes{0x00, 0x00, SerializationExt::CHECKPOINT_BYTE}));
    EXPECT_EQ(block.back(), SerializationExt::CHECKPOINT_BYTE);
}

TEST_F(SerializableGameDataTest, SectionBytesFollowTheirLayouts) {
    struct Case {
        const char* name;
        void (*fill)(SerializableGameData&);
        Bytes (*section)(const SerializableGameData&);
        Bytes expected;
    };
    const Case cases[] = {
        {"rarity weights clamp, scale by 255 and round halves to even",
         [](SerializableGameData& d) {
             d.AddRarityWeights({0.5f, 0.0f, 1.0f, 1.5f, -1.0f, std::nanf("")});
             d.AddRarityWeights({});
         },
         [](const SerializableGameData& d) {
             platform::BinaryWriter w;
             d.SerializeGameLootData(w);
             return w.TakeData();
         },
         {2, 6, 128, 0, 255, 255, 0, 0, 0}},
        {"one-time events are a UInt16 count and UInt16 values",
         [](SerializableGameData& d) {
             d.SetOneTimeEvents(
                 {OneTimeEvent::Level1DialogBirthday, OneTimeEvent::Level2DialogDeadPond});
         },
         [](const SerializableGameData& d) {
             const Bytes body = BodyOf(d);
             const size_t tail = SizeOf(PlayerQuestsData{}) + 1 + 7;
             return Bytes(body.end() - static_cast<std::ptrdiff_t>(tail),
                          body.end() - static_cast<std::ptrdiff_t>(tail) + 7);
         },
         {2, 0, 3, 0, 18, 0, SerializationExt::CHECKPOINT_BYTE}},
        {"the body flags mark a dead body in bit 7",
         [](SerializableGameData& d) { GiveDeadBody(d); },
         [](const SerializableGameData& d) { return Bytes{BodyOf(d)[0]}; },
         {0x80}},
        {"boosters are a count byte, then each record",
         [](SerializableGameData& d) { d.BoostersData().push_back(SpeedBooster(12.5f)); },
         [](const SerializableGameData& d) {
             platform::BinaryWriter w;
             d.SerializeBoosterData(w);
             return Bytes(w.Data().begin(), w.Data().begin() + 2);
         },
         {1, static_cast<uint8_t>(BoosterTypes::Speed)}},
    };
    for (const Case& c : cases) {
        SerializableGameData data;
        c.fill(data);
        EXPECT_EQ(c.section(data), c.expected) << c.name;
    }
}

TEST_F(SerializableGameDataTest, AHalfWeightReadsBackAs128Over255IntoTheEmptiedLists) {
    SerializableGameData source;
    source.AddRarityWeights({0.5f});
    platform::BinaryWriter writer;
    source.SerializeGameLootData(writer);

    SerializableGameData target;
    target.AddRarityWeights({0.1f, 0.2f});
    target.AddRarityWeights({0.3f});
    platform::BinaryReader reader(writer.Data());
    target.DeserializeGameLootData(reader);
    ASSERT_TRUE(reader.Ok());
    // The first emptied list takes the weights; the second stays, empty.
    ASSERT_EQ(target.SurvivorRaritiesWeights().size(), 2u);
    ASSERT_EQ(target.SurvivorRaritiesWeights()[0].size(), 1u);
    EXPECT_EQ(target.SurvivorRaritiesWeights()[0][0], 128.0f / 255.0f);
    EXPECT_TRUE(target.SurvivorRaritiesWeights()[1].empty());
}

TEST_F(SerializableGameDataTest, TheWholeRecordRoundTripsPlainAndScrambled) {
    LootTableSO::RestoreRecentRewards({ItemIds::RangedRifleMP5, ItemIds::HardCoin}, ITEM_IDS_COUNT);
    HardCoinLootTableSO::SetHardCoinCounter(42);
    SerializableGameData source;
    Fill(source);
    GiveDeadBody(source);
    const Bytes plain = Plain(source);

    for (bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        Bytes block = scrambled ? source.Serialize(true) : plain;
        LootTableSO::RestoreRecentRewards({}, ITEM_IDS_COUNT);
        HardCoinLootTableSO::SetHardCoinCounter(0);

        LogCapture log;
        SerializableGameData copy;
        ASSERT_EQ(copy.Deserialize(block), SaveBlockVerdict::Readable) << copy.ReadError();
        EXPECT_FALSE(copy.HasErrors());
        EXPECT_FALSE(copy.IsHacked());
        EXPECT_TRUE(log.Contains("Reached end of data"));
        EXPECT_EQ(SerializableGameData::CurrentSaveGameVersion(), 15);
        EXPECT_EQ(copy.DataSavedInGameVersion(), "0.1.0_12");
        EXPECT_EQ(copy.LastSaveGameDate(), platform::Clock::UtcNow());
        EXPECT_EQ(copy.PlayerDeadBodyData().MissionId(), "M_7");
        EXPECT_TRUE(copy.PlayerDeadBodyData().ThereIsDeadBody());
        EXPECT_EQ(LootTableSO::RecentRewards(),
                  (std::vector<ItemIds>{ItemIds::RangedRifleMP5, ItemIds::HardCoin}));
        EXPECT_EQ(HardCoinLootTableSO::HardCoinCounter(), 42);
        ExpectFilled(copy);
        if (scrambled) {
            EXPECT_EQ(block[2], 0) << "unscrambled in place into the plain block";
            SerializableGameData again;
            Read(again, block);
            EXPECT_EQ(again.OptionsData().IndexOfLanguage(), 4);
        }
        // The player record writes a null inventory as an empty one, so the
        // bytes settle after one pass; from then on every byte comes back.
        const Bytes once = Plain(copy);
        SerializableGameData twice;
        Read(twice, once);
        EXPECT_EQ(Plain(twice), once);
    }
}

TEST_F(SerializableGameDataTest, AScrambledBlockUnscramblesToThePlainBlockOfTheSameRecord) {
    SerializableGameData data;
    Fill(data);
    const Bytes plain = Plain(data);
    for (int i = 0; i < 20; ++i) {
        Bytes block = data.Serialize(true);
        ASSERT_GE(block.size(), plain.size() + 16);
        ASSERT_LE(block.size(), plain.size() + 24);
        EXPECT_EQ(block[0], 0x0F);
        EXPECT_EQ(block[1], 0x00);
        ASSERT_NE(block[2], 0);
        const int offset = SerializableGameData::DecodeOffset(block[2]);
        EXPECT_GE(offset, 1);
        EXPECT_LE(offset, 14);
        SerializableGameData::EncryptDecrypt(block, offset, 3);
        block[2] = 0;
        EXPECT_EQ(Bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(plain.size())),
                  plain);
        // The padding: non-negative Int32 words below 2^31 - 1.
        for (size_t at = plain.size(); at + 4 <= block.size(); at += 4) {
            int32_t word;
            std::memcpy(&word, &block[at], 4);
            EXPECT_GE(word, 0);
            EXPECT_LT(word, std::numeric_limits<int32_t>::max());
        }
    }
}

TEST_F(SerializableGameDataTest, TheScrambleAndItsMarkerInvert) {
    Bytes bytes(40);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    const Bytes original = bytes;
    for (int offset = 1; offset <= 14; ++offset) {
        EXPECT_NE(SerializableGameData::EncodeOffset(offset), 0);
        EXPECT_EQ(SerializableGameData::DecodeOffset(SerializableGameData::EncodeOffset(offset)),
                  offset);
        SerializableGameData::EncryptDecrypt(bytes, offset, 3);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3),
                  Bytes(original.begin(), original.begin() + 3));
        EXPECT_NE(bytes, original);
        SerializableGameData::EncryptDecrypt(bytes, offset, 3);
        EXPECT_EQ(bytes, original);
    }
}

TEST_F(SerializableGameDataTest, TheChecksumCatchesEditsBetweenByte20AndTheLast20Bytes) {
    SerializableGameData data;
    Fill(data);
    const Bytes block = Plain(data);
    const size_t length = block.size();
    // The game version's text lies inside the summed bytes, the last
    // one-time event (followed by the quests) among the last 20.
    const size_t version = Find(block, {'0', '.', '1', '.', '0', '_', '1', '2'});
    const size_t events = Find(block, {2, 0, 3, 0, 18, 0, SerializationExt::CHECKPOINT_BYTE});
    ASSERT_NE(version, std::string::npos);
    ASSERT_NE(events, std::string::npos);
    const size_t lastEvent = events + 4;
    ASSERT_GE(lastEvent, length - 20);

    struct Case {
        const char* name;
        size_t position;
        bool hacked;
    };
    const Case cases[] = {
        {"the game version", version + 2, true},
        {"the last one-time event", lastEvent, false},
        {"the first byte of the save date", 17, false},
        {"the third byte of the save date", 19, false},
    };
    for (const Case& c : cases) {
        Bytes edited = block;
        edited[c.position] ^= 0x01;
        LogCapture log;
        SerializableGameData copy;
        Read(copy, edited);
        EXPECT_FALSE(copy.HasErrors()) << c.name;
        EXPECT_EQ(copy.IsHacked(), c.hacked) << c.name;
        EXPECT_EQ(
            log.Contains("<color=orange>Check sum failed! Game data marked as hacked</color>"),
            c.hacked)
            << c.name;
        // The file store then looks for a backup that passes.
        EXPECT_EQ(SerializableGameData::CheckBlock(edited),
                  c.hacked ? SaveBlockVerdict::ChecksumFailed : SaveBlockVerdict::Readable)
            << c.name;
    }
}

TEST_F(SerializableGameDataTest, AHackedRecordStaysHackedInEveryLaterSave) {
    SerializableGameData data;
    Bytes block = Plain(data);
    block[Find(block, {'0', '.', '1'}) + 2] = '9';
    SerializableGameData hacked;
    {
        LogCapture log;
        Read(hacked, block);
    }
    ASSERT_TRUE(hacked.IsHacked());

    const Bytes resaved = Plain(hacked);
    EXPECT_EQ(resaved[15], 1);
    EXPECT_EQ(HeaderChecksum(resaved), ByteSum(resaved, 20, resaved.size() - 20));
    LogCapture log;
    SerializableGameData again;
    Read(again, resaved);
    EXPECT_TRUE(again.IsHacked());
    EXPECT_TRUE(log.Contains("<color=orange>Game data marked as hacked</color>"));
    EXPECT_FALSE(log.Contains("Check sum failed"));
}

TEST_F(SerializableGameDataTest, ANeedsCountPastTheBytesLeftFailsAtThatSection) {
    SerializableGameData source;
    Fill(source);
    Bytes block = Plain(source);
    // The needs record starts after the options' checkpoint: its Int32 count.
    const size_t tail = SizeOf(source.VitalStatesData()) + 1 + 1 +
                        SizeOf(*source.BoostersData()[0]) + 1 + SizeOf(source.PlayerExtraData()) +
                        1 + 2 + 2 * 2 + 1 + SizeOf(source.PlayerQuestData()) + 1;
    const size_t count = block.size() - tail;
    ASSERT_EQ(block[count - 1], SerializationExt::CHECKPOINT_BYTE);
    ASSERT_EQ(block[count], 1);
    block[count + 3] = 0x7F;  // 2^31 - 255 records

    LogCapture log;
    SerializableGameData copy;
    // Damaged, so a backup stands in for the block; nothing is allocated for
    // the count and nothing read before it is dropped.
    EXPECT_EQ(copy.Deserialize(block), SaveBlockVerdict::Damaged);
    EXPECT_TRUE(log.Contains(LogType::Error, "a vital state count the bytes cannot hold"));
    EXPECT_TRUE(copy.VitalStatesData().States().empty());
    // Every section before it is read.
    EXPECT_EQ(copy.SerializablePlayer().PlayerName(), std::optional<std::string>("Ada"));
    EXPECT_EQ(copy.UserMissions().LastPlayedMissionId(), "M_12");
    EXPECT_EQ(copy.UserUnlockData().MissionUnlocks().size(), 1u);
    EXPECT_EQ(copy.OptionsData().IndexOfLanguage(), 4);
    EXPECT_TRUE(copy.OptionsData().UseSimpleControllers());
    EXPECT_EQ(SerializableGameData::CheckBlock(block), SaveBlockVerdict::Damaged);
}

TEST_F(SerializableGameDataTest, ADamagedSurvivorsSectionStopsThereWithDefaultsForTheRest) {
    SerializableGameData source;
    Fill(source);
    Bytes block = Plain(source);
    // The survivors' checkpoint is the byte before the unlocks section.
    const size_t tail =
        SizeOf(source.UserUnlockData()) + 1 + SizeOf(source.StoreTransactionInProgress()) + 1 +
        SizeOf(source.OptionsData()) + 1 + SizeOf(source.VitalStatesData()) + 1 + 1 +
        SizeOf(*source.BoostersData()[0]) + 1 + SizeOf(source.PlayerExtraData()) + 1 + 2 + 2 * 2 +
        1 + SizeOf(source.PlayerQuestData()) + 1;
    const size_t checkpoint = block.size() - tail - 1;
    ASSERT_EQ(block[checkpoint], SerializationExt::CHECKPOINT_BYTE);
    block[checkpoint] = 0x00;

    LogCapture log;
    SerializableGameData copy;
    Read(copy, block);
    EXPECT_TRUE(copy.HasErrors());
    EXPECT_FALSE(copy.IsHacked()) << "damaged, not edited";
    EXPECT_TRUE(log.Contains(LogType::Error, "Survivors"));
    EXPECT_FALSE(log.Contains("hacked"));
    // What came before is read.
    EXPECT_EQ(copy.SerializablePlayer().PlayerName(), std::optional<std::string>("Ada"));
    EXPECT_EQ(copy.UserMissions().LastPlayedMissionId(), "M_12");
    // What comes after keeps its defaults.
    const SerializableGameData fresh;
    EXPECT_TRUE(copy.UserUnlockData().MissionUnlocks().empty());
    EXPECT_EQ(copy.OptionsData().IndexOfLanguage(), fresh.OptionsData().IndexOfLanguage());
    EXPECT_FALSE(copy.OptionsData().UseSimpleControllers());
    EXPECT_TRUE(copy.VitalStatesData().States().empty());
    EXPECT_TRUE(copy.BoostersData().empty());
    EXPECT_EQ(copy.PlayerExtraData().StartAliveDateTicks(), -1);
    EXPECT_TRUE(copy.OneTimeEvents().empty());
    EXPECT_TRUE(copy.PlayerQuestData().Quests().empty());
    EXPECT_TRUE(copy.PlayerQuestData().CompletedStories().empty());

    EXPECT_EQ(SerializableGameData::CheckBlock(Plain(source)), SaveBlockVerdict::Readable);
    EXPECT_EQ(SerializableGameData::CheckBlock(block), SaveBlockVerdict::Damaged);
}

// Blocks of older format versions, made from a block of this build by
// taking out what their writers did not know.
Bytes OlderBlock(const SerializableGameData& source, Bytes block, int version) {
    // Neither version 11 nor 8 knew the quests, nor the player's payment
    // byte (second in the player record) and tasks (last in it).
    block.resize(block.size() - SizeOf(source.PlayerQuestData()) - 1);
    if (version <= 10)
        block.resize(block.size() - 2 - 2 * source.OneTimeEvents().size() - 1);
    const size_t player = kHeader + 1 + 4 + 1 + 8;
    platform::BinaryWriter tasks;
    SerializationExt::Write(tasks, source.SerializablePlayer().TasksData());
    const size_t playerEnd = player + SizeOf(source.SerializablePlayer());
    EXPECT_EQ(block[playerEnd], SerializationExt::CHECKPOINT_BYTE);
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(playerEnd - tasks.Position()),
                block.begin() + static_cast<std::ptrdiff_t>(playerEnd));
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(player + 1));
    if (version <= 8)
        block.erase(block.begin() + kHeader + 5,
                    block.begin() + static_cast<std::ptrdiff_t>(player));
    block[0] = static_cast<uint8_t>(version);
    Reseal(block);
    return block;
}

TEST_F(SerializableGameDataTest, OlderBlocksEndEarlyAndKeepTheDefaultsOfWhatTheyLack) {
    struct Case {
        int version;
        size_t events;
        const char* gameVersion;
    };
    const Case cases[] = {
        {11, 2, "0.1.0_12"},
        {8, 0, "newSaveGame"},
    };
    SerializableGameData source;
    Fill(source);
    const Bytes block = Plain(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        LogCapture log;
        SerializableGameData copy;
        Read(copy, OlderBlock(source, block, c.version));
        EXPECT_FALSE(copy.HasErrors());
        EXPECT_FALSE(copy.IsHacked());
        EXPECT_EQ(SerializableGameData::CurrentSaveGameVersion(), c.version);
        EXPECT_TRUE(log.Contains("Reached end of data"));
        EXPECT_EQ(copy.DataSavedInGameVersion(), c.gameVersion);
        EXPECT_EQ(copy.OneTimeEvents().size(), c.events);
        EXPECT_TRUE(copy.PlayerQuestData().Quests().empty());
        EXPECT_EQ(copy.PlayerExtraData().StartAliveDateTicks(), 0x1122334455667788);
        EXPECT_EQ(copy.BoostersData().size(), 1u);
    }
}

TEST_F(SerializableGameDataTest, ABlockOfANewerFormatIsRefusedAndLeftUntouched) {
    SerializableGameData source;
    Fill(source);
    for (bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        Bytes block = source.Serialize(scrambled);
        block[0] = SerializableGameData::VERSION + 1;
        const Bytes original = block;
        SerializableGameData::SetCurrentSaveGameVersion(15);

        LogCapture log;
        SerializableGameData target;
        target.OptionsData().SetIndexOfLanguage(9);
        EXPECT_EQ(target.Deserialize(block), SaveBlockVerdict::Refused);
        EXPECT_NE(target.ReadError().find("format version 16"), std::string::npos)
            << target.ReadError();
        EXPECT_TRUE(log.Contains(LogType::Error, "newer than the version 15"));
        EXPECT_EQ(block, original) << "not unscrambled";
        EXPECT_EQ(target.OptionsData().IndexOfLanguage(), 9);
        EXPECT_EQ(target.DataSavedInGameVersion(), "newSaveGame");
        EXPECT_EQ(SerializableGameData::CurrentSaveGameVersion(), 15);
        EXPECT_EQ(SerializableGameData::CheckBlock(block), SaveBlockVerdict::Refused);
    }
}

TEST_F(SerializableGameDataTest, TheBlockCheckKeepsANewerFileAndItsBackupUntouched) {
    platform::Application::SetPersistentDataPath(Root() / "persistent");
    SerializableGameData source;
    Fill(source);
    const Bytes current = source.Serialize(true);
    Bytes newer = source.Serialize(true);
    newer[0] = SerializableGameData::VERSION + 1;
    ASSERT_TRUE(FileSave::Save("SaveGame", current, FileSaveModes::Plain));
    ASSERT_TRUE(FileSave::Save("SaveGame", newer, FileSaveModes::Plain));

    LogCapture log;
    const FileLoadResult result =
        FileSave::Load("SaveGame", FileSaveModes::Plain, &SerializableGameData::CheckBlock);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(FileSave::ReadBytesFromDisk(FileSave::GetCompleteAndUniquePath(
                                              "SaveGame", FileSaveModes::Plain, false, false),
                                          FileSaveModes::Plain),
              newer);
    EXPECT_EQ(FileSave::ReadBytesFromDisk(
                  FileSave::GetCompleteAndUniquePath("SaveGame", FileSaveModes::Plain, false, true),
                  FileSaveModes::Plain),
              current);
    platform::Application::SetPersistentDataPath({});
}

TEST_F(SerializableGameDataTest, ShortCutOrForeignBlocksAreDamagedNotReadable) {
    SerializableGameData source;
    Fill(source);
    const Bytes block = Plain(source);
    struct Case {
        const char* name;
        size_t length;
    };
    const Case cases[] = {
        {"empty", 0},
        {"shorter than the header", kHeader - 1},
        {"only the header", kHeader},
        {"cut in the player section", kHeader + 20},
        {"cut before the last checkpoint", block.size() - 1},
    };
    for (const Case& c : cases) {
        Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(c.length));
        LogCapture log;
        SerializableGameData copy;
        EXPECT_EQ(copy.Deserialize(cut), SaveBlockVerdict::Damaged) << c.name;
        EXPECT_FALSE(copy.ReadError().empty()) << c.name;
        EXPECT_EQ(SerializableGameData::CheckBlock(cut), SaveBlockVerdict::Damaged) << c.name;
    }
    // Bytes that only begin like a newer version are no save of a newer
    // build: the backup may stand in for them.
    Bytes foreign(200, 0xEE);
    EXPECT_EQ(SerializableGameData::CheckBlock(foreign), SaveBlockVerdict::Damaged);
    Bytes longer = block;
    longer[0] = SerializableGameData::VERSION + 1;
    longer.resize(block.size() - 1);
    EXPECT_EQ(SerializableGameData::CheckBlock(longer), SaveBlockVerdict::Damaged)
        << "a data length beyond the bytes";
}

TEST_F(SerializableGameDataTest, CountsWiderThanTheirFieldsKeepLaterSectionsAlignedAndTheRecord) {
    SerializableGameData source;
    Fill(source);
    source.SurvivorRaritiesWeights().assign(300, std::vector<float>{0.5f});
    source.SurvivorRaritiesWeights()[0].assign(300, 1.0f);
    for (int i = 0; i < 299; ++i)
        source.BoostersData().push_back(SpeedBooster(1.0f));
    source.BoostersData().insert(source.BoostersData().begin(), nullptr);
    source.OneTimeEvents().assign(70000, OneTimeEvent::TestItem1);

    LogCapture log;
    const Bytes block = Plain(source);
    EXPECT_EQ(log.Count(LogType::Warning), 4u);
    // Saving left the live record as it was.
    EXPECT_EQ(source.SurvivorRaritiesWeights().size(), 300u);
    EXPECT_EQ(source.SurvivorRaritiesWeights()[0].size(), 300u);
    EXPECT_EQ(source.BoostersData().size(), 301u);
    EXPECT_EQ(source.OneTimeEvents().size(), 70000u);

    SerializableGameData copy;
    Read(copy, block);
    EXPECT_FALSE(copy.HasErrors());
    EXPECT_FALSE(copy.IsHacked());
    EXPECT_EQ(copy.SurvivorRaritiesWeights().size(), 255u);
    EXPECT_EQ(copy.SurvivorRaritiesWeights()[0].size(), 255u);
    EXPECT_EQ(copy.BoostersData().size(), 255u);
    EXPECT_EQ(copy.OneTimeEvents().size(), 65535u);
    ASSERT_EQ(copy.PlayerQuestData().Quests().size(), 1u);
    EXPECT_EQ(copy.PlayerQuestData().Quests()[0].Quantity(), 300);
    EXPECT_EQ(copy.PlayerExtraData().StartAliveDateTicks(), 0x1122334455667788);
}

TEST_F(SerializableGameDataTest, AUserIdHashReadFromABlockIsWrittenBack) {
    SerializableGameData source;
    Bytes block = Plain(source);
    block[16] |= 0x40;
    block.insert(block.begin() + 21, {0x34, 0x12});
    Reseal(block);

    SerializableGameData copy;
    Read(copy, block);
    EXPECT_EQ(copy.UserIdHash(), 0x1234);
    const Bytes resaved = Plain(copy);
    EXPECT_EQ(resaved[16], 0x40);
    EXPECT_EQ(Bytes(resaved.begin() + 21, resaved.begin() + 23), (Bytes{0x34, 0x12}));
}

TEST_F(SerializableGameDataTest, TheBlockCheckChangesNoGameState) {
    LootTableSO::RestoreRecentRewards({ItemIds::HardCoin}, ITEM_IDS_COUNT);
    HardCoinLootTableSO::SetHardCoinCounter(7);
    SerializableGameData source;
    const Bytes block = Plain(source);
    LootTableSO::RestoreRecentRewards({}, ITEM_IDS_COUNT);
    HardCoinLootTableSO::SetHardCoinCounter(0);
    SerializableGameData::SetCurrentSaveGameVersion(3);

    LogCapture log;
    EXPECT_EQ(SerializableGameData::CheckBlock(block), SaveBlockVerdict::Readable);
    EXPECT_TRUE(LootTableSO::RecentRewards().empty());
    EXPECT_EQ(HardCoinLootTableSO::HardCoinCounter(), 0);
    EXPECT_EQ(SerializableGameData::CurrentSaveGameVersion(), 3);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace game
