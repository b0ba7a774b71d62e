// The session's side of player status presence: publishing this player's
// status text, following the statuses of other players, and turning the
// socket's status presence events into OnPlayerStatusUpdated on the main
// thread.
#include <utility>

#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/log/Debug.h"

namespace game {

using platform::Debug;
using platform::Format;
using platform::GameServerError;

bool NakamaSessionManager::StatusSocketReady() const {
    // SocketClosed is numbered after the connected states but has no socket
    // to speak through.
    const bool connected = m_rtState >= RTState::SocketConnected &&
                           m_rtState != RTState::SocketClosed && m_socket != nullptr;
    if (!connected)
        LogServerNotReadyError();
    return connected;
}

void NakamaSessionManager::UpdatePlayerStatus(bool invisible, const std::string& playerStatus,
                                              DoneCallback callback) {
    if (!StatusSocketReady()) {
        if (callback)
            callback(false);
        return;
    }
    std::optional<std::string> status;
    if (!invisible)
        status = playerStatus;
    m_socket->UpdateStatus(status, [callback = std::move(callback)](const GameServerError& error) {
        if (!error.Ok())
            Debug::LogError(Format("[ERROR] Error updating player status: {0}", error.message));
        if (callback)
            callback(error.Ok());
    });
}

void NakamaSessionManager::FollowPlayerStatus(const std::vector<std::string>& playerIds,
                                              bool follow) {
    if (!StatusSocketReady())
        return;
    auto failed = [follow](const GameServerError& error) {
        Debug::LogError(Format("[ERROR] Error following player status Follow: {0} Error: {1}",
                               follow ? "True" : "False", error.message));
    };
    if (!follow) {
        m_socket->UnfollowUsers(playerIds, [failed](const GameServerError& error) {
            if (!error.Ok())
                failed(error);
        });
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    m_socket->FollowUsers(
        playerIds, [self, failed](const GameServerError& error, const platform::Status& status) {
            if (!error.Ok()) {
                failed(error);
                return;
            }
            NakamaSessionManager* me = self.Get();
            if (me == nullptr)
                return;
            PlayerStatusBufferEntry entry;
            entry.m_joinedPresences = status.presences;
            me->m_playerStatusBuffer.Append(std::move(entry));
        });
}

void NakamaSessionManager::Process(const PlayerStatusBufferEntry& entry) {
    struct Row {
        std::string userId;
        const platform::UserPresence* joined = nullptr;
        const platform::UserPresence* left = nullptr;
    };
    // An event carries a handful of presences: a linear look-up is enough.
    std::vector<Row> rows;
    const std::string ownId = m_session.UserId();
    auto rowOf = [&rows](const std::string& userId) -> Row& {
        for (Row& row : rows) {
            if (row.userId == userId)
                return row;
        }
        rows.push_back(Row{userId});
        return rows.back();
    };
    if (entry.m_joinedPresences) {
        for (const platform::UserPresence& presence : *entry.m_joinedPresences) {
            if (presence.userId == ownId)
                continue;
            Row& row = rowOf(presence.userId);
            row.joined = &presence;
            row.left = nullptr;
        }
    }
    if (entry.m_exitPresences) {
        for (const platform::UserPresence& presence : *entry.m_exitPresences) {
            if (presence.userId == ownId)
                continue;
            rowOf(presence.userId).left = &presence;
        }
    }
    for (const Row& row : rows)
        OnPlayerStatusUpdated.Invoke(row.userId, row.joined, row.left);
}

}  // namespace game
