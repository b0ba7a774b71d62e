/*
 * Gathers what is known of one player from a player record, a party membership and an online
 * status. Each source that is present is stored and its id passed through SetPlayerId, where the
 * first id that isn't empty sticks.
 */
#include "player/PlayerDataAggregation.h"

#include "platform/log/Debug.h"
#include "player/SurvivorPlayer.h"

namespace game {

void PlayerDataAggregation::SetPlayerId(const std::string& newId) {
    // While no id is held, any id is accepted, and repeating the held one is harmless.
    if (!m_playerId.empty() && newId != m_playerId) {
        platform::Debug::LogError("[ERROR] You are assigning the wrong player, New id: " + newId +
                                  " != Current Id: " + m_playerId);
        return;
    }
    m_playerId = newId;
}

void PlayerDataAggregation::SetSurvivorPlayer(game::SurvivorPlayer* survivorPlayer) {
    m_survivorPlayer = survivorPlayer;
    // A null record only detaches the old one; the id and name already held stay.
    if (survivorPlayer == nullptr)
        return;
    SetPlayerId(survivorPlayer->PlayerId());
    m_playerName = survivorPlayer->PlayerName();
}

void PlayerDataAggregation::SetPartyMember(const game::PartyMember& partyMember,
                                           const game::Party& party) {
    m_partyMember = partyMember;
    m_party = party;
    m_playerColor = party.GetColor(partyMember.User().id);
    SetPlayerId(partyMember.User().id);
    m_playerName = partyMember.User().displayName;
}

void PlayerDataAggregation::SetOnlineStatus(const OnlinePlayerStatusData& playerStatus) {
    m_playerStatus = playerStatus;
    SetPlayerId(playerStatus.m_playerId);
}

bool PlayerDataAggregation::IsGamePlayer() const {
    const game::SurvivorPlayer* player = m_survivorPlayer.Get();
    // The reference reads null once the record is destroyed, so both steps are checked.
    return player != nullptr && player->GetSurvivor() != nullptr;
}

}  // namespace game
