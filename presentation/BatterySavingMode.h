// The battery saver's switches that the rest of the game flips: which kind of
// saving applies and whether it caps the quality level. Static state, one for
// the app.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

class BatterySavingMode {
public:
    enum class TypeEnum : int32_t { InGame = 0, HeavyThrottling = 1 };
    // The player's choice: never save, save when the game decides, always.
    enum class StateEnum : int32_t { Off = 0, Auto = 1, On = 2 };

    static constexpr std::string_view BATTERY_MODE_KEY = "BATTERY_MODE";

    BatterySavingMode() = delete;

    static TypeEnum Type() { return s_type; }
    static void SetType(TypeEnum type) { s_type = type; }
    // False removes the quality cap of battery saving.
    static bool LimitMaxQuality() { return s_limitMaxQuality; }
    static void SetLimitMaxQuality(bool value) { s_limitMaxQuality = value; }
    // Battery saving is forced on or currently engaged.
    static bool Enabled() { return s_enabled; }
    static void SetEnabled(bool value) { s_enabled = value; }

    static StateEnum State() { return s_state; }
    // A different state is applied and stored under "BATTERY_MODE"; the
    // same state changes nothing. On engages saving, Off and Auto release it
    // until the per-frame check engages it.
    static void SetState(StateEnum state);
    // Reloads and applies the stored state; nothing when none is stored.
    // A stored value outside the states counts as Auto.
    static void RefreshStatus();
    // Wakes full-rate rendering and keeps saving from re-engaging for
    // `duration` seconds of unscaled time from now.
    static void StartTransition(float duration);
    // Full-rate rendering is held by a transition at this moment.
    static bool InTransition();
    // The state's name: "Off", "Auto", "On".
    static std::string_view StateName(StateEnum state);

    // The device's battery facts, as last reported; no status until the
    // device reports one (a machine without a battery never does).
    static bool HasBatteryStatus() { return s_hasBatteryStatus; }
    // In [0, 1].
    static float BatteryLevel() { return s_batteryLevel; }
    static bool IsCharging() { return s_isCharging; }
    static void SetBatteryStatus(float level, bool charging) {
        s_hasBatteryStatus = true;
        s_batteryLevel = !(level > 0.0f) ? 0.0f : (level > 1.0f ? 1.0f : level);
        s_isCharging = charging;
    }
    static void ClearBatteryStatus() {
        s_hasBatteryStatus = false;
        s_batteryLevel = 0.0f;
        s_isCharging = false;
    }

    // Back to the start-up values; Engine::Reset runs it for each new run.
    static void Reset() {
        ClearBatteryStatus();
        s_type = TypeEnum::InGame;
        s_limitMaxQuality = true;
        s_enabled = false;
        s_state = StateEnum::Auto;
        s_transitionEnd = -1.0;
    }

    // TODO: the per-frame check that a new type forces and the rendering
    // rate it drives, once the engine's frame loop has a target frame rate
    // (platform/time).

private:
    static inline TypeEnum s_type = TypeEnum::InGame;
    static inline bool s_limitMaxQuality = true;
    static inline bool s_enabled = false;
    static inline StateEnum s_state = StateEnum::Auto;
    static inline double s_transitionEnd = -1.0;
    static inline bool s_hasBatteryStatus = false;
    static inline float s_batteryLevel = 0.0f;
    static inline bool s_isCharging = false;
};

}  // namespace game
