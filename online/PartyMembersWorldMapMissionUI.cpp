/*
 * Shows on a mission marker which squad members are in that mission. Initialize binds the mission;
 * from Start to OnDestroy, party and status events call Refresh, which asks again for the active
 * party and its members in the mission. The event arguments aren't used, so each refresh starts
 * from the current state.
 */
#include "online/PartyMembersWorldMapMissionUI.h"

#include "camera_hud/HudWrites.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartySystem.h"
#include "platform/core/Format.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorUtils.h"
#include "world_map/MissionConfig.h"

namespace game {

REGISTER_COMPONENT(PartyMembersWorldMapMissionUI);

namespace {

// Room for a full squad's other members.
constexpr size_t kMissionMarkerMembersCapacity = 5;

}  // namespace

void PartyMembersWorldMapMissionUI::Awake() {
    ForEachPart(PartResolver(*this));
    // The vector is a member so that its storage is reused from one refresh to the next.
    m_partyMembersInMission.reserve(kMissionMarkerMembersCapacity);
}

void PartyMembersWorldMapMissionUI::Start() {
    Subscribe(true);
}

void PartyMembersWorldMapMissionUI::OnDestroy() {
    Subscribe(false);
}

// m_subscribed makes repeated calls harmless: a second true adds no second listener, and OnDestroy
// on a widget that never started does nothing.
void PartyMembersWorldMapMissionUI::Subscribe(bool subscribe) {
    if (subscribe == m_subscribed)
        return;
    m_subscribed = subscribe;
    if (subscribe) {
        PartySystem::PartyChanged.Subscribe(this, &PartyMembersWorldMapMissionUI::OnPartyChanged);
        OnlinePlayerStatusController::PlayerStatusChanged.Subscribe(
            this, &PartyMembersWorldMapMissionUI::OnPlayerStatusChanged);
    } else {
        PartySystem::PartyChanged.Unsubscribe(this, &PartyMembersWorldMapMissionUI::OnPartyChanged);
        OnlinePlayerStatusController::PlayerStatusChanged.Unsubscribe(
            this, &PartyMembersWorldMapMissionUI::OnPlayerStatusChanged);
    }
}

void PartyMembersWorldMapMissionUI::OnPartyChanged(const Party* /*party*/, bool /*newParty*/) {
    Refresh();
}

void PartyMembersWorldMapMissionUI::OnPlayerStatusChanged(const OnlinePlayerStatusData& /*status*/,
                                                          bool /*playerExit*/) {
    Refresh();
}

void PartyMembersWorldMapMissionUI::Initialize(const MissionConfig* missionConfig) {
    // The marker may bind before this widget woke.
    ForEachPart(PartResolver(*this));
    // Must be set before Refresh, which returns at once without a mission.
    m_missionConfig = missionConfig;
    Refresh();
}

void PartyMembersWorldMapMissionUI::Refresh() {
    if (m_missionConfig == nullptr)
        return;
    // A local copy of the party, needed again below to look up the member's colour.
    Party party;
    const int count = PartySystem::GetActiveParty(party)
                          ? SurvivorUtils::GetPartyMembersInMission(m_missionConfig, &party, false,
                                                                    m_partyMembersInMission)
                          : 0;
    // With nobody in the mission the parent is hidden and the parts below it keep their old
    // content.
    hud::SetActive(m_visualParent.Get(), count > 0);
    if (count <= 0)
        return;
    // The two states exclude each other: one member shows the name state, two or more the quantity
    // state.
    hud::SetActive(m_onePlayerState.Get(), count == 1);
    hud::SetActive(m_morePlayersState.Get(), count > 1);
    if (count == 1) {
        const platform::ApiUser& user = m_partyMembersInMission.front().user;
        hud::SetText(m_playerName.Get(), user.displayName);
        // The colour follows the member's place in the whole squad, not in this mission's list.
        hud::SetColor(m_playerColor.Get(), party.GetColor(user.id));
    } else {
        // The number is the full count of members found: three give "+3", not one name and "+2".
        hud::SetText(m_playersQuantityLabel.Get(), platform::Format("+{0}", count));
    }
}

void PartyMembersWorldMapMissionUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

}  // namespace game
