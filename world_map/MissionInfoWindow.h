// The mission information window of the world map: the mission's name,
// description, difficulty and travel cost, and the button that travels there; a refused
// trip shows its error text and, when travel points are short, offers the
// energy window.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"
#include "world_map/LevelDifficultyUI.h"

namespace game {

class MissionConfig;
class SurvivorPlayer;

class MissionInfoWindow : public Window {
public:
    static constexpr std::string_view SURVIVOR_PLAYER = "SURVIVOR_PLAYER";
    static constexpr std::string_view MISSION_CONFIG = "MISSION_CONFIG";

    MissionInfoWindow();

    // Refuses the opening, logged by the getters, without the player or the
    // mission; fills the texts and the difficulty bar (hidden when the
    // mission's scene info shows no difficulty) and clears the last error.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // The travel button's release: MissionManager.TravelToMission with the
    // cost. A refusal with an error key shows the key's text; with too few
    // travel points it opens the energy window for the missing points. A
    // started trip closes the window.
    void OnTravelButton(platform::GameObject* source);

    SurvivorPlayer* Player() const { return m_survivorPlayer.Get(); }
    const MissionConfig* Mission() const { return m_missionConfig; }
    // The error key of the last refused trip; "" when none.
    const std::string& LastErrorKey() const { return m_lastErrorKey; }
    platform::Text* NameText() const { return m_nameText.Get(); }
    platform::Text* DescriptionText() const { return m_descriptionText.Get(); }
    platform::Text* CostText() const { return m_costText.Get(); }
    platform::Text* ErrorText() const { return m_errorText.Get(); }
    VantorButton* TravelButton() const { return m_travelButton.Get(); }
    LevelDifficultyUI* DifficultyBar() const { return m_difficulty.Get(); }
    void SetParts(platform::Text* name, platform::Text* description, platform::Text* cost,
                  platform::Text* error, VantorButton* travel,
                  LevelDifficultyUI* difficulty = nullptr);

    void Awake() override;
    // The window's fields, and the paths below the window, all optional:
    // "m_nameText", "m_descriptionText", "m_costText",
    // "m_errorText", "m_travelButton", "m_difficulty".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_nameText, "m_nameText");
        f(m_descriptionText, "m_descriptionText");
        f(m_costText, "m_costText");
        f(m_errorText, "m_errorText");
        f(m_travelButton, "m_travelButton");
        f(m_difficulty, "m_difficulty");
    }
    void BindTravel(bool bind);
    void ShowError(const std::string& errorKey);

    WidgetPart<platform::Text> m_nameText;
    WidgetPart<platform::Text> m_descriptionText;
    WidgetPart<platform::Text> m_costText;
    WidgetPart<platform::Text> m_errorText;
    WidgetPart<VantorButton> m_travelButton;
    WidgetPart<LevelDifficultyUI> m_difficulty;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    // Definitions outlive every window.
    const MissionConfig* m_missionConfig = nullptr;
    std::string m_lastErrorKey;
    platform::Ref<VantorButton> m_boundTravel;
};

}  // namespace game
