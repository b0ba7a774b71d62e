// The transport-free heart of survivor-devserver: settings, accounts and
// sessions, storage rules, notifications and procedure calls, shared by the
// REST API, the realtime socket and the Lua runtime. Single-threaded: every
// call comes from the server's one network thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Store.h"
#include "devserver/Tokens.h"
#include "devserver/VerifiedSessions.h"

namespace devserver {

class LuaRuntime;
class Matches;
class Realtime;

// The game server's defaults for the limits below.
constexpr uint64_t DEFAULT_MAX_REQUEST_SIZE_BYTES = 262'144;
constexpr size_t DEFAULT_OUTGOING_QUEUE_SIZE = 64;
// The development server's own caps, which the game server does not have:
// what one user, or all clients together, may hold open at once. The
// connection cap stays well below the usual descriptor limit of 1,024.
constexpr size_t DEFAULT_MAX_CONNECTIONS = 512;
constexpr size_t DEFAULT_MAX_SOCKETS_PER_USER = 8;
constexpr size_t DEFAULT_MAX_MATCHES_PER_USER = 8;
// The most objects one storage listing answers.
constexpr int MAX_STORAGE_LIST_LIMIT = 1000;

struct DevServerOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 7350;  // 0 picks a free port
    // Development defaults; every deployment and every test sets its own.
    std::string serverKey = "defaultkey";
    std::string httpKey = "defaulthttpkey";
    std::string sessionKey = "defaultencryptionkey";
    std::string refreshKey = "defaultrefreshencryptionkey";
    int64_t tokenExpirySeconds = 7200;
    int64_t refreshExpirySeconds = 86400;
    std::string database = ":memory:";
    std::string moduleDir;  // folder of the server's Lua module; none loads no procedure
    // The largest request body, and the largest realtime message, in bytes;
    // a larger request is refused with 413 from its header, before its body
    // is read.
    uint64_t maxRequestSizeBytes = DEFAULT_MAX_REQUEST_SIZE_BYTES;
    // How long a connection has for each request to come in whole and for
    // its reply to go out; past it the connection closes. Tests shorten it.
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(60);
    // Envelopes that may wait to be sent on one realtime socket; a socket
    // whose client reads too slowly for this is closed.
    size_t outgoingQueueSize = DEFAULT_OUTGOING_QUEUE_SIZE;
    // Open connections of all clients (REST and realtime); a connection past
    // this is answered 503 and closed.
    size_t maxConnections = DEFAULT_MAX_CONNECTIONS;
    // Realtime sockets one user may have open; a socket past this is refused
    // with 429 before the upgrade.
    size_t maxSocketsPerUser = DEFAULT_MAX_SOCKETS_PER_USER;
    // Running matches one user may have created, relayed ones over the
    // socket and the module's through the user's procedure calls; one past
    // this is refused.
    size_t maxMatchesPerUser = DEFAULT_MAX_MATCHES_PER_USER;
    // Accounts with the administrator flag, each named by its user id, user
    // name or custom id. The flag ("is_admin" in the account's metadata) is
    // the server's to write (clients cannot write metadata): every sign-in
    // sets it on a listed account.
    std::vector<std::string> admins;
    bool quiet = false;         // no log lines on standard error
    bool stopOnSignal = false;  // SIGINT and SIGTERM end Run (the program, not tests)
    // With stopOnSignal: SIGHUP ends Run too, asking for a restart in place
    // (DevServer::RestartRequested); the program then starts itself again.
    bool restartOnSignal = false;
    // Unix epoch milliseconds; the system clock when empty. Read on the
    // server's thread only.
    std::function<int64_t()> clock;
};

// gRPC status codes, as the game server's error replies carry them.
enum class ErrorCode {
    Ok = 0,
    InvalidArgument = 3,
    NotFound = 5,
    AlreadyExists = 6,
    PermissionDenied = 7,
    ResourceExhausted = 8,
    FailedPrecondition = 9,
    Internal = 13,
    Unavailable = 14,
    Unauthenticated = 16,
};

struct ApiError {
    ErrorCode code = ErrorCode::Ok;
    std::string message;
};

// Who makes a call: a signed-in user, or the server itself (http key).
struct Caller {
    std::string userId;  // empty for a server-to-server call
    std::string username;
    std::string sessionId;
    nlohmann::json vars = nlohmann::json::object();
    int64_t expiresAt = 0;
};

// The call of a signed-in user, as the session token's claims name them.
inline Caller CallerOf(const TokenClaims& claims, const std::string& sessionId = std::string()) {
    Caller caller;
    caller.userId = claims.userId;
    caller.username = claims.username;
    caller.sessionId = sessionId;
    caller.vars = claims.vars;
    caller.expiresAt = claims.expiresAt;
    return caller;
}

// The ways to sign in, which are also the ids an account can link.
enum class AuthKind { Custom, Device, Google, GameCenter };

