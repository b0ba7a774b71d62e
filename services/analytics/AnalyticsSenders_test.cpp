// The game's analytics senders: the event and values each one sends, the
// facts they keep in the stored preferences between events (experience by
// source, quest and story start times), the task, reward and survivor values
// they derive, and the frame-rate report.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "city_survivors/CitySurvivorData.h"
#include "items/crafting/CraftingTestSupport.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventoryTestSupport.h"
#include "items/tasks/TaskData.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/QualityController.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "services/performance/FPSDisplay.h"

namespace game {
namespace {

using crafting_test::TestRecipe;
using testing::RecordingTracker;
using testing::TestInventoryItemSO;
using Field = std::pair<std::string, AnalyticsValue>;

std::string S(const char* text) {
    return text;
}

// Attack and armour as the survivor windows' preview would show them.
class FixedStatsPreview : public platform::Component, public ICitySurvivorStatsPreview {
public:
    int Attack() const override { return attack; }
    int Armor() const override { return armor; }
    int attack = 0;
    int armor = 0;
};

class AnalyticsSendersTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The senders keep their facts in the stored preferences: a folder
        // of this test's own.
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        platform::Clock::SetUtcNow(
            platform::DateTime(2026, 5, 2, 8, 0, 0, 0, platform::DateTimeKind::Utc));
        AnalyticsService::ResetForTests();
        AnalyticsService::Initialize(&tracker);
        auto* database = platform::GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems({&rope, &helmet, &boots, &knife, &bandage});
        database->Init();
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        MerkaAnalyticsUtils::ClearCitySurvivorData();
        platform::Clock::UseSystemClock();
        EngineTest::TearDown();
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
    }
    // The one event sent since the last call, which must be of that key.
    AnalyticsFields Only(const std::string& key) {
        EXPECT_EQ(tracker.keys, std::vector<std::string>{key});
        AnalyticsFields fields = tracker.fields.empty() ? AnalyticsFields{} : tracker.fields[0];
        tracker.Clear();
        return fields;
    }

    RecordingTracker tracker;
    TestInventoryItemSO rope{{.id = ItemIds::Rope, .category = ItemCategories::Resources}};
    TestInventoryItemSO helmet{{.id = ItemIds::Tier1Helmet,
                                .category = ItemCategories::Clothes,
                                .slotType = InventorySlotType::Head}};
    TestInventoryItemSO helmet2{{.id = ItemIds::Tier2Helmet,
                                 .category = ItemCategories::Clothes,
                                 .slotType = InventorySlotType::Head}};
    TestInventoryItemSO boots{{.id = ItemIds::Tier1Shoes,
                               .category = ItemCategories::Clothes,
                               .slotType = InventorySlotType::Feet}};
    TestInventoryItemSO knife{{.id = ItemIds::MeleeSlashOnehandMachete,
                               .category = ItemCategories::Weapon,
                               .slotType = InventorySlotType::MainWeapon}};
    TestInventoryItemSO bandage{
        {.id = ItemIds::CleanBandage, .category = ItemCategories::Consumable}};
};

