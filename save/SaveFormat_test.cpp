#include "save/SaveFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/GameVersion.h"
#include "items/loot/LootTableSO.h"
#include "platform/io/Application.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "save/SaveGameJson.h"
#include "save/SerializableGameData.h"
#include "save/SerializableLootData.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;
using json = nlohmann::ordered_json;

constexpr std::string_view kGameVersion = "0.1.0_12";
constexpr std::string_view kLastPlayedMission = "M_12";
constexpr int64_t kStartAlive = 0x1122334455667788;
constexpr int kHardCoins = 42;

platform::DateTime HardCoinsReset() {
    return platform::DateTime(2026, 2, 1, 0, 0, 0, 0, platform::DateTimeKind::Utc);
}

Bytes BytesOf(const ISerialize& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

std::shared_ptr<BoosterData> SpeedBooster() {
    platform::BinaryWriter writer;
    writer.Write(static_cast<uint8_t>(BoosterTypes::Speed));
    writer.Write(2.0f);
    writer.Write(30.0f);
    writer.Write(false);
    writer.Write(12.5f);
    platform::BinaryReader reader(writer.Data());
    auto booster = std::make_shared<BoosterData>();
    booster->Deserialize(reader, SaveFormat::CURRENT_VERSION, SaveFormat::CURRENT_VERSION);
    return booster;
}

// Something other than the default in every section and in every field that
// a version added.
void Fill(SerializableGameData& data) {
    SerializablePlayerData& player = data.SerializablePlayer();
    player.SetPlayerName(std::string("Ada"));
    player.SetIsPaymentUser(true);
    player.SetHealthNormalized(0.5f);
    data.SerializableCity().SetLevel(3);
    data.UserMissions().SetLastPlayedMissionId(std::string(kLastPlayedMission));
    data.UserMissions().SetLastPlayedLevelIndex(2);
    data.UserMissionConnectionData().ConnectionsId().emplace_back(3, 4);
    data.AddRarityWeights({0.25f, 1.0f});
    auto survivor = std::make_shared<SerializableSurvivorData>();
    survivor->SetName("Bo Hart");
    data.Survivors().push_back(survivor);
    data.UserUnlockData().MissionUnlocks().emplace_back(5);
    data.SetStoreTransactionInProgress(
        InProgressShopTransactionData("offer-1", ShopContentType::None, "tab", "button",
                                      platform::DateTime(2026, 3, 4), "product"));
    data.OptionsData().SetIndexOfLanguage(4);
    data.VitalStatesData().States().emplace_back(VitalStateTypes::Thirst, 0.75f);
    data.BoostersData().push_back(SpeedBooster());
    data.PlayerExtraData().SetStartAliveDateTicks(kStartAlive);
    data.SetOneTimeEvents({OneTimeEvent::Level1DialogBirthday, OneTimeEvent::Level2DialogDeadPond});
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

struct Block {
    Bytes bytes;
    // The viewer's body keys of the sections written, in file order.
    std::vector<std::string> keys;
};

// The block that a build writing format `version` made of the record: each
// version's layout spelled out as the format gives it, not taken from the
// format table, so that a table straying from the files that exist fails.
// The loot tables hold kHardCoins and HardCoinsReset(); the user id hash is
// written when not 0.
Block BlockOfVersion(const SerializableGameData& data, int version, uint16_t userIdHash) {
    Block block;
    platform::BinaryWriter w;
    auto section = [&](std::initializer_list<const char*> keys) {
        w.Write(SerializationExt::CHECKPOINT_BYTE);
        block.keys.insert(block.keys.end(), keys.begin(), keys.end());
    };
    w.Write(std::span<const uint8_t>(Bytes(SerializableGameData::HEADER_SIZE)));

    const bool deadBody = data.PlayerDeadBodyData().ThereIsDeadBody();
    w.Write(static_cast<uint8_t>((deadBody ? 0x80 : 0) | (userIdHash != 0 ? 0x40 : 0)));
    SerializationExt::WriteLowPrecisionUtc(w);
    block.keys.push_back("m_lastSaveGameDate");
    if (userIdHash != 0) {
        w.Write(userIdHash);
        block.keys.push_back("UserIdHash");
    }
    if (version >= 9) {
        w.Write(kGameVersion);
        block.keys.push_back("m_gameVersion");
    }

    // The player: the payment byte (from 14) follows the flags byte; the
    // health (from 2, a Single) and the task list (from 15) close it.
    Bytes player = BytesOf(data.SerializablePlayer());
    platform::BinaryWriter tasks;
    SerializationExt::Write(tasks, data.SerializablePlayer().TasksData());
    if (version < 15)
        player.resize(player.size() - tasks.Position());
    if (version < 2)
        player.resize(player.size() - 4);
    if (version < 14)
        player.erase(player.begin() + 1);
    w.Write(std::span<const uint8_t>(player));
    section({"m_serializablePlayer"});
    data.SerializableCity().Serialize(w);
    section({"m_serializableCity"});
    RecentRewardsData rewards;
    rewards.SetRecentRewards({ItemIds::HardCoin});
    rewards.Serialize(w);
    HardCoinCounterData hardCoins;
    hardCoins.SetHardCoinCounter(kHardCoins);
    hardCoins.SetResetCounter(HardCoinsReset());
    hardCoins.Serialize(w);
    section({"LootTables"});

    // The missions: from 7 on they close with the last played mission (a
    // flag, the id, the level index).
    Bytes missions = BytesOf(data.UserMissions());
    if (version < 7)
        missions.resize(missions.size() - (1 + 1 + kLastPlayedMission.size() + 1));
    w.Write(std::span<const uint8_t>(missions));
    data.UserMissionConnectionData().Serialize(w);
    section({"m_userMissions", "m_userMissionConnectionData"});
    data.SerializeGameLootData(w);
    block.keys.push_back("m_survivorRaritiesWeights");
    SerializationExt::WriteFixed(w, &data.Survivors());
    section({"m_survivors"});
    if (deadBody) {
        data.PlayerDeadBodyData().Serialize(w);
        section({"m_playerDeadBodyData"});
    }
    data.UserUnlockData().Serialize(w);
    section({"m_userUnlockData"});
    data.StoreTransactionInProgress().Serialize(w);
    section({"m_storeTransactionInProgress"});
    data.OptionsData().Serialize(w);
    section({"m_optionsData"});
    if (version >= 4) {
        data.VitalStatesData().Serialize(w);
        section({"m_vitalStatesData"});
    }
    if (version >= 5) {
        data.SerializeBoosterData(w);
        section({"m_boostersData"});
    }
    // The extra data holds the start-alive ticks from 6 on.
    if (version >= 6)
        data.PlayerExtraData().Serialize(w);
    section({"m_playerExtraData"});
    if (version >= 11) {
        w.Write(static_cast<uint16_t>(data.OneTimeEvents().size()));
        for (OneTimeEvent event : data.OneTimeEvents())
            w.Write(static_cast<uint16_t>(event));
        section({"m_oneTimeEvents"});
    }
    if (version >= 12) {
        data.PlayerQuestData().Serialize(w);
        section({"m_playerQuestData"});
    }

    block.bytes = w.TakeData();
    Bytes& b = block.bytes;
    const uint64_t length = b.size();
    uint32_t checksum = 0;
    for (size_t i = SerializableGameData::CHECK_SUM_BYTES_TO_SKIP;
         i + SerializableGameData::CHECK_SUM_BYTES_TO_SKIP < length; ++i)
        checksum += b[i];
    b[0] = static_cast<uint8_t>(version);
    for (int i = 0; i < 4; ++i)
        b[3 + i] = static_cast<uint8_t>(checksum >> (8 * i));
    for (int i = 0; i < 8; ++i)
        b[7 + i] = static_cast<uint8_t>(length >> (8 * i));
    return block;
}

class SaveFormatTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root());
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 1, 1, 0, 0, 0, 0, platform::DateTimeKind::Utc));
        platform::GameObject::Create("Version")->AddComponent<GameVersion>()->Configure(
            std::string(kGameVersion), 12);
        ClearLootTables();
    }
    void TearDown() override {
        ClearLootTables();
        platform::Clock::UseSystemClock();
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
        EngineTest::TearDown();
    }
    static void ClearLootTables() {
        LootTableSO::RestoreRecentRewards({}, ITEM_IDS_COUNT);
        HardCoinLootTableSO::SetHardCoinCounter(0);
        HardCoinLootTableSO::SetResetCounter({});
    }
};

