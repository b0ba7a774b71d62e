// One other player on the HUD's squad list: outside a match where the squad
// member is (with its colour band); in a realtime match the player's health,
// its dying countdown or its death. A tap opens the squad window.
#pragma once

#include "camera_hud/PlayerLocationUI.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerDataAggregation.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

// A widget state: its root object, shown while the state is open.
struct PartyMemberInfoState {
    WidgetPart<platform::GameObject> m_parent;
    bool m_isOpen = false;

    bool IsOpen() const { return m_isOpen; }
    void Toggle(bool open);
};

// Outside a match: where the squad member is, and its colour band.
struct PMIOutsideMatchState : PartyMemberInfoState {
    WidgetPart<PlayerLocationUI> m_playerLocationUI;
    WidgetPart<platform::Image> m_colorProlongation;
};
struct PMIRealtimeMatchAliveState : PartyMemberInfoState {
    // The health fraction, 0 to 1.
    WidgetPart<platform::Slider> m_healthBar;
};
struct PMIRealtimeMatchDyingState : PartyMemberInfoState {
    // The dying time left, 0 to 1.
    WidgetPart<platform::Slider> m_timeToDie;
};
struct PMIRealtimeMatchDeadState : PartyMemberInfoState {
    WidgetPart<platform::Text> m_playerNameDeadStyle;
};

class PartyMemberInfo : public platform::Component {
public:
    // Shows the widget for `playerDataAggregation`.
    void Initialize(const PlayerDataAggregation& playerDataAggregation);
    // Opens the state that fits the player shown; hides the widget for a
    // player who is neither in the scene nor in the squad.
    void Refresh();
    // Hides the widget with every state closed.
    void ToggleOff();

    const PlayerDataAggregation& Player() const { return m_playerDataAggregation; }
    platform::Text* PlayerNameText() const { return m_playerName.Get(); }
    platform::Image* PlayerPartyColor() const { return m_playerPartyColor.Get(); }
    VantorButton* MemberInfoButton() const { return m_memberInfoButton.Get(); }
    const PMIOutsideMatchState& OutsideMatchState() const { return m_outsideMatchState; }
    const PMIRealtimeMatchAliveState& AliveState() const { return m_aliveState; }
    const PMIRealtimeMatchDyingState& DyingState() const { return m_dyingState; }
    const PMIRealtimeMatchDeadState& DeadState() const { return m_deadState; }

    void Awake() override;
    void OnEnable() override;
    // Moves the open state's bar.
    void Update() override;
    void OnDisable() override;
    // Paths below the widget, all optional: "m_playerName",
    // "m_playerPartyColor", "m_memberInfoButton" (the widget's own button
    // when absent); the states' "m_outsideMatchParent",
    // "m_playerLocationUI", "m_colorProlongation", "m_aliveParent",
    // "m_healthBar", "m_dyingParent", "m_timeToDie", "m_deadParent",
    // "m_playerNameDeadStyle".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_playerName, "m_playerName");
        f(m_playerPartyColor, "m_playerPartyColor");
        f(m_memberInfoButton, "m_memberInfoButton");
        f(m_outsideMatchState.m_parent, "m_outsideMatchParent");
        f(m_outsideMatchState.m_playerLocationUI, "m_playerLocationUI");
        f(m_outsideMatchState.m_colorProlongation, "m_colorProlongation");
        f(m_aliveState.m_parent, "m_aliveParent");
        f(m_aliveState.m_healthBar, "m_healthBar");
        f(m_dyingState.m_parent, "m_dyingParent");
        f(m_dyingState.m_timeToDie, "m_timeToDie");
        f(m_deadState.m_parent, "m_deadParent");
        f(m_deadState.m_playerNameDeadStyle, "m_playerNameDeadStyle");
    }
    void CloseAllStates();
    // The name, and for a squad member the colour image in its colour.
    void ToggleName(bool show);
    void UpdateBars();
    void BindButton(bool bind);
    void OnMemberInfoClicked(platform::GameObject* source);

    WidgetPart<platform::Text> m_playerName;
    WidgetPart<platform::Image> m_playerPartyColor;
    WidgetPart<VantorButton> m_memberInfoButton;
    PlayerDataAggregation m_playerDataAggregation;
    PMIOutsideMatchState m_outsideMatchState;
    PMIRealtimeMatchAliveState m_aliveState;
    PMIRealtimeMatchDyingState m_dyingState;
    PMIRealtimeMatchDeadState m_deadState;
    platform::Ref<VantorButton> m_boundButton;
};

}  // namespace game
