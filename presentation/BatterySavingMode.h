// The battery saver: draws every second frame on menus and windows while the
// player does not touch the screen, and may cap the quality level, when the
// player asks for it or the battery runs low. Its state is static, one for
// the app; the component of the scene checks the battery and decides.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/QualityController.h"

namespace platform {
class JsonReader;
class ScrollRect;
}  // namespace platform

namespace game {

class BatterySavingMode : public platform::Component {
public:
    // What the screen shows: play draws every frame, menus may skip frames.
    enum class TypeEnum : int32_t { InGame = 0, HeavyThrottling = 1 };
    // The player's choice: never save, save when the battery runs low, always.
    enum class StateEnum : int32_t { Off = 0, Auto = 1, On = 2 };

    static constexpr float DELTA_TIME = 1.05f;
    static constexpr float SLEEP_TIME = 0.25f;
    static constexpr float AUTO_LEVEL = 0.15f;
    static constexpr float AUTO_LEVEL_WHILE_CHARGING = 0.05f;
    static constexpr std::string_view BATTERY_MODE_KEY = "BATTERY_MODE";

    // Every write below forces a check on the next frame.
    static StateEnum State() { return s_state; }
    // A different state is applied and stored under "BATTERY_MODE".
    static void SetState(StateEnum state);
    // Applies a state without storing it: On saves always, Auto by battery
    // level, Off never.
    static void ApplyState(StateEnum state);
    static TypeEnum Type() { return s_type; }
    static void SetType(TypeEnum type);
    static bool Auto() { return s_auto; }
    static void SetAuto(bool value);
    // Whether the saver may cap the quality level while it is engaged.
    static bool LimitMaxQuality() { return s_limitMaxQuality; }
    static void SetLimitMaxQuality(bool value);
    // Saving is switched on explicitly or has engaged (on a saver object,
    // these hide the component's own enabled switch). Switching it off
    // removes the quality cap; either way the frame rate is applied again.
    static bool Enabled() { return s_enabled || s_localEnabled; }
    static void SetEnabled(bool value);
    // Draws every frame at once and keeps the saver from engaging for
    // `duration` seconds of unscaled time.
    static void StartTransition(float duration);
    // A transition still keeps the saver from engaging.
    static bool InTransition();
    // Frames between two drawn images while engaged: 2 on heavy screens.
    static int GetRenderInterval() { return s_type == TypeEnum::HeavyThrottling ? 2 : 1; }
    // Takes the stored state, when one is stored, and applies it. A stored
    // value outside the states counts as Auto.
    static void RefreshStatus();
    // The state's name: "Off", "Auto", "On".
    static std::string_view StateName(StateEnum state);

    // The battery as the last check read it. No status is known until a
    // check reads one the device reports.
    static bool HasBatteryStatus() { return s_hasBatteryStatus; }
    static bool IsCharging() { return s_isCharging; }
    // In [0, 1].
    static float BatteryLevel() { return s_batteryLevel; }
    // Reads the device's battery into the facts above, as every check does.
    static void ReadBattery();

    // The start-up state; Engine::Reset runs it for each new run.
    static void Reset();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Field "m_savingModeInGameQuality", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    static void Check();
    static void Engage(bool wanted, float now);
    static void Release(float now);

    // The cap applied while the saver limits the quality.
    QualityEnum m_savingModeInGameQuality = QualityEnum::Medium;

    static inline StateEnum s_state = StateEnum::Auto;
    static inline bool s_enabled = false;
    static inline bool s_auto = true;
    static inline bool s_localEnabled = false;
    static inline TypeEnum s_type = TypeEnum::InGame;
    static inline bool s_limitMaxQuality = false;
    static inline QualityEnum s_maxQuality = QualityEnum::Medium;
    static inline bool s_hasBatteryStatus = false;
    static inline bool s_isCharging = false;
    static inline float s_batteryLevel = 0.0f;
    static inline float s_nextCheck = 0.0f;
    static inline float s_nextSleep = 0.0f;
};

// On a scroll view: a scroll while saving draws at full rate for a quarter
// of a second.
class BatterySavingScrollProtector : public platform::Component {
public:
    static constexpr float MIN_SQUARED_POSITION = 0.001f;

    void Start() override;
    void OnDestroy() override;
    // Handler of the scroll view's value-changed event.
    void OnScroll(platform::Vector2 normalizedPosition);

private:
    platform::Ref<platform::ScrollRect> m_scrollRect;
};

}  // namespace game
