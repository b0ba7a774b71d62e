/*
 * Drives the battery saver and the frame rate switch with a simulated battery, touches and frames
 * of fixed length, and reads the outcome from FramePacing, QualityController, PlayerPrefs and the
 * log. Some effects hold as soon as a setter returns, others only after the frame whose check
 * picks up the write, which is why a single frame follows many writes. Switching saving off starts
 * a transition in which the saver cannot engage, so tests that go from off to saving run 15 frames
 * first.
 */
#include "presentation/BatterySavingMode.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/DeviceInfo.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/FramePacing.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "presentation/FPSController.h"
#include "presentation/QualityController.h"

namespace game {
namespace {

using platform::BatteryStatus;
using platform::DeviceInfo;
using platform::FramePacing;
using platform::PlayerPrefs;
using State = BatterySavingMode::StateEnum;
using Type = BatterySavingMode::TypeEnum;
using Q = QualityEnum;

// Seconds per frame. Fifteen frames make 0.30 s, past the 0.25 s of a transition but well short of
// the 1.05 s between regular checks, so a test can wait out a transition without relying on a
// regular check.
constexpr float kFrame = 0.02f;

// A scene with the quality controller and the battery saver, on a phone
// whose preferences live in the test's folder; the saver has made its first
// check.
class BatterySavingModeTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        PlayerPrefs::ResetForTests();
        platform::Screen::SetDpi(400.0f);
        platform::GameObject* managers = platform::GameObject::Create("Managers");
        quality = managers->AddComponent<QualityController>();
        saver = managers->AddComponent<BatterySavingMode>();
        // Uses up the first check here, so that a check seen later in a test comes from a write or
        // from the regular interval.
        Frames(1, kFrame);
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
    }
    // Runs until just past the next check.
    static void NextCheck() {
        // 1.05 / 0.02 is 52.5, cut to 52; one more makes 53 frames or 1.06 s, so a regular check
        // falls inside wherever the last one fell.
        Frames(static_cast<int>(BatterySavingMode::DELTA_TIME / kFrame) + 1, kFrame);
    }

    QualityController* quality = nullptr;
    BatterySavingMode* saver = nullptr;
};