TEST_F(AnalyticsSendersTest, EachSenderSendsItsEventWithItsValuesInOrder) {
    const TestRecipe recipe({.result = &rope});
    struct Case {
        std::function<void()> send;
        std::string key;
        AnalyticsFields fields;
    };
    const AnalyticsFields ropeFields{{"item_id", S("Rope")}, {"item_category_id", S("Resources")}};
    const std::vector<Case> cases = {
        {[] { MerkaAnalyticsUtils::SendRateUsViewAnalytics(); }, "rate_us_view", {}},
        {[] { MerkaAnalyticsUtils::SendRateUsCloseAnalytics(1); },
         "rate_us_close",
         {{"selected_option", int32_t{1}}}},
        {[] { MerkaAnalyticsUtils::SendOptionsEventAnalytics("MusicToggle", "False"); },
         "options_event",
         {{"option", S("MusicToggle")}, {"action", S("False")}}},
        {[] { MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(0); },
         "push_notif_popup",
         {{"option_selected", int32_t{0}}}},
        {[] { MerkaAnalyticsUtils::SendPushNotificationEnterAnalytics("task_completed"); },
         "push_notif_enter",
         {{"push_notif_id", S("task_completed")}}},
        {[] { MerkaAnalyticsUtils::SendLevelUnlockNameAnalytics("ftue"); },
         "level_unlock",
         {{"level_name", S("ftue")}}},
        {[] { MerkaAnalyticsUtils::SendLevelUnlockAnalytics(3); },
         "level_unlock",
         {{"level_name", S("cablecar")}}},
        // A world-map index outside 0 to 4 has no level name.
        {[] { MerkaAnalyticsUtils::SendLevelUnlockAnalytics(7); },
         "level_unlock",
         {{"level_name", S("")}}},
        {[] { MerkaAnalyticsUtils::SendCompleteKeylockAnalytics("BridgeKeyLock", "FTUE Level"); },
         "complete_keylock",
         {{"name", S("BridgeKeyLock")}, {"level_name", S("ftue")}}},
        {[] {
             MerkaAnalyticsUtils::SendUnlockKeylockAnalytics("MilitaryBlock",
                                                             "Level 1-2 Cable Car Down");
         },
         "unlock_keylock",
         {{"name", S("MilitaryBlock")}, {"level_name", S("cablecar")}}},
        {[] { MerkaAnalyticsUtils::SendInteractShortcutAnalytics("Shortcut1", "City", 0); },
         "interact_shortcut",
         {{"name", S("Shortcut1")}, {"level_name", S("base")}, {"unlock", int32_t{0}}}},
        {[] {
             MerkaAnalyticsUtils::SendOpenChestAnalytics(InventoryTypes::Chest, "Level 1-1 Forest");
         },
         "open_chest",
         {{"source", S("Chest")}, {"level_name", S("forest")}}},
        {[] { MerkaAnalyticsUtils::SendDiePlayerAnalytics("Zombie", "Level 1-1_2 Forest 2"); },
         "die_player",
         {{"killed_by", S("Zombie")}, {"level_name", S("forest2")}}},
        {[] { MerkaAnalyticsUtils::SendResetSkillTreeAnalytics(SkillFamilyType::Shelter, 0); },
         "reset_skill_tree",
         {{"skill_tree", S("SHELTER")}, {"cost", int32_t{0}}}},
        {[&] { MerkaAnalyticsUtils::SendUnlockRecipeAnalytics(recipe); }, "unlock_recipe",
         ropeFields},
        {[&] { MerkaAnalyticsUtils::SendLearnRecipeAnalytics(recipe); }, "learn_recipe",
         ropeFields},
        {[&] { MerkaAnalyticsUtils::SendBreakItemAnalytics(&rope); }, "break_item", ropeFields},
        {[&] { MerkaAnalyticsUtils::SendDeleteBaseItemAnalytics(&rope); }, "delete_base_item",
         ropeFields},
        {[&] { MerkaAnalyticsUtils::SendUseItemAnalytics(&rope); }, "use_item", ropeFields},
        {[&] { MerkaAnalyticsUtils::SendRepairBaseItemAnalytics(&rope, 1); },
         "repair_base_item",
         {{"item_id", S("Rope")}, {"item_category_id", S("Resources")}, {"repair_all", 1}}},
        {[&] { MerkaAnalyticsUtils::SendSpeedUpTaskAnalytics(&rope, 41.9, "CRAFT", 3); },
         "speed_up_task",
         {{"item_id", S("Rope")},
          {"item_category_id", S("Resources")},
          {"remaining_time", int32_t{41}},
          {"task_type", S("CRAFT")},
          {"currency_type", S("HARD_COIN")},
          {"currency_amount", int32_t{3}}}},
        {[&] { MerkaAnalyticsUtils::SendCraftItemAnalytics(&rope, 12, 4, "BenchTailor"); },
         "craft_item",
         {{"item_id", S("Rope")},
          {"item_category_id", S("Resources")},
          {"crafted_from", S("BenchTailor")},
          {"time_to_finish", int32_t{12}},
          {"quantity", int32_t{4}}}},
        // A wall stands at once.
        {[&] { MerkaAnalyticsUtils::SendBuildBaseItemAnalytics(&rope, 0); },
         "build_base_item",
         {{"item_id", S("Rope")}, {"item_category_id", S("Resources")}, {"time_to_finish", 0}}},
        {[&] { MerkaAnalyticsUtils::SendFinishTaskAnalytics(&rope, 30, "BUILD", 0); },
         "finish_task",
         {{"item_id", S("Rope")},
          {"item_category_id", S("Resources")},
          {"time_spent", int32_t{30}},
          {"task_type", S("BUILD")},
          {"canceled", int32_t{0}}}},
        // Hard coins: from a story, from a quest (story id and quest number),
        // else from the shop; spent on a pack or on what the caller names.
        {[] { MerkaAnalyticsUtils::SendEarnVirtualCurrencyAnalytics(8, "", "3"); },
         "earn_virtual_currency",
         {{"virtual_currency_name", S("HARD_COIN")},
          {"value", int32_t{8}},
          {"source_id", S("reward_3-1")}}},
        {[] { MerkaAnalyticsUtils::SendEarnVirtualCurrencyAnalytics(6, "2_5", ""); },
         "earn_virtual_currency",
         {{"virtual_currency_name", S("HARD_COIN")},
          {"value", int32_t{6}},
          {"source_id", S("reward_2_5")}}},
        {[] { MerkaAnalyticsUtils::SendEarnVirtualCurrencyAnalytics(5, "", ""); },
         "earn_virtual_currency",
         {{"virtual_currency_name", S("HARD_COIN")},
          {"value", int32_t{5}},
          {"source_id", S("IAP_shop")}}},
        {[] {
             const ShopContent pack;  // of type None
             MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(30, &pack, "ignored");
         },
         "spend_virtual_currency",
         {{"virtual_currency_name", S("HARD_COIN")},
          {"value", int32_t{30}},
          {"item_name", S("buy_pack_None")}}},
        {[] { MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(4, "skip_buiding_Rope"); },
         "spend_virtual_currency",
         {{"virtual_currency_name", S("HARD_COIN")},
          {"value", int32_t{4}},
          {"item_name", S("skip_buiding_Rope")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.send();
        EXPECT_EQ(Only(c.key), c.fields);
    }
}

TEST_F(AnalyticsSendersTest, SendersWithoutWhatTheyReportSendNothing) {
    MerkaAnalyticsUtils::SendAdImpressionAnalytics();
    MerkaAnalyticsUtils::SendBreakItemAnalytics(nullptr);
    MerkaAnalyticsUtils::SendDeleteBaseItemAnalytics(nullptr);
    MerkaAnalyticsUtils::SendUseItemAnalytics(nullptr);
    MerkaAnalyticsUtils::SendRepairBaseItemAnalytics(nullptr, 0);
    MerkaAnalyticsUtils::SendSpeedUpTaskAnalytics(nullptr, 5.0, "CRAFT", 1);
    MerkaAnalyticsUtils::SendCraftItemAnalytics(nullptr, 5, 1, "menu");
    MerkaAnalyticsUtils::SendBuildBaseItemAnalytics(nullptr, 5);
    MerkaAnalyticsUtils::SendUnlockRecipeAnalytics(TestRecipe({}));
    // No survivor preview was ever given a survivor.
    MerkaAnalyticsUtils::SendReceiveSurvivorAnalytics(1);
    // Completions without a stored start.
    MerkaAnalyticsUtils::SendCompleteQuestAnalytics(QuestIds{4}, "Story1Quest4", 1);
    MerkaAnalyticsUtils::SendCompleteStoryAnalytics(2);
    // A task whose target has no definition is not announced.
    TaskData unknown(ItemIds::None, 1, 10.0, TaskTypes::CraftingPlayer, "p", 1);
    MerkaAnalyticsUtils::StartTask(unknown, nullptr);
    EXPECT_TRUE(tracker.keys.empty());
}

TEST_F(AnalyticsSendersTest, QuestAndStoryTimesSpanFromDiscoveryToCompletionAcrossRuns) {
    const struct {
        const char* name;
        int number;
    } names[] = {{"Story3Quest12", 12}, {"Story1Quest1", 1}, {"Story2", -1}, {"", -1}};
    for (const auto& n : names)
        EXPECT_EQ(MerkaAnalyticsUtils::ParseQuestIdFromName(n.name), n.number) << n.name;

    MerkaAnalyticsUtils::SendUnlockStoryAnalytics(3);
    EXPECT_EQ(Only("unlock_story"), (AnalyticsFields{{"story_id", int32_t{3}}}));
    MerkaAnalyticsUtils::SendUnlockQuestAnalytics(QuestIds{27}, "Story3Quest12", 3);
    EXPECT_EQ(Only("unlock_quest"),
              (AnalyticsFields{{"story_id", int32_t{3}}, {"quest_id", int32_t{12}}}));
    // The start times were flushed: a later app run still has them.
    Frames(1, 0.02f);
    platform::PlayerPrefs::ResetForTests();
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(75.9));

    MerkaAnalyticsUtils::SendCompleteQuestAnalytics(QuestIds{27}, "Story3Quest12", 3);
    MerkaAnalyticsUtils::SendCollectQuestAnalytics(QuestIds{27}, "Story3Quest12", 3);
    MerkaAnalyticsUtils::SendCompleteStoryAnalytics(3);
    MerkaAnalyticsUtils::SendCollectStoryAnalytics(3);
    MerkaAnalyticsUtils::SendCompleteQuestAnalytics(QuestIds{27}, "Story3Quest12", 3);
    EXPECT_EQ(tracker.keys, (std::vector<std::string>{"complete_quest", "collect_quest",
                                                      "complete_story", "collect_story"}))
        << "a second completion has no start left";
    EXPECT_EQ(tracker.fields[0],
              (AnalyticsFields{
                  {"story_id", int32_t{3}}, {"quest_id", int32_t{12}}, {"seconds", int32_t{75}}}));
    EXPECT_EQ(tracker.fields[1],
              (AnalyticsFields{{"story_id", int32_t{3}}, {"quest_id", int32_t{12}}}));
    EXPECT_EQ(tracker.fields[2],
              (AnalyticsFields{{"story_id", int32_t{3}}, {"seconds", int32_t{75}}}));
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("quest_start_time_27"));
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("story_start_time_3"));
}

