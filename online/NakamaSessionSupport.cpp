// The support session: the admin tools sign this device in as a player they
// look after, with the player's account held in maintenance on the server
// meanwhile, and the support procedures that need no support session
// (notifications, rewards, random users, any user's save, system messages).
// The support token is the server's: it answers the hold with it, and the
// calls made while signed in as the player carry it back.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/NakamaSessionManager.h"
#include "online/ServerExt.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/time/Clock.h"

namespace game {

using platform::Debug;
using platform::Format;
using platform::GameServerError;

namespace {

constexpr const char* GET_LOGIN_DETAILS_RPC = "get_login_details";
constexpr const char* SET_MAINTENANCE_MODE_RPC = "set_maintenance_mode";
constexpr const char* REMOVE_MY_QUARANTINE_RPC = "remove_my_quarantine";
constexpr const char* RESET_TO_CLEAN_SAVE_RPC = "reset_to_clean_save";
constexpr const char* SEND_NOTIFICATION_RPC = "send_notification";
constexpr const char* SEND_REWARD_RPC = "send_reward";
constexpr const char* GET_RANDOM_USERS_RPC = "get_random_users";
constexpr const char* LOAD_GAME_FOR_USER_RPC = "load_game_for_user";

// The text of a reply's key, or empty when it holds none.
std::string SupportReplyText(const ServerDictionary& reply, const char* key) {
    if (!reply.is_object())
        return {};
    auto it = reply.find(key);
    return it != reply.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Calls back the procedure's success, when there is a callback.
NakamaSessionManager::RpcCallback SupportSuccessOnly(NakamaSessionManager::DoneCallback callback) {
    return [callback = std::move(callback)](bool success, const ServerDictionary&) {
        if (callback)
            callback(success);
    };
}

}  // namespace

std::string NakamaSessionManager::GenerateAdminToken() {
    std::string digits = platform::Guid::NewGuid().ToString("N");
    return digits.substr(0, 6);
}

void NakamaSessionManager::StartAdminSession(const std::string& targetPlayerId) {
    const bool targetActive = m_isAdminSession && !m_uniqueIdForAdminSession.empty();
    m_playerIdForAdminSession = targetPlayerId;
    m_tokenForAdminSession.clear();
    // The token of a target still held is the only one its release is taken
    // with; the hold of the new target brings a token of its own.
    if (!targetActive)
        m_adminToken = GenerateAdminToken();
    CloseSocket(nullptr);

    if (!IsDataReady()) {
        m_isAdminSession = false;
        m_uniqueIdForAdminSession.clear();
        OnServerReady.Subscribe(this, &NakamaSessionManager::OnAdminLoggedIn);
        Authenticate(true);
        return;
    }
    if (targetActive) {
        platform::Ref<NakamaSessionManager> self = this;
        EndAdminSession([self, targetPlayerId](bool) {
            NakamaSessionManager* me = self.Get();
            if (me == nullptr)
                return;
            me->m_isAdminSession = false;
            me->m_uniqueIdForAdminSession.clear();
            // Only the device's own (administrator's) account may resolve and
            // hold a target, so the restart signs in as it again first.
            me->m_session = {};
            me->StartAdminSession(targetPlayerId);
        });
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    GetLoginDetails(targetPlayerId,
                    [self, targetPlayerId](bool success, const std::string& uniqueId) {
                        NakamaSessionManager* me = self.Get();
                        if (me == nullptr)
                            return;
                        me->m_uniqueIdForAdminSession = success ? uniqueId : std::string();
                        me->m_isAdminSession = success;
                        if (!success) {
                            me->AuthenticationFinished(false);
                            return;
                        }
                        me->SetMaintenanceMode(targetPlayerId, true, [self](bool held) {
                            NakamaSessionManager* again = self.Get();
                            if (again == nullptr)
                                return;
                            if (!held) {
                                again->AuthenticationFinished(false);
                                return;
                            }
                            again->Authenticate(false);
                        });
                    });
}

void NakamaSessionManager::OnAdminLoggedIn() {
    OnServerReady.Unsubscribe(this, &NakamaSessionManager::OnAdminLoggedIn);
    StartAdminSession(m_playerIdForAdminSession);
}

void NakamaSessionManager::GetLoginDetails(const std::string& targetPlayerId,
                                           LoginDetailsCallback callback) {
    RPC(GET_LOGIN_DETAILS_RPC, targetPlayerId, true,
        [callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            const std::string data = SupportReplyText(reply, "data");
            bool resolved = success && data.find(TARVEL_ID) != std::string::npos;
            if (success && !data.empty() && !resolved)
                Debug::LogError(
                    Format("This account does not have the correct username format: {0}", data));
            if (callback)
                callback(resolved, data);
        });
}

void NakamaSessionManager::SetMaintenanceMode(const std::string& targetPlayerId, bool state,
                                              DoneCallback callback) {
    nlohmann::ordered_json payload;
    payload["user_id"] = targetPlayerId;
    payload["state"] = state;
    payload["token"] = m_adminToken;
    platform::Ref<NakamaSessionManager> self = this;
    RPC(SET_MAINTENANCE_MODE_RPC, payload.dump(), true,
        [self, targetPlayerId, state, callback = std::move(callback)](
            bool success, const ServerDictionary& reply) {
            NakamaSessionManager* me = self.Get();
            if (me != nullptr && success) {
                // A hold answers the token that opens the support calls.
                if (state) {
                    const std::string token = SupportReplyText(reply, "token");
                    if (!token.empty())
                        me->m_adminToken = token;
                } else if (targetPlayerId == me->m_session.UserId()) {
                    me->m_state = SessionState::Ready;
                }
            }
            if (callback)
                callback(success);
        });
}

void NakamaSessionManager::AuthenticateWithAdminSession(const std::string& uniqueId) {
    if (!m_client) {
        AuthenticationFinished(false);
        return;
    }
    const uint64_t generation = m_signInGeneration;
    platform::Ref<NakamaSessionManager> self = this;
    m_client->AuthenticateCustom(
        GetLoginId(uniqueId), uniqueId, true,
        [self, generation, uniqueId](const GameServerError& error,
                                     const platform::GameSession& session) {
            NakamaSessionManager* me = self.Get();
            if (me == nullptr ||
                (generation != me->m_signInGeneration && me->m_state != SessionState::Disconnected))
                return;
            if (!error.Ok()) {
                me->ProcessStandardErrors(error, "AuthenticateWithAdminSession");
                // Whatever the error, the sign-in ends and retries on the
                // schedule, as the device's own sign-in does: a refusal
                // would otherwise leave the session authenticating for good.
                if (me->m_state == SessionState::Authenticating ||
                    me->m_state == SessionState::Disconnected)
                    me->AuthenticationFinished(false);
                return;
            }
            me->m_session = session;
            me->m_sessionType = SessionType::UniqueId;
            const bool valid = IsSessionValid(&me->m_session);
            if (valid) {
                Debug::Log(Format("<color=green>Authenticated as Admin using Username: {0}</color>",
                                  uniqueId));
                me->m_tokenForAdminSession = session.AuthToken();
            }
            me->AuthenticationFinished(valid);
        });
}

void NakamaSessionManager::EndAdminSession(DoneCallback callback) {
    if (!m_isAdminSession || m_uniqueIdForAdminSession.empty() || !m_session.IsValid()) {
        if (callback)
            callback(true);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    SetMaintenanceMode(m_session.UserId(), false,
                       [self, callback = std::move(callback)](bool success) {
                           if (NakamaSessionManager* me = self.Get(); me != nullptr && success) {
                               me->m_adminToken.clear();
                               Debug::Log("<color=green>Ended Admin Session</color>");
                           }
                           if (callback)
                               callback(success);
                       });
}

void NakamaSessionManager::RemoveQuarantine(DoneCallback callback) {
    if (!m_account.m_quarantine) {
        if (callback)
            callback(true);
        return;
    }
    nlohmann::ordered_json payload;
    payload["token"] = m_adminToken;
    platform::Ref<NakamaSessionManager> self = this;
    RPC(REMOVE_MY_QUARANTINE_RPC, payload.dump(), true,
        [self, callback = std::move(callback)](bool success, const ServerDictionary&) {
            if (callback)
                callback(success);
            if (NakamaSessionManager* me = self.Get(); me != nullptr && success)
                me->m_account.m_quarantine = false;
        });
}

void NakamaSessionManager::ResetToCleanSave(const std::string& targetPlayerId,
                                            DoneCallback callback) {
    nlohmann::ordered_json payload;
    payload["target_id"] = targetPlayerId.empty() ? m_session.UserId() : targetPlayerId;
    payload["token"] = m_adminToken;
    RPC(RESET_TO_CLEAN_SAVE_RPC, payload.dump(), false, SupportSuccessOnly(std::move(callback)));
}

void NakamaSessionManager::SendNotification(const std::string& targetPlayerId,
                                            const std::string& subject, int code,
                                            const ServerDictionary& content, bool isPersistent,
                                            DoneCallback callback) {
    nlohmann::ordered_json payload;
    payload["target_id"] = targetPlayerId;
    payload["subject"] = subject;
    payload["code"] = code;
    payload["is_persistent"] = isPersistent;
    payload["content"] = content;
    RPC(SEND_NOTIFICATION_RPC, payload.dump(), false, SupportSuccessOnly(std::move(callback)));
}

void NakamaSessionManager::SendReward(const std::string& targetPlayerId,
                                      const ServerDictionary& value, DoneCallback callback) {
    nlohmann::ordered_json payload;
    payload["target_id"] = targetPlayerId;
    payload["value"] = value;
    RPC(SEND_REWARD_RPC, payload.dump(), false, SupportSuccessOnly(std::move(callback)));
}

void NakamaSessionManager::SendSystemMessage(const std::string& messageKey, const std::string& type,
                                             const std::string& param, DoneCallback callback) {
    if (!m_socket || !m_socket->IsConnected() || !m_systemChat) {
        if (callback)
            callback(false);
        return;
    }
    if (!m_account.m_isAdmin) {
        Debug::LogError("[ERROR] ADMIN_ONLY");
        if (callback)
            callback(false);
        return;
    }
    nlohmann::ordered_json content;
    content["messageKey"] = messageKey;
    content["type"] = type;
    content["param"] = param;
    platform::Ref<NakamaSessionManager> self = this;
    m_socket->WriteChatMessage(
        m_systemChat->id, content.dump(),
        [self, callback = std::move(callback)](const GameServerError& error,
                                               const platform::ChannelMessageAck&) {
            NakamaSessionManager* me = self.Get();
            if (!error.Ok() && me != nullptr && !me->m_shuttingDown)
                me->ProcessStandardErrors(error, "SendSystemMessage");
            if (callback)
                callback(error.Ok() && me != nullptr);
        });
}

void NakamaSessionManager::SendServerMaintenanceMessage(double minutes, DoneCallback callback) {
    const platform::DateTime at = platform::Clock::UtcNow().AddMilliseconds(minutes * 60'000.0);
    SendSystemMessage(SERVER_MAINTENANCE_MESSAGE, SERVER_MAINTENANCE,
                      std::to_string(ServerExt::ToEpoch(at)), std::move(callback));
}

void NakamaSessionManager::GetRandomUsers(int count, UserIdsCallback callback) {
    RPC(GET_RANDOM_USERS_RPC, std::to_string(count), false,
        [callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            std::vector<std::string> ids;
            bool ok = false;
            if (success && reply.is_object()) {
                auto it = reply.find("ids");
                if (it != reply.end() && it->is_array()) {
                    ok = true;
                    for (const auto& id : *it) {
                        if (id.is_string())
                            ids.push_back(id.get<std::string>());
                    }
                }
            }
            if (!ok)
                ids.clear();
            if (callback)
                callback(ok, ids);
        });
}

void NakamaSessionManager::GetSaveGameForUser(const std::string& userId, LoadReply callback) {
    RPC(LOAD_GAME_FOR_USER_RPC, userId, false,
        [callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            const std::string base64 = SupportReplyText(reply, "base64");
            if (callback)
                callback(success && !base64.empty(), base64);
        });
}

}  // namespace game
