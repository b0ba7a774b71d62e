/*
 * Drives the meter with frames of chosen length and reads what it reports from a recording
 * tracker. The fixture gives the tests their own preferences path and analytics service, so stored
 * window numbers and sent events start fresh. The tests cover the smoothing and the extremes,
 * reports without samples, the five-minute windows with their stored number, and the single
 * instance with its read-out text.
 */
#include "services/performance/FPSDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/FramePacing.h"
#include "platform/time/Time.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"

namespace game {
namespace {

using platform::PlayerPrefs;

// The meter with a recording tracker and preferences of the test's own.
class FPSDisplayTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        PlayerPrefs::ResetForTests();
        AnalyticsService::ResetForTests();
        // The service is given the address of a fixture member, so TearDown resets it while the
        // tracker still exists.
        AnalyticsService::Initialize(&tracker);
    }
    void TearDown() override {
        AnalyticsService::ResetForTests();
        EngineTest::TearDown();
        PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
    }
    FPSDisplay* Make() { return platform::GameObject::Create("FPS")->AddComponent<FPSDisplay>(); }
    // The sent field of a report, by name.
    int Field(size_t report, const std::string& name) const {
        // The fields are searched in order. A report index out of range throws from at(), and a
        // field that holds another type throws from std::get; only a missing name reaches the
        // failure below.
        for (const auto& [key, value] : tracker.fields.at(report)) {
            if (key == name)
                return std::get<int32_t>(value);
        }
        ADD_FAILURE() << "no field " << name;
        // ADD_FAILURE does not stop the test, so a value is still needed; -1 matches none of the
        // values expected here.
        return -1;
    }
    std::string WindowId(size_t report) const {
        // Relies on the window id being the first field of the event.
        return std::get<std::string>(tracker.fields.at(report).at(0).second);
    }

    testing::RecordingTracker tracker;
};

