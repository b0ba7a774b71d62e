#include "services/analytics/FirebaseAnalytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/BasicDamageTarget.h"
#include "flow/GameController.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventoryTestSupport.h"
#include "items/shop/ShopManager.h"
#include "platform/io/Application.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorTestSupport.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/AnalyticsService.h"

using namespace game;
using game::testing::TestInventoryItemSO;
using platform::AnalyticsParameter;
using platform::LogCapture;
using platform::PlayerPrefs;

namespace {

using ParameterValue = decltype(AnalyticsParameter::value);

// An event with a field of every boxed type, which no single event of the
// game has.
class EveryTypeEvent : public IAnalyticsEvent {
public:
    std::string GetEventKey() const override { return "every_type"; }
    AnalyticsFields GetTrackingFields() const override {
        return {{"accepted", true},
                {"tab", std::string("shop")},
                {"count", int32_t{3}},
                {"total", int64_t{5000000000}},
                {"ratio", 0.25f}};
    }
};

class FirebaseAnalyticsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        PlayerPrefs::ResetForTests();
        platform::AnalyticsClient::Reset();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        platform::AnalyticsClient::Reset();
        SurvivorPlayer::ChooseNewMainLocalPlayer(nullptr, {});
        EngineTest::TearDown();
        PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
    }

    // The common parameters as they are logged, "name = value".
    static std::vector<std::string> CommonEntries() {
        std::vector<std::string> entries;
        const auto parameters = FirebaseAnalytics::Instance().BuildParameters({}, entries);
        EXPECT_EQ(parameters.size(), 10u);
        return entries;
    }

    // A main local player on its own object, with a Global inventory in its
    // pool and an equipment inventory.
    SurvivorPlayer* AddPlayer() {
        LogCapture quiet;
        auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Ann", "ann", 1, 0.0f, Teams::None);
        m_global = std::make_unique<Inventory>(InventoryTypes::Global, 4, "", 0);
        player->InventoryPool().AddInventory(m_global.get());
        m_equipment = Inventory::EmptyEquipmentInventory();
        player->SetEquipment(m_equipment.get());
        return player;
    }
    const TestInventoryItemSO& Item(ItemIds id) {
        m_items.push_back(std::make_unique<TestInventoryItemSO>(TestInventoryItemSO::Fields{
            id, 100, ItemCategories::Resources, InventorySlotType::All}));
        return *m_items.back();
    }
    static void Put(Inventory& inventory, int index, const InventoryItemSO& item, int quantity) {
        inventory.GetSlot(index)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(&item, quantity, Rarity::None, 1.0f));
    }

    std::unique_ptr<Inventory> m_global;
    std::unique_ptr<Inventory> m_equipment;
    std::vector<std::unique_ptr<TestInventoryItemSO>> m_items;
};

}  // namespace

// Each common parameter from the live game when its source is there, else
// from the preference that mirrors it, else its default.
TEST_F(FirebaseAnalyticsTest, CommonParametersFallBackFromTheLiveGameToStoredValuesToDefaults) {
    Frames(3, 0.5f);  // 1.5 s of game time

    SCOPED_TRACE("nothing live, nothing stored");
    EXPECT_EQ(CommonEntries(),
              (std::vector<std::string>{
                  "player_level = 1_0", "dev_mode = 0", "balance_currency = 0", "notif_status = 0",
                  "seconds_played = 1", "user_equipment = -1_-1_-1_-1_-1",
                  "user_stats = 100_100_100_0_0_0_0_0_0_0_0", "user_tools = -1_-1",
                  "user_food = -1", "previous_version = -1"}));

    // What the game stored; the live game's own values then lose where the
    // stored one is kept for them, and win where they are read first.
    PlayerPrefs::SetString("player_level", "7_12.5");
    PlayerPrefs::SetInt("dev_mode", 1);
    PlayerPrefs::SetInt("notif_status", 1);
    PlayerPrefs::SetInt("seconds_played", 42);
    PlayerPrefs::SetString("user_equipment", "stored_equipment");
    PlayerPrefs::SetString("user_stats", "stored_stats");
    PlayerPrefs::SetString("user_tools", "Axe_-1");
    PlayerPrefs::SetString("user_food", "Apple");
    PlayerPrefs::SetString("previous_game_version", "0.9.1");
    EXPECT_EQ(
        CommonEntries(),
        (std::vector<std::string>{
            "player_level = 7_12.5", "dev_mode = 1", "balance_currency = 0", "notif_status = 1",
            "seconds_played = 42", "user_equipment = stored_equipment", "user_stats = stored_stats",
            "user_tools = Axe_-1", "user_food = Apple", "previous_version = 0.9.1"}));
}

