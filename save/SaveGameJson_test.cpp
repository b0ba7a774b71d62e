#include "save/SaveGameJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "flow/GameVersion.h"
#include "flow/LevelConfigData.h"
#include "items/tasks/TaskData.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "save/SerializableGameData.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;
using json = nlohmann::ordered_json;

constexpr std::string_view kSurvivorId = "survivor-unique-7";

std::shared_ptr<ItemList> Items(std::initializer_list<SerializableItemData> items) {
    auto list = std::make_shared<ItemList>();
    for (const SerializableItemData& item : items)
        list->push_back(std::make_shared<SerializableItemData>(item));
    return list;
}

std::shared_ptr<TaskData> Task(ItemIds target, int quantity) {
    auto task = std::make_shared<TaskData>();
    task->lengthInSeconds = 90;
    task->startDate = platform::DateTime(2025, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);
    task->type = TaskTypes::CraftingBench;
    task->status = TaskStatus::Progress;
    task->targetId = target;
    task->targetQuantity = quantity;
    task->quantityCompleted = 1;
    return task;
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
    booster->Deserialize(reader, 15, 15);
    return booster;
}

// Something other than the default in every saved section, nested records
// included; the survivor with kSurvivorId is the last entry of its list.
// Tasks are left out: this test binary registers a probe under the task
// class's name.
void Fill(SerializableGameData& data) {
    SerializablePlayerData& player = data.SerializablePlayer();
    player.SetPlayerName(std::string("Ada"));
    player.SetLevel(7);
    player.SetExperience(12.5f);
    player.SetFtueCompleted(true);
    player.SetEquipment(*Items({{ItemIds::RangedPistolP30, 1, 0.5f}}));
    SerializableItemData chest(ItemIds::RangedPistolP30, 2);
    chest.SetCustomName("Stash");
    chest.SetItems(Items({{ItemIds::HardCoin, 4}}));
    player.SetBag(Items({chest}));
    player.SetGlobalInventory(Items({{ItemIds::HardCoin, 500}}));
    player.SetLearnedRecipes({ItemIds::RangedPistolP30});
    player.SetSkinColorIndex(3);

    SerializableCityData& city = data.SerializableCity();
    city.SetLevel(3);
    auto building = std::make_shared<SerializableCityItemData>(ItemIds::ZombieMale0, 2);
    building->SetGridX(10);
    building->SetAnchors(Items({{}, {ItemIds::HardCoin, 7}}));
    building->SetBuildingDoorId(300);
    building->SetBuildingDoorLife(50);
    city.Buildings().push_back(building);
    city.TechnologyLevelData().emplace_back(TechnologyTypes::WoodTech, 2);
    city.CityItemsRemove() = {4, 9};

    auto mission = std::make_shared<MissionData>();
    mission->SetMissionId("M_12");
    auto level = std::make_shared<LevelConfigData>();
    level->SetRandomSeed(99);
    MatchEntityData entity;
    entity.localId = "zombie-1";
    entity.type = ItemIds::ZombieMale0;
    entity.state = 2;
    entity.x = 5.0f;
    level->CreateOrUpdateEntity(entity);
    mission->LevelsData().push_back(level);
    data.UserMissions().Missions().push_back(mission);
    data.UserMissions().SetLastPlayedMissionId("M_12");
    data.UserMissionConnectionData().ConnectionsId().emplace_back(3, 4);
    data.AddRarityWeights({64.0f / 255.0f, 1.0f});

    auto survivor = std::make_shared<SerializableSurvivorData>();
    survivor->SetName("Bo Hart");
    survivor->SetIsFemale(true);
    survivor->SetType(ItemIds(113));
    survivor->SetRarity(Rarity::R3);
    survivor->SetAttributes(
        std::make_shared<AttributeList>(AttributeList{{CitySurvivorAttributeTypes::Survival, 5}}));
    auto stats = std::make_shared<CitySurvivorStatsData>();
    stats->SetKilledZombies(40);
    survivor->SetStats(stats);
    survivor->SetInventory(Items({{ItemIds::RangedPistolP30, 1}, {}, {}, {}, {}}));
    survivor->SetUniqueID(std::string(kSurvivorId));
    data.Survivors().push_back(nullptr);
    data.Survivors().push_back(survivor);

    data.PlayerDeadBodyData().SetMissionId("M_7");
    data.PlayerDeadBodyData().SetRecoveryItems(Items({{ItemIds::RangedPistolP30, 1}}));
    data.UserUnlockData().MissionUnlocks().emplace_back(5);
    data.UserUnlockData().MissionUnlocks()[0].MissionUnlockTypesList().push_back(
        MissionUnlockTypes::Open2);
    data.SetStoreTransactionInProgress(
        InProgressShopTransactionData("offer-1", ShopContentType::None, "tab", "button",
                                      platform::DateTime(2026, 3, 4), "product-9"));
    data.OptionsData().SetIndexOfLanguage(4);
    data.VitalStatesData().States().emplace_back(VitalStateTypes::Thirst, 0.75f);
    data.BoostersData().push_back(SpeedBooster());
    data.PlayerExtraData().SetStartAliveDateTicks(0x1122334455667788);
    data.SetOneTimeEvents({OneTimeEvent::Level1DialogBirthday, OneTimeEvent::Level2DialogDeadPond});
    data.PlayerQuestData().CompletedStories().push_back(StoryIds::Story2RepairTheMustang);
    QuestData quest(QuestIds{12});
    quest.SetQuantity(300);
    data.PlayerQuestData().Quests().push_back(quest);
}

class SaveGameJsonTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root());
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 1, 1, 0, 0, 0, 0, platform::DateTimeKind::Utc));
        platform::GameObject::Create("Version")->AddComponent<GameVersion>()->Configure("0.1.0_12",
                                                                                        12);
        Fill(source);
    }
    void TearDown() override {
        platform::Clock::UseSystemClock();
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
        EngineTest::TearDown();
    }

    SerializableGameData source;
};

TEST_F(SaveGameJsonTest, AFullBlockShowsEveryRecordAsTheGameReadsIt) {
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        const Bytes block = source.Serialize(scrambled);
        SaveBlockJson shown = ReadSaveBlockAsJson(block);
        ASSERT_TRUE(shown.complete) << shown.stoppedSection << ": " << shown.reason;
        EXPECT_FALSE(shown.json.contains("readStopped"));

        json& header = shown.json["header"];
        EXPECT_EQ(header["version"], 15);
        EXPECT_EQ(header["scrambled"], scrambled);
        EXPECT_EQ(header["blockLength"], block.size());
        EXPECT_EQ(header["checksumOk"], true);
        EXPECT_EQ(header["hacked"], false);

        // The same records as the game's own reader makes of the block.
        SerializableGameData read;
        Bytes copy = block;
        ASSERT_EQ(read.Deserialize(copy), SaveBlockVerdict::Readable);
        json body = shown.json["body"];
        ASSERT_TRUE(body.contains("LootTables"));
        body.erase("LootTables");
        EXPECT_EQ(body, ToJson(read));

        // And the values of the record that was written.
        json& player = body["m_serializablePlayer"];
        EXPECT_EQ(player["m_playerName"], "Ada");
        EXPECT_EQ(player["m_bag"][0]["m_customName"], "Stash");
        EXPECT_EQ(player["m_bag"][0]["m_items"][0]["m_type"], "HardCoin");
        json& building = body["m_serializableCity"]["m_buildings"][0];
        EXPECT_EQ(building["m_buildingDoorId"], 300);
        EXPECT_EQ(building["m_anchors"][1]["m_quantity"], 7);
        EXPECT_EQ(body["m_serializableCity"]["m_techData"][0]["m_technologyType"], "WoodTech");
        json& level = body["m_userMissions"]["m_missions"][0]["m_levelsData"][0];
        EXPECT_EQ(level["m_randomSeed"], 99);
        EXPECT_EQ(level["m_entities"][0]["localId"], "zombie-1");
        EXPECT_EQ(body["m_survivorRaritiesWeights"][0][0], 64.0f / 255.0f);
        EXPECT_TRUE(body["m_survivors"][0].is_null());
        EXPECT_EQ(body["m_survivors"][1]["Name"], "Bo Hart");
        EXPECT_EQ(body["m_survivors"][1]["Rarity"], "R3");
        EXPECT_EQ(body["m_survivors"][1]["Stats"]["KilledZombies"], 40);
        EXPECT_EQ(body["m_playerDeadBodyData"]["m_missionId"], "M_7");
        EXPECT_EQ(body["m_userUnlockData"]["m_missionUnlockData"][0]["m_missionNodeIndex"], 5);
        EXPECT_EQ(body["m_storeTransactionInProgress"]["m_productId"], "product-9");
        EXPECT_EQ(body["m_optionsData"]["m_indexOfLanguage"], 4);
        EXPECT_EQ(body["m_vitalStatesData"]["m_vitalStateData"][0]["m_value"], 0.75f);
        EXPECT_EQ(body["m_boostersData"][0]["m_remainingTime"], 12.5f);
        EXPECT_EQ(body["m_playerExtraData"]["m_startAliveDateTicks"], 0x1122334455667788);
        EXPECT_EQ(body["m_oneTimeEvents"], json::array({3, 18}));
        EXPECT_EQ(body["m_playerQuestData"]["m_quests"][0]["m_quantity"], 300);
        EXPECT_EQ(body["m_gameVersion"], "0.1.0_12");
    }

    // Entries of task lists are shown as tasks.
    const std::shared_ptr<TaskData> task = Task(ItemIds::RangedPistolP30, 3);
    json shownTask = ToJson(static_cast<const ISerialize*>(task.get()));
    EXPECT_EQ(shownTask["targetId"], "RangedPistolP30");
    EXPECT_EQ(shownTask["targetQuantity"], 3);
    EXPECT_EQ(shownTask["type"], "CraftingBench");
    EXPECT_EQ(shownTask["startDate"], "2025-06-01T12:00:00.0000000Z");
}

