// A compact panel of quick settings and developer switches: sliders for the
// quality level, the frame rate, simple controls and battery saving, and
// switches that hide the zombies, hide the game UI, show the battery
// read-out, reload the city, swap terrain skins and re-apply building
// lighting. Its admin-tools area shows only in a support session or inside
// the development editor. Not a directory window: the game controller makes
// a fresh one from its template, and closing destroys it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/QualityController.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Slider;
class Text;
}  // namespace platform

namespace game {

class TerrainSkinSetter;
class VantorButton;

class OptionsPopup : public platform::Component {
public:
    static constexpr std::string_view UI_INVISIBLE_KEY = "UI_INVISIBLE";
    static constexpr std::string_view SHOW_BATTERY_UI_KEY = "SHOW_BATTERY_UI";
    // The game UI counts as hidden at or below this alpha, and is hidden
    // with it (not 0, so it keeps its raycast state).
    static constexpr float HIDDEN_ALPHA = 0.001f;
    // The popup's own alpha while the game UI is hidden.
    static constexpr float FADED_ALPHA = 0.15f;
    // How far the popup moves up to make room for the admin tools.
    static constexpr float ADMIN_OFFSET = 100.0f;
    static constexpr float QUALITY_TRANSITION_SECONDS = 0.4f;
    // The scene the exit button goes to, by build position.
    static constexpr int EXIT_SCENE_BUILD_INDEX = 1;

    // QualityToIndex and QualityFromIndex, the quality list's mapping.
    static int GetQualityInt(QualityEnum level);
    static QualityEnum GetQualityEnum(int index);
    // "V. LOW" for VeryLow, else the level's name upper-cased.
    static std::string GetQualityString(QualityEnum level);

    // Activates the popup and shows every setting in force.
    void Open();
    // Deactivates the popup and destroys it at the end of the frame (the
    // close button that called may still be running).
    void Close(platform::GameObject* source);

    // Slider handlers, with the sliders' real values.
    void OnQualityChanged(float level);
    void OnFPSChanged(float level);
    void OnSimpleControl(float level);
    void OnBatterySavingChanged(float level);
    // Button handlers.
    void OnResetButton();
    void OnZombieButton();
    void OnGameUIButton();
    void OnBatteryUIButton();
    void OnTestButton();
    void OnExitButton();
    void OnSetSkin(std::string_view skinName);

    void RefreshBatterySaving();
    // Turns the red graphics of the button and its children green (true), or
    // the green ones red (false); other colours stay.
    void SetGreen(VantorButton* button, bool state) const;
    // Shows the admin tools in an admin session or inside the editor, and
    // moves the popup up to make room while they show.
    void ConfigureAdminSession();

    // Scene objects outside the template, set by whoever opens the popup;
    // the template may name them by path too.
    platform::GameObject* ZombiesRoot() const { return m_zombiesRoot.Get(); }
    void SetZombiesRoot(platform::GameObject* root) { m_zombiesRoot.Set(root); }
    platform::CanvasGroup* GameUICanvasGroup() const { return m_gameUICanvasGroup.Get(); }
    void SetGameUICanvasGroup(platform::CanvasGroup* group) { m_gameUICanvasGroup.Set(group); }

    platform::Color Red() const { return m_red; }
    platform::Color Green() const { return m_green; }

    // Resolves the controls and subscribes them and the close button.
    void Awake() override;
    // Unsubscribes what Awake subscribed.
    void OnDestroy() override;
    // Controls as paths below the popup, all optional: "m_closeButton",
    // "m_qualitySlider", "m_qualityText", "m_fpsSlider", "m_fpsText",
    // "m_batterySlider", "m_batteryText", "m_simpleControllerSlider",
    // "m_simpleControlText", "m_zombiesRoot", "m_zombieButton",
    // "m_gameUIButton", "m_gameUICanvasGroup", "m_batteryUIButton",
    // "m_optionsCanvasGroup", "m_adminTools", "m_resetButton",
    // "m_testButton", "m_exitButton"; "m_skinButtons" (a list of
    // {"button": path, "skin": name}); colours "m_red", "m_green".
    void Deserialize(platform::JsonReader& reader) override;

private:
    struct SkinButton {
        WidgetPart<VantorButton> button;
        std::string skin;
    };

    template <class F>
    void ForEachPart(F&& f) {
        f(m_closeButton, "m_closeButton");
        f(m_qualitySlider, "m_qualitySlider");
        f(m_qualityText, "m_qualityText");
        f(m_fpsSlider, "m_fpsSlider");
        f(m_fpsText, "m_fpsText");
        f(m_batterySlider, "m_batterySlider");
        f(m_batteryText, "m_batteryText");
        f(m_simpleControllerSlider, "m_simpleControllerSlider");
        f(m_simpleControlText, "m_simpleControlText");
        f(m_zombiesRoot, "m_zombiesRoot");
        f(m_zombieButton, "m_zombieButton");
        f(m_gameUIButton, "m_gameUIButton");
        f(m_gameUICanvasGroup, "m_gameUICanvasGroup");
        f(m_batteryUIButton, "m_batteryUIButton");
        f(m_optionsCanvasGroup, "m_optionsCanvasGroup");
        f(m_adminTools, "m_adminTools");
        f(m_resetButton, "m_resetButton");
        f(m_testButton, "m_testButton");
        f(m_exitButton, "m_exitButton");
    }
    void ResolveParts();
    void Subscribe(bool subscribe);
    bool GameUIShown() const;
    void OnCloseClicked(platform::GameObject* source);
    void OnResetClicked(platform::GameObject* source);
    void OnZombieClicked(platform::GameObject* source);
    void OnGameUIClicked(platform::GameObject* source);
    void OnBatteryUIClicked(platform::GameObject* source);
    void OnTestClicked(platform::GameObject* source);
    void OnExitClicked(platform::GameObject* source);
    void OnSkinClicked(platform::GameObject* source);

    WidgetPart<VantorButton> m_closeButton;
    WidgetPart<platform::Slider> m_qualitySlider;
    WidgetPart<platform::Text> m_qualityText;
    WidgetPart<platform::Slider> m_fpsSlider;
    WidgetPart<platform::Text> m_fpsText;
    WidgetPart<platform::Slider> m_batterySlider;
    WidgetPart<platform::Text> m_batteryText;
    WidgetPart<platform::Slider> m_simpleControllerSlider;
    WidgetPart<platform::Text> m_simpleControlText;
    WidgetPart<platform::GameObject> m_zombiesRoot;
    WidgetPart<VantorButton> m_zombieButton;
    WidgetPart<VantorButton> m_gameUIButton;
    WidgetPart<platform::CanvasGroup> m_gameUICanvasGroup;
    WidgetPart<VantorButton> m_batteryUIButton;
    WidgetPart<platform::CanvasGroup> m_optionsCanvasGroup;
    WidgetPart<platform::Transform> m_adminTools;
    WidgetPart<VantorButton> m_resetButton;
    WidgetPart<VantorButton> m_testButton;
    WidgetPart<VantorButton> m_exitButton;
    std::vector<SkinButton> m_skinButtons;
    platform::Color m_red = platform::Color::red();
    platform::Color m_green = platform::Color::green();

    std::vector<platform::Ref<TerrainSkinSetter>> m_skins;
    bool m_recursionSafety = false;
    bool m_defaultSet = false;
    platform::Vector2 m_defaultPos;
    bool m_subscribed = false;
};

}  // namespace game