// A main player without a survivor in the scene: its record gives the level,
// the notification option, the equipment, the vital states and the points;
// health, attack and armour are the last known ones; the tools and food the
// stored texts.
TEST_F(FirebaseAnalyticsTest, AMainPlayerWithoutASurvivorSendsItsRecordAndTheLastKnownStats) {
    PlayerPrefs::SetInt("player_attack", 17);
    PlayerPrefs::SetString("user_tools", "Axe_-1");
    SurvivorPlayer* player = AddPlayer();
    player->SetLevel(3);
    player->SetExperience(12.5f);
    player->OptionsData().SetEnableNotifications(true);
    player->VitalStatesData().States().emplace_back(VitalStateTypes::Thirst, 55.9f);
    Put(*m_global, 0, Item(ItemIds::LearningPoint), 2);
    Put(*m_global, 2, Item(ItemIds::SkillPoint), 5);
    Put(*m_global, 3, Item(ItemIds::LearningPoint), 1);
    Put(*m_equipment, 0, Item(ItemIds::Apple), 1);                          // head
    Put(*m_equipment, 1, Item(ItemIds::MeleeSlashOnehandToolStoneAxe), 1);  // main weapon
    Put(*m_equipment, 2, Item(ItemIds::RangedPistolP30), 1);                // secondary
    Put(*m_equipment, 5, Item(ItemIds::EnergyDrink), 1);                    // feet

    ShopManager* shop = platform::GameObject::Create("Shop")->AddComponent<ShopManager>();
    Put(*m_global, 1, Item(ItemIds::HardCoin), 30);
    {
        LogCapture quiet;
        shop->Initialize(player);
    }
    {
        LogCapture quiet;  // no state switcher beside it
        platform::GameObject::Create("Game Controller")->AddComponent<GameController>();
    }
    GameController::Instance()->SetDevMode(2);
    PlayerPrefs::DeleteKey("dev_mode");

    const std::vector<std::string> entries = CommonEntries();
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0], "player_level = 3_12.5");
    EXPECT_EQ(entries[1], "dev_mode = 1") << "a tester device";
    EXPECT_EQ(entries[2], "balance_currency = 30");
    EXPECT_EQ(entries[3], "notif_status = 1");
    EXPECT_EQ(entries[5], "user_equipment = MeleeSlashOnehandToolStoneAxe_Apple_-1_-1_EnergyDrink");
    EXPECT_EQ(entries[6], "user_stats = 100_100_55_17_90_3_5_0_0_0_0");
    EXPECT_EQ(entries[7], "user_tools = Axe_-1");
    EXPECT_EQ(entries[8], "user_food = -1");
    PlayerPrefs::ResetForTests();  // what was flushed
    EXPECT_EQ(PlayerPrefs::GetInt("player_health", -1), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("player_attack", -1), 17);
    EXPECT_EQ(PlayerPrefs::GetInt("player_armor", -1), 90);
}

// With its survivor in the scene the survivor's health and stat totals count
// and the bag's tools and food are stored for later events.
TEST_F(FirebaseAnalyticsTest, ASurvivorInTheSceneGivesItsStatsAndStoresItsToolsAndFood) {
    SurvivorPlayer* player = AddPlayer();
    const game::testing::SurvivorBody body(12.9f, 3.6f, 87.7f);
    player->SetSurvivor(body.survivor());
    PlayerPrefs::SetString("user_tools", "stale");

    const std::vector<std::string> entries = CommonEntries();
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[6], "user_stats = 87_100_100_12_3_0_0_0_0_0_0");
    EXPECT_EQ(entries[7], "user_tools = -1_-1") << "no bag, no tools";
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetString("user_tools"), "-1_-1");
    EXPECT_EQ(PlayerPrefs::GetString("user_food"), "-1");
    EXPECT_EQ(PlayerPrefs::GetInt("player_health"), 87);
}

