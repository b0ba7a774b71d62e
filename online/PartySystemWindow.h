// The squad window (window kind 24, opened Single without parameters): without
// a squad it offers to create one or to join one by its id; with a squad it
// shows the squad's id with a share button, the leader, the member count and
// one row per member, from which the player travels to a member's match. The
// window follows the party every frame; every squad action goes to the party
// system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorShareButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/widgets/WindowHeaderUI.h"
#include "ui/windows/Window.h"

namespace game {

class OnlinePlayerStatusData;
class Party;
class PartySystemWindowMemberInfoRow;

// Create a squad, or join one by the id typed in the field. While a request
// runs, the waiting window is shown.
class PartySystemWindowJoinCreateState : public platform::Component {
public:
    // Shows the state with an empty squad id field.
    void Refresh();
    void Close();
    bool IsOpened() const { return m_opened; }

    void OnCreateSquadButtonPressed(platform::GameObject* source);
    void OnJoinSquadButtonPressed(platform::GameObject* source);
    // The join button takes a press only while the field holds a text.
    void OnSquadIdFieldChanged(const std::string& text);

    VantorButton* CreateSquadButton() const { return m_createSquadButton.Get(); }
    VantorButton* JoinSquadButton() const { return m_joinSquadButton.Get(); }
    platform::InputField* SquadIdInputField() const { return m_squadIdInputField.Get(); }
    platform::GameObject* Parent() const;
    // The waiting window while a request runs; null otherwise.
    Window* WaitingWindow() const { return m_waitingWindow.Get(); }

    void Awake() override;
    void OnDestroy() override;
    // Paths below the state, all optional: "m_parent" (the state's own
    // object when absent), "m_createSquadButton", "m_joinSquadButton",
    // "m_squadIdInputField".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_parent, "m_parent");
        f(m_createSquadButton, "m_createSquadButton");
        f(m_joinSquadButton, "m_joinSquadButton");
        f(m_squadIdInputField, "m_squadIdInputField");
    }
    void Subscribe(bool subscribe);
    void OpenWaitingWindow();
    void CloseWaitingWindow();

    WidgetPart<platform::GameObject> m_parent;
    WidgetPart<VantorButton> m_createSquadButton;
    WidgetPart<VantorButton> m_joinSquadButton;
    WidgetPart<platform::InputField> m_squadIdInputField;
    platform::Ref<Window> m_waitingWindow;
    bool m_opened = false;
    bool m_subscribed = false;
    // What Subscribe bound, so that the same objects are unbound.
    platform::Ref<VantorButton> m_boundCreate;
    platform::Ref<VantorButton> m_boundJoin;
    platform::Ref<platform::InputField> m_boundField;
};

// The squad: its id with the share button, the leader, the member count, the
// member rows and the button that leaves the squad.
class PartySystemWindowInPartyState : public platform::Component {
public:
    static constexpr std::string_view UNKNOWN_KEY = "_UNKNOWN";
    static constexpr std::string_view SQUAD_FULL_KEY = "SQUAD_FULL";

    // Shows the state for `party`; members beyond the rows are not shown.
    void Refresh(const Party& party);
    void Close();
    bool IsOpened() const { return m_opened; }

    void OnExitSquadButtonPressed(platform::GameObject* source);
    void OnShareButtonPressed(platform::GameObject* source);
    // A member's new status redraws its row; exits are ignored.
    void PlayerStatusChanged(const OnlinePlayerStatusData& status, bool playerExit);

    VantorButton* ExitSquadButton() const { return m_exitSquadButton.Get(); }
    VantorShareButton* ShareButton() const { return m_shareButton.Get(); }
    platform::InputField* SquadIdInputField() const { return m_squadIdInputField.Get(); }
    platform::Text* LeaderName() const { return m_leaderName.Get(); }
    platform::Text* PlayersQuantity() const { return m_playersQuantity.Get(); }
    platform::GameObject* Parent() const;
    // Null for an index beyond the rows.
    PartySystemWindowMemberInfoRow* Row(int index) const;
    int RowCount() const { return static_cast<int>(m_memberInfoRows.size()); }

    void Awake() override;
    void OnDestroy() override;
    // Paths below the state, all optional: "m_parent" (the state's own
    // object when absent), "m_exitSquadButton", "m_shareButton",
    // "m_squadIdInputField", "m_leaderName", "m_playersQuantity";
    // "m_memberInfoRows", a list of row paths.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_parent, "m_parent");
        f(m_exitSquadButton, "m_exitSquadButton");
        f(m_shareButton, "m_shareButton");
        f(m_squadIdInputField, "m_squadIdInputField");
        f(m_leaderName, "m_leaderName");
        f(m_playersQuantity, "m_playersQuantity");
    }
    void Subscribe(bool subscribe);

    WidgetPart<platform::GameObject> m_parent;
    WidgetPart<VantorButton> m_exitSquadButton;
    WidgetPart<VantorShareButton> m_shareButton;
    std::vector<std::string> m_memberInfoRowPaths;
    std::vector<platform::Ref<PartySystemWindowMemberInfoRow>> m_memberInfoRows;
    WidgetPart<platform::InputField> m_squadIdInputField;
    WidgetPart<platform::Text> m_leaderName;
    WidgetPart<platform::Text> m_playersQuantity;
    bool m_opened = false;
    bool m_subscribed = false;
    platform::Ref<VantorButton> m_boundExit;
    platform::Ref<VantorShareButton> m_boundShare;
};

class PartySystemWindow : public Window {
public:
    static constexpr std::string_view SQUAD_WINDOW_TITLE_KEY = "SQUAD_WINDOW_TITLE_KEY";

    PartySystemWindow();

    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // Asks the party system to refresh the squad, shows the state that fits
    // the party and follows the party's changes while open.
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // Shows the state that fits the party; `force` also refreshes the state
    // already shown (and so empties the squad id field).
    void PartyUpdate(bool force);
    void OnPartyChanged(const Party* party, bool newParty);

    PartySystemWindowJoinCreateState* JoinCreateState() const { return m_joinCreateState.Get(); }
    PartySystemWindowInPartyState* InPartyState() const { return m_inPartyState.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The window's fields and "m_joinCreateState", "m_inPartyState",
    // "m_windowHeaderUI" (paths below the window), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_joinCreateState, "m_joinCreateState");
        f(m_inPartyState, "m_inPartyState");
        f(m_windowHeaderUI, "m_windowHeaderUI");
    }
    void SubscribePartyChanged(bool subscribe);

    WidgetPart<PartySystemWindowJoinCreateState> m_joinCreateState;
    WidgetPart<PartySystemWindowInPartyState> m_inPartyState;
    WidgetPart<WindowHeaderUI> m_windowHeaderUI;
    bool m_partyChangedSubscribed = false;
};

}  // namespace game
