// The game server's realtime socket (WebSocket, JSON envelopes): matches,
// match data, matchmaker, status, chat, notifications, ping and procedure
// calls. Frames arrive on the client's network thread and are only queued;
// replies and events are raised on the main thread by the client's
// DispatchCallbacks. Made by GameServerClient::CreateSocket.
// While the device's network is not reachable (platform::Network) nothing is
// sent: a connection fails as NetworkUnreachable ("Network is unreachable"),
// an open one is lost (OnClosed) at the next dispatch or send, and requests
// fail as on a closed socket.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/gameserver/GameSession.h"

namespace platform {

class GameServerSocket {
public:
    struct Core;
    // Made only by the client, which owns the network thread.
    explicit GameServerSocket(std::shared_ptr<Core> core);
    // A socket without a connection or a network thread that acts as a
    // connected one: each text handed to `receive` is read at once as a frame
    // that arrived (its events, errors and replies raised on the spot), and
    // requests wait for such a frame, as nothing is sent. For feeding the
    // envelope reader bytes no server would send; it never connects, closes
    // or times out.
    static std::unique_ptr<GameServerSocket> Unconnected(
        std::function<void(const std::string&)>& receive);
    // Closes the connection; callbacks not yet run are dropped.
    ~GameServerSocket();
    GameServerSocket(const GameServerSocket&) = delete;
    GameServerSocket& operator=(const GameServerSocket&) = delete;

    // Connects with the session's token. A socket that is connecting or
    // connected answers AlreadyConnected ("Socket is already connected").
    void Connect(const GameSession& session, bool appearOnline, double timeoutSeconds,
                 GameServerDone callback);
    // Always succeeds; pending requests fail as closed.
    void Close(GameServerDone callback);
    bool IsConnected() const;
    bool IsConnecting() const;

    // Requests: each callback runs once, with the reply, the server's error
    // envelope, a time-out or the socket's closing.
    void CreateMatch(const std::string& name, GameServerCallback<Match> callback);
    void JoinMatch(const std::string& matchId, const std::map<std::string, std::string>& metadata,
                   GameServerCallback<Match> callback);
    void JoinMatchByToken(const std::string& token, GameServerCallback<Match> callback);
    void LeaveMatch(const std::string& matchId, GameServerDone callback);
    // No reply; false when the socket is not connected. Empty presences send
    // to the whole match.
    bool SendMatchData(const std::string& matchId, int64_t opCode, std::span<const uint8_t> data,
                       const std::vector<UserPresence>& presences = {}, bool reliable = true);

    void AddMatchmaker(const std::string& query, int minCount, int maxCount,
                       const std::map<std::string, std::string>& stringProperties,
                       const std::map<std::string, double>& numericProperties,
                       GameServerCallback<MatchmakerTicket> callback);
    void RemoveMatchmaker(const std::string& ticket, GameServerDone callback);

    // No status appears offline.
    void UpdateStatus(const std::optional<std::string>& status, GameServerDone callback);
    void FollowUsers(const std::vector<std::string>& userIds, GameServerCallback<Status> callback);
    void UnfollowUsers(const std::vector<std::string>& userIds, GameServerDone callback);

    void JoinChat(const std::string& target, ChannelType type, bool persistence, bool hidden,
                  GameServerCallback<Channel> callback);
    void LeaveChat(const std::string& channelId, GameServerDone callback);
    // content: JSON object text.
    void WriteChatMessage(const std::string& channelId, const std::string& content,
                          GameServerCallback<ChannelMessageAck> callback);

    void Rpc(const std::string& id, const std::string& payload,
             GameServerCallback<RpcResult> callback);
    void Ping(GameServerDone callback);

    // Main-thread events. OnClosed follows every end of a connection, asked
    // for or not; OnError reports frames that could not be read and server
    // errors that answer no request.
    Event<const GameServerError&> OnClosed;
    Event<const GameServerError&> OnError;
    Event<const ApiNotification&> OnNotification;
    Event<const ChannelMessage&> OnChannelMessage;
    Event<const MatchData&> OnMatchData;
    Event<const MatchPresenceEvent&> OnMatchPresence;
    Event<const MatchmakerMatched&> OnMatchmakerMatched;
    Event<const StatusPresenceEvent&> OnStatusPresence;

private:
    std::shared_ptr<Core> m_core;
};

}  // namespace platform
