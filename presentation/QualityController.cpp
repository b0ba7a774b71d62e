#include "presentation/QualityController.h"

#include <cmath>

#include "core/input/InputDevice.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Screen.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/FPSController.h"

namespace game {

REGISTER_COMPONENT(QualityController);

REGISTER_RUN_STATE_RESET(QualityController::Reset);

void QualityController::LoadCustomSettings(QualityEnum quality) {
    s_currentQualityLevel = quality;
    const bool low = static_cast<int>(quality) <= static_cast<int>(QualityEnum::Medium);
    FPSController::SetIsHighFrameRate(!low);
    BatterySavingMode::SetState(low ? BatterySavingMode::StateEnum::On
                                    : BatterySavingMode::StateEnum::Off);
}

void QualityController::SetQualityLevel(QualityEnum quality, int screenHeight, bool save) {
    QualityController* controller = Instance();
    if (controller == nullptr) {
        platform::Debug::Log("No quality controller found in the scene");
        return;
    }
    if (static_cast<int>(quality) > static_cast<int>(s_maxQuality))
        quality = s_maxQuality;
    const bool changed =
        quality != s_currentQualityLevel || screenHeight != controller->m_screenHeight;
    LoadCustomSettings(quality);
    controller->m_screenHeight = screenHeight;
    if ((changed && controller->m_loadAndSaveSettings) || save) {
        platform::PlayerPrefs::SetInt(QUALITY_LEVEL_KEY, static_cast<int>(quality));
        platform::PlayerPrefs::SetInt(SCREEN_HEIGHT_KEY, screenHeight);
        platform::PlayerPrefs::Save();
    }
}

void QualityController::Awake() {
    if (!s_instance)
        s_instance = this;
}

void QualityController::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void QualityController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_loadAndSaveSettings", m_loadAndSaveSettings);
}

bool QualityController::IsLargeScreenDevice() {
    float dpi = platform::Screen::dpi();
    if (!(dpi >= 25.0f && dpi <= 1000.0f))
        dpi = 150.0f;
    const float width = static_cast<float>(platform::Screen::width());
    const float height = static_cast<float>(platform::Screen::height());
    return std::sqrt(width * width + height * height) / dpi >= LARGE_SCREEN_INCHES;
}

namespace {

// The input scales its dead zone and on-screen joysticks on a large screen.
[[maybe_unused]] const bool kInputAsksForLargeScreens =
    InputDevice::IsLargeScreenDeviceHook.Set(&QualityController::IsLargeScreenDevice);

}  // namespace

}  // namespace game
