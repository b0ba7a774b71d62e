/*
 * Shows one of two panels, depending on whether the party system holds an active party.
 * PartyUpdate makes the choice: Update runs it while the window is active, and Open and the
 * PartyChanged event run it with force to redraw a panel already shown. Each panel keeps an opened
 * flag, which PartyUpdate reads to tell a switch from a redraw, and holds its event subscriptions
 * from Refresh until Close. The create, join and exit handlers send requests to PartySystem and
 * leave the panel switch to a later PartyUpdate.
 */
#include "online/PartySystemWindow.h"

#include "online/OnlinePlayerStatusController.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartySystem.h"
#include "online/PartySystemWindowMemberInfoRow.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(PartySystemWindow);
REGISTER_COMPONENT(PartySystemWindowJoinCreateState);
REGISTER_COMPONENT(PartySystemWindowInPartyState);

namespace {

// Refresh runs again on an already visible panel, so SetActive is called only when the state
// really changes. A null parent is ignored.
void SetPartyStateShown(platform::GameObject* parent, bool shown) {
    if (parent != nullptr && parent->activeSelf() != shown)
        parent->SetActive(shown);
}

}  // namespace

// ---- PartySystemWindowJoinCreateState ----

void PartySystemWindowJoinCreateState::Awake() {
    // ForEachPart is the one list of parts and their keys. Deserialize walks it with a PartReader
    // and Awake with a PartResolver, so a part added to the list is handled in both places.
    ForEachPart(PartResolver(*this));
}

void PartySystemWindowJoinCreateState::OnDestroy() {
    Subscribe(false);
}

platform::GameObject* PartySystemWindowJoinCreateState::Parent() const {
    platform::GameObject* parent = m_parent.Get();
    return parent != nullptr ? parent : gameObject();
}

void PartySystemWindowJoinCreateState::Refresh() {
    // PartyUpdate reads this flag to decide whether the panel still has to be switched to.
    m_opened = true;
    SetPartyStateShown(Parent(), true);
    // Refresh may run many times between two Close calls; the flag keeps the bindings from being
    // redone each time.
    if (!m_subscribed) {
        Subscribe(true);
        m_subscribed = true;
    }
    platform::InputField* field = m_squadIdInputField.Get();
    if (field != nullptr)
        field->SetTextWithoutNotify("");
    // The text was set without notification, so onValueChanged did not fire. The handler is called
    // by hand to bring the join button in line with the emptied field; without a field the empty
    // string disables the button as well.
    OnSquadIdFieldChanged(field != nullptr ? field->text() : std::string());
}

void PartySystemWindowJoinCreateState::Close() {
    m_opened = false;
    SetPartyStateShown(Parent(), false);
    m_subscribed = false;
    // A request may still be running when the party appears and this panel is closed, so the
    // waiting window goes with it. The later answer then finds the reference already reset and
    // does nothing.
    CloseWaitingWindow();
    Subscribe(false);
}

// Unbinds whatever was bound before, then binds the current parts if asked. Because the unbinding
// comes first, calling it with true twice still leaves one subscription per control, and calling
// it with false when nothing is bound has no effect.
void PartySystemWindowJoinCreateState::Subscribe(bool subscribe) {
    if (VantorButton* create = m_boundCreate.Get())
        create->OnClickEvent.Unsubscribe(
            this, &PartySystemWindowJoinCreateState::OnCreateSquadButtonPressed);
    if (VantorButton* join = m_boundJoin.Get())
        join->OnClickEvent.Unsubscribe(this,
                                       &PartySystemWindowJoinCreateState::OnJoinSquadButtonPressed);
    if (platform::InputField* field = m_boundField.Get())
        field->onValueChanged.Unsubscribe(this,
                                          &PartySystemWindowJoinCreateState::OnSquadIdFieldChanged);
    m_boundCreate.Reset();
    m_boundJoin.Reset();
    m_boundField.Reset();
    if (!subscribe)
        return;
    if (VantorButton* create = m_createSquadButton.Get()) {
        create->OnClickEvent.Subscribe(
            this, &PartySystemWindowJoinCreateState::OnCreateSquadButtonPressed);
        m_boundCreate = create;
    }
    if (VantorButton* join = m_joinSquadButton.Get()) {
        join->OnClickEvent.Subscribe(this,
                                     &PartySystemWindowJoinCreateState::OnJoinSquadButtonPressed);
        m_boundJoin = join;
    }
    if (platform::InputField* field = m_squadIdInputField.Get()) {
        field->onValueChanged.Subscribe(this,
                                        &PartySystemWindowJoinCreateState::OnSquadIdFieldChanged);
        m_boundField = field;
    }
}