// Every case ends with the saver off, so the next one starts from a released saver and its
// SetState is a real change. Two cases differ: the first finds Auto already set and the last finds
// Off already set, so their SetState applies nothing.
TEST_F(BatterySavingModeTest, TheBatteryAndTheScreenDecideWhetherTheSaverEngagesAndHow) {
    struct Case {
        const char* name;
        State state;
        Type type;
        BatteryStatus status;
        float level;
        bool enabled;
        int interval;
    };
    // The limits are strict: on battery 15% equals AUTO_LEVEL and does not engage, while 10% does.
    // On the charger the limit is 5%, so 10% stays released and 4% engages. A full battery never
    // engages Auto, even with a reported level of 0, and an unknown status leaves it released
    // despite the level of -1.
    const Case cases[] = {
        {"auto at 10% on battery in a window", State::Auto, Type::HeavyThrottling,
         BatteryStatus::Discharging, 0.10f, true, 2},
        {"auto at 10% not charging, in play", State::Auto, Type::InGame, BatteryStatus::NotCharging,
         0.10f, true, 1},
        {"auto at 15% on battery", State::Auto, Type::HeavyThrottling, BatteryStatus::Discharging,
         0.15f, false, 1},
        {"auto at 10% while charging", State::Auto, Type::HeavyThrottling, BatteryStatus::Charging,
         0.10f, false, 1},
        {"auto at 4% while charging", State::Auto, Type::HeavyThrottling, BatteryStatus::Charging,
         0.04f, true, 2},
        {"auto with a full battery", State::Auto, Type::HeavyThrottling, BatteryStatus::Full, 0.0f,
         false, 1},
        {"auto without battery facts", State::Auto, Type::HeavyThrottling, BatteryStatus::Unknown,
         -1.0f, false, 1},
        {"on with a full battery", State::On, Type::HeavyThrottling, BatteryStatus::Full, 1.0f,
         true, 2},
        {"off at 1% on battery", State::Off, Type::HeavyThrottling, BatteryStatus::Discharging,
         0.01f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatterySavingMode::SetState(c.state);
        DeviceInfo::SetBattery(c.status, c.level);
        Frames(15, kFrame);  // past the transition a state may start
        // Written last because the write forces a check on the next frame; by then the battery is
        // set and the transition has run out, so that single frame decides the case.
        BatterySavingMode::SetType(c.type);
        Frames(1, kFrame);
        EXPECT_EQ(BatterySavingMode::Enabled(), c.enabled);
        // Being engaged and skipping frames are separate results: the case in play is enabled yet
        // keeps an interval of 1.
        EXPECT_EQ(FramePacing::renderFrameInterval(), c.interval);
        EXPECT_EQ(BatterySavingMode::IsCharging(),
                  c.status == BatteryStatus::Charging || c.status == BatteryStatus::Full);
        // Back to a saver that has let go, for the next case.
        BatterySavingMode::SetState(State::Off);
        BatterySavingMode::SetType(Type::HeavyThrottling);
        Frames(1, kFrame);
        // Stops the test here, since a saver still engaged would carry over into the cases that
        // follow.
        ASSERT_FALSE(BatterySavingMode::Enabled());
    }
}

// Touches are looked at when a check runs, not in each frame, so both letting go and engaging
// again can lag by up to one check interval. StartTransition is the way to full rate without that
// delay.
TEST_F(BatterySavingModeTest,
       ATouchReleasesAWindowAtTheNextCheckAndItEngagesAgainAfterAQuarterSecond) {
    platform::LogCapture log;
    BatterySavingMode::SetState(State::On);
    BatterySavingMode::SetType(Type::HeavyThrottling);
    Frames(1, kFrame);
    ASSERT_EQ(FramePacing::renderFrameInterval(), 2) << "a write forces a check on the next frame";
    // The log texts are matched as they stand, so rewording a message in the saver breaks this
    // test.
    EXPECT_TRUE(log.Contains("Battery Ponemos renderFrameInterval en 2"));

    platform::Input::SetTouch(1, {100, 100});
    // Five frames are 0.1 s, too short for the next regular check, and touching forces none.
    Frames(5, kFrame);
    EXPECT_EQ(FramePacing::renderFrameInterval(), 2) << "held until the next check";
    NextCheck();
    EXPECT_EQ(FramePacing::renderFrameInterval(), 1);
    EXPECT_TRUE(log.Contains("Battery Eliminamos Quality Limits"));
    platform::Input::ReleaseTouch(1);
    Frames(2, kFrame);
    NextCheck();
    EXPECT_EQ(FramePacing::renderFrameInterval(), 2) << "the first check without a touch";

    BatterySavingMode::StartTransition(0.25f);
    EXPECT_EQ(FramePacing::renderFrameInterval(), 1) << "a transition draws every frame at once";
    Frames(1, kFrame);
    EXPECT_EQ(FramePacing::renderFrameInterval(), 1) << "its check comes before the quarter";
    // 15 frames at 0.02 s take the time past the 0.25 s given to StartTransition; engaging before
    // that would be refused.
    Frames(15, kFrame);
    // The type is already HeavyThrottling; writing the same value still forces the check.
    BatterySavingMode::SetType(Type::HeavyThrottling);  // a check on the next frame
    Frames(1, kFrame);
    EXPECT_EQ(FramePacing::renderFrameInterval(), 2);
}

// The state stays at its default Auto, and 10% on battery is below the 15% limit, so the saver
// engages without a SetState. Changing the type then moves the interval between 1 and 2 while the
// saver stays engaged throughout.
TEST_F(BatterySavingModeTest, EngagedInPlayAWindowThrottlesAndPlayAfterItDrawsEveryFrame) {
    DeviceInfo::SetBattery(BatteryStatus::Discharging, 0.10f);
    BatterySavingMode::SetType(Type::InGame);
    Frames(1, kFrame);
    ASSERT_TRUE(BatterySavingMode::Enabled()) << "engaged in play";
    ASSERT_EQ(FramePacing::renderFrameInterval(), 1);
    BatterySavingMode::SetType(Type::HeavyThrottling);
    Frames(1, kFrame);
    EXPECT_EQ(FramePacing::renderFrameInterval(), 2) << "the window opened";
    BatterySavingMode::SetType(Type::InGame);
    Frames(1, kFrame);
    EXPECT_EQ(FramePacing::renderFrameInterval(), 1) << "back in play";
    EXPECT_TRUE(BatterySavingMode::Enabled());
}

// The cap lowers both the maximum and the level in use. Removing it restores only the maximum to
// Ultra: the level stays at Medium, so a caller who wants the former level back has to set it.
TEST_F(BatterySavingModeTest, InPlayTheCapLimitsTheQualityToMediumAndStaysWhenTheCapIsRemoved) {
    QualityController::SetQualityLevel(Q::Ultra, 0, false);
    BatterySavingMode::SetType(Type::InGame);
    BatterySavingMode::SetLimitMaxQuality(true);
    BatterySavingMode::SetState(State::On);
    Frames(1, kFrame);
    EXPECT_EQ(FramePacing::renderFrameInterval(), 1);
    EXPECT_EQ(QualityController::MaximumQuality(), Q::Medium);
    EXPECT_EQ(QualityController::QualityLevel(), Q::Medium);
    EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_QUALITY), 5) << "stored for good";

    BatterySavingMode::SetEnabled(false);
    EXPECT_EQ(QualityController::MaximumQuality(), Q::Ultra);
    EXPECT_EQ(QualityController::QualityLevel(), Q::Medium);
}

