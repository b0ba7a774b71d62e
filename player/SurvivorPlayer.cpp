#include "player/SurvivorPlayer.h"

#include "platform/log/Debug.h"

namespace game {

SurvivorPlayer* SurvivorPlayer::MainLocalPlayer() {
    return s_mainLocalPlayer.Get();
}

void SurvivorPlayer::SetupPlayer(bool isLocalPlayer, int playerIndex, std::string_view playerName,
                                 std::string_view playerId, int level, float experience,
                                 Teams team) {
    m_isLocalPlayer = isLocalPlayer;
    m_playerLocalIndex = playerIndex;
    m_playerName = playerName;
    m_playerId = playerId;  // unchanged, even when empty
    // TODO: SetLevel clamps the level by the experience table and sets that
    // level's experience; the table and the inventory pool come with the
    // player record's own work.
    m_level = level;
    m_team = team;
    m_experience = experience;
    platform::Debug::Log("setup player");
    // The local flag is not consulted: the device's own player registers
    // first, at index 0.
    if (s_mainPlayerIndex >= playerIndex) {
        s_mainPlayerIndex = playerIndex;
        s_mainLocalPlayer = this;
        m_isMainLocalPlayer = true;
    }
}

void SurvivorPlayer::ChooseNewMainLocalPlayer(SurvivorPlayer* currentMainLocalPlayer,
                                              const std::vector<SurvivorPlayer*>& otherPlayers) {
    std::string currentId;
    if (currentMainLocalPlayer != nullptr) {
        currentMainLocalPlayer->m_isMainLocalPlayer = false;
        currentId = currentMainLocalPlayer->m_playerId;
    }
    s_mainLocalPlayer.Reset();
    s_mainPlayerIndex = INT_MAX;
    for (SurvivorPlayer* player : otherPlayers) {
        if (player != nullptr && player->m_isLocalPlayer && player->m_playerId != currentId) {
            s_mainLocalPlayer = player;
            s_mainPlayerIndex = player->m_playerLocalIndex;
            player->m_isMainLocalPlayer = true;
            return;
        }
    }
}

void SurvivorPlayer::Init() {
    s_mainLocalPlayer.Reset();
}

void SurvivorPlayer::SetPlayerId(std::string_view playerId) {
    m_playerId = playerId.empty() ? std::string(LOCAL_PLAYER_ID) : std::string(playerId);
}

void SurvivorPlayer::OnDestroy() {
    if (s_mainLocalPlayer.Get() == this) {
        s_mainLocalPlayer.Reset();
        s_mainPlayerIndex = INT_MAX;
    }
}

}  // namespace game
