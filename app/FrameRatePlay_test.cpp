// Frame pacing in the shipped game: the battery saver on a low battery draws
// every second image of a full-screen window until the player touches the
// screen, and never while charging; and a run past the tutorial reports its
// frame rate every five minutes of play.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/PlayDriver.h"
#include "app/RunnerTestSupport.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/FramePacing.h"
#include "presentation/BatterySavingMode.h"
#include "services/performance/FPSDisplay.h"

namespace game {
namespace {

namespace p = play;
using platform::BatteryStatus;
using platform::DeviceInfo;
using platform::FramePacing;

class BatteryPlayTest : public p::ShippedGameTest {};

TEST_F(BatteryPlayTest, ALowBatteryThrottlesAFullScreenWindowUntilATouchAndChargingNever) {
    platform::LogCapture log;
    p::StartInCity();
    ASSERT_FALSE(HasFatalFailure());
    // The first start measured a fast device and switched saving off; the
    // player sets it to automatic in the options.
    BatterySavingMode::SetState(BatterySavingMode::StateEnum::Auto);
    DeviceInfo::SetBattery(BatteryStatus::Discharging, 0.10f);
    const int check = static_cast<int>(BatterySavingMode::DELTA_TIME / p::kStep) + 2;
    ASSERT_TRUE(p::StepUntil([] { return BatterySavingMode::Enabled(); }, 2 * check))
        << "engaged in play";
    EXPECT_EQ(FramePacing::renderFrameInterval(), 1) << "play draws every image";
    p::OpenInventoryWindow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(BatterySavingMode::Type(), BatterySavingMode::TypeEnum::HeavyThrottling);

    ASSERT_TRUE(p::StepUntil([] { return FramePacing::renderFrameInterval() == 2; }, check))
        << "at the next check; " << p::DescribeScreen();
    const int frames = static_cast<int>(10.0f / p::kStep);
    int64_t before = FramePacing::framesDrawn();
    p::Step(frames);
    EXPECT_NEAR(static_cast<double>(FramePacing::framesDrawn() - before), frames / 2.0, 2.0)
        << "half the images over 10 s";
    EXPECT_EQ(FramePacing::renderFrameInterval(), 2);

    platform::Input::SetTouch(7, {5.0f, 5.0f});
    EXPECT_TRUE(p::StepUntil([] { return FramePacing::renderFrameInterval() == 1; }, check))
        << "a touch draws every image again at the next check";
    platform::Input::ReleaseTouch(7);
    ASSERT_NE(p::OpenWindow(WindowTypes::SurvivalInventory), nullptr) << p::DescribeScreen();

    DeviceInfo::SetBattery(BatteryStatus::Charging, 0.10f);
    before = FramePacing::framesDrawn();
    p::Step(frames);
    EXPECT_EQ(FramePacing::framesDrawn() - before, frames) << "charging never throttles";
    EXPECT_FALSE(BatterySavingMode::Enabled());
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << "the HUD never found play throttled";
}

}  // namespace
}  // namespace game

namespace survivor::runner_test {
namespace {

// Past the tutorial (skipped as developers skip it, its last landmark sent
// as the city tutorial's end sends it), 620 s of play send two five-minute
// frame-rate reports, numbered on.
TEST_F(RunnerShippedGameTest, ARunPastTheTutorialReportsItsFrameRateEveryFiveMinutes) {
    std::filesystem::create_directories(options.dataDir);
    std::ofstream(options.dataDir / "prefs.json")
        << R"({ "strings": { "CONFIG_JSON": "{\"m_skipFtue\": true}" } })";
    options.seconds = 620.0;
    options.step = 0.1f;
    bool landmark = false;
    options.afterFrame = [&landmark] {
        game::FPSDisplay* fps = game::FPSDisplay::Instance();
        if (!landmark && fps != nullptr &&
            platform::SceneManager::GetActiveScene().name() == "City") {
            fps->SendFPSInfo("17_18", true);
            landmark = true;
        }
        return false;
    };
    ASSERT_EQ(survivor::Run(options), 0);
    ASSERT_TRUE(landmark);
    std::ifstream records(options.dataDir / "analytics.jsonl");
    std::vector<std::string> windows;
    for (std::string line; std::getline(records, line);) {
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_object() && record.value("event", "") == "fps_health_check")
            windows.push_back(record["parameters"].value("window_id", ""));
    }
    ASSERT_GE(windows.size(), 2u);
    const std::vector<std::string> last(windows.end() - 2, windows.end());
    EXPECT_EQ(last, (std::vector<std::string>{"5min_1", "5min_2"}));
}

}  // namespace
}  // namespace survivor::runner_test