TEST_F(AnalyticsSendersTest, LevelUpReportsTheExperienceOfEachSourceSinceTheLastOne) {
    const struct {
        const char* context;
        XPSources source;
    } contexts[] = {
        {"PICK_UP", XPSources::Pickup},
        {"GATHER", XPSources::GatherNoTool},
        {"GATHER_WITH_TOOL", XPSources::GatherTool},
        {"KILLED_ENEMY", XPSources::KillEnemy},
        {"Reward", XPSources::Reward},
        {"LEVEL_LOOT", XPSources::Loot},
        {"UNLOCK_LOOT", XPSources::Loot},
        {"reward", XPSources::Loot},
    };
    for (const auto& c : contexts)
        EXPECT_EQ(MerkaAnalyticsUtils::ParseXPSource(c.context), c.source) << c.context;

    for (int i = 0; i < 3; ++i)
        MerkaAnalyticsUtils::UpdateXPDistribution(10, XPSources::Pickup);
    MerkaAnalyticsUtils::UpdateXPDistribution(5, XPSources::KillEnemy);
    // The tally is flushed as it grows: a later run goes on counting.
    Frames(1, 0.02f);
    platform::PlayerPrefs::ResetForTests();
    MerkaAnalyticsUtils::SendLevelUpAnalytics(3, 4);
    MerkaAnalyticsUtils::SendLevelUpAnalytics(4, 5);
    ASSERT_EQ(tracker.keys, (std::vector<std::string>{"level_up", "level_up"}));
    EXPECT_EQ(tracker.fields[0], (AnalyticsFields{{"older_level", int32_t{3}},
                                                  {"new_level", int32_t{4}},
                                                  {"xp_distribution", S("0_0_30_0_0_5")}}));
    EXPECT_EQ(std::get<std::string>(tracker.fields[1][2].second), "0_0_0_0_0_0");
    for (const char* source :
         {"Loot", "Reward", "Pickup", "GatherTool", "GatherNoTool", "KillEnemy"})
        EXPECT_FALSE(platform::PlayerPrefs::HasKey(std::string("experience_") + source)) << source;
}