// Only the empty string disables the button: a single space counts as text, and the id is not
// trimmed or checked here.
void PartySystemWindowJoinCreateState::OnSquadIdFieldChanged(const std::string& text) {
    if (VantorButton* join = m_joinSquadButton.Get())
        join->SetInteractable(!text.empty());
}

void PartySystemWindowJoinCreateState::OpenWaitingWindow() {
    Window* window = nullptr;
    WindowDirectory::OpenWaitingWindow(WindowOpenModes::Overlay, WaitingWindowTypes::Server,
                                       "CONTACTING_SERVER", "WAITING_SERVER", window);
    m_waitingWindow = window;
}

void PartySystemWindowJoinCreateState::CloseWaitingWindow() {
    // The waiting window may have been closed by other means in the meantime, hence the IsOpened
    // check. The reference is dropped in either case.
    if (Window* window = m_waitingWindow.Get(); window != nullptr && window->IsOpened())
        window->Close(WindowCloseModes::NonUserControlled);
    m_waitingWindow.Reset();
}

void PartySystemWindowJoinCreateState::OnCreateSquadButtonPressed(
    platform::GameObject* /*source*/) {
    PartySystem* system = PartySystem::Instance();
    // Checked before the waiting window opens, because the request's answer is what closes that
    // window.
    if (system == nullptr)
        return;
    OpenWaitingWindow();
    // The answer may come after the window closed: the state is looked up
    // again then.
    platform::Ref<PartySystemWindowJoinCreateState> self(this);
    // Success and failure are treated alike: the answer just removes the waiting window. A new
    // party reaches the screen through PartyUpdate.
    system->CreateNewParty([self](bool /*success*/) {
        if (PartySystemWindowJoinCreateState* state = self.Get())
            state->CloseWaitingWindow();
    });
}

void PartySystemWindowJoinCreateState::OnJoinSquadButtonPressed(platform::GameObject* /*source*/) {
    PartySystem* system = PartySystem::Instance();
    platform::InputField* field = m_squadIdInputField.Get();
    // Both are needed for the request, so the waiting window is not opened if either is missing.
    if (system == nullptr || field == nullptr)
        return;
    OpenWaitingWindow();
    platform::Ref<PartySystemWindowJoinCreateState> self(this);
    system->JoinParty(field->text(), [self](bool /*success*/) {
        if (PartySystemWindowJoinCreateState* state = self.Get())
            state->CloseWaitingWindow();
    });
}

void PartySystemWindowJoinCreateState::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

// ---- PartySystemWindowInPartyState ----

void PartySystemWindowInPartyState::Awake() {
    ForEachPart(PartResolver(*this));
    // With no paths read, the row list is left as it is. Otherwise it is rebuilt with one slot per
    // path, in path order, and that position is the index Row takes.
    if (!m_memberInfoRowPaths.empty()) {
        m_memberInfoRows.clear();
        for (const std::string& path : m_memberInfoRowPaths)
            m_memberInfoRows.emplace_back(
                FindWidgetPart<PartySystemWindowMemberInfoRow>(*this, path, "m_memberInfoRows"));
    }
}

void PartySystemWindowInPartyState::OnDestroy() {
    Subscribe(false);
}

platform::GameObject* PartySystemWindowInPartyState::Parent() const {
    platform::GameObject* parent = m_parent.Get();
    return parent != nullptr ? parent : gameObject();
}

// With 4 rows, indexes 0 to 3 are looked up, while -1 and 4 give null. A valid index can also give
// null when its reference is empty, so callers check the result.
PartySystemWindowMemberInfoRow* PartySystemWindowInPartyState::Row(int index) const {
    return index >= 0 && index < RowCount() ? m_memberInfoRows[index].Get() : nullptr;
}

