// The per-frame side of the session: the realtime socket, the system room,
// the five event buffers drained in their fixed order, the heartbeat and the
// server-time offset.
#include "online/NakamaSessionManager.h"

#include <climits>
#include <cmath>
#include <utility>

#include "online/ServerExt.h"
#include "platform/core/Format.h"
#include "platform/core/NetworkReachability.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

namespace game {

using platform::Debug;
using platform::Format;
using platform::GameServerError;
using platform::GameServerErrorKind;

namespace {

constexpr const char* PING_RPC = "ping";
constexpr const char* SERVER_TIME_RPC = "server_time";
// Spacing of socket opening attempts.
constexpr double SOCKET_OPEN_DELAY = 0.5;
constexpr double SOCKET_TIMEOUT_SECONDS = 30.0;

}  // namespace

void NakamaSessionManager::OnReceivedNotification(const platform::ApiNotification& notification) {
    m_notificationBuffer.Append(ApiNotificationCopy(notification));
}

void NakamaSessionManager::OnReceivedChannelMessage(const platform::ChannelMessage& message) {
    m_messageBuffer.Append(message);
}

void NakamaSessionManager::OnReceivedMatchState(const platform::MatchData& matchState) {
    m_rtBuffer.Append(matchState);
}

void NakamaSessionManager::OnReceivedMatchPresence(const platform::MatchPresenceEvent& presence) {
    m_rtPlayerBuffer.Append(presence);
}

void NakamaSessionManager::OnReceivedStatusPresence(const platform::StatusPresenceEvent& presence) {
    PlayerStatusBufferEntry entry;
    entry.m_joinedPresences = presence.joins;
    entry.m_exitPresences = presence.leaves;
    m_playerStatusBuffer.Append(std::move(entry));
}

void NakamaSessionManager::FlushBuffers() {
    if (m_stopProcessingMessages)
        return;
    for (BufferType type : {BufferType::Notification, BufferType::Message, BufferType::RealTime,
                            BufferType::Player, BufferType::Status}) {
        switch (type) {
            case BufferType::Notification:
                m_notificationBuffer.Drain([this](const ApiNotificationCopy& n) {
                    if (m_notificationProcessor)
                        m_notificationProcessor(n);
                    else
                        Process(n);
                });
                break;
            case BufferType::Message:
                m_messageBuffer.Drain([this](const platform::ChannelMessage& m) { Process(m); });
                break;
            case BufferType::RealTime:
                m_rtBuffer.Drain([this](const platform::MatchData& d) {
                    if (m_matchStateProcessor)
                        m_matchStateProcessor(d);
                });
                break;
            case BufferType::Player:
                m_rtPlayerBuffer.Drain([this](const platform::MatchPresenceEvent& p) {
                    if (m_matchPresenceProcessor)
                        m_matchPresenceProcessor(p);
                });
                break;
            case BufferType::Status:
                m_playerStatusBuffer.Drain([this](const PlayerStatusBufferEntry& e) {
                    if (m_statusProcessor)
                        m_statusProcessor(e);
                    else
                        Process(e);
                });
                break;
        }
    }
}

void NakamaSessionManager::Process(const platform::ChannelMessage& message) {
    Debug::Log(Format("<color=cyan>[MESSAGE]: Channel: {0}, Code: {1}</color>\n{2}",
                      message.channelId, message.code, message.content));
    if (m_systemChat && message.channelId == m_systemChat->id) {
        const ServerDictionary content = ServerDictionary::parse(message.content, nullptr, false);
        if (content.is_object()) {
            auto type = content.find("type");
            auto param = content.find("param");
            int64_t ms = 0;
            if (type != content.end() && type->is_string() &&
                type->get<std::string>() == SERVER_MAINTENANCE && param != content.end() &&
                param->is_string() && ServerExt::ParseInt64(param->get<std::string>(), ms)) {
                m_serverMaintenance = ServerExt::ToDateTime(ms);
                m_upcomingMaintenance = true;
            }
        }
    }
    OnMessage.Invoke(message);
}

void NakamaSessionManager::OpenSocket(DoneCallback callback) {
    if (!m_socket) {
        if (callback)
            callback(false);
        return;
    }
    m_rtState = RTState::ConnectingSocket;
    m_nextSocketOpen = UnscaledNow() + SOCKET_OPEN_DELAY;
    platform::Ref<NakamaSessionManager> self = this;
    m_socket->Connect(m_session, true, SOCKET_TIMEOUT_SECONDS,
                      [self, callback = std::move(callback)](const GameServerError& error) {
                          NakamaSessionManager* me = self.Get();
                          if (me == nullptr) {
                              if (callback)
                                  callback(false);
                              return;
                          }
                          if (error.Ok()) {
                              me->m_rtState = RTState::SocketConnected;
                              me->m_nextSocketOpen = me->UnscaledNow() + SOCKET_OPEN_DELAY;
                              Debug::Log("<color=green>Opened Socket</color>");
                              me->SocketOpened(std::move(callback), true);
                              return;
                          }
                          me->m_rtState = RTState::None;
                          if (error.kind == GameServerErrorKind::AlreadyConnected) {
                              me->m_rtState = RTState::SocketConnected;
                              me->m_nextSocketOpen = me->UnscaledNow() + SOCKET_OPEN_DELAY;
                              // A room join that failed on the earlier opening is made up
                              // here, or announced maintenance would never be heard.
                              if (me->m_settings.m_joinSystemChat && !me->m_systemChat) {
                                  me->SocketOpened(std::move(callback), false);
                                  return;
                              }
                              if (callback)
                                  callback(true);
                              return;
                          }
                          me->ProcessStandardErrors(error, "OpenSocket");
                          if (callback)
                              callback(false);
                      });
}

void NakamaSessionManager::SocketOpened(DoneCallback callback, bool sendDeviceId) {
    auto report = [](NakamaSessionManager* me, const DoneCallback& done, bool send) {
        if (done)
            done(me->m_socket && me->m_socket->IsConnected());
        if (send)
            me->SendDeviceId();
    };
    if (!m_settings.m_joinSystemChat) {
        report(this, callback, sendDeviceId);
        return;
    }
    Debug::Log("<color=green>Joined System Chat</color>");
    platform::Ref<NakamaSessionManager> self = this;
    m_socket->JoinChat(SYSTEM_CHAT_ROOM, platform::ChannelType::Room, false, true,
                       [self, report, sendDeviceId, callback = std::move(callback)](
                           const GameServerError& error, const platform::Channel& channel) {
                           NakamaSessionManager* me = self.Get();
                           if (me == nullptr) {
                               if (callback)
                                   callback(false);
                               return;
                           }
                           if (!error.Ok()) {
                               me->m_rtState = RTState::None;
                               me->ProcessStandardErrors(error, "OpenSocket");
                               if (callback)
                                   callback(false);
                               return;
                           }
                           me->m_systemChat = channel;
                           report(me, callback, sendDeviceId);
                       });
}

void NakamaSessionManager::CloseSocket(DoneCallback callback) {
    // Also when the socket had not opened yet: the notifications listed at
    // the last sign-in were for a connection that is over now.
    NotificationsOutOfDate();
    if (!m_socket || m_rtState == RTState::ClosingSocket) {
        if (callback)
            callback(true);
        return;
    }
    m_rtState = RTState::ClosingSocket;
    platform::Ref<NakamaSessionManager> self = this;
    // The steps run one after the other; a failed one is logged and skipped.
    auto finish = [self, callback = std::move(callback)] {
        NakamaSessionManager* me = self.Get();
        // A sign-in or opening meanwhile owns the state now.
        if (me != nullptr && me->m_rtState == RTState::ClosingSocket) {
            me->m_rtState = RTState::SocketClosed;
            me->m_nextSocketOpen = me->UnscaledNow() + SOCKET_OPEN_DELAY;
            me->m_playerStatusBuffer.Clear();
        }
        if (callback)
            callback(true);
    };
    auto close = [self, finish] {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr || !me->m_socket ||
            (!me->m_socket->IsConnected() && !me->m_socket->IsConnecting())) {
            finish();
            return;
        }
        me->m_socket->Close([finish](const GameServerError& error) {
            if (!error.Ok())
                Debug::Log(Format("[FAILED]: {0}", error.message));
            Debug::Log("<color=green>Closed Socket</color>");
            finish();
        });
    };
    auto leaveChat = [self, close] {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr) {
            close();
            return;
        }
        if (me->m_systemChat && me->m_socket && me->m_socket->IsConnected()) {
            const std::string room = me->m_systemChat->id;
            me->m_socket->LeaveChat(room, [self, close](const GameServerError& error) {
                if (!error.Ok())
                    Debug::Log(Format("[FAILED]: {0}", error.message));
                else
                    Debug::Log("<color=green>Left System Chat</color>");
                if (NakamaSessionManager* me = self.Get())
                    me->m_systemChat.reset();
                close();
            });
            return;
        }
        me->m_systemChat.reset();
        close();
    };
    auto stopMatchmaking = [self, leaveChat] {
        if (NakamaSessionManager* me = self.Get())
            me->StopMatchmaking(leaveChat);
        else
            leaveChat();
    };
    PlayerGoesToBackground(true);
    if (m_match) {
        if (!m_invitedPlayers.empty()) {
            RevokeMatchInvites(m_invitedPlayers, nullptr);
            m_invitedPlayers.clear();
        }
        const std::string matchId = m_match->matchId;
        m_match.reset();
        m_matchMissionConfig64.clear();
        m_socket->LeaveMatch(matchId, [stopMatchmaking](const GameServerError& error) {
            if (error.Ok())
                Debug::Log("<color=green>Left Match</color>");
            else
                Debug::Log(Format("[FAILED]: {0}", error.message));
            stopMatchmaking();
        });
        return;
    }
    stopMatchmaking();
}