TEST_F(SaveFormatTest, TheBlockBuiltForTheCurrentVersionIsTheOneTheGameWrites) {
    const platform::LogCapture quiet;
    SerializableGameData data;
    Fill(data);
    GiveDeadBody(data);
    LootTableSO::RestoreRecentRewards({ItemIds::HardCoin}, ITEM_IDS_COUNT);
    HardCoinLootTableSO::SetHardCoinCounter(kHardCoins);
    HardCoinLootTableSO::SetResetCounter(HardCoinsReset());
    EXPECT_EQ(data.Serialize(false), BlockOfVersion(data, SaveFormat::CURRENT_VERSION, 0).bytes);
}

// Every version the reader accepts (it refuses none for being old), with and
// without the sections the body flags call for: the game's reader and the
// viewer both read the whole block, the viewer shows the very sections the
// block holds, and what it shows is what the game read, while a section the
// version lacks keeps its default in the game's record.
TEST_F(SaveFormatTest, EveryVersionReadsTheSameSectionsInTheGameAndInTheViewer) {
    const json defaults = ToJson(SerializableGameData{});
    for (int version = SaveFormat::OLDEST_VERSION; version <= SaveFormat::CURRENT_VERSION;
         ++version) {
        for (const bool flagged : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "version " << version << (flagged ? ", dead body and user id" : ""));
            platform::LogCapture log;
            SerializableGameData source;
            Fill(source);
            if (flagged)
                GiveDeadBody(source);
            const uint16_t userIdHash = flagged ? 0x1234 : 0;
            const Block block = BlockOfVersion(source, version, userIdHash);

            ClearLootTables();
            SerializableGameData read;
            Bytes bytes = block.bytes;
            ASSERT_EQ(read.Deserialize(bytes), SaveBlockVerdict::Readable) << read.ReadError();
            EXPECT_FALSE(read.HasErrors());
            EXPECT_FALSE(read.IsHacked());
            EXPECT_TRUE(log.Contains("Reached end of data"));
            EXPECT_EQ(SerializableGameData::CurrentSaveGameVersion(), version);
            EXPECT_EQ(HardCoinLootTableSO::HardCoinCounter(), kHardCoins);
            EXPECT_EQ(SerializableGameData::CheckBlock(block.bytes), SaveBlockVerdict::Readable);

            const SaveBlockJson shown = ReadSaveBlockAsJson(block.bytes);
            ASSERT_TRUE(shown.complete) << shown.stoppedSection << ": " << shown.reason;
            EXPECT_EQ(shown.json["header"]["version"], version);
            EXPECT_EQ(shown.json["header"]["hacked"], false);
            json body = shown.json["body"];
            std::vector<std::string> keys;
            for (const auto& item : body.items())
                keys.push_back(item.key());
            EXPECT_EQ(keys, block.keys);
            EXPECT_EQ(body["LootTables"]["m_hardCoinCounter"], kHardCoins);
            body.erase("LootTables");

            const json game = ToJson(read);
            for (const auto& item : game.items()) {
                if (body.contains(item.key())) {
                    EXPECT_EQ(body[item.key()], item.value()) << item.key();
                } else {
                    ASSERT_TRUE(defaults.contains(item.key())) << item.key();
                    EXPECT_EQ(item.value(), defaults[item.key()]) << item.key();
                }
            }
            for (const auto& item : body.items())
                EXPECT_TRUE(game.contains(item.key())) << item.key();

            // The fields each version added come back from the versions that
            // have them and keep their defaults in the older ones.
            EXPECT_EQ(read.SerializablePlayer().PlayerName(), std::optional<std::string>("Ada"));
            EXPECT_EQ(read.SerializablePlayer().HealthNormalized(), version >= 2 ? 0.5f : 1.0f);
            EXPECT_EQ(read.SerializablePlayer().IsPaymentUser(), version >= 14);
            EXPECT_EQ(read.UserMissions().LastPlayedMissionId(),
                      version >= 7 ? kLastPlayedMission : "");
            EXPECT_EQ(read.PlayerExtraData().StartAliveDateTicks(),
                      version >= 6 ? kStartAlive : -1);
            EXPECT_EQ(read.DataSavedInGameVersion(), version >= 9 ? kGameVersion : "newSaveGame");
            EXPECT_EQ(read.VitalStatesData().States().size(), version >= 4 ? 1u : 0u);
            EXPECT_EQ(read.BoostersData().size(), version >= 5 ? 1u : 0u);
            EXPECT_EQ(read.OneTimeEvents().size(), version >= 11 ? 2u : 0u);
            EXPECT_EQ(read.PlayerQuestData().Quests().size(), version >= 12 ? 1u : 0u);
            EXPECT_EQ(read.OptionsData().IndexOfLanguage(), 4);
            EXPECT_EQ(read.PlayerDeadBodyData().ThereIsDeadBody(), flagged);
            EXPECT_EQ(read.UserIdHash(), userIdHash);
        }
    }
}

}  // namespace
}  // namespace game