TEST_F(AnalyticsSendersTest, TasksReportTheirTimesTheirKindAndWhetherTheyWereCancelled) {
    // Started: a construction with its remaining seconds (a second more than
    // its length while nothing is done), anything else with its length; a
    // time of exactly one second reads 0.
    const struct {
        TaskTypes type;
        double seconds;
        const char* key;
        int32_t reported;
    } starts[] = {
        {TaskTypes::CraftingPlayer, 1.0, "craft_item", 0},
        {TaskTypes::CraftingPlayer, 2.0, "craft_item", 2},
        {TaskTypes::Construction, 60.0, "build_base_item", 61},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.seconds);
        TaskData task(ItemIds::Rope, 2, s.seconds, s.type, "p", 1);
        MerkaAnalyticsUtils::StartTask(task, nullptr);
        const AnalyticsFields fields = Only(s.key);
        ASSERT_GE(fields.size(), 3u);
        const size_t time = s.type == TaskTypes::Construction ? 2 : 3;
        EXPECT_EQ(fields[time], (Field{"time_to_finish", s.reported}));
        if (s.type != TaskTypes::Construction) {
            EXPECT_EQ(fields[2], (Field{"crafted_from", S("menu")}));
            EXPECT_EQ(fields[4], (Field{"quantity", int32_t{2}}));
        }
    }

    const struct {
        TaskTypes type;
        TaskStatus status;
        const char* kind;
        int32_t canceled;
    } ends[] = {
        {TaskTypes::CraftingBench, TaskStatus::Cancelled, "CRAFT", 1},
        {TaskTypes::Construction, TaskStatus::Cancelled, "BUILD", 1},
        {TaskTypes::Melting, TaskStatus::Completed, "CRAFT", 0},
        {TaskTypes::Construction, TaskStatus::Completed, "BUILD", 0},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.kind);
        TaskData task(ItemIds::Rope, 1, 10.0, e.type, "p", 1);
        platform::Clock::Advance(platform::TimeSpan::FromSeconds(4.5));
        task.status = e.status;
        MerkaAnalyticsUtils::EndTask(task);
        EXPECT_EQ(Only("finish_task"), (AnalyticsFields{{"item_id", S("Rope")},
                                                        {"item_category_id", S("Resources")},
                                                        {"time_spent", int32_t{4}},
                                                        {"task_type", S(e.kind)},
                                                        {"canceled", e.canceled}}));
    }
    // A target the item database does not know ends by its id alone.
    TaskData unknown(ItemIds::Berries, 1, 10.0, TaskTypes::CraftingPlayer, "p", 1);
    unknown.status = TaskStatus::Cancelled;
    MerkaAnalyticsUtils::EndTask(unknown);
    const AnalyticsFields ended = Only("finish_task");
    ASSERT_EQ(ended.size(), 5u);
    EXPECT_EQ(ended[0], (Field{"item_id", S("Berries")}));
    EXPECT_EQ(ended[1], (Field{"item_category_id", S("")}));
}