// The event's own fields follow the common ones in their order: integers and
// bools as integers, floats as 64-bit floats, text as text; the log line
// lists them all.
TEST_F(FirebaseAnalyticsTest, AnEventIsLoggedAndSentWithTheCommonParametersFirst) {
    AnalyticsService::Initialize(&FirebaseAnalytics::Instance());
    LogCapture log;
    ASSERT_TRUE(AnalyticsService::TrackEvent(EveryTypeEvent()));

    const auto& events = platform::AnalyticsClient::LoggedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "every_type");
    const std::vector<AnalyticsParameter>& sent = events[0].parameters;
    ASSERT_EQ(sent.size(), 15u);
    EXPECT_EQ(sent[0].name, "player_level");
    EXPECT_EQ(sent[9].name, "previous_version");
    EXPECT_EQ(sent[1].value, (ParameterValue{int64_t{0}})) << "dev_mode is an integer";
    const std::vector<std::pair<std::string, ParameterValue>> own = {{"accepted", int64_t{1}},
                                                                     {"tab", std::string("shop")},
                                                                     {"count", int64_t{3}},
                                                                     {"total", int64_t{5000000000}},
                                                                     {"ratio", 0.25}};
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(sent[10 + i].name, own[i].first);
        EXPECT_EQ(sent[10 + i].value, own[i].second) << own[i].first;
    }
    EXPECT_TRUE(log.Contains(
        "ANALYTICS: every_type (player_level = 1_0, dev_mode = 0, balance_currency = 0, "
        "notif_status = 0, seconds_played = 0, user_equipment = -1_-1_-1_-1_-1, "
        "user_stats = 100_100_100_0_0_0_0_0_0_0_0, user_tools = -1_-1, user_food = -1, "
        "previous_version = -1, accepted = 1, tab = shop, count = 3, total = 5000000000, "
        "ratio = 0.25)"));
}

// Every event stores the player's last known stats, tools and food and asks
// for the preferences to be written: the file writer writes them once at the
// frame's end however many events the frame sent (a level-up sends several),
// and going to the background writes them before it returns.
TEST_F(FirebaseAnalyticsTest, TheEventsOfAFrameMakeOneWriteAndGoingToTheBackgroundLosesNone) {
    AnalyticsService::Initialize(&FirebaseAnalytics::Instance());
    SurvivorPlayer* player = AddPlayer();
    const game::testing::SurvivorBody body(12.9f, 3.6f, 87.7f);
    player->SetSurvivor(body.survivor());
    // Slow enough that a write is still under way when it is counted.
    platform::IoWorker::SetWriteDelayForTests(std::chrono::milliseconds(30));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(LevelUp::Track(1, 2, "0_0_0_0_0_0"));
    EXPECT_EQ(platform::IoWorker::PendingWrites(), 0u) << "nothing written within the frame";
    platform::IoWorker::EndOfFrame();
    EXPECT_EQ(platform::IoWorker::PendingWrites(), 1u);
    platform::IoWorker::Flush();
    platform::IoWorker::SetWriteDelayForTests(std::chrono::microseconds(0));

    PlayerPrefs::DeleteKey("player_health");
    ASSERT_TRUE(LevelUp::Track(2, 3, "0_0_0_0_0_0"));
    platform::Engine::SetApplicationPaused(true);
    EXPECT_EQ(platform::IoWorker::PendingWrites(), 0u);
    PlayerPrefs::ResetForTests();  // what the file holds
    EXPECT_EQ(PlayerPrefs::GetInt("player_health", -1), 87);
    platform::Engine::SetApplicationPaused(false);
}