// No frame runs in this test, so each expectation shows what the setters do by themselves. The cap
// takes effect when SetLimitMaxQuality is called while saving is enabled; asked for without
// saving, it leaves the maximum at Ultra.
TEST_F(BatterySavingModeTest, SwitchingTheCapFollowsTheSaverAndTheMaximum) {
    QualityController::SetQualityLevel(Q::High, 0, false);
    BatterySavingMode::SetLimitMaxQuality(true);
    EXPECT_EQ(QualityController::MaximumQuality(), Q::Ultra) << "not enabled: no cap";
    BatterySavingMode::SetLimitMaxQuality(false);
    BatterySavingMode::SetEnabled(true);
    BatterySavingMode::SetLimitMaxQuality(true);
    EXPECT_EQ(QualityController::MaximumQuality(), Q::Medium);
    EXPECT_EQ(QualityController::QualityLevel(), Q::Medium);
    BatterySavingMode::SetLimitMaxQuality(false);
    EXPECT_EQ(QualityController::MaximumQuality(), Q::Ultra);
}

TEST_F(BatterySavingModeTest, TheStateIsStoredOnlyWhenItChangesAndEveryWriteForcesACheck) {
    BatterySavingMode::SetState(State::Off);
    // The fallback of -1 tells a missing key from a stored Off, which is 0.
    EXPECT_EQ(PlayerPrefs::GetInt(BatterySavingMode::BATTERY_MODE_KEY, -1), 0);
    // Empties the store so that a second write of the same state would show up as a key.
    PlayerPrefs::DeleteAll();
    BatterySavingMode::SetType(Type::HeavyThrottling);
    DeviceInfo::SetBattery(BatteryStatus::Discharging, 0.05f);
    Frames(15, kFrame);  // past the transition of switching saving off
    EXPECT_FALSE(BatterySavingMode::Enabled());
    // Sets only the automatic switch. With 5% on battery that is enough to engage, although
    // State() still says Off.
    BatterySavingMode::SetAuto(true);
    Frames(1, kFrame);
    EXPECT_TRUE(BatterySavingMode::Enabled()) << "checked on the frame after the write";
    EXPECT_EQ(BatterySavingMode::State(), State::Off) << "the setting is not the switches";
    BatterySavingMode::SetState(State::Off);
    EXPECT_FALSE(PlayerPrefs::HasKey(BatterySavingMode::BATTERY_MODE_KEY)) << "the same state";
    EXPECT_TRUE(BatterySavingMode::Auto()) << "and nothing applied";
}

// The settings are static and would outlive the component, so destroying it has to put them back
// to their defaults: Auto, in play and no cap.
TEST_F(BatterySavingModeTest, DestroyingTheSaverDrawsEveryFrameAndForgetsTheSettings) {
    BatterySavingMode::SetState(State::On);
    BatterySavingMode::SetType(Type::HeavyThrottling);
    BatterySavingMode::SetLimitMaxQuality(true);
    Frames(1, kFrame);
    ASSERT_EQ(FramePacing::renderFrameInterval(), 2);
    // BatterySavingMode::SetEnabled is static and hides the component's own switch, so the cast is
    // needed to disable this object rather than to turn saving off.
    static_cast<platform::Component*>(saver)->SetEnabled(false);
    EXPECT_EQ(FramePacing::renderFrameInterval(), 1) << "disabled";
    platform::GameObject::Destroy(saver);
    Frames(1, kFrame);
    EXPECT_EQ(FramePacing::renderFrameInterval(), 1);
    EXPECT_EQ(BatterySavingMode::State(), State::Auto);
    EXPECT_EQ(BatterySavingMode::Type(), Type::InGame);
    EXPECT_TRUE(BatterySavingMode::Auto());
    EXPECT_FALSE(BatterySavingMode::LimitMaxQuality());
}

