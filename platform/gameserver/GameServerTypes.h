// The records of the game-server client: its settings, the error every failed
// call reports, and the server's REST and realtime objects as plain values.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the game server is and the keys it expects. The defaults are the
// local development server's (survivor-devserver without options).
struct GameServerConfig {
    std::string scheme = "http";  // "http" only; the realtime socket uses "ws"
    std::string host = "127.0.0.1";
    uint16_t port = 7350;
    std::string serverKey = "defaultkey";       // sign-in and session refresh
    std::string httpKey = "defaulthttpkey";     // server-to-server procedure calls
    double timeoutSeconds = 10.0;               // every REST call and socket request
    uint64_t maxReplyBytes = 32 * 1024 * 1024;  // larger replies are errors
};

// What went wrong, set where the client makes the error: callers test the
// kind, never the message, which is the text for the log. The client's
// standard failures each have a kind of their own; their messages are the
// ones given after each.
enum class GameServerErrorKind {
    None,  // success
    // The server was not reached or stopped answering (IsNetworkFailure):
    NameResolutionFailure,  // the host name did not resolve: "Error: NameResolutionFailure"
    ConnectionRefused,      // nothing listens at the address: "Connection refused"
    NetworkUnreachable,     // no route to the server's network, or the device has no
                            // network (platform::Network): "Network is unreachable"
    ConnectionTimedOut,     // no connection within the time: "Connection timed out"
    Network,                // any other loss of the connection (reset, closed by the server)
    Timeout,                // connected, but no answer within the time: "Request timed out"
    // The server answered, or the client refused:
    Http,              // the server answered with an error status
    Server,            // the realtime socket answered with an error envelope
    Malformed,         // the reply could not be read
    Closed,            // the realtime socket is not connected or closed meanwhile
    AlreadyConnected,  // the socket is connecting or connected: "Socket is already connected"
    Refused,           // the client refused the call before sending it (no session, ...)
};

// What a failed call reports; a default-constructed error is success.
struct GameServerError {
    GameServerErrorKind kind = GameServerErrorKind::None;
    int httpStatus = 0;  // the HTTP status when the server answered over REST
    int code = 0;        // the server's error code (gRPC code, or the socket's)
    std::string message;

    bool Ok() const { return kind == GameServerErrorKind::None; }
    // The server could not be reached or did not answer in time.
    bool IsNetworkFailure() const {
        switch (kind) {
            case GameServerErrorKind::NameResolutionFailure:
            case GameServerErrorKind::ConnectionRefused:
            case GameServerErrorKind::NetworkUnreachable:
            case GameServerErrorKind::ConnectionTimedOut:
            case GameServerErrorKind::Network:
            case GameServerErrorKind::Timeout:
                return true;
            default:
                return false;
        }
    }
};

template <class T>
using GameServerCallback = std::function<void(const GameServerError&, const T&)>;
using GameServerDone = std::function<void(const GameServerError&)>;

// Game Center's identity verification values for sign-in.
struct GameCenterCredentials {
    std::string playerId;
    std::string bundleId;
    int64_t timestampSeconds = 0;
    std::string salt;
    std::string signature;
    std::string publicKeyUrl;
};

struct ApiUser {
    std::string id;
    std::string username;
    std::string displayName;
    std::string avatarUrl;
    std::string langTag;
    std::string location;
    std::string timezone;
    std::string metadata;  // JSON object text
    std::string googleId;
    std::string gamecenterId;
    std::string appleId;
    std::string facebookId;
    std::string steamId;
    bool online = false;
    int edgeCount = 0;
    std::string createTime;  // as the server sends it (RFC 3339)
    std::string updateTime;
};

struct ApiAccount {
    ApiUser user;
    std::string wallet;  // JSON object text
    std::string email;
    std::string customId;
    std::vector<std::string> deviceIds;
    std::string verifyTime;
    std::string disableTime;
};

// The public profile fields to change; an empty field is left as it is.
struct AccountUpdate {
    std::string username;
    std::string displayName;
    std::string avatarUrl;
    std::string langTag;
    std::string location;
    std::string timezone;
};

struct RpcResult {
    std::string id;
    std::string payload;  // empty when the procedure returned nothing
};

struct StorageObjectId {
    std::string collection;
    std::string key;
    std::string userId;   // empty: the session's user
    std::string version;  // for deletes: only over this version when not empty
};