TEST_F(SaveGameJsonTest, ADamagedSurvivorsSectionIsReportedWithItsOffset) {
    Bytes block = source.Serialize(false);
    // The last survivor's id is an Int32 byte count and its bytes, then the
    // section's checkpoint: one more byte counted swallows the checkpoint.
    const auto id = std::search(block.begin(), block.end(), kSurvivorId.begin(), kSurvivorId.end());
    ASSERT_NE(id, block.end());
    const size_t idAt = static_cast<size_t>(id - block.begin());
    ASSERT_EQ(block[idAt + kSurvivorId.size()], SerializationExt::CHECKPOINT_BYTE);
    block[idAt - 4] = static_cast<uint8_t>(kSurvivorId.size() + 1);

    SaveBlockJson shown = ReadSaveBlockAsJson(block);
    EXPECT_FALSE(shown.complete);
    EXPECT_EQ(shown.stoppedSection, "Survivors");
    EXPECT_EQ(shown.stoppedOffset, idAt + kSurvivorId.size() + 1);
    EXPECT_EQ(shown.json["readStopped"]["section"], "Survivors");
    EXPECT_EQ(shown.json["readStopped"]["offset"], shown.stoppedOffset);
    EXPECT_EQ(shown.json["header"]["hacked"], false) << "damaged, not edited";
    json& body = shown.json["body"];
    EXPECT_EQ(body["m_userMissions"]["m_lastPlayedMissionId"], "M_12");
    EXPECT_TRUE(body.contains("m_survivorRaritiesWeights"));
    EXPECT_FALSE(body.contains("m_playerDeadBodyData"));
    EXPECT_FALSE(body.contains("m_userUnlockData"));
}

TEST_F(SaveGameJsonTest, AnEditInTheSummedBytesOfABlockThatReadsIsHacked) {
    Bytes block = source.Serialize(false);
    const auto name =
        std::search(block.begin(), block.end(), kSurvivorId.begin(), kSurvivorId.end());
    ASSERT_NE(name, block.end());
    *name = 'S';
    SaveBlockJson shown = ReadSaveBlockAsJson(block);
    ASSERT_TRUE(shown.complete);
    EXPECT_EQ(shown.json["header"]["checksumOk"], false);
    EXPECT_EQ(shown.json["header"]["hacked"], true);
    EXPECT_EQ(shown.json["body"]["m_survivors"][1]["UniqueID"], "Survivor-unique-7");
}

TEST_F(SaveGameJsonTest, CutFlippedAndRandomBytesStopInASectionWithoutCrashing) {
    const Bytes block = source.Serialize(false);
    auto dumps = [](const SaveBlockJson& shown) {
        return !shown.json.dump(-1, ' ', false, json::error_handler_t::replace).empty();
    };
    for (size_t cut = 0; cut < block.size(); ++cut) {
        const SaveBlockJson shown =
            ReadSaveBlockAsJson(std::span<const uint8_t>(block.data(), cut));
        ASSERT_FALSE(shown.complete) << cut;
        EXPECT_FALSE(shown.stoppedSection.empty()) << cut;
        EXPECT_LE(shown.stoppedOffset, cut);
        EXPECT_TRUE(dumps(shown));
    }
    EXPECT_EQ(ReadSaveBlockAsJson(std::span<const uint8_t>(block.data(), 15)).stoppedSection,
              "Header");

    const size_t summedEnd = block.size() - SerializableGameData::CHECK_SUM_BYTES_TO_SKIP;
    for (size_t at = 0; at < block.size(); ++at) {
        Bytes flipped = block;
        flipped[at] ^= 0xFF;
        const SaveBlockJson shown = ReadSaveBlockAsJson(flipped);
        EXPECT_TRUE(dumps(shown));
        if (shown.complete && at >= SerializableGameData::CHECK_SUM_BYTES_TO_SKIP &&
            at < summedEnd) {
            EXPECT_EQ(shown.json["header"]["hacked"], true) << at;
        }
        if (!shown.complete) {
            EXPECT_LE(shown.stoppedOffset, block.size()) << at;
        }
    }

    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        Bytes bytes(random() % 700);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        // Half of them with a header that leads into the body.
        if (round % 2 == 0 && bytes.size() >= SerializableGameData::HEADER_SIZE) {
            std::copy_n(block.begin(), 3, bytes.begin());
            for (int i = 0; i < 8; ++i)
                bytes[7 + i] = static_cast<uint8_t>(bytes.size() >> (8 * i));
        }
        const SaveBlockJson shown = ReadSaveBlockAsJson(bytes);
        EXPECT_TRUE(dumps(shown));
        if (!shown.complete) {
            EXPECT_LE(shown.stoppedOffset, bytes.size());
        }
    }
}

}  // namespace
}  // namespace game
