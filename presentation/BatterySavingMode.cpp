/*
 * Saves battery by rendering fewer frames and, when asked to, capping the quality level. All
 * working state is static: settings code changes it through the setters, while the component's
 * Update runs Check, which weighs the player's choice, the battery and touches and then calls
 * Engage or Release. Every setter clears s_nextCheck so that the change is looked at on the next
 * Update. s_nextSleep is the earliest time the saver may engage; StartTransition and Release push
 * it forward. The scroll protector uses StartTransition to keep scrolling smooth.
 */
#include "presentation/BatterySavingMode.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/DeviceInfo.h"
#include "platform/time/FramePacing.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "presentation/FPSController.h"

namespace game {

REGISTER_COMPONENT(BatterySavingMode);
REGISTER_COMPONENT(BatterySavingScrollProtector);

// The state is static and would otherwise carry over from one run into the next.
REGISTER_RUN_STATE_RESET(BatterySavingMode::Reset);

namespace {

constexpr std::pair<std::string_view, QualityEnum> kQualityNames[] = {
    {"VeryLow", QualityEnum::VeryLow},   {"Low", QualityEnum::Low},
    {"Medium", QualityEnum::Medium},     {"High", QualityEnum::High},
    {"VeryHigh", QualityEnum::VeryHigh}, {"Ultra", QualityEnum::Ultra},
};

// Compares the underlying numbers, so QualityEnum must stay declared from lowest to highest.
bool Below(QualityEnum a, QualityEnum b) {
    return static_cast<int>(a) < static_cast<int>(b);
}

}  // namespace

// Choosing the current state again only brings the next check forward; nothing is applied or
// written. A real change is applied and then saved at once, for RefreshStatus to read back at the
// next start.
void BatterySavingMode::SetState(StateEnum state) {
    s_nextCheck = 0.0f;
    if (state == s_state)
        return;
    s_state = state;
    ApplyState(state);
    platform::PlayerPrefs::SetInt(BATTERY_MODE_KEY, static_cast<int>(state));
    platform::PlayerPrefs::Save();
}

// Turns the single choice into the two flags Check works with. It does not save, so RefreshStatus
// can use it to restore a stored choice, even one equal to s_state, which SetState would skip.
void BatterySavingMode::ApplyState(StateEnum state) {
    switch (state) {
        case StateEnum::Off:
            SetEnabled(false);
            SetAuto(false);
            break;
        case StateEnum::Auto:
            SetEnabled(false);
            SetAuto(true);
            break;
        case StateEnum::On:
            SetEnabled(true);
            SetAuto(false);
            break;
    }
}

void BatterySavingMode::SetType(TypeEnum type) {
    s_nextCheck = 0.0f;
    s_type = type;
}

void BatterySavingMode::SetAuto(bool value) {
    s_nextCheck = 0.0f;
    s_auto = value;
}

// Switching the limit on lowers the quality at once only if the saver is enabled and the cap is
// below the present maximum. Switching it off lifts the limits only if the maximum is at or below
// the cap: with a cap of Medium, a maximum of Medium is released and one of High is left alone.
void BatterySavingMode::SetLimitMaxQuality(bool value) {
    s_nextCheck = 0.0f;
    if (value == s_limitMaxQuality)
        return;
    s_limitMaxQuality = value;
    if (value && Enabled() && Below(s_maxQuality, QualityController::MaximumQuality()))
        QualityController::SetMaximumQuality(s_maxQuality);
    if (!s_limitMaxQuality && !Below(s_maxQuality, QualityController::MaximumQuality()))
        QualityController::RemoveQualityLimits();
}

// Switching on only sets the flag; the next Check engages the saver once s_nextSleep has passed.
// Switching off takes effect here, through StartTransition and the removal of the quality limits.
void BatterySavingMode::SetEnabled(bool value) {
    s_enabled = value;
    s_nextCheck = 0.0f;
    if (!value) {
        StartTransition(SLEEP_TIME);
        QualityController::RemoveQualityLimits();
    }
    FPSController::RefreshFrameRate();
}

// Goes back to rendering every frame now and holds the saver off for the duration. The max keeps a
// short transition from cutting a longer one: with s_nextSleep at 10, a call at 7 for 2 seconds
// leaves it at 10.
void BatterySavingMode::StartTransition(float duration) {
    s_nextCheck = 0.0f;
    s_localEnabled = false;
    platform::FramePacing::SetRenderFrameInterval(1);
    s_nextSleep = std::max(s_nextSleep, platform::Time::unscaledTime() + duration);
}

bool BatterySavingMode::InTransition() {
    return platform::Time::unscaledTime() < s_nextSleep;
}

// Without a saved choice the present state stands. A stored number outside 0 to 2 is read as Auto,
// so a bad value never becomes an invalid enum.
void BatterySavingMode::RefreshStatus() {
    if (!platform::PlayerPrefs::HasKey(BATTERY_MODE_KEY))
        return;
    const int stored = platform::PlayerPrefs::GetInt(BATTERY_MODE_KEY, 1);
    s_state = stored >= 0 && stored <= 2 ? static_cast<StateEnum>(stored) : StateEnum::Auto;
    ApplyState(s_state);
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

// A full battery counts as charging, and the level is forced into 0 to 1 whatever the device
// reports.
void BatterySavingMode::ReadBattery() {
    const platform::BatteryStatus status = platform::DeviceInfo::batteryStatus();
    s_hasBatteryStatus = status != platform::BatteryStatus::Unknown;
    s_isCharging =
        status == platform::BatteryStatus::Charging || status == platform::BatteryStatus::Full;
    s_batteryLevel = std::clamp(platform::DeviceInfo::batteryLevel(), 0.0f, 1.0f);
}

// Does its work at most once per DELTA_TIME of unscaled time, so it goes on while the game is
// paused.
void BatterySavingMode::Check() {
    const float now = platform::Time::unscaledTime();
    if (now < s_nextCheck)
        return;
    s_nextCheck = now + DELTA_TIME;

    using platform::BatteryStatus;
    const BatteryStatus status = platform::DeviceInfo::batteryStatus();
    const bool touching = platform::Input::GetMouseButton(0) ||
                          platform::Input::GetMouseButtonDown(0) ||
                          platform::Input::GetMouseButtonUp(0) || platform::Input::touchCount() > 0;
    ReadBattery();

    // An explicit On is enough by itself. In Auto the battery decides, with one threshold while
    // charging and another on battery power; a full battery or an unknown status never asks for
    // saving.
    bool wanted = s_enabled;
    if (s_auto && !s_enabled) {
        switch (status) {
            case BatteryStatus::Charging:
                wanted = s_batteryLevel < AUTO_LEVEL_WHILE_CHARGING;
                break;
            case BatteryStatus::Discharging:
            case BatteryStatus::NotCharging:
                wanted = s_batteryLevel < AUTO_LEVEL;
                break;
            case BatteryStatus::Unknown:
            case BatteryStatus::Full:
                wanted = false;
                break;
        }
    }

    // A touch holds the saver off outside play, but not while the type is InGame. An interval of 2
    // or more means frames are being skipped, so an unwanted or touched saver is released.
    if ((wanted && !touching) || s_type == TypeEnum::InGame) {
        Engage(wanted, now);
    } else if (platform::FramePacing::renderFrameInterval() >= 2) {
        Release(now);
    } else if (Below(s_maxQuality, QualityController::MaximumQuality())) {
        Engage(wanted, now);
    } else {
        Release(now);
    }
}

void BatterySavingMode::Engage(bool wanted, float now) {
    const int interval = GetRenderInterval();
    // Engaged already, the interval still follows what the screen shows: a
    // saver engaged in play would otherwise never throttle the window opened
    // next, and one engaged in a window would keep play at half the images.
    if (wanted && s_localEnabled && platform::FramePacing::renderFrameInterval() != interval) {
        platform::FramePacing::SetRenderFrameInterval(interval);
        platform::Debug::Log(
            platform::Format("Battery Ponemos renderFrameInterval en {0}", interval));
        return;
    }
    // Engaging happens once, and only strictly after s_nextSleep. s_localEnabled then keeps later
    // checks from setting the quality and logging again.
    if (!wanted || s_localEnabled || !(now > s_nextSleep))
        return;
    s_localEnabled = true;
    platform::FramePacing::SetRenderFrameInterval(interval);
    if (s_limitMaxQuality)
        QualityController::SetMaximumQuality(QualityEnum::Medium);
    platform::Debug::Log(platform::Format("Battery Ponemos renderFrameInterval en {0}", interval));
}

// Each release moves s_nextSleep on, so the saver has to wait SLEEP_TIME from the latest release,
// not from the first.
void BatterySavingMode::Release(float now) {
    s_localEnabled = false;
    platform::FramePacing::SetRenderFrameInterval(1);
    QualityController::RemoveQualityLimits();
    platform::Debug::Log("Battery Eliminamos Quality Limits");
    s_nextSleep = std::max(s_nextSleep, now + SLEEP_TIME);
}

void BatterySavingMode::Reset() {
    s_state = StateEnum::Auto;
    s_enabled = false;
    s_auto = true;
    s_localEnabled = false;
    s_type = TypeEnum::InGame;
    s_limitMaxQuality = false;
    s_maxQuality = QualityEnum::Medium;
    s_hasBatteryStatus = false;
    s_isCharging = false;
    s_batteryLevel = 0.0f;
    s_nextCheck = 0.0f;
    s_nextSleep = 0.0f;
}

void BatterySavingMode::Awake() {
    s_maxQuality = m_savingModeInGameQuality;
}

void BatterySavingMode::Start() {
    RefreshStatus();
}

void BatterySavingMode::Update() {
    Check();
}

// No Update runs while the component is disabled, so nothing else here would bring the full frame
// rate back.
void BatterySavingMode::OnDisable() {
    platform::FramePacing::SetRenderFrameInterval(1);
}

// Returns the choice to its defaults in memory only; the saved setting is untouched, and the next
// Start reads it again.
void BatterySavingMode::OnDestroy() {
    platform::FramePacing::SetRenderFrameInterval(1);
    s_enabled = false;
    s_auto = true;
    s_isCharging = false;
    s_limitMaxQuality = false;
    s_nextSleep = 0.0f;
    s_type = TypeEnum::InGame;
    s_state = StateEnum::Auto;
    s_nextCheck = 0.0f;
}

void BatterySavingMode::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_savingModeInGameQuality", m_savingModeInGameQuality, kQualityNames);
}

// Without a ScrollRect on the same object the component does nothing. OnDestroy asks the reference
// again, as the scroll view may be gone by then.
void BatterySavingScrollProtector::Start() {
    m_scrollRect = GetComponent<platform::ScrollRect>();
    if (platform::ScrollRect* scroll = m_scrollRect.Get())
        scroll->onValueChanged.Subscribe(this, &BatterySavingScrollProtector::OnScroll);
}

void BatterySavingScrollProtector::OnDestroy() {
    if (platform::ScrollRect* scroll = m_scrollRect.Get())
        scroll->onValueChanged.Unsubscribe(this, &BatterySavingScrollProtector::OnScroll);
}

void BatterySavingScrollProtector::OnScroll(platform::Vector2 normalizedPosition) {
    if (BatterySavingMode::Enabled() &&
        normalizedPosition.x * normalizedPosition.x + normalizedPosition.y * normalizedPosition.y >=
            MIN_SQUARED_POSITION)
        BatterySavingMode::StartTransition(BatterySavingMode::SLEEP_TIME);
}

}  // namespace game
