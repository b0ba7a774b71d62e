// The app-lifetime session with the game server: sign-in with its retry
// schedule, the account's server-side flags, the gates every online feature
// asks (IsReady, IsDataReady), the one wrapper of all remote procedure calls,
// the cloud save, and the realtime socket with its per-frame event buffers,
// heartbeat and server clock. The game stays fully playable while it is not
// ready.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/ApiNotificationCopy.h"
#include "online/LeaderboardRowData.h"
#include "online/NakamaAccountDetails.h"
#include "online/NakamaSessionTypes.h"
#include "online/Query.h"
#include "online/RemoteProcedureClient.h"
#include "online/ServerReward.h"
#include "online/SocketEventBuffer.h"
#include "platform/core/Event.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/gameserver/GameSession.h"
#include "platform/io/Process.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"
#include "realtime/EntityDataRequest.h"
#include "realtime/MatchBandwidthStatistics.h"
#include "realtime/MatchEntityData.h"
#include "realtime/MatchEntityDelta.h"
#include "realtime/MatchInvite.h"
#include "realtime/RTPacket.h"
#include "realtime/RTPlayerData.h"
#include "realtime/RTState.h"

namespace platform {
class GameServerClient;
class GameServerSocket;
}  // namespace platform

namespace game {

class NakamaSessionManager : public platform::Component {
public:
    using AdvancedSettings = NakamaSessionAdvancedSettings;

    using RpcCallback = std::function<void(bool success, const ServerDictionary& reply)>;
    using DoneCallback = std::function<void(bool success)>;
    using LoadReply = std::function<void(bool success, const std::string& base64)>;
    // Seconds that only move forward; the retry schedule is measured on it.
    using UnscaledClock = std::function<double()>;

    static constexpr const char* TOKEN_KEY = "nakama.session";
    static constexpr const char* QUARANTINE = "LOCAL_QUARANTINE";
    static constexpr const char* FORCE_COUNT_KEY = "FORCE_COUNT";
    static constexpr const char* SAVE_COUNT_KEY = "SAVE_COUNT";
    static constexpr const char* NOTIFICATION_CURSOR_KEY = "NOTIFICATION_CURSOR";
    static constexpr const char* DEVICE_ID_KEY = "GS_DEVICE_ID_KEY";
    static constexpr const char* DEVICE_ID_KEY2 = "gs.deviceid";
    static constexpr const char* TARVEL_ID = "_tarvelId";
    static constexpr const char* SERVER_MAINTENANCE = "SERVER_MAINTENANCE";
    static constexpr const char* SYSTEM_CHAT_ROOM = "system";
    static constexpr double PING_DELTA_TIME = 5.0;
    // How long an announced server maintenance is expected to keep the server down.
    static constexpr platform::TimeSpan ESTIMATED_DOWNTIME = platform::TimeSpan(0, 5, 0);

    // The joined and the left presences of one status event; either may be absent.
    struct PlayerStatusBufferEntry {
        std::optional<std::vector<platform::UserPresence>> m_joinedPresences;
        std::optional<std::vector<platform::UserPresence>> m_exitPresences;
    };
    // Where the drained socket events go. The match features set theirs;
    // without one, a drained match entry is dropped. Notifications and
    // status entries go to Process unless another processor was set.
    using NotificationProcessor = std::function<void(const ApiNotificationCopy&)>;
    using MatchStateProcessor = std::function<void(const platform::MatchData&)>;
    using MatchPresenceProcessor = std::function<void(const platform::MatchPresenceEvent&)>;
    using StatusProcessor = std::function<void(const PlayerStatusBufferEntry&)>;

    // Handed to every callback without a reply; never changed.
    static const ServerDictionary NULL_DICTIONARY;

    NakamaSessionManager();
    ~NakamaSessionManager() override;

    // Static queries, safe without a session manager.
    static NakamaSessionManager* Instance();
    // Exists, has a token and has not expired (against the device's UTC clock).
    static bool IsSessionValid(const platform::GameSession* session);
    // A valid session in Maintenance or Ready.
    static bool IsDataReady();
    // IsDataReady and Ready: the gate of every online feature.
    static bool IsReady();
    // The current session's user id, or empty.
    static std::string UserId();
    // Device UTC plus the measured server offset (zero until measured).
    static platform::DateTime UtcNow();
    // Server clock minus device clock in milliseconds, as last measured.
    static int64_t ServerTimeOffsetMS() { return s_serverTimeOffsetMilliseconds; }
    // A session manager exists and its realtime state is InMatch.
    static bool IsOnlineMatch();
    // A support session logged in as another player is active.
    static bool IsAdminSession();
    // Raised when the next load should take the server's copy (the kicked-out
    // screen after a change of user, the support tools); the session itself
    // never reads it.
    static bool ForceDownload() { return s_forceDownload; }
    static void SetForceDownload(bool value) { s_forceDownload = value; }

    SessionState State() const { return m_state; }
    // Moved by the sign-in, maintenance and the developer tools.
    void SetState(SessionState state) { m_state = state; }
    SessionType AuthType() const { return m_sessionType; }
    const NakamaAccountDetails& Account() const { return m_account; }
    // Read when the client is next configured.
    AdvancedSettings& Settings() { return m_settings; }
    const platform::GameSession* CurrentSession() const;
    bool IsForcedOffline() const { return m_settings.m_forceOffline; }
    bool IsLinked() const { return m_account.m_isLinked; }
    int ConnectionAttempt() const { return m_connectionAttempt; }
    bool TokenIsInvalid() const { return m_tokenIsInvalid; }
    const std::string& DevHost() const { return m_devHost; }
    void SetHosts(std::string devHost, std::string liveHost);
    void SetPort(int port) { m_port = port; }
    bool AutoConnect() const { return m_autoConnect; }
    void SetAutoConnect(bool autoConnect) { m_autoConnect = autoConnect; }