TEST_F(BatterySavingModeTest,
       AScrollWhileSavingDrawsAtFullRateForAQuarterSecondUnlessItStaysAtTheOrigin) {
    platform::GameObject* list = platform::GameObject::Create("List");
    auto* scroll = list->AddComponent<platform::ScrollRect>();
    list->AddComponent<BatterySavingScrollProtector>();
    Frames(1, kFrame);
    // The squared length is compared with 0.001: (0.02, 0.02) gives 0.0008 and is ignored, (0,
    // 0.04) gives 0.0016 and starts a transition. The last position is far from the origin but
    // comes while nothing is being saved.
    const struct {
        bool saving;
        platform::Vector2 position;
        bool transition;
    } cases[] = {{true, {0.0f, 0.0f}, false},
                 {true, {0.02f, 0.02f}, false},
                 {true, {0.0f, 0.04f}, true},
                 {false, {0.5f, 0.5f}, false}};
    for (const auto& c : cases) {
        // ApplyState acts even when the state repeats, as in the first three cases, where SetState
        // would do nothing; it also leaves the preferences alone.
        BatterySavingMode::ApplyState(c.saving ? State::On : State::Off);
        Frames(15, kFrame);  // past the transition of switching saving off
        // A transition left over from the case before would make the expectation below hold for
        // the wrong reason.
        ASSERT_FALSE(BatterySavingMode::InTransition());
        scroll->onValueChanged.Invoke(c.position);
        EXPECT_EQ(BatterySavingMode::InTransition(), c.transition)
            << c.saving << " " << c.position.x << "," << c.position.y;
    }
}

// The rate is 60 without vertical sync only when the high rate is chosen and saving is off; the
// other three combinations give 30 with a sync count of 2.
TEST_F(BatterySavingModeTest, TheFrameRateIsHighOnlyWithoutSaving) {
    platform::LogCapture log;
    struct Case {
        bool high;
        bool saving;
        int rate;
        int vSync;
    };
    const Case cases[] = {
        {true, true, 30, 2}, {true, false, 60, 0}, {false, false, 30, 2}, {false, true, 30, 2}};
    for (const Case& c : cases) {
        FPSController::SetIsHighFrameRate(c.high);
        // Applies the frame rate in every case, even where the line above repeats the current
        // choice and so applies nothing.
        BatterySavingMode::SetEnabled(c.saving);
        EXPECT_EQ(FramePacing::targetFrameRate(), c.rate) << c.high << c.saving;
        EXPECT_EQ(FramePacing::vSyncCount(), c.vSync) << c.high << c.saving;
    }
    EXPECT_TRUE(log.Contains("Refrescamos Framerate a True"));
    EXPECT_TRUE(log.Contains("Refrescamos Framerate a False"));
}

TEST_F(BatterySavingModeTest, TheHighFrameRateIsStoredWhenItChangesAndTakenFromTheStoreAtStart) {
    EXPECT_TRUE(FPSController::IsHighFrameRate()) << "on by default";
    FPSController::SetIsHighFrameRate(true);
    EXPECT_FALSE(PlayerPrefs::HasKey(FPSController::FPS_KEY));
    // -1 is the target before anything has set one, so it shows that the repeated value never
    // reached FramePacing.
    EXPECT_EQ(FramePacing::targetFrameRate(), -1) << "the same value applies nothing";

    platform::GameObject::Create("Frame rate")->AddComponent<FPSController>();
    EXPECT_TRUE(FPSController::IsHighFrameRate());
    EXPECT_FALSE(PlayerPrefs::HasKey(FPSController::FPS_KEY));

    PlayerPrefs::SetInt(FPSController::FPS_KEY, 0);
    // The stored 0 is taken up while the component is being added: no frame runs before the
    // expectations.
    platform::GameObject::Create("Frame rate")->AddComponent<FPSController>();
    EXPECT_FALSE(FPSController::IsHighFrameRate());
    EXPECT_EQ(FramePacing::targetFrameRate(), 30);
    FPSController::SetIsHighFrameRate(true);
    // Reads the preferences back from the file, so a value kept only in memory would not pass.
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt(FPSController::FPS_KEY), 1) << "written to the file";
    EXPECT_EQ(FramePacing::targetFrameRate(), 60);
}

}  // namespace
}  // namespace game