struct StorageWrite {
    std::string collection;
    std::string key;
    std::string value;    // JSON object text
    std::string version;  // empty: always; "*": only when absent; else only over it
    int permissionRead = 1;
    int permissionWrite = 1;
};

struct StorageObject {
    std::string collection;
    std::string key;
    std::string userId;
    std::string value;
    std::string version;
    int permissionRead = 0;
    int permissionWrite = 0;
    std::string createTime;
    std::string updateTime;
};

struct StorageObjectAck {
    std::string collection;
    std::string key;
    std::string userId;
    std::string version;
};

struct ApiNotification {
    std::string id;
    std::string subject;
    std::string content;  // JSON object text
    int code = 0;
    std::string senderId;
    std::string createTime;
    bool persistent = false;
};

struct NotificationList {
    std::vector<ApiNotification> notifications;
    std::string cacheableCursor;
};

struct ApiGroup {
    std::string id;
    std::string creatorId;
    std::string name;
    std::string description;
    std::string langTag;
    std::string metadata;
    std::string avatarUrl;
    bool open = false;
    int edgeCount = 0;
    int maxCount = 0;
    std::string createTime;
    std::string updateTime;
};

struct GroupList {
    std::vector<ApiGroup> groups;
    std::string cursor;
};

// A member's state in a group: 0 superadmin, 1 admin, 2 member, 3 join request.
struct UserGroup {
    ApiGroup group;
    int state = -1;
};

struct UserGroupList {
    std::vector<UserGroup> userGroups;
    std::string cursor;
};

struct GroupUser {
    ApiUser user;
    int state = -1;
};

struct GroupUserList {
    std::vector<GroupUser> groupUsers;
    std::string cursor;
};

struct LeaderboardRecord {
    std::string leaderboardId;
    std::string ownerId;
    std::string username;
    int64_t score = 0;
    int64_t subscore = 0;
    int numScore = 0;
    std::string metadata;
    int64_t rank = 0;
    std::string createTime;
    std::string updateTime;
    std::string expiryTime;
};

struct LeaderboardRecordList {
    std::vector<LeaderboardRecord> records;
    std::vector<LeaderboardRecord> ownerRecords;
    std::string nextCursor;
    std::string prevCursor;
};

// Realtime records.

struct UserPresence {
    std::string userId;
    std::string sessionId;
    std::string username;
    bool persistence = false;
    std::string status;
};

struct Match {
    std::string matchId;
    bool authoritative = false;
    std::string label;
    int size = 0;
    std::vector<UserPresence> presences;
    UserPresence self;
};

struct MatchData {
    std::string matchId;
    UserPresence presence;
    int64_t opCode = 0;
    std::vector<uint8_t> data;
    bool reliable = true;
};

struct MatchPresenceEvent {
    std::string matchId;
    std::vector<UserPresence> joins;
    std::vector<UserPresence> leaves;
};

struct MatchmakerTicket {
    std::string ticket;
};

struct MatchmakerUser {
    UserPresence presence;
    std::map<std::string, std::string> stringProperties;
    std::map<std::string, double> numericProperties;
};

struct MatchmakerMatched {
    std::string ticket;
    std::string matchId;  // one of matchId and token is set
    std::string token;
    std::vector<MatchmakerUser> users;
    MatchmakerUser self;
};

struct StatusPresenceEvent {
    std::vector<UserPresence> joins;
    std::vector<UserPresence> leaves;
};

struct Status {
    std::vector<UserPresence> presences;
};

enum class ChannelType { Room = 1, DirectMessage = 2, Group = 3 };

struct Channel {
    std::string id;
    std::vector<UserPresence> presences;
    UserPresence self;
    std::string roomName;
    std::string groupId;
    std::string userIdOne;
    std::string userIdTwo;
};

struct ChannelMessage {
    std::string channelId;
    std::string messageId;
    int code = 0;
    std::string senderId;
    std::string username;
    std::string content;  // JSON object text
    std::string createTime;
    std::string updateTime;
    bool persistent = false;
    std::string roomName;
    std::string groupId;
    std::string userIdOne;
    std::string userIdTwo;
};

struct ChannelMessageAck {
    std::string channelId;
    std::string messageId;
    int code = 0;
    std::string username;
    std::string createTime;
    std::string updateTime;
    bool persistent = false;
    std::string roomName;
};

// Query and path text: everything but the unreserved characters is escaped.
std::string PercentEncode(std::string_view text);

}  // namespace platform
