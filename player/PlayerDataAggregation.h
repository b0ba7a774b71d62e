// One squad player as the party screens show it: the player record when the
// player plays on this device or in the match, its squad membership with the
// colour the party gives it, and its last known online status; any of the
// three may be missing, and all must be about the same player.
#pragma once

#include <optional>
#include <string>

#include "online/OnlinePlayerStatusData.h"
#include "online/PartySystem.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"

namespace game {

class SurvivorPlayer;

class PlayerDataAggregation {
public:
    // Null when no player record is attached (or it is gone).
    game::SurvivorPlayer* SurvivorPlayer() const { return m_survivorPlayer.Get(); }
    const std::optional<game::PartyMember>& PartyMember() const { return m_partyMember; }
    const std::optional<game::Party>& Party() const { return m_party; }
    const std::optional<OnlinePlayerStatusData>& PlayerStatus() const { return m_playerStatus; }
    const std::string& PlayerId() const { return m_playerId; }
    const std::string& PlayerName() const { return m_playerName; }
    const std::optional<platform::Color>& PlayerColor() const { return m_playerColor; }

    // Refuses, with an error log, an id other than the one already held.
    void SetPlayerId(const std::string& newId);
    // The record, its id and its name.
    void SetSurvivorPlayer(game::SurvivorPlayer* survivorPlayer);
    // The member and its party, the colour the party gives it, its id and its
    // display name.
    void SetPartyMember(const game::PartyMember& partyMember, const game::Party& party);
    // The status and its id.
    void SetOnlineStatus(const OnlinePlayerStatusData& playerStatus);

    // A player record whose survivor is in the scene is attached.
    bool IsGamePlayer() const;
    // A party and its member are attached.
    bool IsPartyMember() const { return m_party.has_value() && m_partyMember.has_value(); }

private:
    platform::Ref<game::SurvivorPlayer> m_survivorPlayer;
    std::optional<game::PartyMember> m_partyMember;
    std::optional<game::Party> m_party;
    std::optional<OnlinePlayerStatusData> m_playerStatus;
    std::string m_playerId;
    std::string m_playerName;
    std::optional<platform::Color> m_playerColor;
};

}  // namespace game