    // The configured host while signing in or before; the connected one after.
    HostType GetHostType() const;
    // Reconnects when connected to another host.
    void SetHostType(HostType hostType);
    std::string HostUrl() const;
    // The server's flag while data is ready, else the one kept from the last load.
    bool Quarantine() const;
    // In Waiting, whole seconds to the next attempt; -1 otherwise.
    int WaitingToConnect() const;
    // Time left until the account's maintenance ends (device UTC clock).
    platform::TimeSpan Maintanence() const;

    // Realtime side.
    game::RTState GetRTState() const { return m_rtState; }
    // Made with the client; null without one.
    platform::GameServerSocket* ActiveSocket() const { return m_socket.get(); }
    // The joined "system" room, or null.
    const platform::Channel* SystemChat() const { return m_systemChat ? &*m_systemChat : nullptr; }
    // Last round trip of "ping" or "server_time" in milliseconds.
    int PingMS() const { return m_ping; }
    // True once a "server_time" round trip set the server's clock offset.
    bool HasServerTime() const { return m_hasServerTime; }
    bool IsHost() const { return m_isHost; }
    int MatchTickRate() const { return m_matchTickRate; }
    bool UpcomingMaintenance() const { return m_upcomingMaintenance; }
    // Time left until the announced server maintenance (device UTC clock).
    platform::TimeSpan ServerMaintenance() const;
    // A debugging switch: while set, buffered socket events wait.
    void SetStopProcessingMessages(bool stop) { m_stopProcessingMessages = stop; }

    platform::Event<> OnServerReady;
    platform::Event<> OnConnectionFailed;
    platform::Event<> OnDisconnected;
    platform::Event<> OnUserChanged;
    platform::Event<> OnDifferentDeviceConnected;
    platform::Event<> OnMaintenance;
    // (new state, previous state); also raised with equal states when only
    // the host flag changed.
    platform::Event<game::RTState, game::RTState> OnRTStateChanged;
    // A processed chat message.
    platform::Event<const platform::ChannelMessage&> OnMessage;

    // Sign-in. The first of a run ignores stored tokens.
    void Authenticate(bool ignoreTokens);
    // Ends every sign-in path.
    void AuthenticationFinished(bool success);
    // Retry delay in seconds after `attemptCount` failures in a row.
    static float GetWaitingTime(int attemptCount);
    // Loads and applies the account data; asynchronous.
    void GetPlayerData();
    void Disconnect();
    void Reconnect();
    void SetDisconnectedState();
    // Keeps the token in memory and under "nakama.session" (deleted when empty).
    void SetToken(const std::string& token);
    // Applies a cloud-save reply's counters; a missing counter becomes 0.
    void ReadSaveAndForceCount(const ServerDictionary& reply);
    // Empty arguments keep the account's cached values.
    void SetPlayerData(const std::string& displayName, const std::string& icon,
                       const std::string& language, const std::string& location,
                       const std::string& timezone, DoneCallback callback);
    // A new client (and its procedure channel) from the current settings.
    void ConfigureClientAndSocket();
    void RefreshInspector(bool /*force*/) {}

    // The realtime socket. Asynchronous; the callback may be empty. Closing
    // always reports true.
    void OpenSocket(DoneCallback callback);
    void CloseSocket(DoneCallback callback);
    // Round trips that set PingMS; GetServerTime also measures the server
    // clock's offset.
    void Ping();
    void GetServerTime();
    // Once per frame, in this order: hands each buffer's entries present now
    // to its processor (notifications, channel messages, match states, match
    // presences, status presences), then the heartbeat (sign-in retries,
    // expired sessions, pings, announced maintenance, socket upkeep). A
    // retry that falls due while the device reports no network waits until
    // it has one: a sign-in then could only fail, and log that it did.
    void FlushBuffers();
    void Heartbeat();
    // A buffered channel message; the system room's announces maintenance.
    void Process(const platform::ChannelMessage& message);

    // The socket's handlers: they only append to the buffers. The socket
    // raises them on the main thread, inside the client's DispatchCallbacks.
    void OnReceivedNotification(const platform::ApiNotification& notification);
    void OnReceivedChannelMessage(const platform::ChannelMessage& message);
    void OnReceivedMatchState(const platform::MatchData& matchState);
    void OnReceivedMatchPresence(const platform::MatchPresenceEvent& presence);
    void OnReceivedStatusPresence(const platform::StatusPresenceEvent& presence);

    void SetNotificationProcessor(NotificationProcessor processor) {
        m_notificationProcessor = std::move(processor);
    }
    void SetMatchStateProcessor(MatchStateProcessor processor) {
        m_matchStateProcessor = std::move(processor);
    }
    void SetMatchPresenceProcessor(MatchPresenceProcessor processor) {
        m_matchPresenceProcessor = std::move(processor);
    }
    void SetStatusProcessor(StatusProcessor processor) { m_statusProcessor = std::move(processor); }

    // Device identity of the custom-id sign-in.
    static std::string GetDeviceId();
    static std::string GetUniqueId();
    static void SetUniqueId(const std::string& uniqueId);
    // The custom id: prefix + unique id without "_tarvelId" + suffix.
    std::string GetLoginId(const std::string& uniqueId) const;
    // Custom-id sign-in; an empty unique id is this device's.
    void AuthenticateWithUniqueId(const std::string& uniqueId, DoneCallback callback);

    // Platform sign-in. How long the wait for the platform identity lasts
    // (unscaled seconds, at most 0.1 s counted per frame).
    static constexpr float SOCIAL_TIMEOUT = 6.0f;
    // Wait for the platform identity, then sign in with it; every failure
    // (no identity, no token, an invalid session, an error) falls back to
    // the custom id.
    void AuthenticateWithGooglePlay();
    void AuthenticateWithGameCenter();
    // Server sign-in with a platform identity; only an account that already
    // has it signs in.
    void AuthenticateWithGooglePlay(const std::string& token);
    void AuthenticateWithGameCenter(const std::string& bundleId, const std::string& playerId,
                                    const std::string& publicKeyUrl, const std::string& salt,
                                    const std::string& signature,
                                    const std::string& timestampSeconds);
    // The wait routines: call back whether the platform record signed in.
    platform::Routine GooglePlayCoroutine(DoneCallback callback);
    platform::Routine GameCenterCoroutine(DoneCallback callback);
    void OnGooglePlayAuthenticate(bool success);
    void OnGameCenterAuthenticate(bool success);

