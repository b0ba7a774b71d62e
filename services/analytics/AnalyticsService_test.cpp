#include "services/analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/AnalyticsTestSupport.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

using game::testing::RecordingTracker;

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { AnalyticsService::ResetForTests(); }
    void TearDown() override { AnalyticsService::ResetForTests(); }
};

}  // namespace

TEST_F(AnalyticsServiceTest, TrackingBeforeInitialisationLosesTheEventWithAnError) {
    LogCapture log;
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    EXPECT_FALSE(FinishTask::Track("Apple", "", 3, "CRAFT", 0));
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[Analytics] Service not initialized. Cannot track events."));
}

TEST_F(AnalyticsServiceTest, InitialisingTwiceWithOneTrackerInitialisesItOnce) {
    RecordingTracker first;
    RecordingTracker second;
    AnalyticsService::Initialize(&first);
    AnalyticsService::Initialize(&first);
    EXPECT_EQ(first.initializeCalls, 1);
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    EXPECT_EQ(AnalyticsService::Config().FtueEventName, "ftue_landmark");
    EXPECT_EQ(AnalyticsService::Config().FtueStepParameterName, "ftue_step_number");

    AnalyticsService::Initialize(&second);
    EXPECT_EQ(second.initializeCalls, 1);
    EXPECT_TRUE(FinishTask::Track("Apple", "", 3, "CRAFT", 0));
    EXPECT_TRUE(first.keys.empty()) << "the replaced tracker hears nothing more";
    EXPECT_EQ(second.keys, std::vector<std::string>{"finish_task"});
}

TEST_F(AnalyticsServiceTest, ANullTrackerIsRefusedAndBlankFtueNamesOnlyWarn) {
    LogCapture log;
    AnalyticsService::Initialize(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "[Analytics] The Analytics tracker cannot be null."));
    EXPECT_FALSE(AnalyticsService::IsInitialized());

    RecordingTracker tracker;
    AnalyticsService::Initialize(AnalyticsConfig{&tracker, " ", "ftue_step_number"});
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[Analytics] FTUE event name and step parameter name not properly "
                             "configured. FTUE steps won't be tracked."));
    EXPECT_TRUE(AnalyticsService::IsInitialized());
}

TEST_F(AnalyticsServiceTest, FinishTaskSendsItsFieldsInOrderWithTheirTypes) {
    RecordingTracker tracker;
    AnalyticsService::Initialize(&tracker);
    ASSERT_TRUE(FinishTask::Track("BenchArmory", "Anchorable", 42, "BUILD", 1));
    ASSERT_EQ(tracker.fields.size(), 1u);
    const AnalyticsFields& f = tracker.fields[0];
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].first, "item_id");
    EXPECT_EQ(std::get<std::string>(f[0].second), "BenchArmory");
    EXPECT_EQ(f[1].first, "item_category_id");
    EXPECT_EQ(std::get<std::string>(f[1].second), "Anchorable");
    EXPECT_EQ(f[2].first, "time_spent");
    EXPECT_EQ(std::get<int32_t>(f[2].second), 42);
    EXPECT_EQ(f[3].first, "task_type");
    EXPECT_EQ(std::get<std::string>(f[3].second), "BUILD");
    EXPECT_EQ(f[4].first, "canceled");
    EXPECT_EQ(std::get<int32_t>(f[4].second), 1) << "a flag is an integer, not a bool";
}

namespace {

class AnalyticsServiceFtueTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
        EngineTest::TearDown();
    }
};

}  // namespace

// The library's tutorial steps go out once each, in rising order, under the
// configured names; a step at or below the last one sends nothing.
TEST_F(AnalyticsServiceFtueTest, TutorialStepsAreTrackedOnceInRisingOrder) {
    RecordingTracker tracker;
    AnalyticsService::Initialize(AnalyticsConfig{&tracker, "tutorial", "step"});
    LogCapture log;
    EXPECT_TRUE(AnalyticsService::TrackFTUE(1));
    EXPECT_TRUE(AnalyticsService::TrackFTUE(3));
    EXPECT_FALSE(AnalyticsService::TrackFTUE(3));
    EXPECT_FALSE(AnalyticsService::TrackFTUE(2));
    EXPECT_EQ(tracker.keys, (std::vector<std::string>{"tutorial", "tutorial"}));
    EXPECT_EQ(tracker.fields[1], (AnalyticsFields{{"step", int32_t{3}}})) << "one step field";
    EXPECT_EQ(platform::PlayerPrefs::GetInt(AnalyticsService::FTUE_PREF_KEY), 3);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[Analytics] Trying to track FTUE Step 2, but last step tracked is "
                             "3. Skipping."));

    RecordingTracker unnamed;
    AnalyticsService::Initialize(AnalyticsConfig{&unnamed, "tutorial", ""});
    EXPECT_FALSE(AnalyticsService::TrackFTUE(4));
    EXPECT_TRUE(unnamed.keys.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "[Analytics] Cannot track FTUE steps"));
    EXPECT_EQ(platform::PlayerPrefs::GetInt(AnalyticsService::FTUE_PREF_KEY), 3);
}
