/*
 * Merges the match's players and the online squad members into one list of records and hands them
 * to the widget slots in order. Update calls Refresh on each frame of a match, or once after the
 * static dirty flag was set. Refresh builds m_players anew, shows or hides the canvas by whether
 * it is empty, then fills or turns off the slots.
 */
#include "online/PartyMembersUI.h"

#include <algorithm>

#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartyMemberInfo.h"
#include "online/PartySystem.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

REGISTER_COMPONENT(PartyMembersUI);

// The slots keep the order of the configured paths, which decides who is shown first. The canvas
// must be fetched before Toggle, which works on it.
void PartyMembersUI::Awake() {
    m_canvas = GetComponent<platform::Canvas>();
    m_memberInfoSlots.clear();
    for (const std::string& path : m_memberInfoSlotPaths)
        m_memberInfoSlots.emplace_back(
            FindWidgetPart<PartyMemberInfo>(*this, path, "m_memberInfoSlots"));
    Toggle(m_open);
}

void PartyMembersUI::OnEnable() {
    Refresh();
}

PartyMemberInfo* PartyMembersUI::Slot(int index) const {
    return index >= 0 && index < SlotCount() ? m_memberInfoSlots[index].Get() : nullptr;
}

void PartyMembersUI::Update() {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    const bool inMatch = session != nullptr && session->GetRTState() == RTState::InMatch;
    if (!inMatch && !s_setDirty)
        return;
    // Cleared before Refresh, so a SetDirty made during the rebuild still counts for the next
    // frame.
    s_setDirty = false;
    Refresh();
}

// Switches the canvas, not the game object, and writes to it only when the value differs.
void PartyMembersUI::Toggle(bool open) {
    m_open = open;
    if (platform::Canvas* canvas = m_canvas.Get(); canvas != nullptr && canvas->enabled() != open)
        canvas->SetEnabled(open);
}

void PartyMembersUI::Refresh() {
    // The records are emptied even when the checks below return early; the canvas and the slots
    // then keep their last state.
    m_players.clear();
    const GameInitBootstrap* init = GameInitBootstrap::Instance();
    const SurvivorPlayer* mainPlayer = SurvivorPlayer::MainLocalPlayer();
    if (init == nullptr || !init->HasFinished() || mainPlayer == nullptr)
        return;

    // Match players come first and so take the first slots.
    if (const GameController* controller = GameController::Instance()) {
        for (SurvivorPlayer* player : controller->Players()) {
            if (player == nullptr || player == mainPlayer)
                continue;
            // The reference is good until the next emplace_back, which may move the records.
            PlayerDataAggregation& record = m_players.emplace_back();
            record.SetSurvivorPlayer(player);
            OnlinePlayerStatusData status;
            if (OnlinePlayerStatusController::GetPlayerStatus(player->PlayerId(), status))
                record.SetOnlineStatus(status);
        }
    }

    Party party;
    if (PartySystem::GetActiveParty(party)) {
        PartyMember member;
        for (int i = 0; i < party.GetNumberOfMembers(); ++i) {
            if (!party.GetMember(i, member))
                continue;
            const platform::ApiUser& user = member.User();
            // The local player isn't listed, nor are squad members who are offline.
            if (user.id == mainPlayer->PlayerId() || !user.online)
                continue;
            // A squad member already in the match gets the party data added to the same record,
            // not a second entry. With A and B in the match and A and C in the squad, the list is
            // A, B, C, and A carries both kinds of data.
            auto known = std::find_if(m_players.begin(), m_players.end(),
                                      [&user](const PlayerDataAggregation& record) {
                                          return record.PlayerId() == user.id;
                                      });
            if (known != m_players.end()) {
                known->SetPartyMember(member, party);
                continue;
            }
            PlayerDataAggregation& record = m_players.emplace_back();
            record.SetPartyMember(member, party);
            OnlinePlayerStatusData status;
            if (OnlinePlayerStatusController::GetPlayerStatus(user.id, status))
                record.SetOnlineStatus(status);
        }
    }

    Toggle(!m_players.empty());
    // Three records and two slots show the first two; one record and two slots turn the second
    // slot off.
    for (int i = 0; i < SlotCount(); ++i) {
        PartyMemberInfo* slot = Slot(i);
        if (slot == nullptr)
            continue;
        if (i < static_cast<int>(m_players.size()))
            slot->Initialize(m_players[i]);
        else
            slot->ToggleOff();
    }
}

void PartyMembersUI::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_memberInfoSlots", m_memberInfoSlotPaths);
    reader.Optional("m_open", m_open);
}

}  // namespace game