void NakamaSessionManager::Ping() {
    RoundTrip(PING_RPC, false);
}

void NakamaSessionManager::GetServerTime() {
    RoundTrip(SERVER_TIME_RPC, true);
}

void NakamaSessionManager::RoundTrip(const char* procedure, bool readServerTime) {
    m_nextPing = UnscaledNow() + PING_DELTA_TIME;
    const platform::DateTime sent = platform::Clock::UtcNow();
    platform::Ref<NakamaSessionManager> self = this;
    RPC(procedure, {}, true,
        [self, sent, readServerTime](bool success, const ServerDictionary& reply) {
            NakamaSessionManager* me = self.Get();
            if (me == nullptr || !success)
                return;
            const platform::DateTime received = platform::Clock::UtcNow();
            const double roundTrip = std::nearbyint((received - sent).TotalMilliseconds());
            me->m_ping = static_cast<int>(std::clamp(roundTrip, 0.0, static_cast<double>(INT_MAX)));
            if (!readServerTime)
                return;
            auto serverTime = reply.find("server_time");
            if (serverTime == reply.end() || !serverTime->is_string()) {
                Debug::LogError("[ERROR] server_time: the reply holds no server time text");
                return;
            }
            int64_t serverMs = 0;
            // Outside the dates the clock can show, the offset would be meaningless.
            if (!ServerExt::ParseInt64(serverTime->get<std::string>(), serverMs) || serverMs < 0 ||
                serverMs > ServerExt::ToEpoch(platform::DateTime::MaxValue()))
                return;
            s_serverTimeOffsetMilliseconds =
                serverMs + me->m_ping / 2 - ServerExt::ToEpoch(received);
            me->m_hasServerTime = true;
        });
}

