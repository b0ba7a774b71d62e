// The game server's REST client: sign-in, sessions, account, procedure calls,
// storage, notifications, groups and leaderboards. Calls are asynchronous:
// the network thread only queues their results, and every callback runs on
// the main thread inside DispatchCallbacks, which the game calls each frame.
// Calls one after another share a kept-alive connection to the server; calls
// at once each have one of their own.
// While the device's network is not reachable (platform::Network) nothing is
// sent: every call fails as NetworkUnreachable ("Network is unreachable"),
// and so do the calls still in flight when the network went.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gameserver/GameServerTypes.h"
#include "platform/gameserver/GameSession.h"

namespace platform {

class GameServerSocket;

// What a WebGet brought back: the status and the body as they came.
struct WebReply {
    int status = 0;
    std::string body;
};

class GameServerClient {
public:
    explicit GameServerClient(GameServerConfig config = {});
    // Callbacks not yet dispatched are dropped unanswered.
    ~GameServerClient();
    GameServerClient(const GameServerClient&) = delete;
    GameServerClient& operator=(const GameServerClient&) = delete;

    const GameServerConfig& Config() const;

    // Main thread, once per frame: runs the callbacks and socket events that
    // arrived, and fails the calls whose time is up. Every callback of this
    // client and of its sockets runs in here, exactly once per call.
    void DispatchCallbacks();
    // REST calls sent and not answered yet.
    size_t PendingRequests() const;

    using SessionCallback = GameServerCallback<GameSession>;

    // Sign-in with the server key. An empty username lets the server choose;
    // create false refuses to make a new account.
    void AuthenticateCustom(const std::string& id, const std::string& username, bool create,
                            SessionCallback callback);
    void AuthenticateDevice(const std::string& id, const std::string& username, bool create,
                            SessionCallback callback);
    void AuthenticateGoogle(const std::string& token, const std::string& username, bool create,
                            SessionCallback callback);
    void AuthenticateGameCenter(const GameCenterCredentials& credentials,
                                const std::string& username, bool create, SessionCallback callback);
    // A new session from the session's refresh token.
    void SessionRefresh(const GameSession& session, SessionCallback callback);

    // Adds a sign-in identity to the session's account, or removes one; the
    // ids and tokens are those of the sign-ins above. The server refuses an
    // identity another account has, and removing the account's last one.
    void LinkCustom(const GameSession& session, const std::string& id, GameServerDone callback);
    void LinkDevice(const GameSession& session, const std::string& id, GameServerDone callback);
    void LinkGoogle(const GameSession& session, const std::string& token, GameServerDone callback);
    void LinkGameCenter(const GameSession& session, const GameCenterCredentials& credentials,
                        GameServerDone callback);
    void UnlinkCustom(const GameSession& session, const std::string& id, GameServerDone callback);
    void UnlinkDevice(const GameSession& session, const std::string& id, GameServerDone callback);
    void UnlinkGoogle(const GameSession& session, const std::string& token,
                      GameServerDone callback);
    void UnlinkGameCenter(const GameSession& session, const GameCenterCredentials& credentials,
                          GameServerDone callback);

    void GetAccount(const GameSession& session, GameServerCallback<ApiAccount> callback);
    void UpdateAccount(const GameSession& session, const AccountUpdate& update,
                       GameServerDone callback);

    // The payload travels as one JSON string; the reply's payload is the
    // procedure's own text.
    void Rpc(const GameSession& session, const std::string& id, const std::string& payload,
             GameServerCallback<RpcResult> callback);
    // Server-to-server: authorised by the http key, without a session.
    void RpcWithHttpKey(const std::string& id, const std::string& payload,
                        GameServerCallback<RpcResult> callback);

    void ReadStorageObjects(const GameSession& session, const std::vector<StorageObjectId>& ids,
                            GameServerCallback<std::vector<StorageObject>> callback);
    void WriteStorageObjects(const GameSession& session, const std::vector<StorageWrite>& objects,
                             GameServerCallback<std::vector<StorageObjectAck>> callback);
    void DeleteStorageObjects(const GameSession& session, const std::vector<StorageObjectId>& ids,
                              GameServerDone callback);

    // limit 1 to 100; an empty cursor lists from the start.
    void ListNotifications(const GameSession& session, int limit, const std::string& cursor,
                           GameServerCallback<NotificationList> callback);
    void DeleteNotifications(const GameSession& session, const std::vector<std::string>& ids,
                             GameServerDone callback);

    // The groups whose name is `name` (a trailing '%' matches any end),
    // limit 1 to 100.
    void ListGroups(const GameSession& session, const std::string& name, int limit,
                    const std::string& cursor, GameServerCallback<GroupList> callback);
    // state -1 lists every member state.
    void ListUserGroups(const GameSession& session, const std::string& userId, int state, int limit,
                        const std::string& cursor, GameServerCallback<UserGroupList> callback);
    void ListGroupUsers(const GameSession& session, const std::string& groupId, int state,
                        int limit, const std::string& cursor,
                        GameServerCallback<GroupUserList> callback);
    void JoinGroup(const GameSession& session, const std::string& groupId, GameServerDone callback);
    void LeaveGroup(const GameSession& session, const std::string& groupId,
                    GameServerDone callback);
    void DeleteGroup(const GameSession& session, const std::string& groupId,
                     GameServerDone callback);
    void KickGroupUsers(const GameSession& session, const std::string& groupId,
                        const std::vector<std::string>& userIds, GameServerDone callback);

    // metadata: JSON object text, or empty.
    void WriteLeaderboardRecord(const GameSession& session, const std::string& leaderboardId,
                                int64_t score, int64_t subscore, const std::string& metadata,
                                GameServerCallback<LeaderboardRecord> callback);
    void ListLeaderboardRecords(const GameSession& session, const std::string& leaderboardId,
                                const std::vector<std::string>& ownerIds, int limit,
                                const std::string& cursor,
                                GameServerCallback<LeaderboardRecordList> callback);
    void ListLeaderboardRecordsAroundOwner(const GameSession& session,
                                           const std::string& leaderboardId,
                                           const std::string& ownerId, int limit,
                                           GameServerCallback<LeaderboardRecordList> callback);

    // A GET of an "http://" or "https://" address outside the game server's
    // API (a remote configuration record, say); the client's own host and
    // keys play no part. https checks the server's certificate against the
    // system's trusted certificates and its host name. The reply comes
    // whatever its status; only a failure to get one is an error, and no
    // error text repeats the address.
    void WebGet(const std::string& url,
                const std::vector<std::pair<std::string, std::string>>& headers,
                GameServerCallback<WebReply> callback);

    // A realtime socket to the same server; its events and callbacks are
    // dispatched by this client's DispatchCallbacks. Destroy it before the
    // client.
    std::unique_ptr<GameServerSocket> CreateSocket();

    // The network and main-thread state, defined where Asio is included.
    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace platform
