/*
 * Fills one squad-list widget from a copied player record. Initialize stores the record and calls
 * Refresh, which picks one of four states: outside a match, alive, dying or dead. Each state
 * remembers whether it is open, and UpdateBars reads that flag on each frame to decide which
 * slider to move. Changing from one state to another takes a Refresh, as Update moves the bars
 * alone.
 */
#include "online/PartyMemberInfo.h"

#include <algorithm>

#include "camera_hud/HudWrites.h"
#include "camera_hud/PlayerLocationUI.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartySystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/PlayerDamageTarget.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/windows/WindowDirectory.h"

namespace game {

REGISTER_COMPONENT(PartyMemberInfo);

void PartyMemberInfoState::Toggle(bool open) {
    m_isOpen = open;
    hud::SetActive(m_parent.Get(), open);
}

namespace {

// The damage target of the player's survivor in the scene; null without one.
const PlayerDamageTarget* MemberDamageTarget(const PlayerDataAggregation& data) {
    // Each link may be missing: a squad member outside the scene has no survivor player, and a
    // player may have no survivor. The callers must accept null.
    const SurvivorPlayer* player = data.SurvivorPlayer();
    const Survivor* survivor = player != nullptr ? player->GetSurvivor() : nullptr;
    return survivor != nullptr ? survivor->GetComponent<PlayerDamageTarget>() : nullptr;
}

// The member's party colour; white when none was given.
platform::Color PartyMemberInfoColor(const PlayerDataAggregation& data) {
    return data.PlayerColor().value_or(platform::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

}  // namespace

void PartyMemberInfo::Awake() {
    ForEachPart(PartResolver(*this));
    // A button found through its path wins; the widget's own button is looked up when that path
    // gave nothing.
    if (m_memberInfoButton.Get() == nullptr)
        m_memberInfoButton.Set(GetComponent<VantorButton>());
}

void PartyMemberInfo::OnEnable() {
    BindButton(true);
}

void PartyMemberInfo::OnDisable() {
    BindButton(false);
}

// Drops the old subscription before adding a new one, so repeated binding never leaves two
// handlers for one click. m_boundButton remembers the button subscribed to, which is the one to
// release even if m_memberInfoButton has changed since.
void PartyMemberInfo::BindButton(bool bind) {
    if (VantorButton* bound = m_boundButton.Get())
        bound->OnClickEvent.Unsubscribe(this, &PartyMemberInfo::OnMemberInfoClicked);
    m_boundButton.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_memberInfoButton.Get()) {
        button->OnClickEvent.Subscribe(this, &PartyMemberInfo::OnMemberInfoClicked);
        m_boundButton = button;
    }
}

void PartyMemberInfo::OnMemberInfoClicked(platform::GameObject* /*source*/) {
    Window* window = nullptr;
    WindowDirectory::OpenPartySystemWindow(window);
}

void PartyMemberInfo::Initialize(const PlayerDataAggregation& playerDataAggregation) {
    m_playerDataAggregation = playerDataAggregation;
    // Activation must precede Refresh, which may hide the widget again through ToggleOff; the
    // other order would show a player who should be hidden.
    hud::SetActive(gameObject(), true);
    Refresh();
}

void PartyMemberInfo::ToggleOff() {
    CloseAllStates();
    hud::SetActive(gameObject(), false);
}

void PartyMemberInfo::CloseAllStates() {
    m_outsideMatchState.Toggle(false);
    m_aliveState.Toggle(false);
    m_dyingState.Toggle(false);
    m_deadState.Toggle(false);
}

void PartyMemberInfo::ToggleName(bool show) {
    const PlayerDataAggregation& data = m_playerDataAggregation;
    hud::SetActive(m_playerName.Get(), show);
    if (show)
        hud::SetText(m_playerName.Get(), data.PlayerName());
    // A match player outside the squad gets a name but no colour image.
    const bool colored = show && data.IsPartyMember();
    hud::SetActive(m_playerPartyColor.Get(), colored);
    if (colored)
        hud::SetColor(m_playerPartyColor.Get(), PartyMemberInfoColor(data));
}

// A squad member without a survivor in the scene takes the outside-match branch, a stranger
// without one hides the widget, and a game player is shown by death state.
void PartyMemberInfo::Refresh() {
    const PlayerDataAggregation& data = m_playerDataAggregation;
    if (!data.IsGamePlayer()) {
        if (!data.IsPartyMember()) {
            ToggleOff();
            return;
        }
        CloseAllStates();
        ToggleName(true);
        // ToggleName has just shown the colour image for this squad member; here the band carries
        // the colour instead, so the image goes off again.
        hud::SetActive(m_playerPartyColor.Get(), false);
        m_outsideMatchState.Toggle(true);
        PlayerLocationUI* location = m_outsideMatchState.m_playerLocationUI.Get();
        platform::Image* band = m_outsideMatchState.m_colorProlongation.Get();
        if (const std::optional<OnlinePlayerStatusData>& status = data.PlayerStatus()) {
            if (location != nullptr)
                location->SetLocation(status->GamePlace(), status->CurrentMissionId());
            hud::SetActive(band, true);
            hud::SetColor(band, PartyMemberInfoColor(data));
        } else {
            // Without a status there is no place to show, so both the band and the location are
            // hidden.
            hud::SetActive(band, false);
            if (location != nullptr)
                location->Toggle(false);
        }
        return;
    }
    // A player whose damage target isn't there yet counts as alive.
    const PlayerDamageTarget* target = MemberDamageTarget(data);
    const auto state =
        target != nullptr ? target->State() : PlayerDamageTarget::PlayerDeathStates::Alive;
    switch (state) {
        case PlayerDamageTarget::PlayerDeathStates::Alive:
            m_outsideMatchState.Toggle(false);
            m_dyingState.Toggle(false);
            m_deadState.Toggle(false);
            ToggleName(true);
            m_aliveState.Toggle(true);
            break;
        case PlayerDamageTarget::PlayerDeathStates::Dying:
            m_outsideMatchState.Toggle(false);
            m_aliveState.Toggle(false);
            m_deadState.Toggle(false);
            ToggleName(true);
            m_dyingState.Toggle(true);
            break;
        case PlayerDamageTarget::PlayerDeathStates::FinalDeath:
            m_outsideMatchState.Toggle(false);
            m_aliveState.Toggle(false);
            m_dyingState.Toggle(false);
            // The dead state has its own name text, so the common name and colour are hidden.
            ToggleName(false);
            m_deadState.Toggle(true);
            hud::SetText(m_deadState.m_playerNameDeadStyle.Get(), data.PlayerName());
            break;
    }
    // Sets the newly opened bar at once, not on the next Update.
    UpdateBars();
}

void PartyMemberInfo::Update() {
    UpdateBars();
}

void PartyMemberInfo::UpdateBars() {
    // Without a target the sliders keep their last values.
    const PlayerDamageTarget* target = MemberDamageTarget(m_playerDataAggregation);
    if (target == nullptr)
        return;
    // The health fraction is passed on as it comes, while the dying time is clamped: 1.2 shows as
    // 1 and -0.1 as 0.
    if (m_aliveState.IsOpen())
        hud::SetValue(m_aliveState.m_healthBar.Get(), target->GetHealthProgress());
    else if (m_dyingState.IsOpen())
        hud::SetValue(m_dyingState.m_timeToDie.Get(),
                      std::clamp(target->DyingTimeLeftNormalized(), 0.0f, 1.0f));
}

void PartyMemberInfo::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
