#include "presentation/FPSController.h"

#include "platform/core/RunState.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

REGISTER_RUN_STATE_RESET(FPSController::Reset);

void FPSController::SetIsHighFrameRate(bool value) {
    if (value == s_isHighFrameRate)
        return;
    s_isHighFrameRate = value;
    Apply();
    platform::PlayerPrefs::SetInt(HIGH_FPS_KEY, value ? 1 : 0);
}

void FPSController::LoadStored() {
    s_isHighFrameRate = platform::PlayerPrefs::GetInt(HIGH_FPS_KEY, 0) == 1;
    Apply();
}

}  // namespace game
