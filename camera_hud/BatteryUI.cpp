/*
 * Shows the time of day, the battery level and the eco mode sign on the HUD. Start records the
 * fill's designed width and colour, which Refresh then scales and tints; FixedUpdate calls Refresh
 * at intervals or when the saving mode changes.
 */
#include "camera_hud/BatteryUI.h"

#include "camera_hud/HudWrites.h"
#include "platform/core/Format.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "presentation/BatterySavingMode.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(BatteryUI);

void BatteryUI::SetParts(platform::Image* icon, platform::Image* fill, platform::Text* timeOfDay,
                         platform::GameObject* ecoMode) {
    m_batteryIcon.Set(icon);
    m_batteryFill.Set(fill);
    m_timeOfDay.Set(timeOfDay);
    m_ecoMode.Set(ecoMode);
}

void BatteryUI::Awake() {
    ForEachPart(PartResolver(*this));
}

// The width and colour must be read before the first Refresh, which overwrites both.
void BatteryUI::Start() {
    if (platform::Image* fill = m_batteryFill.Get()) {
        m_fillRect = fill->rectTransform();
        // The width is the size delta's: the fill's anchors meet.
        m_batteryFillMax = m_fillRect ? m_fillRect->sizeDelta().x : 0.0f;
        m_batteryColor = fill->color();
    }
    Refresh();
}

void BatteryUI::FixedUpdate() {
    // Unscaled time keeps the interval independent of the game's time scale.
    if (platform::Time::unscaledTime() >= m_nextCheck ||
        BatterySavingMode::Enabled() != m_batterySavingEnabled)
        Refresh();
}

void BatteryUI::Refresh() {
    // Counted from now, so a late check is not followed by extra ones to catch up.
    m_nextCheck = platform::Time::unscaledTime() + CHECK_INTERVAL;
    const platform::DateTime now = platform::Clock::Now();
    hud::SetText(m_timeOfDay.Get(), platform::Format("{0:D2}:{1:D2}", now.Hour(), now.Minute()));
    platform::Image* fill = m_batteryFill.Get();
    if (BatterySavingMode::HasBatteryStatus()) {
        const float level = BatterySavingMode::BatteryLevel();
        const bool red = level < LOW_BATTERY;
        // Leaving the unknown mode gives the fill its own colour back; the
        // colour below is then written as it changes.
        m_unknownMode = false;
        // Level 0 still shows MIN_SIZE_X and level 1 the full width. If these were 10 and 110,
        // half charge would give 60.
        hud::SetWidth(m_fillRect.Get(), (m_batteryFillMax - MIN_SIZE_X) * level + MIN_SIZE_X);
        if (platform::Image* icon = m_batteryIcon.Get();
            icon != nullptr && icon->fillCenter() != BatterySavingMode::IsCharging())
            icon->SetFillCenter(BatterySavingMode::IsCharging());
        m_isRed = red;
        hud::SetColor(fill, red ? m_redColor : m_batteryColor);
    } else {
        SetUnknownMode();
    }
    // Remembered so that FixedUpdate sees the next change.
    m_batterySavingEnabled = BatterySavingMode::Enabled();
    hud::SetActive(m_ecoMode.Get(), m_batterySavingEnabled);
}

// Acts once on entering the mode, until Refresh finds a battery status again. The fill keeps its
// last width.
void BatteryUI::SetUnknownMode() {
    if (m_unknownMode)
        return;
    m_unknownMode = true;
    hud::SetColor(m_batteryFill.Get(), UNKNOWN);
    if (platform::Image* icon = m_batteryIcon.Get(); icon != nullptr && !icon->fillCenter())
        icon->SetFillCenter(true);
}

void BatteryUI::OnBatteryOrEcoModeClick() {
    if (m_canOpenOptions)
        WindowDirectory::OpenWindowByEnum(WindowTypes::OptionsWindow, WindowOpenModes::Overlay,
                                          nullptr);
}

// The normal colour is not read here; it comes from the fill image in Start.
void BatteryUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_redColor", m_redColor);
    reader.Optional("m_canOpenOptions", m_canOpenOptions);
}

}  // namespace game