TEST_F(AnalyticsSendersTest, SurvivorReportsSummariseItsPointsEquipmentAndStats) {
    CitySurvivorData survivor(5, "survivor_5", Rarity::R4);
    int total = 0;
    survivor.AddPointsToAttribute(CitySurvivorAttributeTypes::Survival, 4, total);
    survivor.AddPointsToAttribute(CitySurvivorAttributeTypes::Crafting, 2, total);
    survivor.AddPointsToAttribute(CitySurvivorAttributeTypes::Military, 1, total);
    Inventory& equipment = *survivor.Inventory();
    const auto put = [&](int slot, const InventoryItemSO& item) {
        equipment.GetSlot(slot)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(&item, 1, Rarity::R1, 1.0f));
    };
    put(0, knife);
    put(2, helmet);
    put(4, boots);
    auto* preview = platform::GameObject::Create("Preview")->AddComponent<FixedStatsPreview>();
    preview->attack = 37;
    preview->armor = 12;
    survivor.SetCitySurvivorStats(preview);
    const auto id = [](ItemIds item) { return std::to_string(static_cast<int>(item)); };
    const std::string points = "2_1_0_4";
    // Main weapon, head, chest, legs, feet.
    const std::string shown = id(ItemIds::MeleeSlashOnehandMachete) + "_" +
                              id(ItemIds::Tier1Helmet) + "_-1_-1_" + id(ItemIds::Tier1Shoes);
    MerkaAnalyticsUtils::StoreCitySurvivorData(survivor);

    // A second head slot: the last filled slot of a type counts.
    equipment.AddSlots(1);
    equipment.GetSlot(5)->SetSlotType(InventorySlotType::Head);
    put(5, helmet2);
    const std::string now = id(ItemIds::MeleeSlashOnehandMachete) + "_" + id(ItemIds::Tier2Helmet) +
                            "_-1_-1_" + id(ItemIds::Tier1Shoes);
    EXPECT_EQ(MerkaAnalyticsUtils::ParseSurvivorPoints(survivor), points);
    EXPECT_EQ(MerkaAnalyticsUtils::ParseSurvivorEquipment(survivor), now);
    EXPECT_EQ(MerkaAnalyticsUtils::ParseSurvivorStats(survivor), "37_12");
    MerkaAnalyticsUtils::SendExpelSurvivorAnalytics(survivor);
    EXPECT_EQ(Only("expel_survivor"), (AnalyticsFields{{"survivor_id", S("survivor_5")},
                                                       {"survivor_rarity", S("R4")},
                                                       {"survivor_points", points},
                                                       {"inventory", now},
                                                       {"stats", S("37_12")}}));

    // The stored survivor is reported as it was shown, its stats as its
    // preview reads them now.
    preview->attack = 40;
    MerkaAnalyticsUtils::SendReceiveSurvivorAnalytics(0);
    EXPECT_EQ(Only("receive_survivor"), (AnalyticsFields{{"survivor_id", S("survivor_5")},
                                                         {"survivor_rarity", S("R4")},
                                                         {"survivor_points", points},
                                                         {"survivor_hired", int32_t{0}},
                                                         {"inventory", shown},
                                                         {"stats", S("40_12")}}));
}