void PartySystemWindowInPartyState::Refresh(const Party& party) {
    m_opened = true;
    SetPartyStateShown(Parent(), true);
    if (!m_subscribed) {
        Subscribe(true);
        m_subscribed = true;
    }
    // Loops over rows rather than members, so that rows left over from a larger party are cleared.
    // With 4 rows and 2 members, rows 0 and 1 are filled and rows 2 and 3 are toggled off.
    for (int i = 0; i < RowCount(); ++i) {
        PartySystemWindowMemberInfoRow* row = Row(i);
        if (row == nullptr)
            continue;
        PartyMember member;
        if (i >= party.GetNumberOfMembers() || !party.GetMember(i, member)) {
            row->ToggleOff();
            continue;
        }
        OnlinePlayerStatusData status;
        const bool known = OnlinePlayerStatusController::GetPlayerStatus(member.User().id, status);
        // A member without a known status is passed as null, not as a default status object. The
        // pointer refers to a local of this iteration and is valid only during the call.
        row->Initialize(member, party, known ? &status : nullptr);
    }
    if (platform::InputField* field = m_squadIdInputField.Get())
        field->SetTextWithoutNotify(party.GetId());
    if (platform::Text* leader = m_leaderName.Get()) {
        platform::ApiUser user;
        leader->SetText(party.GetLeader(user) ? user.displayName
                                              : VantorLocalization::Get(UNKNOWN_KEY));
    }
    if (platform::Text* quantity = m_playersQuantity.Get()) {
        const int count = party.GetNumberOfMembers();
        const int maximum = party.GetMaxNumberOfMembers();
        // With a maximum of 4, a count of 2 shows "2/4", while 4 or more shows the localized full
        // text.
        quantity->SetText(count < maximum ? platform::Format("{0}/{1}", count, maximum)
                                          : VantorLocalization::Get(SQUAD_FULL_KEY));
    }
}

void PartySystemWindowInPartyState::Close() {
    m_opened = false;
    SetPartyStateShown(Parent(), false);
    Subscribe(false);
    m_subscribed = false;
}

void PartySystemWindowInPartyState::Subscribe(bool subscribe) {
    if (VantorButton* exit = m_boundExit.Get())
        exit->OnClickEvent.Unsubscribe(this,
                                       &PartySystemWindowInPartyState::OnExitSquadButtonPressed);
    if (VantorShareButton* share = m_boundShare.Get())
        share->OnClickEvent.Unsubscribe(this, &PartySystemWindowInPartyState::OnShareButtonPressed);
    // This event belongs to the controller, not to a widget, so there is no bound reference to go
    // through and it is unsubscribed unconditionally. OnDestroy relies on this to keep the event
    // from calling a destroyed panel.
    OnlinePlayerStatusController::PlayerStatusChanged.Unsubscribe(
        this, &PartySystemWindowInPartyState::PlayerStatusChanged);
    m_boundExit.Reset();
    m_boundShare.Reset();
    if (!subscribe)
        return;
    if (VantorButton* exit = m_exitSquadButton.Get()) {
        exit->OnClickEvent.Subscribe(this,
                                     &PartySystemWindowInPartyState::OnExitSquadButtonPressed);
        m_boundExit = exit;
    }
    if (VantorShareButton* share = m_shareButton.Get()) {
        share->OnClickEvent.Subscribe(this, &PartySystemWindowInPartyState::OnShareButtonPressed);
        m_boundShare = share;
    }
    OnlinePlayerStatusController::PlayerStatusChanged.Subscribe(
        this, &PartySystemWindowInPartyState::PlayerStatusChanged);
}

void PartySystemWindowInPartyState::OnExitSquadButtonPressed(platform::GameObject* /*source*/) {
    // The window changes state when the party ends.
    if (PartySystem* system = PartySystem::Instance())
        system->LeaveParty();
}

void PartySystemWindowInPartyState::OnShareButtonPressed(platform::GameObject* /*source*/) {
    Party party;
    VantorShareButton* share = m_shareButton.Get();
    // The party is fetched again at the press, so the shared id is the current one and not what
    // the field last showed. Without an active party nothing is shared.
    if (share != nullptr && PartySystem::GetActiveParty(party))
        share->ShareText(party.GetId());
}

void PartySystemWindowInPartyState::PlayerStatusChanged(const OnlinePlayerStatusData& status,
                                                        bool playerExit) {
    if (playerExit)
        return;
    Party party;
    if (!PartySystem::GetActiveParty(party))
        return;
    PartyMember member;
    // Status changes arrive for players in general; those who are not in the active party are
    // dropped here.
    if (!party.GetMember(status.PlayerId(), member))
        return;
    // Only the rows showing this player are redrawn, using the status from the event. The leader
    // name and the member count stay untouched until the next Refresh.
    for (const platform::Ref<PartySystemWindowMemberInfoRow>& ref : m_memberInfoRows)
        if (PartySystemWindowMemberInfoRow* row = ref.Get();
            row != nullptr && row->UsedBy(status.PlayerId()))
            row->Initialize(member, party, &status);
}

