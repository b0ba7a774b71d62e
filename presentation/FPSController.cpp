#include "presentation/FPSController.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/FramePacing.h"
#include "presentation/BatterySavingMode.h"

namespace game {

REGISTER_COMPONENT(FPSController);

REGISTER_RUN_STATE_RESET(FPSController::Reset);

void FPSController::SetIsHighFrameRate(bool value) {
    if (value == s_isHighFrameRate)
        return;
    s_isHighFrameRate = value;
    RefreshFrameRate();
    platform::PlayerPrefs::SetInt(FPS_KEY, value ? 1 : 0);
    platform::PlayerPrefs::Save();
}

void FPSController::RefreshFrameRate() {
    const bool fast = s_isHighFrameRate && !BatterySavingMode::Enabled();
    platform::FramePacing::SetTargetFrameRate(fast ? HIGH_FRAME_RATE : LOW_FRAME_RATE);
    platform::FramePacing::SetVSyncCount(fast ? 0 : LOW_VSYNC_COUNT);
    platform::Debug::Log(std::string("Refrescamos Framerate a ") + (fast ? "True" : "False"));
}

void FPSController::Awake() {
    const bool value = platform::PlayerPrefs::HasKey(FPS_KEY)
                           ? platform::PlayerPrefs::GetInt(FPS_KEY) > 0
                           : m_highFrameRate;
    m_highFrameRate = value;
    SetIsHighFrameRate(value);
}

void FPSController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_highFrameRate", m_highFrameRate);
}

}  // namespace game