TEST_F(AnalyticsSendersTest, ManagingASurvivorReportsTheCityTotalsBeforeAndAfter) {
    auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
    ASSERT_EQ(SurvivorPlayer::MainLocalPlayer(), player);
    const auto hire = [&](const char* id, int crafting, int survival, bool active) {
        auto survivor = std::make_unique<CitySurvivorData>(1, id, Rarity::R2);
        int total = 0;
        if (crafting > 0)
            survivor->AddPointsToAttribute(CitySurvivorAttributeTypes::Crafting, crafting, total);
        survivor->AddPointsToAttribute(CitySurvivorAttributeTypes::Survival, survival, total);
        survivor->SetActive(active);
        CitySurvivorData* raw = survivor.get();
        player->CityData().m_citySurvivorsData.push_back(std::move(survivor));
        return raw;
    };
    hire("other", 3, 1, true);
    CitySurvivorData* switched = hire("switched", 0, 2, true);

    MerkaAnalyticsUtils::SendManageSurvivorAnalytics(*switched, true);
    EXPECT_EQ(Only("manage_survivor"), (AnalyticsFields{{"survivor_id", S("switched")},
                                                        {"survivor_rarity", S("R2")},
                                                        {"survivor_points", S("0_0_0_2")},
                                                        {"prev_player_surv_points", S("0_0_0_1")},
                                                        {"new_player_surv_points", S("3_0_0_3")},
                                                        {"enabled", int32_t{1}}}));
    switched->SetActive(false);
    MerkaAnalyticsUtils::SendManageSurvivorAnalytics(*switched, false);
    const AnalyticsFields off = Only("manage_survivor");
    ASSERT_EQ(off.size(), 6u);
    EXPECT_EQ(off[3], (Field{"prev_player_surv_points", S("0_0_0_3")}));
    EXPECT_EQ(off[4], (Field{"new_player_surv_points", S("3_0_0_1")}));
    EXPECT_EQ(off[5], (Field{"enabled", int32_t{0}}));
}