void PartySystemWindowInPartyState::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    // Only the paths are stored here; Awake turns them into rows, so reading has to come before
    // Awake.
    reader.Optional("m_memberInfoRows", m_memberInfoRowPaths);
}

// ---- PartySystemWindow ----

PartySystemWindow::PartySystemWindow() {
    SetWindowType(WindowTypes::PartySystemWindow);
}

void PartySystemWindow::Awake() {
    Window::Awake();
    ForEachPart(PartResolver(*this));
}

bool PartySystemWindow::Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) {
    if (WindowHeaderUI* header = m_windowHeaderUI.Get())
        header->Initialize(SQUAD_WINDOW_TITLE_KEY);
    // The parameters are moved into the base class and must not be used after this call. A missing
    // header does not affect the result.
    return Window::Initialize(openMode, std::move(parameters));
}

void PartySystemWindow::Open(bool playSound) {
    Window::Open(playSound);
    if (PartySystem* system = PartySystem::Instance())
        system->RefreshPartyServerData();
    // The subscription is made last, so a PartyChanged raised during the refresh request above is
    // not heard. This forced update covers it by drawing the party as it stands now; later changes
    // come through the event.
    PartyUpdate(true);
    SubscribePartyChanged(true);
}

void PartySystemWindow::Close(WindowCloseModes closeMode) {
    Window::Close(closeMode);
    // Both panels are closed whichever was shown. That clears both opened flags, so the next Open
    // goes through the switch branch of PartyUpdate and binds the controls anew.
    if (PartySystemWindowJoinCreateState* joinCreate = m_joinCreateState.Get())
        joinCreate->Close();
    if (PartySystemWindowInPartyState* inParty = m_inPartyState.Get())
        inParty->Close();
    SubscribePartyChanged(false);
}

void PartySystemWindow::OnDestroy() {
    SubscribePartyChanged(false);
}

void PartySystemWindow::Update() {
    if (IsActive())
        PartyUpdate(false);
}

void PartySystemWindow::SubscribePartyChanged(bool subscribe) {
    // Repeated calls with the same value do nothing, so Close followed by OnDestroy unsubscribes
    // once.
    if (subscribe == m_partyChangedSubscribed)
        return;
    if (subscribe)
        PartySystem::PartyChanged.Subscribe(this, &PartySystemWindow::OnPartyChanged);
    else
        PartySystem::PartyChanged.Unsubscribe(this, &PartySystemWindow::OnPartyChanged);
    m_partyChangedSubscribed = subscribe;
}

void PartySystemWindow::OnPartyChanged(const Party* /*party*/, bool /*newParty*/) {
    // The event's arguments are ignored; PartyUpdate reads the party from the system itself.
    PartyUpdate(true);
}

// Handles a switch first, then a forced redraw. When a party appears, the first call closes the
// join panel, fills the party panel and returns; on the next frame neither switch condition holds,
// and without force the call ends there. This keeps the per-frame cost to a few checks.
void PartySystemWindow::PartyUpdate(bool force) {
    const PartySystem* system = PartySystem::Instance();
    if (system == nullptr)
        return;
    PartySystemWindowJoinCreateState* joinCreate = m_joinCreateState.Get();
    PartySystemWindowInPartyState* inParty = m_inPartyState.Get();
    // Read in place: this runs every frame while the window is open.
    const std::optional<Party>& party = system->ActiveParty();
    if (!party && joinCreate != nullptr && !joinCreate->IsOpened()) {
        joinCreate->Refresh();
        if (inParty != nullptr)
            inParty->Close();
        // Refresh has just drawn the panel in full, so a forced call must not go on and draw it a
        // second time.
        return;
    }
    if (party && inParty != nullptr && !inParty->IsOpened()) {
        if (joinCreate != nullptr)
            joinCreate->Close();
        inParty->Refresh(*party);
        return;
    }
    if (!force)
        return;
    if (joinCreate != nullptr && joinCreate->IsOpened())
        joinCreate->Refresh();
    if (party && inParty != nullptr && inParty->IsOpened())
        inParty->Refresh(*party);
}

void PartySystemWindow::Deserialize(platform::JsonReader& reader) {
    Window::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

}  // namespace game
