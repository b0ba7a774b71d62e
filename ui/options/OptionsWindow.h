// The settings screen. It edits the main local player's options record
// (language, notifications, battery-and-clock display, simple or advanced
// controls, music and effects) and the device settings kept by the
// presentation layer (quality level, high frame rate, battery saving), and
// applies each change at once. It also shows the player id with a share
// action, the game version, the support mail, the terms and privacy pages
// and gamepad icons matching the connected gamepad. Closing after a change
// applies the options to the survivor and the HUD, reports one analytics
// event per changed setting and saves the game.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "presentation/QualityController.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace platform {
class Dropdown;
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace platform

namespace game {

class OptionsData;
class PlatformUIIconSO;
class SurvivorPlayer;
class TabButtonUI;
class VantorButton;
class VantorShareButton;
class VantorText;
class WindowHeaderUI;

class OptionsWindow : public Window {
public:
    static constexpr std::string_view BATTERY_MODE_KEY = "BATTERY_MODE";
    static constexpr std::string_view TITLE_KEY = "_OPTIONS";
    static constexpr std::string_view HIGH_FRAME_RATE_KEY = "HIGH_FRAME_RATE";
    // Dropdown position to localization key.
    static constexpr std::array<std::string_view, 6> QUALITY_VALUES = {
        "QUALITY_VERY_LOW", "QUALITY_LOW",       "QUALITY_MEDIUM",
        "QUALITY_HIGH",     "QUALITY_VERY_HIGH", "QUALITY_ULTRA"};
    // Indexed by the battery saver's state.
    static constexpr std::array<std::string_view, 3> BATTERY_SAVING_VALUES = {"_OFF", "_AUTO",
                                                                              "_ON"};

    // Default backdrop, open and close sounds on.
    OptionsWindow();

    // Any index outside 0..5 is High.
    static QualityEnum GetQualityEnum(int index);
    // Any level outside the six is 3 (High).
    static int GetQualityInt(QualityEnum level);

    // Takes the main local player's options and shows every setting. Refused
    // only when there is no main local player, whose options it edits.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // After any change: the survivor and the HUD take the options, one
    // analytics event goes per changed setting, and the game is saved.
    void Close(WindowCloseModes closeMode) override;

    // Every refresh sets its controls without raising their events.
    void Refresh();
    void RefreshLanguage();
    void RefreshControls();
    // Also requests a forced, debounced save; the notifications controller
    // calls it after the platform's permission answer.
    void RefreshNotifications();
    void RefreshBatteryAndTime();
    void RefreshQuality();
    void RefreshFps();
    void RefreshMusic();
    void RefreshFX();
    void RefreshBatterySaveMode();

    // Handlers of the controls.
    void OnClickTabEvent(TabButtonUI* tab);
    void OnClickControlTabEvent(TabButtonUI* tab);
    void LanguageCallback(int index);
    void NotificationCallback(bool toggle);
    void BatteryAndClockCallback(bool toggle);
    void UserIdButtonOnOnClickEvent(platform::GameObject* source);
    void NormalControlButtonOnOnClickEvent(platform::GameObject* source);
    void SimpleControlButtonOnOnClickEvent(platform::GameObject* source);
    void TermsAndConditionsButtonOnOnClickEvent(platform::GameObject* source);
    void PrivacyPolicyButtonOnOnClickEvent(platform::GameObject* source);
    void SupportButtonOnOnClickEvent(platform::GameObject* source);
    void QualityCallback(int index);
    void BatterySavingModeCallback(int index);
    void FpsCallback(bool toggle);
    void MusicToggleCallback(bool toggle);
    void MusicSliderCallback(float value);
    void FxToggleCallback(bool toggle);
    void FxSliderCallback(float value);

    // The support mail, shared with the rate-us window (SupportMail): opens
    // "mailto:" + address + "?subject=" + escaped subject + "&body=" +
    // escaped body through the system's URL handler.
    static void SendEmail(std::string_view email, std::string_view subject, std::string_view body);
    // Percent-encodes UTF-8 text for a URL query, a space as "%20"; logs the
    // text before and after.
    static std::string MyEscapeURL(std::string_view text);

