#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "city_survivors/CitySurvivorData.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "services/performance/FPSDisplay.h"

namespace game {
namespace {

using testing::RecordingTracker;

class AnalyticsSendersTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnalyticsService::ResetForTests();
        AnalyticsService::Initialize(&tracker);
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        EngineTest::TearDown();
    }

    RecordingTracker tracker;
};

TEST_F(AnalyticsSendersTest, EachSenderSendsItsEventWithItsFieldsInOrder) {
    struct Case {
        std::function<void()> send;
        std::string key;
        AnalyticsFields fields;
    };
    const std::vector<Case> cases = {
        {[] { MerkaAnalyticsUtils::SendRateUsViewAnalytics(); }, "rate_us_view", {}},
        {[] { MerkaAnalyticsUtils::SendRateUsCloseAnalytics(true); },
         "rate_us_close",
         {{"accepted", true}}},
        {[] { MerkaAnalyticsUtils::SendOptionsEventAnalytics("music", "False"); },
         "options_event",
         {{"option", std::string("music")}, {"action", std::string("False")}}},
        {[] { MerkaAnalyticsUtils::SendPushNotificationPopupAnalytics(false); },
         "push_notif_popup",
         {{"option_selected", false}}},
        {[] {
             MerkaAnalyticsUtils::StoreSurvivorForAnalytics("survivor_7");
             MerkaAnalyticsUtils::SendReceiveSurvivorAnalytics(true);
         },
         "receive_survivor",
         {{"survivor_id", std::string("survivor_7")}, {"hired", true}}},
        {[] {
             // Without a main player the city's totals read 0.
             CitySurvivorData survivor(1, "survivor_9", Rarity::R3);
             int total = 0;
             survivor.AddPointsToAttribute(CitySurvivorAttributeTypes::Crafting, 2, total);
             survivor.AddPointsToAttribute(CitySurvivorAttributeTypes::Intelligence, 1, total);
             MerkaAnalyticsUtils::SendManageSurvivorAnalytics(survivor, true);
         },
         "manage_survivor",
         {{"survivor_id", std::string("survivor_9")},
          {"survivor_rarity", std::string("R3")},
          {"survivor_points", std::string("2_0_1_0")},
          {"prev_player_surv_points", std::string("0_0_0_0")},
          {"new_player_surv_points", std::string("0_0_0_0")},
          {"enabled", int32_t{1}}}},
        {[] { MerkaAnalyticsUtils::SendLevelUnlockNameAnalytics("ftue"); },
         "level_unlock",
         {{"level_name", std::string("ftue")}}},
        {[] { FtueLandmark::Track(1, "StartLoadingScreen"); },
         "ftue_landmark",
         {{"ftue_step", int32_t{1}}, {"ftue_description", std::string("StartLoadingScreen")}}},
        {[] { MerkaAnalyticsUtils::SendCompleteKeylockAnalytics("BridgeKeyLock", "FTUE Level"); },
         "complete_keylock",
         {{"name", std::string("BridgeKeyLock")}, {"level_name", std::string("ftue")}}},
        {[] { MerkaAnalyticsUtils::SendInteractShortcutAnalytics("Shortcut1", "City", true); },
         "interact_shortcut",
         {{"name", std::string("Shortcut1")},
          {"level_name", std::string("base")},
          {"unlock", true}}},
        {[] { LevelStart::Track("ftue", "-1", -1); },
         "level_start",
         {{"level_name", std::string("ftue")},
          {"level_from", std::string("-1")},
          {"travel_points", int32_t{-1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        tracker.keys.clear();
        tracker.fields.clear();
        c.send();
        ASSERT_EQ(tracker.keys, std::vector<std::string>{c.key});
        EXPECT_EQ(tracker.fields[0], c.fields);
    }
}

TEST_F(AnalyticsSendersTest, HardCoinsEarnedNameTheStoryOrTheShopAsSource) {
    MerkaAnalyticsUtils::SendEarnVirtualCurrencyAnalytics(5, "", "");
    MerkaAnalyticsUtils::SendEarnVirtualCurrencyAnalytics(8, "", "3");
    ASSERT_EQ(tracker.keys,
              (std::vector<std::string>{"earn_virtual_currency", "earn_virtual_currency"}));
    const auto fields = [](int value, const char* source) {
        return AnalyticsFields{{"virtual_currency_name", std::string("HARD_COIN")},
                               {"value", int32_t{value}},
                               {"source_id", std::string(source)}};
    };
    EXPECT_EQ(tracker.fields[0], fields(5, "IAP_shop"));
    EXPECT_EQ(tracker.fields[1], fields(8, "reward_3-1"));  // no separator before "-1"
}

TEST_F(AnalyticsSendersTest, HardCoinsSpentNameTheShopPackOrTheCallersContext) {
    const ShopContent pack;  // of type None
    MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(30, &pack, "ignored");
    MerkaAnalyticsUtils::SendSpendVirtualCurrencyAnalytics(4, "skip_crafting_Rope");
    ASSERT_EQ(tracker.fields.size(), 2u);
    EXPECT_EQ(tracker.fields[0],
              (AnalyticsFields{{"virtual_currency_name", std::string("HARD_COIN")},
                               {"value", int32_t{30}},
                               {"item_name", std::string("buy_pack_None")}}));
    EXPECT_EQ(std::get<std::string>(tracker.fields[1][2].second), "skip_crafting_Rope");
}

TEST_F(AnalyticsSendersTest, LevelUpReportsTheExperienceOfEachSourceSinceTheLastOne) {
    // The distribution lives in the stored preferences: a folder of its own.
    platform::Application::SetPersistentDataPath(Root() / "data");
    platform::PlayerPrefs::ResetForTests();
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
    MerkaAnalyticsUtils::SendLevelUpAnalytics(3, 4);
    MerkaAnalyticsUtils::SendLevelUpAnalytics(4, 5);
    ASSERT_EQ(tracker.keys, (std::vector<std::string>{"level_up", "level_up"}));
    EXPECT_EQ(tracker.fields[0],
              (AnalyticsFields{{"older_level", int32_t{3}},
                               {"new_level", int32_t{4}},
                               {"xp_distribution", std::string("0_0_30_0_0_5")}}));
    EXPECT_EQ(std::get<std::string>(tracker.fields[1][2].second), "0_0_0_0_0_0");
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("experience_Pickup"));
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("experience_KillEnemy"));
    platform::PlayerPrefs::ResetForTests();
    platform::Application::SetPersistentDataPath({});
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

TEST_F(AnalyticsSendersTest, FpsInfoSendsMinimumMaximumAndTimeWeightedMeanThenRestarts) {
    auto* fps = platform::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    ASSERT_EQ(FPSDisplay::Instance(), fps);
    Frames(2, 0.02f);
    Frames(1, 0.05f);
    fps->SendFPSInfo("1_2", false);
    ASSERT_EQ(tracker.keys, std::vector<std::string>{"health_check"});
    const AnalyticsFields& f = tracker.fields[0];
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0], (std::pair<std::string, AnalyticsValue>{"window_id", std::string("1_2")}));
    EXPECT_EQ(f[1].first, "fps_min");
    EXPECT_NEAR(std::get<float>(f[1].second), 20.0f, 0.01f);
    EXPECT_EQ(f[2].first, "fps_max");
    EXPECT_NEAR(std::get<float>(f[2].second), 50.0f, 0.01f);
    EXPECT_EQ(f[3].first, "fps_mean");
    EXPECT_NEAR(std::get<float>(f[3].second), 3.0f / 0.09f, 0.01f);
    EXPECT_EQ(f[4], (std::pair<std::string, AnalyticsValue>{"ftue_done", false}));

    // A new measurement: nothing measured yet sends zeros, never a division by zero.
    fps->SendFPSInfo("2_3", true);
    EXPECT_EQ(std::get<float>(tracker.fields[1][1].second), 0.0f);
    EXPECT_EQ(std::get<float>(tracker.fields[1][3].second), 0.0f);
}

}  // namespace
}  // namespace game