    // Platform ids of the account: associated after each account-data load
    // when missing, checked against the device's, unlinked on request.
    void AssociateAndCacheIds(const platform::ApiUser& user);
    void AssociateGoogle();
    void AssociateGameCenter();
    void OnGooglePlayAssociate(bool success);
    void OnGameCenterAssociate(bool success);
    // False when the account's Game Center id is not the device's (letter
    // case aside); conflictId is then the device's.
    bool CheckAssociatedIds(const platform::ApiUser& user, std::string& conflictId) const;
    void UnlinkSocial();
    void OnGooglePlayUnlink(bool success);
    void OnGameCenterUnlink(bool success);
    // Rechecks the platform identity and reconnects when it changed.
    platform::Routine CheckSocialCoroutine();
    // The platform player id of the last platform sign-in; empty for none.
    const std::string& LastSocialId() const { return m_lastSocialId; }

    // Account links: a linked account's sign-ins move on to the account its
    // metadata names. UnlinkAccount has the next load of the device's own
    // account remove the link.
    void UnlinkAccount();
    void UnlinkAccountInternal();
    bool RemoveLinkOnAuthenticate() const { return m_removeLinkOnAuthenticate; }

    // Remote procedures. The callback runs once, on the main thread.
    void RPC(const std::string& eventKey, const std::string& payload, bool ignoreReadyStatus,
             RpcCallback callback);
    void RPC(const std::string& eventKey, const std::string& payload, RpcCallback callback);
    void RPC(const std::string& eventKey, RpcCallback callback);
    // Standard handling of a failed server call; context names it in the log.
    void ProcessStandardErrors(const platform::GameServerError& error, const std::string& context);
    // True when the error is one of the managed ones: the server's token
    // errors, or the client's failure to reach the server (any kind of
    // GameServerError::IsNetworkFailure).
    bool ProcessStandardErrors(const platform::GameServerError& error);
    void LogServerNotReadyError() const;

    // Cloud save.
    int SaveCount() const { return m_saveCount; }
    int ForceCount() const { return m_forceCount; }
    const std::string& SaveFileOverride() const { return m_saveFileOverride; }
    // Answers the next download instead of the server.
    void SetSaveFileOverride(std::string base64) { m_saveFileOverride = std::move(base64); }
    void SaveGame(const std::string& base64, DoneCallback callback);
    void SaveGame(const std::string& base64, int progress, int progress2, int progress3, bool force,
                  int premiumCurrency, bool isHacked, bool forceDownload, DoneCallback callback);
    // A forced download.
    void LoadGame(LoadReply callback);
    void LoadGame(int progress, int progress2, int progress3, bool force, LoadReply callback);