TEST_F(FPSDisplayTest, TheRateIsTheSmoothedFrameTimesAndAFrameThatRaisesTheMaximumIsNoMinimum) {
    FPSDisplay* fps = Make();
    // One smoothing step from 0: 0.1 * 0.1 s = 0.01 s, or 100 fps. That beats the maximum of 0, so
    // the minimum branch is not reached.
    Frames(1, 0.1f);
    EXPECT_NEAR(fps->SmoothedDeltaTime(), 0.01f, 1e-6f);
    EXPECT_NEAR(fps->MaxFps(), 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fps->MinFps(), 60.0f) << "the first frame only raised the maximum";

    // After 300 steps only 0.9^300 of the old difference is left, far below what a float shows.
    Frames(300, 1.0f / 30.0f);  // settles at a steady 30
    fps->ResetCounters();
    // The reset put the maximum back to 0, so this sample of 30 raises it and leaves the minimum
    // at 60. The next equal sample raises nothing and so can lower the minimum.
    Frames(1, 1.0f / 30.0f);
    EXPECT_NEAR(fps->MaxFps(), 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(fps->MinFps(), 60.0f);
    Frames(1, 1.0f / 30.0f);
    EXPECT_NEAR(fps->MinFps(), 30.0f, 0.01f) << "from the second frame";

    fps->SendFPSInfo("3_4", false);
    ASSERT_EQ(tracker.keys.size(), 1u);
    EXPECT_EQ(WindowId(0), "3_4");
    // The report cuts the fraction off, so a mean a hair under 30 is sent as 29; the tolerance of
    // 1 allows for that.
    EXPECT_NEAR(Field(0, "fps_mean"), 30, 1) << "the mean of the samples, toward zero";
    EXPECT_FLOAT_EQ(fps->MinFps(), 60.0f) << "a report starts a new measurement";
    EXPECT_FLOAT_EQ(fps->MaxFps(), 0.0f);
}

TEST_F(FPSDisplayTest, AReportWithoutSamplesSendsAMeanOfZeroAndAFrameOfNoTimeIsNoSample) {
    FPSDisplay* fps = Make();
    Frames(1, 0.0f);  // nothing smoothed yet: no rate to take
    fps->SendFPSInfo("1_2", false);
    // The first report has already reset the counters, so both send the starting values: minimum
    // 60, maximum 0.
    fps->SendFPSInfo("2_3", false);
    ASSERT_EQ(tracker.keys.size(), 2u);
    for (size_t report : {0u, 1u}) {
        EXPECT_EQ(Field(report, "fps_mean"), 0) << report;
        EXPECT_EQ(Field(report, "fps_max"), 0) << report;
        EXPECT_EQ(Field(report, "fps_min"), 60) << report;
    }
    // The smoothed times are 0.002, 0.0038 and 0.00542 s, which give samples of about 500, 263 and
    // 185 fps and a mean near 316.
    Frames(3, 0.02f);
    fps->SendFPSInfo("3_4", false);
    EXPECT_GT(Field(2, "fps_mean"), 0);
}

TEST_F(FPSDisplayTest, AfterTheTutorialEveryFiveMinutesOfScaledPlaySendAWindowAndStoreItsNumber) {
    // Stored before the meter exists, because Start reads the number once.
    PlayerPrefs::SetInt(FPSDisplay::WINDOW_ID_KEY, 4);
    FPSDisplay* fps = Make();
    // Quarter-second frames: scaled frame time is never longer than a third.
    constexpr float kStep = 0.25f;
    // 350 seconds, longer than a window, so a running clock would have sent one.
    Frames(1400, kStep);
    EXPECT_TRUE(tracker.keys.empty()) << "no windows during the tutorial";
    fps->SendFPSInfo("17_18", true);
    EXPECT_TRUE(fps->StartCounting());

    platform::Time::SetTimeScale(0.0f);
    Frames(1400, kStep);
    EXPECT_EQ(tracker.keys.size(), 1u) << "a paused game does not advance the window";
    platform::Time::SetTimeScale(1.0f);
    // 1199 quarter seconds are 299.75 s, one frame short of the window. A quarter is exact in
    // binary, so the sum carries no rounding error and the next frame lands on 300.
    Frames(1199, kStep);
    EXPECT_EQ(tracker.keys.size(), 1u);
    Frames(1, kStep);
    ASSERT_EQ(tracker.keys.size(), 2u);
    EXPECT_EQ(WindowId(1), "5min_5") << "numbered on from the stored window";
    EXPECT_NEAR(Field(1, "fps_mean"), 4, 1);
    // Reads the preferences again, so the value checked is the saved one and not the one in
    // memory.
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt(FPSDisplay::WINDOW_ID_KEY), 5) << "in the file";
    Frames(1200, kStep);
    ASSERT_EQ(tracker.keys.size(), 3u);
    EXPECT_EQ(WindowId(2), "5min_6");

    fps->ToggleCount();
    Frames(1400, kStep);
    EXPECT_EQ(tracker.keys.size(), 3u) << "stopped";
}

TEST_F(FPSDisplayTest, OneMeterPerRunAndItsReadoutTellsThePacing) {
    FPSDisplay* first = Make();
    // Held by Ref because the object goes away: the Ref then tests false, where a plain pointer
    // would dangle.
    const platform::Ref<platform::GameObject> second(Make()->gameObject());
    Frames(1, 0.02f);
    EXPECT_EQ(FPSDisplay::Instance(), first);
    EXPECT_FALSE(second) << "the second destroyed itself";

    platform::FramePacing::SetTargetFrameRate(30);
    platform::FramePacing::SetVSyncCount(2);
    platform::FramePacing::SetRenderFrameInterval(2);
    // Long enough for the smoothed time to settle at 0.04 s, so the text shows exactly 40.0 ms and
    // 25 fps.
    Frames(400, 0.04f);
    EXPECT_EQ(first->ReadoutText(),
              "40.0 ms (25 fps)\n MaxFrameRate: 30\n VSyncCount: 2\n RenderFrameInterval: 2");
}

}  // namespace
}  // namespace game