class ServerCore {
public:
    explicit ServerCore(DevServerOptions options);
    ~ServerCore();
    ServerCore(const ServerCore&) = delete;
    ServerCore& operator=(const ServerCore&) = delete;

    // Opens the database and loads the Lua module. False with the reason.
    bool Init(std::string& error);

    const DevServerOptions& Options() const { return m_options; }
    int64_t NowMs() const;
    int64_t NowSeconds() const { return NowMs() / 1000; }
    std::string NewUuid() const;
    // Log lines never carry keys or tokens.
    void LogInfo(std::string_view message) const;
    void LogError(std::string_view message) const;

    Store& Data() { return m_store; }
    LuaRuntime& Lua() { return *m_lua; }
    Realtime& Socket() { return *m_realtime; }
    Matches& AllMatches() { return *m_matches; }

    // The id a sign-in, link or unlink body names ({"id"} for custom and
    // device ids, {"token"} for Google, the identity values for Game Center),
    // checked as the game server checks it. The development server cannot
    // verify platform tokens; the forms it takes are in ServerCore.cpp.
    bool IdentityOf(AuthKind kind, const nlohmann::json& body, std::string& id, ApiError& error);
    // Sign-in by an id IdentityOf gave; reply is the session object
    // {"created", "token", "refresh_token"}.
    bool Authenticate(AuthKind kind, const std::string& id, const std::string& username,
                      bool create, const nlohmann::json& vars, nlohmann::json& reply,
                      ApiError& error);
    bool Refresh(const std::string& refreshToken, const nlohmann::json& vars, nlohmann::json& reply,
                 ApiError& error);
    // The claims of a valid, unexpired session token of an existing account.
    // A token's signature and claims are checked on its first use and then
    // remembered until it expires; its expiry and its account are checked on
    // every use.
    bool VerifySession(std::string_view token, TokenClaims& claims);
    // Adds an id to the user's account (a custom, Google or Game Center id
    // replaces the one there); AlreadyExists when another account has it.
    bool Link(const std::string& userId, AuthKind kind, const std::string& id, ApiError& error);
    // Removes the id when the account has it and keeps another way to sign
    // in; PermissionDenied otherwise.
    bool Unlink(const std::string& userId, AuthKind kind, const std::string& id, ApiError& error);

    nlohmann::json AccountJson(const Account& account);
    // The account's public part, as user listings give it, with its online flag.
    nlohmann::json UserJson(const Account& account);

    // Storage. For client calls (fromClient) the object's user is the caller
    // and permissions apply; the server may write any object. object.version
    // holds the condition: empty writes always, "*" only when absent, any
    // other text only over that version. On success the versions are the new
    // ones. All objects are written or none.
    bool WriteObjects(std::vector<StorageObject>& objects, bool fromClient, ApiError& error);
    // Objects the requester may read (requester empty: the server reads all).
    std::vector<StorageObject> ReadObjects(const std::vector<StorageObject>& ids,
                                           const std::string& requester, bool fromClient);
    bool DeleteObjects(const std::vector<StorageObject>& ids, bool fromClient, ApiError& error);
    // One page of a collection as the server sees it, in key order: userId's
    // objects, or with allUsers every owner's. cursor is empty for the first
    // page, else the nextCursor of the page before; nextCursor is empty when
    // no object follows the page. limit is 1 to MAX_STORAGE_LIST_LIMIT.
    bool ListObjects(const std::string& collection, bool allUsers, const std::string& userId,
                     int limit, const std::string& cursor, std::vector<StorageObject>& objects,
                     std::string& nextCursor, ApiError& error);
    nlohmann::json ObjectJson(const StorageObject& object) const;

    // Stored when persistent; pushed to the user's open sockets either way.
    bool SendNotification(const std::string& userId, const std::string& subject,
                          const std::string& content, int code, const std::string& senderId,
                          bool persistent);
    nlohmann::json NotificationJson(const StoredNotification& n, bool persistent) const;
    // A procedure's reply {"id", "payload"}; no payload when the result is empty.
    static nlohmann::json RpcJson(const std::string& id, const std::string& result);

    // A procedure of the module; error NotFound when no such id is registered.
    bool CallRpc(const std::string& id, const Caller& caller, const std::string& payload,
                 const std::map<std::string, std::vector<std::string>>& query, std::string& result,
                 ApiError& error);

    static std::string IsoTime(int64_t unixSeconds);

private:
    // Sets "is_admin" in the metadata of an account the options list as an
    // admin; false when the account could not be written.
    bool ApplyAdminFlag(Account& account);
    std::string IssueToken(const Account& account, const nlohmann::json& vars, bool refresh);

    DevServerOptions m_options;
    Tokens m_sessionTokens;
    Tokens m_refreshTokens;
    VerifiedSessions m_verifiedSessions;
    Store m_store;
    std::unique_ptr<LuaRuntime> m_lua;
    std::unique_ptr<Realtime> m_realtime;
    // Holds references into the Lua state: declared after it, so gone first.
    std::unique_ptr<Matches> m_matches;
};

}  // namespace devserver