TEST_F(AnalyticsSendersTest, UserPropertiesReachTheTrackerOnlyOnceInitialised) {
    EXPECT_TRUE(AnalyticsService::SetUserProperty("install_date", "2026-12-26"));
    AnalyticsService::ResetForTests();
    platform::LogCapture log;
    EXPECT_FALSE(AnalyticsService::SetUserProperty("version_install", "1.0"));
    EXPECT_EQ(tracker.properties,
              (std::vector<std::pair<std::string, std::string>>{{"install_date", "2026-12-26"}}));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Cannot set user property"));
}

TEST_F(AnalyticsSendersTest, FpsHealthCheckSendsWholeRatesTheQualityTheBatterySaverAndVsync) {
    auto* fps = platform::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    ASSERT_EQ(FPSDisplay::Instance(), fps);
    platform::GameObject::Create("Quality")->AddComponent<QualityController>();
    QualityController::LoadCustomSettings(QualityEnum::Medium);
    // Auto at a low level: 30 frames a second on two vertical blanks.
    BatterySavingMode::SetState(BatterySavingMode::StateEnum::Auto);
    tracker.Clear();
    Frames(1, 0.03125f);
    Frames(1, 0.0625f);
    Frames(1, 0.125f);
    fps->SendFPSInfo("1_2", false);
    // Smoothed frame times of 3.1, 9.1 and 20.7 ms: 320, 110.3 and 48.4
    // frames a second, a mean of 159.6, sent toward zero.
    EXPECT_EQ(Only("fps_health_check"), (AnalyticsFields{{"window_id", S("1_2")},
                                                         {"fps_mean", int32_t{159}},
                                                         {"fps_min", int32_t{48}},
                                                         {"fps_max", int32_t{320}},
                                                         {"quality_settings", S("Medium")},
                                                         {"battery_mode", S("Auto")},
                                                         {"vsync", int32_t{2}}}));

    // A new measurement: nothing measured yet sends a mean of 0, never a
    // division by zero, with the minimum and maximum as they start.
    fps->SendFPSInfo("2_3", true);
    const AnalyticsFields empty = Only("fps_health_check");
    ASSERT_EQ(empty.size(), 7u);
    EXPECT_EQ(empty[1], (Field{"fps_mean", int32_t{0}}));
    EXPECT_EQ(empty[2], (Field{"fps_min", int32_t{60}}));
    EXPECT_EQ(empty[3], (Field{"fps_max", int32_t{0}}));
}

}  // namespace
}  // namespace game