    // Any setting changed since the opening.
    bool NeedToSaveGame() const { return m_needToSaveGame; }
    // The tabs the window works with (a fourth template tab is dropped).
    const std::vector<platform::Ref<TabButtonUI>>& TabsButtons() const { return m_tabsButtons; }

    // Deployment settings.
    const std::string& SupportEmail() const { return m_supportEmail; }
    void SetSupportEmail(std::string_view email) { m_supportEmail = email; }
    const std::string& PublisherWebsite() const { return m_publisherWebsite; }
    void SetPublisherWebsite(std::string_view url) { m_publisherWebsite = url; }

    void Awake() override;
    // The window's fields, and the controls as paths below the window (all
    // optional): "m_tabsButtons", "m_controlTabsButtons" (lists),
    // "m_languageDropDown", "m_notificationsToggle",
    // "m_notificationsToggleFrame", "m_enableBatteryAndClockToggle",
    // "m_enableBatteryAndClockFrame", "m_simpleControlButton",
    // "m_simpleControlButtonFrame", "m_simpleControlCheck",
    // "m_normalControlButton", "m_normalButtonFrame", "m_normalControlCheck",
    // "m_qualityDropdown", "m_fpsToggle", "m_fpsToggleLabel",
    // "m_fpsToggleFrame", "m_batterySaveModeDropdown", "m_musicToggle",
    // "m_musicToggleFrame", "m_musicSlider", "m_musicSliderValue",
    // "m_fxToggle", "m_fxToggleFrame", "m_fxSlider", "m_fxSliderValue",
    // "m_userId", "m_userIdButton", "m_supportButton",
    // "m_termsAndConditionsButton", "m_privacyPolicyButton",
    // "m_windowHeaderUI", "m_gameVersion", "m_gamepadButtonImages" (a
    // list); "m_gamepadImages" (PlatformUIIconSO keys, as many as images);
    // "m_unselectedColor", "m_selectedColor"; "m_supportEmail",
    // "m_publisherWebsite".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void BindCloseButton() override;
    void UnbindCloseButton() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_languageDropDown, "m_languageDropDown");
        f(m_notificationsToggle, "m_notificationsToggle");
        f(m_notificationsToggleFrame, "m_notificationsToggleFrame");
        f(m_enableBatteryAndClockToggle, "m_enableBatteryAndClockToggle");
        f(m_enableBatteryAndClockFrame, "m_enableBatteryAndClockFrame");
        f(m_simpleControlButton, "m_simpleControlButton");
        f(m_simpleControlButtonFrame, "m_simpleControlButtonFrame");
        f(m_simpleControlCheck, "m_simpleControlCheck");
        f(m_normalControlButton, "m_normalControlButton");
        f(m_normalButtonFrame, "m_normalButtonFrame");
        f(m_normalControlCheck, "m_normalControlCheck");
        f(m_qualityDropdown, "m_qualityDropdown");
        f(m_fpsToggle, "m_fpsToggle");
        f(m_fpsToggleLabel, "m_fpsToggleLabel");
        f(m_fpsToggleFrame, "m_fpsToggleFrame");
        f(m_batterySaveModeDropdown, "m_batterySaveModeDropdown");
        f(m_musicToggle, "m_musicToggle");
        f(m_musicToggleFrame, "m_musicToggleFrame");
        f(m_musicSlider, "m_musicSlider");
        f(m_musicSliderValue, "m_musicSliderValue");
        f(m_fxToggle, "m_fxToggle");
        f(m_fxToggleFrame, "m_fxToggleFrame");
        f(m_fxSlider, "m_fxSlider");
        f(m_fxSliderValue, "m_fxSliderValue");
        f(m_userId, "m_userId");
        f(m_userIdButton, "m_userIdButton");
        f(m_supportButton, "m_supportButton");
        f(m_termsAndConditionsButton, "m_termsAndConditionsButton");
        f(m_privacyPolicyButton, "m_privacyPolicyButton");
        f(m_windowHeaderUI, "m_windowHeaderUI");
        f(m_gameVersion, "m_gameVersion");
    }
    void ResolveParts();
    void Subscribe(bool subscribe);
    OptionsData* Options() const;
    void ClearChangeFlags();
    void SendAnalytics();
    void SetFrame(platform::Image* frame, bool selected) const;

    std::vector<platform::Ref<TabButtonUI>> m_tabsButtons;
    std::vector<std::string> m_tabsButtonsPaths;
    std::vector<platform::Ref<TabButtonUI>> m_controlTabsButtons;
    std::vector<std::string> m_controlTabsButtonsPaths;
    bool m_tabsResolved = false;
    WidgetPart<platform::Dropdown> m_languageDropDown;
    WidgetPart<platform::Toggle> m_notificationsToggle;
    WidgetPart<platform::Image> m_notificationsToggleFrame;
    WidgetPart<platform::Toggle> m_enableBatteryAndClockToggle;
    WidgetPart<platform::Image> m_enableBatteryAndClockFrame;
    WidgetPart<VantorButton> m_simpleControlButton;
    WidgetPart<platform::Image> m_simpleControlButtonFrame;
    WidgetPart<platform::Transform> m_simpleControlCheck;
    WidgetPart<VantorButton> m_normalControlButton;
    WidgetPart<platform::Image> m_normalButtonFrame;
    WidgetPart<platform::Transform> m_normalControlCheck;
    WidgetPart<platform::Dropdown> m_qualityDropdown;
    WidgetPart<platform::Toggle> m_fpsToggle;
    WidgetPart<VantorText> m_fpsToggleLabel;
    WidgetPart<platform::Image> m_fpsToggleFrame;
    WidgetPart<platform::Dropdown> m_batterySaveModeDropdown;
    WidgetPart<platform::Toggle> m_musicToggle;
    WidgetPart<platform::Image> m_musicToggleFrame;
    WidgetPart<platform::Slider> m_musicSlider;
    WidgetPart<VantorText> m_musicSliderValue;
    WidgetPart<platform::Toggle> m_fxToggle;
    WidgetPart<platform::Image> m_fxToggleFrame;
    WidgetPart<platform::Slider> m_fxSlider;
    WidgetPart<VantorText> m_fxSliderValue;
    WidgetPart<VantorText> m_userId;
    WidgetPart<VantorShareButton> m_userIdButton;
    WidgetPart<VantorButton> m_supportButton;
    WidgetPart<VantorButton> m_termsAndConditionsButton;
    WidgetPart<VantorButton> m_privacyPolicyButton;
    WidgetPart<WindowHeaderUI> m_windowHeaderUI;
    WidgetPart<platform::Text> m_gameVersion;
    std::vector<const PlatformUIIconSO*> m_gamepadImages;
    std::vector<platform::Ref<platform::Image>> m_gamepadButtonImages;
    std::vector<std::string> m_gamepadButtonImagesPaths;
    platform::Color m_unselectedColor = platform::Color::white();
    platform::Color m_selectedColor = platform::Color::white();
    std::string m_supportEmail;
    std::string m_publisherWebsite;

    platform::Ref<SurvivorPlayer> m_player;
    std::vector<std::string> m_optionsForDropDowns;
    bool m_subscribed = false;

    bool m_needToSaveGame = false;
    bool m_languageChanged = false;
    bool m_notificationsChanged = false;
    bool m_controlsChanged = false;
    bool m_enableBatteryChange = false;
    bool m_qualityChange = false;
    bool m_fpsToggleChange = false;
    bool m_musicToggleChange = false;
    bool m_musicVolumeChange = false;
    bool m_fxToggleChange = false;
    bool m_fxVolumeChange = false;
    bool m_batterySavingModeChange = false;
};

}  // namespace game
