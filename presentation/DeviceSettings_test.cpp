#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <vector>

#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/FPSController.h"
#include "presentation/QualityController.h"
#include "presentation/SoundManager.h"

namespace game {
namespace {

using platform::PlayerPrefs;
using State = BatterySavingMode::StateEnum;

// The device settings with their stored preferences in the test's folder.
class DeviceSettingsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        PlayerPrefs::ResetForTests();
        QualityController::Reset();
        FPSController::Reset();
        BatterySavingMode::Reset();
        SoundManager::ResetMixer();
    }
    void TearDown() override {
        QualityController::Reset();
        FPSController::Reset();
        BatterySavingMode::Reset();
        SoundManager::ResetMixer();
        EngineTest::TearDown();
        PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
    }
};

TEST_F(DeviceSettingsTest, TheBatteryStateIsStoredOnChangeAndReloadedOnlyWhenStored) {
    BatterySavingMode::RefreshStatus();
    EXPECT_EQ(BatterySavingMode::State(), State::Auto) << "nothing stored, nothing changes";
    BatterySavingMode::SetState(State::Auto);
    EXPECT_FALSE(PlayerPrefs::HasKey(BatterySavingMode::BATTERY_MODE_KEY)) << "same state";
    BatterySavingMode::SetState(State::On);
    EXPECT_EQ(PlayerPrefs::GetInt(BatterySavingMode::BATTERY_MODE_KEY), 2);
    EXPECT_TRUE(BatterySavingMode::Enabled());

    const std::vector<std::pair<int, State>> stored = {
        {0, State::Off}, {2, State::On}, {1, State::Auto}, {7, State::Auto}};
    for (const auto& [value, state] : stored) {
        PlayerPrefs::SetInt(BatterySavingMode::BATTERY_MODE_KEY, value);
        BatterySavingMode::RefreshStatus();
        EXPECT_EQ(BatterySavingMode::State(), state) << value;
        EXPECT_EQ(BatterySavingMode::Enabled(), state == State::On) << value;
    }
}

TEST_F(DeviceSettingsTest, VolumesSetTheMixerInDecibelsAreSilentAtZeroAndAreStored) {
    const float silence = -std::numeric_limits<float>::infinity();
    const std::vector<std::pair<float, float>> table = {
        {1.0f, 0.0f}, {0.1f, -20.0f}, {0.01f, -40.0f}, {0.0f, silence}, {-1.0f, silence}};
    for (const auto& [volume, level] : table) {
        SoundManager::SetMusicVolume(volume);
        SoundManager::SetFXVolume(volume);
        if (std::isinf(level)) {
            EXPECT_EQ(SoundManager::MusicMixerLevel(), level) << volume;
            EXPECT_EQ(SoundManager::FXMixerLevel(), level) << volume;
        } else {
            EXPECT_NEAR(SoundManager::MusicMixerLevel(), level, 1e-4f) << volume;
            EXPECT_NEAR(SoundManager::FXMixerLevel(), level, 1e-4f) << volume;
        }
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MUSIC_VOLUME_KEY"), volume);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FX_VOLUME_KEY"), volume);
    }
}

}  // namespace
}  // namespace game