void NakamaSessionManager::Heartbeat() {
    const double now = UnscaledNow();
    switch (m_state) {
        case SessionState::ServerRestarting:
            return;
        case SessionState::Waiting:
            if (now <= m_nextConnectionAttempt)
                break;
            if (platform::Network::internetReachability() ==
                platform::NetworkReachability::NotReachable) {
                if (!m_retryWaitsForNetwork)
                    Debug::LogVerbose(
                        "The device has no network: the next sign-in waits until it has one");
                m_retryWaitsForNetwork = true;
                break;
            }
            Authenticate(false);
            break;
        case SessionState::Connected:
        case SessionState::Ready:
            if (m_session.IsValid() && (!IsSessionValid(&m_session) || m_tokenIsInvalid)) {
                Debug::Log("<color=green>Session Expired! Reconnecting... </color>");
                Authenticate(false);
            }
            if (m_settings.m_autoPing && now > m_nextPing)
                Ping();
            if (m_upcomingMaintenance) {
                const platform::TimeSpan left = ServerMaintenance();
                if (left <= platform::TimeSpan::Zero() && m_rtState != RTState::ClosingSocket &&
                    m_rtState != RTState::SocketClosed)
                    CloseSocket(nullptr);
                if (left < -ESTIMATED_DOWNTIME) {
                    m_tokenIsInvalid = true;
                    m_upcomingMaintenance = false;
                    Reconnect();
                }
            }
            break;
        case SessionState::Maintenance:
            if (platform::Clock::UtcNow() >= m_maintanence)
                m_state = SessionState::Ready;
            if (m_rtState == RTState::InMatch || m_rtState == RTState::Matchmaking) {
                Debug::Log(
                    "<color=cyan>Your account is now under maintenance! Ending the current "
                    "match</color>");
                LeaveMatch(nullptr);
            }
            break;
        default:
            break;
    }

    if (m_roundTripAfterSignIn >= 0.0 && now >= m_roundTripAfterSignIn) {
        m_roundTripAfterSignIn = -1.0;
        if (m_settings.m_getServerTime)
            GetServerTime();
        else if (m_settings.m_autoPing)
            Ping();
    }

    const bool socketUsable = m_socket && (m_socket->IsConnected() || m_socket->IsConnecting());
    if (!socketUsable && m_rtState != RTState::ClosingSocket &&
        m_rtState != RTState::ConnectingSocket && m_rtState != RTState::SocketClosed)
        m_rtState = RTState::None;

    if (m_settings.m_openSocket && m_rtState == RTState::None && now > m_nextSocketOpen &&
        (m_state == SessionState::Maintenance || m_state == SessionState::Ready))
        OpenSocket(nullptr);

    if (m_rtState != m_lastRTState || m_isHost != m_wasHost) {
        const RTState previous = m_lastRTState;
        // Remembered first, so a handler that runs a heartbeat reports nothing twice.
        m_lastRTState = m_rtState;
        m_wasHost = m_isHost;
        if (m_rtState != RTState::InMatch)
            m_matchTickRate = 0;
        OnRTStateChanged.Invoke(m_rtState, previous);
    }
}

}  // namespace game
