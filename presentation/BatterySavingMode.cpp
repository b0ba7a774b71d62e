#include "presentation/BatterySavingMode.h"

#include "platform/core/RunState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_RUN_STATE_RESET(BatterySavingMode::Reset);

void BatterySavingMode::SetState(StateEnum state) {
    if (state == s_state)
        return;
    s_state = state;
    s_enabled = state == StateEnum::On;
    platform::PlayerPrefs::SetInt(BATTERY_MODE_KEY, static_cast<int>(state));
}

void BatterySavingMode::RefreshStatus() {
    if (!platform::PlayerPrefs::HasKey(BATTERY_MODE_KEY))
        return;
    const int stored = platform::PlayerPrefs::GetInt(BATTERY_MODE_KEY);
    const StateEnum state =
        stored >= 0 && stored <= 2 ? static_cast<StateEnum>(stored) : StateEnum::Auto;
    s_state = state;
    s_enabled = state == StateEnum::On;
}

void BatterySavingMode::StartTransition(float duration) {
    s_transitionEnd = platform::Time::unscaledTimeAsDouble() + duration;
}

bool BatterySavingMode::InTransition() {
    return platform::Time::unscaledTimeAsDouble() < s_transitionEnd;
}

std::string_view BatterySavingMode::StateName(StateEnum state) {
    switch (state) {
        case StateEnum::Off:
            return "Off";
        case StateEnum::Auto:
            return "Auto";
        case StateEnum::On:
            return "On";
    }
    return "";
}

}  // namespace game
