// The HUD's battery level and clock: the fill follows the battery level (red
// when low), the icon's centre shows charging, the eco-mode mark shows
// battery saving, and a tap opens the options.
#pragma once

#include <string_view>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class BatteryUI : public platform::Component {
public:
    // The fill's width at an empty battery.
    static constexpr float MIN_SIZE_X = 7.0f;
    static constexpr std::string_view TIME_FORMAT = "HH:mm";
    // Below this level the fill is red.
    static constexpr float LOW_BATTERY = 0.15f;
    static constexpr float CHECK_INTERVAL = 1.0f;
    static constexpr platform::Color UNKNOWN{1.0f, 1.0f, 1.0f, 64.0f / 255.0f};

    // The clock and, when the device reports one, the battery status; the
    // next check one second of unscaled time later.
    void Refresh();
    // Opens the options window as an overlay, when allowed.
    void OnBatteryOrEcoModeClick();
    // The device reports no battery status: a faint fill, once.
    void SetUnknownMode();
    bool UnknownMode() const { return m_unknownMode; }
    float BatteryFillMax() const { return m_batteryFillMax; }
    void SetCanOpenOptions(bool value) { m_canOpenOptions = value; }

    void SetParts(platform::Image* icon, platform::Image* fill, platform::Text* timeOfDay,
                  platform::GameObject* ecoMode);

    void Awake() override;
    // Captures the fill's full width and colour, then refreshes.
    void Start() override;
    // Refreshes once a second, or at once when battery saving switches.
    void FixedUpdate() override;
    // Paths "m_batteryIcon", "m_batteryFill", "m_timeOfDay", "m_ecoMode";
    // "m_redColor", "m_canOpenOptions". All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_batteryIcon, "m_batteryIcon");
        f(m_batteryFill, "m_batteryFill");
        f(m_timeOfDay, "m_timeOfDay");
        f(m_ecoMode, "m_ecoMode");
    }

    WidgetPart<platform::Image> m_batteryIcon;
    WidgetPart<platform::Image> m_batteryFill;
    WidgetPart<platform::Text> m_timeOfDay;
    WidgetPart<platform::GameObject> m_ecoMode;
    platform::Color m_redColor = platform::Color::red();
    bool m_canOpenOptions = true;
    platform::Ref<platform::RectTransform> m_fillRect;
    platform::Color m_batteryColor = platform::Color::white();
    bool m_batterySavingEnabled = false;
    bool m_unknownMode = false;
    bool m_isRed = false;
    float m_batteryFillMax = 0.0f;
    float m_nextCheck = 0.0f;
};

}  // namespace game