    // Seams: a session obtained elsewhere, another procedure channel, and the
    // clock of the retry schedule (the engine's unscaled time by default).
    void SetSession(platform::GameSession session) { m_session = std::move(session); }
    void SetRemoteProcedureClient(std::unique_ptr<IRemoteProcedureClient> client);
    void SetUnscaledClock(UnscaledClock clock) { m_unscaledClock = std::move(clock); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void Deserialize(platform::JsonReader& reader) override;

    // Leaderboards and custom queries.
public:
    static constexpr const char* DEFAULT_LEADERBOARD = "global_lb";
    // (success, the rows in display order, or none on a failure)
    using LeaderboardCallback =
        std::function<void(bool success, std::optional<std::vector<LeaderboardRowData>> rows)>;
    // (success, one dictionary per row, null for an element that is not an
    // object; none when the call failed or the reply had no rows)
    using QueryRows = std::optional<std::vector<ServerDictionary>>;
    using QueryCallback = std::function<void(bool success, QueryRows rows)>;

    // Every post calls back once with its success. Without a short code the
    // board is DEFAULT_LEADERBOARD; with a partition, that board's partition
    // ("<code>.<partition in lower case>"). The record's metadata carries the
    // cached display name and the custom data.
    void PostToLeaderboard(int score, DoneCallback callback);
    // Also posts to the partition of the account's location, when known: the
    // callback then runs once per post, as they finish.
    void PostToLeaderboard(int score, int subScore, DoneCallback callback);
    void PostToLeaderboard(const std::string& shortCode, int score, DoneCallback callback);
    void PostToLeaderboard(const std::string& shortCode, int score, int subScore,
                           DoneCallback callback);
    void PostToPartition(const std::string& partition, int score, DoneCallback callback);
    void PostToPartition(const std::string& partition, int score, int subScore,
                         DoneCallback callback);
    // A board the server does not have is created ("create_leaderboard") and
    // the score posted once more.
    void PostToLeaderboard(const std::string& shortCode, const std::string& partition, int score,
                           int subScore, const std::optional<ServerDictionary>& customData,
                           DoneCallback callback);
    void CreateLeaderboard(const std::string& shortCode, DoneCallback callback);
    // Needs an administrator on the server.
    void DropLeaderboard(const std::string& shortCode, DoneCallback callback);

    // The top 50 of the global board, then up to 10 rows around the player.
    void GetLeaderboard(LeaderboardCallback callback);
    void GetPartition(const std::string& partition, LeaderboardCallback callback);
    // The partition of the account's location; fails when it is not known.
    void GetCountryLeaderboard(LeaderboardCallback callback);
    // The top entryCount rows; when the player is not among them and the top
    // is full, up to aroundMeCount rows around the player follow, without
    // repeating a rank already shown. Not ready: (false, none), silently.
    void GetLeaderboard(const std::string& shortCode, const std::optional<std::string>& partition,
                        int entryCount, int aroundMeCount, LeaderboardCallback callback);

    // Runs the query on the server ("custom_query"); the server refuses it
    // unless the player is an administrator.
    void Query(const game::Query& query, QueryCallback callback);
    // The rows as a table in the log: a header, the column names of the
    // first row, one line per row.
    static void LogQueryResult(const QueryRows& rows);

private:
    // One record write; a board that is not there is created and the write
    // made once more unless it already was (created).
    void WriteLeaderboardScore(const std::string& id, int score, int subScore,
                               const std::string& metadata, DoneCallback callback, bool created);
    // End of the leaderboards and custom queries block.

    // Developer server tools.
public:
    using DevToolSettings = NakamaDevToolSettings;
    static constexpr const char* REMOTE_CONFIG_RPC = "remote_config_main";
    static constexpr const char* TEST_UNIQUE_NAME = "Tester2";
    // (success, the payload text or none on a failure)
    using RemoteConfigReply =
        std::function<void(bool success, const std::optional<std::string>& payload)>;
    // (success, the payload text or none, the record read from it or an
    // empty one on a failure)
    template <class T>
    using RemoteConfigCallback = std::function<void(
        bool success, const std::optional<std::string>& payload, const T& record)>;

    DevToolSettings& DevTools() { return m_devTools; }

    // Follows the server log of the host type in effect, without waiting
    // for it; the follower ends with the session or the next call. Desktop
    // builds only.
    void OpenServerLog();
    // Restarts the local server (desktop builds only): as a frame-stepped
    // routine that signs in again afterwards when the session was on the
    // local host, or at once when no routine can run. Refused while a
    // restart is running.
    void RestartLocalHost();
    // Runs the restart command and blocks until it ends; the restart's
    // ServerRestarting state becomes None.
    void ExecuteRestartCommand();
    // The web console and the documentation in the system's browser.
    void OpenDashboard();
    void OpenDocumentation();
    // One-line test calls; they answer nobody.
    void Example();
    void Test();
    void Test2();
    // Fetches the remote configuration record ("remote_config_main" over
    // HTTP with the http key, in the session's scheme) and reads its
    // payload into a T; the body is in online/RemoteConfig.h. Never changes
    // the session.
    template <class T>
    void GetRemoteConfig(RemoteConfigCallback<T> callback);
    // The fetch itself: calls back once with the payload text.
    void FetchRemoteConfig(RemoteConfigReply callback);

    // What the tools run and open, for the host type in effect.
    void ServerLogCommand(std::string& program, std::vector<std::string>& arguments) const;
    // "<data folder>/../../<certificate name>.pem".
    std::string ServerKeyFilePath() const;
    // Empty for the host type None.
    std::string DashboardUrl() const;
    // With forLog, the http key's value is left out.
    std::string RemoteConfigUrl(bool forLog) const;
    // The log follower started by OpenServerLog still runs.
    bool ServerLogRunning() { return m_serverLog.Running(); }

private:
    // Terminal commands run only on desktop builds; false, with the error
    // logged, elsewhere.
    bool TerminalCommandsAllowed() const;
    platform::Routine RestartRoutine();

    DevToolSettings m_devTools;
    platform::Process m_serverLog;
    // End of the developer server tools block.

private:
    void Init();
    // The socket is open: join the system room when wanted, then report.
    void SocketOpened(DoneCallback callback, bool sendDeviceId);
    void RoundTrip(const char* procedure, bool readServerTime);
    bool AuthenticateWithToken(const std::string& token);
    // False when the value is not text: a malformed account or reply.
    bool ParseMaintenance(const ServerDictionary& value);
    void ApplyAccount(const platform::ApiAccount& account);
    void SendDeviceId();
    // A server call found the server gone: the session is dropped and the
    // sign-in retried on the schedule, except while the server restarts.
    void ServerLost();
    // Stops the platform's running wait routine and starts a new one that
    // calls done; done(false) at once when routines cannot run.
    void StartPlatformWait(bool googlePlay, void (NakamaSessionManager::*done)(bool));
    // The redirect of a load to the linked account's unique id.
    void AuthenticateLinkedAccount(const std::string& link);
    // The answer of a sign-in with a platform identity: a valid session ends
    // the sign-in, anything else falls back to the custom id, or after a
    // Disconnect ends it as failed.
    platform::GameServerCallback<platform::GameSession> PlatformSignInReply(const char* context,
                                                                            std::string successLog);
    // The answer of a link (linked) or unlink of a platform identity: done,
    // it logs doneLog and sets the account's flag to linked.
    platform::GameServerDone PlatformLinkReply(bool NakamaAccountDetails::*flag, bool linked,
                                               const char* doneLog);
    double UnscaledNow() const;
    // The text with every secret the session knows cut out.
    std::string Redact(std::string text) const;
    std::string RedactPayload(const std::string& payload) const;

    SessionState m_state = SessionState::None;
    SessionType m_sessionType = SessionType::None;
    HostType m_hostType = HostType::Development;
    HostType m_currentHostType = HostType::Development;
    std::string m_devHost = "127.0.0.1";
    std::string m_liveHost = "127.0.0.1";
    int m_port = 7350;
    bool m_autoConnect = true;
    AdvancedSettings m_settings;

    std::unique_ptr<platform::GameServerClient> m_client;
    // Declared after the client, so it is destroyed before it.
    std::unique_ptr<platform::GameServerSocket> m_socket;
    std::unique_ptr<IRemoteProcedureClient> m_procedures;
    platform::GameSession m_session;
    NakamaAccountDetails m_account;
    std::string m_token;
    bool m_tokenIsInvalid = false;
    int m_connectionAttempt = 0;
    double m_nextConnectionAttempt = 0.0;
    // A due retry is held until the device has a network again.
    bool m_retryWaitsForNetwork = false;
    // Counts sign-ins, so a late answer of an abandoned one is not taken.
    uint64_t m_signInGeneration = 0;
    bool m_localQuarantine = false;
    bool m_isAdminSession = false;
    // Set while the session goes away: what its own teardown cuts short
    // fails its callers but is no server error to report.
    bool m_shuttingDown = false;
    bool m_linkAuthenticate = false;
    bool m_removeLinkOnAuthenticate = false;
    // This sign-in has moved on to a linked account once already.
    bool m_followedLink = false;
    std::string m_lastSocialId;
    std::string m_lastConflictId;
    platform::Coroutine m_googlePlayRoutine;
    platform::Coroutine m_gameCenterRoutine;
    std::string m_lastUserId;
    platform::DateTime m_maintanence;
    int m_forceCount = 0;
    int m_saveCount = 0;
    std::string m_notificationCursor;
    int m_ping = 0;
    bool m_hasServerTime = false;
    game::RTState m_rtState = game::RTState::None;
    game::RTState m_lastRTState = game::RTState::None;
    bool m_isHost = false;
    bool m_wasHost = false;
    int m_matchTickRate = 0;
    double m_nextSocketOpen = 0.0;
    double m_nextPing = 0.0;
    // When the round trip after a sign-in is due; negative when none is.
    double m_roundTripAfterSignIn = -1.0;
    std::optional<platform::Channel> m_systemChat;
    platform::DateTime m_serverMaintenance;
    bool m_upcomingMaintenance = false;
    bool m_stopProcessingMessages = false;
    SocketEventBuffer<ApiNotificationCopy> m_notificationBuffer{10};
    SocketEventBuffer<platform::ChannelMessage> m_messageBuffer{10};
    SocketEventBuffer<platform::MatchData> m_rtBuffer{30};
    SocketEventBuffer<platform::MatchPresenceEvent> m_rtPlayerBuffer{4};
    SocketEventBuffer<PlayerStatusBufferEntry> m_playerStatusBuffer{4};
    NotificationProcessor m_notificationProcessor;
    MatchStateProcessor m_matchStateProcessor;
    MatchPresenceProcessor m_matchPresenceProcessor;
    StatusProcessor m_statusProcessor;
    std::string m_saveFileOverride;
    UnscaledClock m_unscaledClock;
    bool m_initialised = false;

    static inline platform::Ref<NakamaSessionManager> s_instance;
    static inline int64_t s_serverTimeOffsetMilliseconds = 0;
    static inline bool s_forceDownload = false;

    // Support session.
public:
    // (success, the target's unique id or empty)
    using LoginDetailsCallback = std::function<void(bool success, const std::string& uniqueId)>;
    // (success, the user ids in the server's order)
    using UserIdsCallback = std::function<void(bool success, const std::vector<std::string>& ids)>;
    static constexpr const char* SERVER_MAINTENANCE_MESSAGE = "SERVER_MAINTENANCE_MESSAGE";

    // Signs this device in as the target player (a user id) for the support
    // tools, holding the target's account in maintenance meanwhile. Before
    // the session is data-ready the device first signs in as itself; a
    // support session already active is ended first. A target that cannot be
    // resolved or held ends the start as a failed sign-in.
    void StartAdminSession(const std::string& targetPlayerId);
    // Resumes a start requested before the session was ready; runs once.
    void OnAdminLoggedIn();
    // Releases the target's maintenance; true at once without a support
    // session. The flags are the caller's to clear.
    void EndAdminSession(DoneCallback callback);
    // Six lower-case hexadecimal digits of a new GUID: what the device sends
    // with the request of a hold. The support token itself is the server's,
    // drawn when it holds the target, and only that one opens the support
    // calls.
    static std::string GenerateAdminToken();
    void GetLoginDetails(const std::string& targetPlayerId, LoginDetailsCallback callback);
    // A successful release of the current session's own user makes the
    // session Ready. A hold's answer brings the support token.
    void SetMaintenanceMode(const std::string& targetPlayerId, bool state, DoneCallback callback);
    // The sign-in as the target; the device's stored token stays its own.
    void AuthenticateWithAdminSession(const std::string& uniqueId);
    // True at once without the account's quarantine flag.
    void RemoveQuarantine(DoneCallback callback);
    // An empty target is the current session's user.
    void ResetToCleanSave(const std::string& targetPlayerId, DoneCallback callback);
    void SendNotification(const std::string& targetPlayerId, const std::string& subject, int code,
                          const ServerDictionary& content, bool isPersistent,
                          DoneCallback callback);
    void SendReward(const std::string& targetPlayerId, const ServerDictionary& value,
                    DoneCallback callback);
    // A message to the system chat room; needs a connected socket and the
    // account's administrator flag.
    void SendSystemMessage(const std::string& messageKey, const std::string& type,
                           const std::string& param, DoneCallback callback);
    // Announces a server maintenance `minutes` from now (device UTC clock).
    void SendServerMaintenanceMessage(double minutes, DoneCallback callback);
    void GetRandomUsers(int count, UserIdsCallback callback);
    void GetSaveGameForUser(const std::string& userId, LoadReply callback);

    const std::string& PlayerIdForAdminSession() const { return m_playerIdForAdminSession; }
    const std::string& UniqueIdForAdminSession() const { return m_uniqueIdForAdminSession; }

private:
    std::string m_playerIdForAdminSession;
    std::string m_uniqueIdForAdminSession;
    // Secrets, kept in memory only and never logged.
    std::string m_tokenForAdminSession;
    std::string m_adminToken;
    // End of the support session block.

    // Server rewards and notifications
public:
    static constexpr int MAX_NOTIFICATIONS = 10;
    // The system subjects' notification code; squad subjects come with 2.
    static constexpr int SYSTEM_NOTIFICATION_CODE = 1;
    static constexpr const char* REWARDS_COLLECTION = "rewards";
    // (success, the fetched rewards or none when the reply had none)
    using RewardsCallback =
        std::function<void(bool success, std::optional<std::vector<ServerReward>> rewards)>;

    // The rewards learnt of, newest notification first; nothing grants them.
    const std::vector<ServerReward>& Rewards() const { return m_rewards; }
    int LastRewardIndex() const { return m_lastRewardIndex; }
    // Fetches up to 10 (or entryCount) stored rewards ("get_all_rewards");
    // leaves Rewards as it is.
    void GetRewards(RewardsCallback callback);
    void GetRewards(int entryCount, RewardsCallback callback);
    // After every account-data load, with its reward index: below 1 empties
    // Rewards; a new index is fetched once, and the fetch replaces Rewards
    // when it brings any.
    void GetRewards(int rewardIndex);
    // Deletes the reward's storage object, then drops the first reward with
    // that key; the last one gone tells the server ("all_rewards_consumed").
    void ConsumeReward(const std::string& key, DoneCallback callback);

    // Lists up to MAX_NOTIFICATIONS stored notifications (after the kept
    // cursor when unseenOnly), processes them in order and deletes the
    // persistent ones in one call. Asynchronous.
    void GetNotifications(bool unseenOnly);
    // A live notification: processed, then deleted when persistent.
    void Process(const ApiNotificationCopy& notification);
    // Code 1 applies its system subject; any other code goes to
    // OnNotification. With purgeImmediate, a persistent one is then deleted.
    void Process(const ApiNotificationCopy& notification, bool purgeImmediate);
    static bool ShouldPurgeNotification(const ApiNotificationCopy& notification);
    // Stored notifications were listed on this socket connection.
    bool NotificationsUpToDate() const { return m_notificationsUpToDate; }
    const std::string& NotificationCursor() const { return m_notificationCursor; }
    // The support session's sign-in marks the session as one; tests do too.
    void SetAdminSession(bool isAdminSession) { m_isAdminSession = isAdminSession; }

    // A processed notification whose code is not 1 (the squad's are 2).
    platform::Event<const ApiNotificationCopy&> OnNotification;

private:
    // Applies one system subject; false, with the reason, when a key it
    // needs is missing or of another kind (what it changed before stays).
    bool ApplySystemNotification(const ApiNotificationCopy& notification,
                                 const ServerDictionary& content, std::string& error);
    void ApplyMatchInvite(const ApiNotificationCopy& notification, const std::string& matchId,
                          const std::string& senderName, const platform::DateTime& expiry);
    void PurgeNotifications(std::vector<std::string> ids, const char* context, DoneCallback done);
    // The socket connection ended (or a new socket was made): the next
    // account-data load lists the stored notifications again, and a listing
    // still on its way no longer counts.
    void NotificationsOutOfDate();

    std::vector<ServerReward> m_rewards;
    int m_lastRewardIndex = 0;
    bool m_notificationsUpToDate = false;
    // Counts the connections the notifications were listed for.
    uint64_t m_notificationConnection = 0;
    // End of the rewards and notifications block.

    // Display names
public:
    // The answer of a name call: success, and the error text (unique names)
    // or the name the server made (default names); empty for none.
    using DisplayNameCallback = std::function<void(bool success, const std::string& value)>;

    // The account's cached display name; empty without a session manager.
    static std::string DisplayName();
    // Without the white space at both ends and with every run of blanks
    // inside collapsed to one.
    static std::string TrimDisplayName(const std::string& displayName);
    // Refuses, with "FORBIDDEN_NAME" and without asking the server, an empty
    // name or one that begins with the default prefix (without case);
    // otherwise "set_unique_display_name" with the trimmed name, which on
    // success becomes the cached name. Calls back exactly once.
    void SetUniqueDisplayName(const std::string& displayName, DisplayNameCallback callback);
    // "set_default_name" with the default prefix; the name made becomes the
    // cached one. An empty prefix is refused. Calls back exactly once.
    void SetDefaultDisplayName(DisplayNameCallback callback);
    // End of the display names block.

    // Display names and link codes.
public:
    // The spacing, in unscaled seconds, of the link-code calls.
    static constexpr double RPC_DELTA_TIME = 3.0;
    // (found, the account's user id; empty when not found)
    using FindUserCallback = std::function<void(bool found, const std::string& userId)>;
    // (success, the code; 0 when the server gave none)
    using LinkCodeCallback = std::function<void(bool success, int linkCode)>;

    // "find_user_by_display_name" with the trimmed name (the support tools'
    // look-up); an empty name is refused. Calls back exactly once.
    void FindUserByDisplayName(const std::string& displayName, FindUserCallback callback);
    // "generate_link_code": a code another device enters to continue on
    // this account. Calls back exactly once; (false, 0) at once within
    // RPC_DELTA_TIME of the last link-code call.
    void GenerateLinkCode(LinkCodeCallback callback);
    // "validate_link_code" with "code_" and the code; once the server took
    // it, calls back true and reconnects, and the sign-in follows the link to
    // the code's account. Spaced like GenerateLinkCode; callback may be empty.
    void ValidateLinkCode(int linkCode, DoneCallback callback);

private:
    // Takes the next link-code turn: false, changing nothing, while the
    // last call is less than RPC_DELTA_TIME ago.
    bool TakeLinkAttempt();

    // Unscaled time of the earliest next link-code call; kept for the app's
    // lifetime and shared by both link-code calls.
    double m_nextLinkAttempt = 0.0;
    // End of the display names and link codes block.

    // Squad groups (NakamaSessionGroups.cpp)
public:
    static constexpr const char* CREATE_SQUAD_RPC = "create_squad";
    // What one listing of groups or of a group's members asks for.
    static constexpr int GROUP_LIST_LIMIT = 10;
    // (success, the cache, or null when the gate failed)
    using GroupsCallback =
        std::function<void(bool success, const std::vector<platform::UserGroup>* groups)>;
    // (success, the members in the server's order, or none on a failure)
    using GroupMembersCallback =
        std::function<void(bool success, std::optional<std::vector<platform::GroupUser>> members)>;

    // The session user's groups in the order they entered; one record per
    // group id. Lives for the app's lifetime: only the four cache operations
    // below change it (a disconnection leaves it as it is).
    const std::vector<platform::UserGroup>& Groups() const { return m_groups; }

    // Every asynchronous group call answers once on the main thread, the
    // callback may be empty. The gate is a connected session (Connected,
    // Maintenance or Ready); a failed gate logs the not-ready error, makes no
    // call and answers false.
    // Lists the user's groups (up to GROUP_LIST_LIMIT) and merges them into
    // the cache: groups still listed are updated, new ones added, the others
    // removed.
    void GetPlayerGroups(GroupsCallback callback);
    // "create_squad" for a squad named "<user id>_squad", or `squadName`
    // when one is given (gate IsReady). The answer is the procedure's, given
    // at once; the new squad reaches the cache through the reload of the
    // groups that follows.
    void CreateSquadGroup(int squadSize, int secondsToRemoveSquadIfEmpty, DoneCallback callback,
                          const std::string& squadName = {});
    // The groups named `name` (up to GROUP_LIST_LIMIT), whether or not the
    // player belongs to them; the cache is left as it is.
    using GroupListCallback =
        std::function<void(bool success, const std::vector<platform::ApiGroup>& groups)>;
    void ListGroupsByName(const std::string& name, GroupListCallback callback);
    // Deletes the group for everybody; the cache drops it.
    void RemoveGroup(const std::string& groupId, DoneCallback callback);
    // Leaves the group; the cache drops it.
    void LeaveGroup(const std::string& groupId, DoneCallback callback);
    // Joins the group (its id trimmed) and reloads the groups. An empty id
    // does nothing and never answers.
    void JoinToGroup(const std::string& groupId, DoneCallback callback);
    // The group's members (up to GROUP_LIST_LIMIT), as a new list.
    void GetGroupMembers(const std::string& groupId, GroupMembersCallback callback);
    // Kicks the users in one call; the cache is left as it is.
    void KickMemberFromGroup(const std::string& groupId, const std::vector<std::string>& playerIds,
                             DoneCallback callback);

    // The cache operations; a misuse only logs its warning.
    bool GroupExistLocally(const std::string& groupId, int& index) const;
    void AddGroupToCache(const platform::UserGroup& group);
    void UpdateLocalGroup(const platform::UserGroup& group);
    void RemoveGroupFromCache(const std::string& groupId);

    platform::Event<const platform::UserGroup&> OnGroupAdded;
    platform::Event<const platform::UserGroup&> OnGroupUpdated;
    platform::Event<const std::string&> OnGroupRemoved;

private:
    // The gate of the group calls: a connected session with a client; false,
    // with the not-ready error, otherwise.
    bool GroupCallsAllowed() const;
    // One listing merged into the cache, in the listing's order.
    void MergePlayerGroups(const std::vector<platform::UserGroup>& listed);

    std::vector<platform::UserGroup> m_groups;
    // End of the squad groups block.

    // Realtime match
public:
    // Creates a private match on the server ("private_match") and joins it.
    // The blobs may be empty; the entities go with the request only when
    // there are any. Calls back once, true when the match was joined.
    void CreatePrivateMatch(const std::string& playerConfigBase64,
                            const std::string& missionConfigBase64,
                            const std::vector<MatchEntityData>* existingEntities,
                            DoneCallback callback);
    // Joins a match by id; the id of the match already joined is refused, a
    // different one leaves the current match first.
    void JoinMatch(const std::string& matchId, DoneCallback callback);
    // Always ends in SocketConnected (None without a socket) and reports true.
    void LeaveMatch(DoneCallback callback);
    // "invite_to_match" for the joined match; an empty id reports false.
    void InviteToMatch(const std::string& userId, DoneCallback callback);
    void InviteToMatch(const std::vector<std::string>& userIds, DoneCallback callback);
    void RevokeMatchInvites(const std::vector<std::string>& userIds, DoneCallback callback);
    // Forgets the first held invitation to that match; reports true.
    void RejectMatchInvite(const std::string& matchId, DoneCallback callback);
    // Asks the matchmaker for a two-player match of the same quarantine flag
    // and an elo at most 5 apart; reports whether a ticket was given. The
    // match is joined when the matchmaker finds one.
    void FindMatch(DoneCallback callback);
    void FindMatch(int elo, const std::string& playerConfig64,
                   const std::string& missionConfigBase64,
                   const std::vector<MatchEntityData>* existingEntities, DoneCallback callback);
    // Joins the last match joined again; true at once when still in it. A
    // match that is gone is forgotten.
    void RejoinMatch(DoneCallback callback);
    // Tells the server that the app went to the background or returned
    // ("player_background"), without waiting for an answer.
    void PlayerGoesToBackground(bool paused);
    // Sends the record (op code -8) while in a match; nothing otherwise.
    void SendRTPlayerData(const RTPlayerData& rtPlayerData);

    // Session-managed match messages. Entity traffic waits in the client
    // tick's queues and goes out as at most one message of each kind per
    // tick; the queues are emptied at the start of every match operation.
    // A null record is ignored. The record is queued as it is now.
    void RegisterMatchEntity(const MatchEntityData* entity);
    // Queues the record's id for removal; a registration of this same record
    // still queued is dropped.
    void UnregisterMatchEntity(const MatchEntityData* entity);
    // Changes of one target by one source merge until the next tick.
    void ModifyMatchEntity(const MatchEntityDelta& delta);
    // -1 and the empty text mean unknown; one of them is needed.
    void RequestMatchEntityData(int serverId, const std::string& localId);
    void ResetMultiplayerTicks();
    // Sends the queues (-3, -4, -5, -9, in this order) and empties them; run
    // by the per-frame call while in a match, at the client tick rate.
    void MultiplayerTick();
    // Immediate sends while in a match; the result is the size counted in the
    // statistics, 0 when nothing was sent. Negative op codes are the
    // session's own and are refused by SendRTBytes and SendRTJson.
    int SendRTMessage(const std::string& text);
    int SendRTBytes(std::span<const uint8_t> bytes, int64_t opCode);
    int SendRTJson(const std::string& json, int64_t opCode);
    void TerminateMatch();
    void RequestFullMatchState();
    // Tells the match that this player's app went to the background.
    void PlayerGoesToBackground(const std::string& playerId);
    // A literal user id would otherwise take the foreground report above.
    void PlayerGoesToBackground(const char* playerId) {
        PlayerGoesToBackground(std::string(playerId != nullptr ? playerId : ""));
    }
    const MatchBandwidthStatistics& MatchStats() const { return m_matchStats; }
    // Where the session's match messages go instead of the socket while set
    // (op code, payload; false when it took nothing). Benchmarks and tests
    // watch or swallow the traffic through it.
    using MatchSender = std::function<bool(int64_t opCode, std::span<const uint8_t> payload)>;
    void SetMatchSender(MatchSender sender) { m_matchSender = std::move(sender); }
    // Sends a game packet's bytes to the whole match under its op code while
    // in a match; false otherwise or when the socket refused them.
    bool SendMatchData(int64_t opCode, std::span<const uint8_t> data);
    // The match's record of that user, or null.
    const RTPlayerData* GetMatchPlayer(const std::string& userId) const;

    const platform::Match* ActiveMatch() const { return m_match ? &*m_match : nullptr; }
    const std::vector<RTPlayerData>& ActivePlayers() const { return m_players; }
    int ActivePlayerCount() const;
    const std::vector<MatchInvite>& MatchInvites() const { return m_matchInvites; }
    const std::vector<std::string>& InvitedPlayers() const { return m_invitedPlayers; }
    bool CanRejoinMatch() const { return !m_lastMatchId.empty(); }
    const std::string& HostUserId() const { return m_hostUserId; }
    // The creator's mission blob as the server last sent it; empty until then
    // and after every join and leave.
    const std::string& MatchMissionConfig64() const { return m_matchMissionConfig64; }

    // One drained match state: -6 ends the match, -2 is text, -1 the
    // server's system message, anything else goes to OnRTBytes.
    void ProcessMatchState(const platform::MatchData& matchState);
    // One parsed system message; keys of the wrong shape are skipped.
    void ProcessRealtimeMatchMessageJson(const ServerDictionary& payload);
    // One drained presence event: the leaves, then the joins.
    void ProcessMatchPresence(const platform::MatchPresenceEvent& presence);

    // (payload, op code, sender user id or empty)
    platform::Event<const std::vector<uint8_t>&, int64_t, const std::string&> OnRTBytes;
    platform::Event<const std::string&, int64_t, const std::string&> OnRTMessage;
    // Offered to subscribers; nothing raises it.
    platform::Event<const std::string&, int64_t, const std::string&> OnRTJson;
    // (user id, whether its record is known)
    platform::Event<const std::string&, bool> OnPlayerJoined;
    platform::Event<const std::string&> OnPlayerLeft;
    platform::Event<const std::string&> OnPlayerKicked;
    platform::Event<const MatchEntityData&> OnEntityData;
    platform::Event<int> OnEntityRemoved;

    // Unscaled time of the last player arrival.
    static inline float LastPlayerJoined = 0.0f;

private:
    // The match processors of this session, unless others were set.
    void UseMatchProcessors();
    void SetJoinedMatch(const platform::Match& match);
    // The socket's matchmaker result: joins the match it names.
    void OnReceivedMatchmakerMatched(const platform::MatchmakerMatched& matched);
    // Logs "[ERROR] Under maintenance" and reports false in maintenance.
    bool RefusedInMaintenance(const DoneCallback& callback) const;
    // "[ERROR] Socket not connected!" without a connected socket, and
    // "[ERROR] You are already in a match..." while in one; both report false.
    bool RefusedWithoutSocket(const DoneCallback& callback) const;
    bool RefusedInMatch(const DoneCallback& callback) const;
    // Withdraws the pending matchmaker ticket, if any; then runs next.
    void StopMatchmaking(std::function<void()> next);
    // One message to the joined match, through the match sender when set.
    bool SendToMatch(int64_t opCode, std::span<const uint8_t> payload);
    // The tick's JSON text of the queued deltas, into m_tickText.
    void WriteTickDeltas();

    std::optional<platform::Match> m_match;
    std::string m_lastMatchId;
    std::optional<std::string> m_ticket;
    std::vector<RTPlayerData> m_players;
    std::vector<RTPlayerData> m_playersPendingOfData;
    std::vector<MatchInvite> m_matchInvites;
    std::vector<std::string> m_invitedPlayers;
    std::string m_hostUserId;
    std::string m_matchMissionConfig64;
    bool m_usesOwnMatchProcessors = false;
    // The client tick's queues. Registrations keep the queued record's
    // address only to recognise the same record again; it is never read.
    std::vector<std::pair<const MatchEntityData*, MatchEntityData>> m_tickRegister;
    std::vector<int> m_tickUnregister;
    MatchEntityDeltaMap m_tickDelta;
    std::vector<EntityDataRequest> m_tickDataRequest;
    // The text of the message being built, kept between ticks.
    std::string m_tickText;
    double m_nextTick = 0.0;
    MatchBandwidthStatistics m_matchStats;
    MatchSender m_matchSender;
    // End of the realtime match block.

    // Player status presence
public:
    // (user id, the presence with its new status or null, the presence with
    // its old status or null)
    using PlayerStatusUpdatedHandler =
        platform::Event<const std::string&, const platform::UserPresence*,
                        const platform::UserPresence*>;

    // Publishes the text as this player's presence status, or withdraws the
    // status when invisible (followers then see the player leave). Needs a
    // connected socket (SocketConnected or a later state). Calls back once
    // when a callback is given.
    void UpdatePlayerStatus(bool invisible, const std::string& playerStatus, DoneCallback callback);
    // Follows (or unfollows) the players' statuses; the statuses they have
    // now arrive as one buffered entry of joins.
    void FollowPlayerStatus(const std::vector<std::string>& playerIds, bool follow);
    // One drained status entry: one OnPlayerStatusUpdated per user other than
    // this session's own, in first-seen order, a leave and a join of one user
    // (a status change) folded into one call.
    void Process(const PlayerStatusBufferEntry& entry);

    PlayerStatusUpdatedHandler OnPlayerStatusUpdated;

private:
    // The socket is connected; otherwise the not-ready error is logged.
    bool StatusSocketReady() const;
    // End of the player status block.
};

}  // namespace game
