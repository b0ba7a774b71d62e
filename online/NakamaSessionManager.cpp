/*
 * Keeps one client signed in to the game server and carries its account data, remote procedures
 * and cloud saves. A sign-in that succeeds moves m_state to Connected and asks for the account;
 * the answer then leads to Ready, to Maintenance, or to another sign-in as the linked account,
 * while a failure leads to Waiting with a growing delay. Server replies arrive as callbacks that
 * Update dispatches, so they hold a Ref to the component and check it before use.
 * m_signInGeneration marks which sign-in an account request belongs to, and a late answer from an
 * earlier one is dropped. Init has to run first: it loads the stored values and builds the client
 * that the rest relies on.
 */
#include "online/NakamaSessionManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <utility>

#include "online/PlatformSignIn.h"
#include "online/ServerExt.h"

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/gameserver/PlatformAccounts.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "services/FeatureConfig.h"

#if !defined(SURVIVOR_LOGIN_ID_PREFIX) || !defined(SURVIVOR_LOGIN_ID_SUFFIX)
#error "SURVIVOR_LOGIN_ID_PREFIX and SURVIVOR_LOGIN_ID_SUFFIX are set by online/CMakeLists.txt"
#endif

namespace game {

REGISTER_COMPONENT(NakamaSessionManager);

using platform::Debug;
using platform::Format;
using platform::GameServerError;
using platform::GameServerErrorKind;

// An empty object that stands in when there is no reply to hand over, so a callback such as the
// one in SaveGame can look keys up in it on failure just as in a real reply.
const ServerDictionary NakamaSessionManager::NULL_DICTIONARY = ServerDictionary::object();

namespace {

constexpr const char* SAVE_GAME_RPC = "save_game";
constexpr const char* LOAD_GAME_RPC = "load_game";
constexpr const char* SEND_DEVICE_ID_RPC = "send_device_id";
constexpr const char* REDACTED = "***";
// The server's replies to a token or account it does not know.
constexpr const char* AUTH_TOKEN_INVALID = "Auth token invalid";
// Compared as whole text in ProcessStandardErrors, so the capitals and the closing full stop
// matter.
constexpr const char* ACCOUNT_NOT_FOUND = "Account not found.";
// The wait before the round trip that follows a sign-in.
constexpr double ROUND_TRIP_DELAY = 0.15;

// The game-server client as the procedure channel. The client drops the
// callbacks it has not dispatched when it goes, so this keeps every reply
// and answers the outstanding ones itself when it is destroyed first.
class GameServerProcedureClient : public IRemoteProcedureClient {
public:
    // Only a reference is kept, so the client has to outlive this object. That is why m_procedures
    // is reset before m_client wherever both go.
    explicit GameServerProcedureClient(platform::GameServerClient& client) : m_client(client) {}

    // The map is moved out before any reply runs, so a callback that reaches back into this object
    // cannot change the map being walked. The clear gives the moved-from map a known empty state.
    ~GameServerProcedureClient() override {
        std::map<uint64_t, Reply> outstanding = std::move(*m_pending);
        m_pending->clear();
        GameServerError closed;
        closed.kind = GameServerErrorKind::Closed;
        closed.message = "The game-server client was closed";
        for (auto& [id, reply] : outstanding)
            reply(closed, {});
    }

    // The reply is parked in the map under a fresh key, and the client gets only the key and a
    // weak pointer. Whoever takes the entry out first, the server's answer or the destructor, runs
    // the reply, so it runs at most once.
    void Rpc(const platform::GameSession& session, const std::string& id,
             const std::string& payload, Reply reply) override {
        const uint64_t key = ++m_nextKey;
        // Stored before the request goes out, so that even an answer given within the call would
        // find its entry.
        m_pending->emplace(key, std::move(reply));
        std::weak_ptr<std::map<uint64_t, Reply>> pending = m_pending;
        m_client.Rpc(
            session, id, payload,
            [pending, key](const GameServerError& error, const platform::RpcResult& result) {
                // The lock fails once this object is gone, and by then the destructor has already
                // answered.
                auto calls = pending.lock();
                if (!calls)
                    return;
                auto it = calls->find(key);
                if (it == calls->end())
                    return;
                // Taken out and erased before it runs: the reply may start another call or destroy
                // this object, and neither must find the entry still there.
                Reply answer = std::move(it->second);
                calls->erase(it);
                answer(error, result.payload);
            });
    }

private:
    platform::GameServerClient& m_client;
    // Shared only so that the callbacks can hold a weak pointer to it; this object is the lasting
    // owner.
    std::shared_ptr<std::map<uint64_t, Reply>> m_pending =
        std::make_shared<std::map<uint64_t, Reply>>();
    uint64_t m_nextKey = 0;
};

// A reply reports failure through its own "error" field; other text that
// happens to hold the letters (a save's base64, a name) does not count.
bool HasErrorField(const ServerDictionary& reply) {
    // A missing field, null and false mean no error. Any other value is one, so {"error": false}
    // passes while {"error": ""} and {"error": 0} count as failures.
    auto it = reply.find("error");
    return it != reply.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

// Never wraps into a wrong int: 3000000000 is past INT32_MAX and gives 0. Text such as "7" and a
// fraction such as 7.0 give 0 too, because only JSON integers are accepted.
int IntegerOr0(const ServerDictionary& reply, const char* key) {
    auto it = reply.find(key);
    if (it == reply.end() || !it->is_number_integer())
        return 0;
    const int64_t value = it->get<int64_t>();
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
}

std::string ReplaceAll(std::string text, const std::string& part, const std::string& with) {
    // An empty part is found at every position, so without this the loop would insert text without
    // end. Redact relies on it for secrets that are not set.
    if (part.empty())
        return text;
    // The search goes on behind the inserted text, so a replacement that contains the part is not
    // matched again. With "aXbX", "X" and "***", the first hit at 1 gives "a***bX" and the search
    // resumes at 4.
    for (size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + with.size()))
        text.replace(at, part.size(), with);
    return text;
}

const char* KindName(GameServerErrorKind kind) {
    switch (kind) {
        case GameServerErrorKind::None:
            return "None";
        case GameServerErrorKind::NameResolutionFailure:
            return "NameResolutionFailure";
        case GameServerErrorKind::ConnectionRefused:
            return "ConnectionRefused";
        case GameServerErrorKind::NetworkUnreachable:
            return "NetworkUnreachable";
        case GameServerErrorKind::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case GameServerErrorKind::Network:
            return "Network";
        case GameServerErrorKind::Timeout:
            return "Timeout";
        case GameServerErrorKind::Http:
            return "Http";
        case GameServerErrorKind::Server:
            return "Server";
        case GameServerErrorKind::Malformed:
            return "Malformed";
        case GameServerErrorKind::Closed:
            return "Closed";
        case GameServerErrorKind::AlreadyConnected:
            return "AlreadyConnected";
        case GameServerErrorKind::Refused:
            return "Refused";
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so a compiler
    // that checks enum switches can point out a kind added later.
    return "Unknown";
}

// The message goes in just as it came, so the result has to pass through Redact before it is
// logged.
std::string ErrorText(const GameServerError& error) {
    return Format("GameServerError({0}, status {1}, code {2}): {3}", KindName(error.kind),
                  error.httpStatus, error.code, error.message);
}

}  // namespace

// The text is built on the first call and lives until the program ends, so the returned reference
// may be kept.
const std::string& NakamaSessionManager::AdvancedSettings::BuildLoginIdPrefix() {
    static const std::string prefix = SURVIVOR_LOGIN_ID_PREFIX;
    return prefix;
}

const std::string& NakamaSessionManager::AdvancedSettings::BuildLoginIdSuffix() {
    static const std::string suffix = SURVIVOR_LOGIN_ID_SUFFIX;
    return suffix;
}

NakamaSessionManager::NakamaSessionManager() {
    m_rewards.reserve(10);
    m_matchInvites.reserve(4);
}

// The socket and the procedure channel are both made from the client, so they go before it.
// Resetting m_procedures also answers its outstanding calls while the other members still exist.
NakamaSessionManager::~NakamaSessionManager() {
    m_socket.reset();
    m_procedures.reset();
    m_client.reset();
}

// --- Static queries ---

NakamaSessionManager* NakamaSessionManager::Instance() {
    return s_instance.Get();
}

// Expiry is judged by the platform clock, without the offset that UtcNow adds. A null pointer and
// a session with an empty token are both invalid.
bool NakamaSessionManager::IsSessionValid(const platform::GameSession* session) {
    return session != nullptr && !session->AuthToken().empty() &&
           !session->IsExpiredAt(platform::Clock::UtcNow().ToUnixTimeSeconds());
}

// Maintenance counts as well, since the account data is loaded by then. IsReady is the stricter
// test and the one that RPC asks for.
bool NakamaSessionManager::IsDataReady() {
    const NakamaSessionManager* session = Instance();
    return session != nullptr && IsSessionValid(&session->m_session) &&
           (session->m_state == SessionState::Maintenance ||
            session->m_state == SessionState::Ready);
}

bool NakamaSessionManager::IsReady() {
    return IsDataReady() && Instance()->m_state == SessionState::Ready;
}

std::string NakamaSessionManager::UserId() {
    const NakamaSessionManager* session = Instance();
    return session != nullptr ? session->m_session.UserId() : std::string();
}

bool NakamaSessionManager::IsOnlineMatch() {
    const NakamaSessionManager* session = Instance();
    return session != nullptr && session->m_rtState == RTState::InMatch;
}

// The flag alone is not enough: it is set while the support sign-in is still running, when there
// may be no valid session yet.
bool NakamaSessionManager::IsAdminSession() {
    const NakamaSessionManager* session = Instance();
    return session != nullptr && session->m_isAdminSession && IsSessionValid(&session->m_session);
}

// With an offset of 1500 the result lies 1.5 seconds ahead of the platform clock. The offset is
// static, and OnDestroy puts it back to 0.
platform::DateTime NakamaSessionManager::UtcNow() {
    return platform::Clock::UtcNow().AddMilliseconds(
        static_cast<double>(s_serverTimeOffsetMilliseconds));
}

// --- Properties ---

const platform::GameSession* NakamaSessionManager::CurrentSession() const {
    // The pointer leads to the member itself, whose content is replaced at a new sign-in and
    // emptied on a loss, so callers should ask again rather than keep it.
    return m_session.IsValid() ? &m_session : nullptr;
}

// A running client keeps the address it was built with; the new names reach it the next time
// ConfigureClientAndSocket runs.
void NakamaSessionManager::SetHosts(std::string devHost, std::string liveHost) {
    m_devHost = std::move(devHost);
    m_liveHost = std::move(liveHost);
}

// Before Connected the chosen host counts, and from then on the one the client was built for, so a
// new choice does not change the address reported for a live connection. The comparison depends on
// the order of the SessionState values.
HostType NakamaSessionManager::GetHostType() const {
    return m_state < SessionState::Connected ? m_hostType : m_currentHostType;
}

// While not connected this only records the choice, and Authenticate compares it with
// m_currentHostType before it signs in.
void NakamaSessionManager::SetHostType(HostType hostType) {
    m_hostType = hostType;
    if (m_state >= SessionState::Connected && hostType != m_currentHostType) {
        Debug::Log("<color=orange>Host changed while connected. Reconnecting...</color>");
        Reconnect();
    }
}

std::string NakamaSessionManager::HostUrl() const {
    switch (GetHostType()) {
        case HostType::Development:
            return m_devHost;
        case HostType::Live:
            return m_liveHost;
        default:
            return "127.0.0.1";
    }
}

// Before the account is loaded, the value last written to PlayerPrefs answers, so a quarantine
// still holds offline and after a restart.
bool NakamaSessionManager::Quarantine() const {
    return IsDataReady() && Instance() == this ? m_account.m_quarantine : m_localQuarantine;
}

// Whole seconds until the next attempt, or -1 when none is scheduled. The time is rounded to the
// nearest second, so 4.6 seconds left shows as 5.
int NakamaSessionManager::WaitingToConnect() const {
    if (m_state != SessionState::Waiting)
        return -1;
    return static_cast<int>(std::nearbyint(m_nextConnectionAttempt - UnscaledNow()));
}

// Turns negative once the moment has passed. It uses the same clock that ParseMaintenance compares
// with.
platform::TimeSpan NakamaSessionManager::Maintanence() const {
    return m_maintanence - platform::Clock::UtcNow();
}

platform::TimeSpan NakamaSessionManager::ServerMaintenance() const {
    return m_serverMaintenance - platform::Clock::UtcNow();
}

// A clock set in m_unscaledClock replaces the engine's unscaled time. Deadlines such as
// m_nextConnectionAttempt are computed from this value, so they must be compared with it and not
// with another clock.
double NakamaSessionManager::UnscaledNow() const {
    return m_unscaledClock ? m_unscaledClock() : platform::Time::unscaledTimeAsDouble();
}

// --- Lifecycle ---

void NakamaSessionManager::Awake() {
    // A second component destroys its own game object and leaves without Init, so the first one
    // keeps its connection and m_initialised keeps Start and Update of the newcomer idle.
    if (s_instance && s_instance.Get() != this) {
        platform::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
    Init();
}

void NakamaSessionManager::Init() {
    m_initialised = true;
    // The platform identity is asked for once per run, ahead of the sign-in.
    if (platform::PlatformAccounts::Service() == platform::PlatformAccountService::GameCenter &&
        GameCenter::CurrentState() == GameCenter::State::None)
        GameCenter::Authenticate(false);
    if (platform::PlatformAccounts::Service() == platform::PlatformAccountService::GooglePlay &&
        GooglePlay::CurrentState() == GooglePlay::State::None)
        GooglePlay::Authenticate();
    // Only an object without a parent is asked to survive scene loads; a nested one shares its
    // parent's lifetime.
    if (transform()->parent() == nullptr)
        platform::GameObject::DontDestroyOnLoad(gameObject());
    m_notificationCursor = platform::PlayerPrefs::GetString(NOTIFICATION_CURSOR_KEY);
    m_forceCount = platform::PlayerPrefs::GetInt(FORCE_COUNT_KEY, 0);
    m_saveCount = platform::PlayerPrefs::GetInt(SAVE_COUNT_KEY, 0);
    m_token = platform::PlayerPrefs::GetString(TOKEN_KEY);
    // Written by ApplyAccount as 1 or 0. A missing key reads as 0 and so as not quarantined.
    m_localQuarantine = platform::PlayerPrefs::GetInt(QUARANTINE, 0) > 0;
    ConfigureClientAndSocket();
}

void NakamaSessionManager::Start() {
    if (!m_initialised)
        return;
    // Switching the object off also stops Update, so nothing is dispatched or retried while the
    // feature is disabled.
    if (!FeatureConfig::ServerEnabled()) {
        gameObject()->SetActive(false);
        return;
    }
    // Passing true empties m_token first, so the automatic sign-in goes by the platform account or
    // the unique id and not by the token that Init loaded.
    if (m_autoConnect)
        Authenticate(true);
}

// Dispatching comes first, so a match that a reply has just opened or ended is seen by the tick
// check in the same frame.
void NakamaSessionManager::Update() {
    if (!m_initialised)
        return;
    // Every answer of the client runs here, on the main thread.
    if (m_client)
        m_client->DispatchCallbacks();
    FlushBuffers();
    Heartbeat();
    if (m_rtState == RTState::InMatch && UnscaledNow() > m_nextTick)
        MultiplayerTick();
}

void NakamaSessionManager::OnDestroy() {
    // A duplicate that Awake turned away also ends up here, and it must not disconnect the live
    // instance or clear the static state.
    if (s_instance.Get() != this)
        return;
    Disconnect();
    m_socket.reset();
    // Outstanding procedure calls are answered with failure now (the
    // background report that closing the socket sent is usually one).
    m_shuttingDown = true;
    m_procedures.reset();
    m_client.reset();
    // Both statics outlive the component. Clearing them lets the next instance pass the check in
    // Awake and start without the old server's time offset.
    s_instance.Reset();
    s_serverTimeOffsetMilliseconds = 0;
}

void NakamaSessionManager::OnApplicationQuit() {
    if (s_instance.Get() == this)
        Disconnect();
}

void NakamaSessionManager::Deserialize(platform::JsonReader& reader) {
    // Read as a plain int and checked before the cast, so a number outside -1 to 2, say 7, leaves
    // the present host type alone instead of making an enum value that does not exist.
    int hostType = static_cast<int>(m_hostType);
    if (reader.Optional("m_hostType", hostType) && hostType >= -1 && hostType <= 2)
        m_hostType = static_cast<HostType>(hostType);
    reader.Optional("m_devHost", m_devHost);
    reader.Optional("m_liveHost", m_liveHost);
    reader.Optional("m_port", m_port);
    reader.Optional("m_autoConnect", m_autoConnect);
    reader.Object(
        "m_settings",
        [this](platform::JsonReader& s) {
            s.Optional("m_defaultNamePrefix", m_settings.m_defaultNamePrefix);
            s.Optional("m_openSocket", m_settings.m_openSocket);
            s.Optional("m_joinSystemChat", m_settings.m_joinSystemChat);
            s.Optional("m_getServerTime", m_settings.m_getServerTime);
            s.Optional("m_getNotifications", m_settings.m_getNotifications);
            s.Optional("m_getRewards", m_settings.m_getRewards);
            s.Optional("m_serverTickRate", m_settings.m_serverTickRate);
            s.Optional("m_clientTickRate", m_settings.m_clientTickRate);
            s.Optional("m_scheme", m_settings.m_scheme);
            s.Optional("m_serverKey", m_settings.m_serverKey);
            s.Optional("m_httpKey", m_settings.m_httpKey);
            s.Optional("m_loginIdPrefix", m_settings.m_loginIdPrefix);
            s.Optional("m_loginIdSuffix", m_settings.m_loginIdSuffix);
            s.Optional("m_certificateName", m_settings.m_certificateName);
            s.Optional("m_debugUser", m_settings.m_debugUser);
            s.Optional("m_verboseLogging", m_settings.m_verboseLogging);
            s.Optional("m_autoPing", m_settings.m_autoPing);
            s.Optional("m_forceOffline", m_settings.m_forceOffline);
        },
        false);
}

// --- Client ---

void NakamaSessionManager::ConfigureClientAndSocket() {
    // None has no address of its own, so it becomes LocalHost before the client is built.
    if (m_hostType == HostType::None)
        m_hostType = HostType::LocalHost;
    // The sign-in in flight belonged to the old client.
    ++m_signInGeneration;
    // The old socket's unanswered callbacks go with it, so nothing would
    // ever end an opening or closing in progress.
    m_socket.reset();
    m_systemChat.reset();
    m_rtState = RTState::None;
    // This channel refers to the client, and its destructor answers the open calls with Closed, so
    // it has to go before the client does.
    m_procedures.reset();
    m_client.reset();
    platform::GameServerConfig config;
    config.scheme = m_settings.m_scheme;
    // Set before HostUrl is called: from Connected on, GetHostType returns this member, and the
    // old host's address would be used otherwise.
    m_currentHostType = m_hostType;
    config.host = HostUrl();
    // m_port has to lie between 0 and 65535, because the cast keeps only the low 16 bits.
    config.port = static_cast<uint16_t>(m_port);
    config.serverKey = m_settings.m_serverKey;
    config.httpKey = m_settings.m_httpKey;
    m_client = std::make_unique<platform::GameServerClient>(config);
    m_procedures = std::make_unique<GameServerProcedureClient>(*m_client);
    m_socket = m_client->CreateSocket();
    // The socket raises its events inside DispatchCallbacks, which Update
    // runs, so these never outlive the session.
    m_socket->OnNotification.Subscribe(this, &NakamaSessionManager::OnReceivedNotification);
    m_socket->OnChannelMessage.Subscribe(this, &NakamaSessionManager::OnReceivedChannelMessage);
    m_socket->OnMatchData.Subscribe(this, &NakamaSessionManager::OnReceivedMatchState);
    m_socket->OnMatchPresence.Subscribe(this, &NakamaSessionManager::OnReceivedMatchPresence);
    m_socket->OnStatusPresence.Subscribe(this, &NakamaSessionManager::OnReceivedStatusPresence);
    m_socket->OnMatchmakerMatched.Subscribe(this,
                                            &NakamaSessionManager::OnReceivedMatchmakerMatched);
    // Stored notifications are listed once per connection: a new socket, or
    // one that closed or was lost, lists them again.
    NotificationsOutOfDate();
    m_socket->OnClosed.Subscribe(this,
                                 [this](const GameServerError&) { NotificationsOutOfDate(); });
}

// Takes ownership and destroys the channel that was there. The replacement lasts until
// ConfigureClientAndSocket next runs, which installs a GameServerProcedureClient again.
void NakamaSessionManager::SetRemoteProcedureClient(
    std::unique_ptr<IRemoteProcedureClient> client) {
    m_procedures = std::move(client);
}

// --- Sign-in ---

void NakamaSessionManager::Authenticate(bool ignoreTokens) {
    // Offline mode reports a failed connection without touching m_state, so no retry is scheduled
    // from here.
    if (m_settings.m_forceOffline) {
        OnConnectionFailed.Invoke();
        return;
    }
    m_retryWaitsForNetwork = false;
    // A sign-in that ignores tokens keeps the linked mark; Reconnect asks for that kind, so the
    // mark survives it.
    if (!ignoreTokens)
        m_account.m_isLinked = false;
    // Applies a host chosen since the client was built. It has to come before the sign-in, which
    // would otherwise go to the old server.
    if (m_state <= SessionState::Authenticating && m_currentHostType != HostType::None &&
        m_currentHostType != m_hostType)
        ConfigureClientAndSocket();
    m_state = SessionState::Authenticating;
    m_rtState = RTState::None;
    // From here on, an account answer that carries an older number is ignored by GetPlayerData.
    ++m_signInGeneration;
    m_followedLink = false;
    if (ignoreTokens) {
        m_token.clear();
        m_tokenForAdminSession.clear();
    }
    // The support session signs in as its target, never with the device's
    // own stored token.
    if (m_isAdminSession) {
        // The token is tried first, and the target's unique id serves as the fallback when the
        // token is empty, expired or marked invalid.
        if (!AuthenticateWithToken(m_tokenForAdminSession))
            AuthenticateWithAdminSession(m_uniqueIdForAdminSession);
        return;
    }
    if (AuthenticateWithToken(m_token))
        return;
    // A stored token that was tried and not accepted is removed from PlayerPrefs too, so the next
    // run does not load it again.
    SetToken({});
    switch (platform::PlatformAccounts::Service()) {
        case platform::PlatformAccountService::GameCenter:
            AuthenticateWithGameCenter();
            break;
        case platform::PlatformAccountService::GooglePlay:
            AuthenticateWithGooglePlay();
            break;
        case platform::PlatformAccountService::None:
            AuthenticateWithUniqueId({}, nullptr);
            break;
    }
}

// Decides on the spot from the token's own content and expiry, without waiting for the server. If
// the server rejects it later, that shows in the account request and sets m_tokenIsInvalid. On
// true, AuthenticationFinished has already run, so the caller must start no other sign-in.
bool NakamaSessionManager::AuthenticateWithToken(const std::string& token) {
    if (token.empty() || m_tokenIsInvalid)
        return false;
    platform::GameSession restored;
    if (!platform::GameSession::Restore(token, {}, restored) || !IsSessionValid(&restored))
        return false;
    m_session = std::move(restored);
    Debug::Log("<color=green>Session restored from the stored token</color>");
    m_sessionType = SessionType::Token;
    AuthenticationFinished(true);
    return true;
}

// Both outcomes of a sign-in end here, as does a lost server by way of ServerLost. Success goes
// only as far as Connected; Ready has to wait for the account that GetPlayerData asks for.
void NakamaSessionManager::AuthenticationFinished(bool success) {
    // The answer came after a Disconnect. Disconnecting again drops the session that the late
    // answer may just have stored.
    if (m_state == SessionState::Disconnected) {
        Debug::Log("Disconnect called during authentication");
        Disconnect();
        return;
    }
    if (success) {
        m_tokenIsInvalid = false;
        m_state = SessionState::Connected;
        m_connectionAttempt = 0;
        GetPlayerData();
        // Fills the group cache, so the squads the player belongs to come back.
        if (m_client)
            GetPlayerGroups(nullptr);
        // Only the due time is noted here; nothing is sent yet.
        if (m_settings.m_getServerTime || m_settings.m_autoPing)
            m_roundTripAfterSignIn = UnscaledNow() + ROUND_TRIP_DELAY;
        return;
    }
    // Taken before the counter goes up, so the first failure after a success passes 0 and waits
    // one second.
    const float wait = GetWaitingTime(m_connectionAttempt);
    m_state = SessionState::Waiting;
    m_session = {};
    m_nextConnectionAttempt = UnscaledNow() + wait;
    // Keeps the retry from using the same token: AuthenticateWithToken refuses until another kind
    // of sign-in has succeeded and cleared the mark.
    m_tokenIsInvalid = true;
    ++m_connectionAttempt;
    Debug::LogError(Format("Authentication Failed. Trying again in {0}s", wait));
    OnConnectionFailed.Invoke();
}

// The count is the number of failures before this one. The first three failures (0 to 2) wait 1
// second each, the next three 5 seconds, the next ten 30 seconds, the next ten 5 minutes, and
// later ones half an hour.
float NakamaSessionManager::GetWaitingTime(int attemptCount) {
    if (attemptCount <= 2)
        return 1.0f;
    if (attemptCount <= 5)
        return 5.0f;
    if (attemptCount <= 15)
        return 30.0f;
    if (attemptCount <= 25)
        return 300.0f;
    return 1800.0f;
}

// An unchanged token returns early and spares a write to PlayerPrefs. An empty one removes the key
// instead of storing empty text.
void NakamaSessionManager::SetToken(const std::string& token) {
    if (token == m_token)
        return;
    m_token = token;
    if (token.empty())
        platform::PlayerPrefs::DeleteKey(TOKEN_KEY);
    else
        platform::PlayerPrefs::SetString(TOKEN_KEY, token);
    platform::PlayerPrefs::Save();
}

// --- Account data ---

void NakamaSessionManager::GetPlayerData() {
    if (!m_client)
        return;
    // The answer can come after the component is destroyed or has signed in anew, so the lambda
    // carries a Ref and the current number instead of relying on this.
    platform::Ref<NakamaSessionManager> self = this;
    const uint64_t generation = m_signInGeneration;
    m_client->GetAccount(m_session, [self, generation](const GameServerError& error,
                                                       const platform::ApiAccount& account) {
        NakamaSessionManager* me = self.Get();
        // Requiring Connected also means that an answer counts only between the sign-in and Ready;
        // a second one that arrives after Ready changes nothing.
        if (me == nullptr || generation != me->m_signInGeneration ||
            me->m_state != SessionState::Connected)
            return;
        if (!error.Ok()) {
            me->ProcessStandardErrors(error, "GetPlayerData");
            return;
        }
        if (account.user.id.empty())
            return;
        // The same three conditions guard AssociateAndCacheIds in ApplyAccount, so in these cases
        // the ids are neither checked here nor cached there.
        if (!me->m_isAdminSession && !me->m_linkAuthenticate && !me->m_account.m_isLinked) {
            std::string conflictId;
            if (!me->CheckAssociatedIds(account.user, conflictId)) {
                // One conflict causes one reconnect. The first answer naming "A" stores it and
                // reconnects; if the next answer names "A" again, the account is accepted as it
                // is, so a lasting mismatch cannot reconnect forever.
                if (conflictId != me->m_lastConflictId) {
                    Debug::Log("Account mismatch detected! Reconnecting...");
                    me->m_lastConflictId = conflictId;
                    me->Reconnect();
                    return;
                }
                Debug::Log("Account mismatch persists");
            }
        }
        me->m_lastConflictId.clear();
        me->ApplyAccount(account);
    });
}

void NakamaSessionManager::ApplyAccount(const platform::ApiAccount& account) {
    // With these arguments parse does not throw: bad text gives a discarded value, which is_object
    // then rejects. Empty metadata is treated as an empty object.
    const ServerDictionary metadata =
        account.user.metadata.empty()
            ? ServerDictionary::object()
            : ServerDictionary::parse(account.user.metadata, nullptr, false);
    auto fail = [this](const char* why) {
        GameServerError error;
        error.kind = GameServerErrorKind::Malformed;
        error.message = why;
        ProcessStandardErrors(error, "GetPlayerData");
    };
    if (!metadata.is_object())
        return fail("The account's metadata is not a JSON object");
    // Returns whether the field is usable, not its value. A missing key is fine and reads as
    // false; a value of another type is refused and leaves out unchanged.
    auto flag = [&metadata](const char* key, bool& out) {
        auto it = metadata.find(key);
        if (it == metadata.end()) {
            out = false;
            return true;
        }
        if (!it->is_boolean())
            return false;
        out = it->get<bool>();
        return true;
    };
    // The checks that can fail all come before the first write to m_account, so malformed metadata
    // leaves the previous account data whole.
    bool quarantine = false;
    bool isAdmin = false;
    if (!flag("quarantine", quarantine))
        return fail("The account's quarantine flag is not a boolean");
    if (!flag("is_admin", isAdmin))
        return fail("The account's admin flag is not a boolean");
    auto maintenance = metadata.find("maintenance");
    if (maintenance != metadata.end() && !maintenance->is_string())
        return fail("The account's maintenance is not text");

    m_account.SetAccountData(&account);
    m_account.m_quarantine = quarantine;
    m_account.m_isAdmin = isAdmin;
    // Kept in PlayerPrefs so that Quarantine can answer before the next sign-in, and written only
    // when it changes.
    if (quarantine != m_localQuarantine) {
        m_localQuarantine = quarantine;
        platform::PlayerPrefs::SetInt(QUARANTINE, quarantine ? 1 : 0);
        platform::PlayerPrefs::Save();
    }
    // Unlike the flags above, a link that is not text does not fail the account; it simply counts
    // as no link.
    auto linkValue = metadata.find("link");
    const std::string link =
        linkValue != metadata.end() && linkValue->is_string() ? linkValue->get<std::string>() : "";
    // A sign-in follows one link at most: two accounts naming each other
    // would otherwise sign in to one another without end.
    if (!m_linkAuthenticate && !link.empty() && !m_followedLink) {
        // A pending request to unlink is used up here, and the sign-in carries on with this
        // account instead of following the link.
        if (m_removeLinkOnAuthenticate) {
            Debug::Log("<color=white>Removing account link...</color>");
            m_removeLinkOnAuthenticate = false;
            m_account.m_isLinked = false;
            UnlinkAccountInternal();
        } else {
            Debug::Log(
                "<color=white>This account is linked to a different Id. Reconnecting...</color>");
            // Ready is not set for the account that holds the link, and OnServerReady is not
            // raised for it.
            AuthenticateLinkedAccount(link);
            return;
        }
    }
    // Ready has to be set before ParseMaintenance, which may replace it with Maintenance. The
    // other way round, the maintenance state would be overwritten.
    m_state = SessionState::Ready;
    if (maintenance != metadata.end())
        ParseMaintenance(*maintenance);
    if (m_settings.m_getNotifications && !m_notificationsUpToDate)
        GetNotifications(true);
    // An index that is not an integer counts as none.
    GetRewards(IntegerOr0(metadata, "reward_index"));
    if (!m_isAdminSession && !m_linkAuthenticate && !m_account.m_isLinked)
        AssociateAndCacheIds(account.user);
    // Raised under maintenance too, after OnMaintenance, so a listener that wants to make calls
    // should check IsReady.
    OnServerReady.Invoke();
    // m_lastUserId is empty at the first sign-in of a run, so only a later sign-in with another id
    // counts as a change.
    const std::string& userId = m_session.UserId();
    if (!m_lastUserId.empty() && !userId.empty() && m_lastUserId != userId) {
        Debug::Log("<color=cyan>User change detected!</color>");
        OnUserChanged.Invoke();
    }
    m_lastUserId = userId;
}

// False means only that the value is not text. Text that is ignored, because it is no number or
// lies in the past, still returns true. A support session does not enter maintenance through here.
bool NakamaSessionManager::ParseMaintenance(const ServerDictionary& value) {
    if (!value.is_string())
        return false;
    if (m_isAdminSession)
        return true;
    const std::string text = value.get<std::string>();
    int64_t ms = 0;
    // stoll throws when there are no digits or the number is too large, and it stops quietly at
    // trailing text. "123abc" yields 123 with used at 3 against a size of 6, and the comparison
    // rejects it.
    try {
        size_t used = 0;
        ms = std::stoll(text, &used);
        if (used != text.size())
            return true;
    } catch (const std::exception&) {
        return true;
    }
    m_maintanence = ServerExt::ToDateTime(ms);
    if (m_maintanence < platform::Clock::UtcNow())
        return true;
    m_state = SessionState::Maintenance;
    OnMaintenance.Invoke();
    return true;
}

void NakamaSessionManager::SetPlayerData(const std::string& displayName, const std::string& icon,
                                         const std::string& language, const std::string& location,
                                         const std::string& timezone, DoneCallback callback) {
    if (!IsReady() || !m_client) {
        LogServerNotReadyError();
        if (callback)
            callback(false);
        return;
    }
    platform::AccountUpdate update;
    // An empty argument means "keep the current value", so a field cannot be blanked through this
    // method.
    update.displayName = displayName.empty() ? m_account.m_displayName : displayName;
    update.avatarUrl = icon.empty() ? m_account.m_playerIcon : icon;
    update.langTag = language.empty() ? m_account.m_language : language;
    update.location = location.empty() ? m_account.m_location : location;
    update.timezone = timezone.empty() ? m_account.m_timezone : timezone;
    platform::Ref<NakamaSessionManager> self = this;
    m_client->UpdateAccount(
        m_session, update,
        [self, update, callback = std::move(callback)](const GameServerError& e) {
            NakamaSessionManager* me = self.Get();
            // If the component is gone by now, the callback hears false even when the server
            // accepted the change.
            const bool ok = me != nullptr && e.Ok();
            if (me != nullptr && !e.Ok())
                me->ProcessStandardErrors(e, "SetPlayerData");
            // The local copy changes only after the server has accepted the update, so a refused
            // one leaves m_account as it was.
            if (ok) {
                me->m_account.m_displayName = update.displayName;
                me->m_account.m_playerIcon = update.avatarUrl;
                me->m_account.m_language = update.langTag;
                me->m_account.m_location = update.location;
                me->m_account.m_timezone = update.timezone;
            }
            if (callback)
                callback(ok);
        });
}

// --- Disconnection ---

void NakamaSessionManager::Disconnect() {
    // In this branch the state changes only once the release is answered, so m_state may not yet
    // be Disconnected when this returns. SetDisconnectedState clears the id, so a further
    // Disconnect takes the direct way.
    if (m_isAdminSession && !m_uniqueIdForAdminSession.empty()) {
        // The target's hold is released first; a failed release still ends
        // the session.
        platform::Ref<NakamaSessionManager> self = this;
        EndAdminSession([self](bool) {
            if (NakamaSessionManager* me = self.Get())
                me->SetDisconnectedState();
        });
        return;
    }
    SetDisconnectedState();
}

// The state is set before the socket starts to close, because AuthenticationFinished and
// ServerLost read it to learn that no retry is wanted. The session itself is dropped only when the
// closing has been answered.
void NakamaSessionManager::SetDisconnectedState() {
    m_connectionAttempt = 0;
    m_ping = 0;
    m_isAdminSession = false;
    m_uniqueIdForAdminSession.clear();
    m_state = SessionState::Disconnected;
    platform::Ref<NakamaSessionManager> self = this;
    CloseSocket([self](bool closed) {
        NakamaSessionManager* me = self.Get();
        if (me == nullptr)
            return;
        if (!closed)
            Debug::LogError("[ERROR] Socket not closed correctly!");
        // A sign-in started while the socket was closing keeps its session.
        if (me->m_state == SessionState::Disconnected && me->m_session.IsValid()) {
            me->m_session = {};
            Debug::Log("<color=green>Disconnected</color>");
        }
        // Raised even when the socket reported a bad close, so a waiting Reconnect still goes on.
        me->OnDisconnected.Invoke();
    });
}

void NakamaSessionManager::Reconnect() {
    // Only the address of this static matters: it is the key under which the handler is subscribed
    // and removed again.
    static const char reconnectKey = 0;
    // Subscribed before Disconnect, since the closing may be answered at once. The handler removes
    // itself before it signs in, so a later, ordinary disconnect does not sign in again.
    OnDisconnected.Subscribe(&reconnectKey, [this] {
        OnDisconnected.Unsubscribe(&reconnectKey);
        Authenticate(true);
    });
    Disconnect();
}

// --- Remote procedures ---

void NakamaSessionManager::RPC(const std::string& eventKey, RpcCallback callback) {
    RPC(eventKey, {}, false, std::move(callback));
}

void NakamaSessionManager::RPC(const std::string& eventKey, const std::string& payload,
                               RpcCallback callback) {
    RPC(eventKey, payload, false, std::move(callback));
}

// The other overloads end up here. Each path answers the callback once, as long as the procedure
// channel answers. ignoreReadyStatus waives only the wait for Ready; a channel and a valid session
// are still needed.
void NakamaSessionManager::RPC(const std::string& eventKey, const std::string& payload,
                               bool ignoreReadyStatus, RpcCallback callback) {
    // Holds the callback by reference, so it may be used only before the callback is moved into
    // the lambda below.
    auto report = [&callback](bool success, const ServerDictionary& reply) {
        if (callback)
            callback(success, reply);
    };
    if (!ignoreReadyStatus && !IsReady()) {
        LogServerNotReadyError();
        report(false, NULL_DICTIONARY);
        return;
    }
    if (!m_procedures || !m_session.IsValid()) {
        report(false, NULL_DICTIONARY);
        return;
    }
    platform::Ref<NakamaSessionManager> self = this;
    m_procedures->Rpc(
        m_session, eventKey, payload,
        [self, eventKey, payload, callback = std::move(callback)](const GameServerError& error,
                                                                  const std::string& reply) {
            auto answer = [&callback](bool success, const ServerDictionary& dictionary) {
                if (callback)
                    callback(success, dictionary);
            };
            NakamaSessionManager* me = self.Get();
            if (!error.Ok()) {
                // During shutdown, or with the component gone, the failure skips the shared error
                // handling, so closing the channel does not set off a retry. The callback is still
                // answered.
                if (me != nullptr && !me->m_shuttingDown)
                    me->ProcessStandardErrors(
                        error, "RPC: " + eventKey + " " + me->RedactPayload(payload));
                answer(false, NULL_DICTIONARY);
                return;
            }
            // A procedure may have nothing to return, so an empty reply is a success with an empty
            // dictionary.
            if (reply.empty()) {
                answer(true, NULL_DICTIONARY);
                return;
            }
            const ServerDictionary parsed = ServerDictionary::parse(reply, nullptr, false);
            const std::string shown = me != nullptr ? me->RedactPayload(reply) : REDACTED;
            if (!parsed.is_object()) {
                Debug::LogError(Format("[ERROR] {0}: {1}", eventKey,
                                       "the reply is not a JSON object: " + shown));
                answer(false, NULL_DICTIONARY);
                return;
            }
            // The parsed reply goes along with the failure, because callers read it: SaveGame
            // looks for quarantine and maintenance, and LoadGame for a message.
            if (HasErrorField(parsed)) {
                Debug::LogError(Format("[ERROR] {0}: {1}", eventKey, shown));
                answer(false, parsed);
                return;
            }
            answer(true, parsed);
        });
}

// Logs as an error only what the other overload did not handle, so a known failure shows up in the
// log once.
void NakamaSessionManager::ProcessStandardErrors(const GameServerError& error,
                                                 const std::string& context) {
    if (ProcessStandardErrors(error))
        return;
    Debug::LogError(Format("[ERROR]: {0} Context: {1}", Redact(ErrorText(error)), Redact(context)));
}

// Returns true when the error was dealt with. A token error only marks the token, which
// AuthenticateWithToken then refuses; it starts no sign-in itself. A network failure goes to
// ServerLost.
bool NakamaSessionManager::ProcessStandardErrors(const GameServerError& error) {
    // The token errors are the server's own replies, known by their texts;
    // the client's failures to reach the server are known by their kind
    // (name resolution, refused, unreachable, timed out, any other loss).
    if (error.message == AUTH_TOKEN_INVALID || error.message == ACCOUNT_NOT_FOUND)
        m_tokenIsInvalid = true;
    else if (error.IsNetworkFailure())
        ServerLost();
    else
        return false;
    Debug::Log(Format("[MANAGED ERROR]: {0}", Redact(error.message)));
    return true;
}

// A lost server is treated as a failed sign-in and follows the same schedule of waits. After a
// successful sign-in the counter is 0, so the first retry is due after one second.
void NakamaSessionManager::ServerLost() {
    // The developer tools own the state while they restart the server, and
    // losing it then is what they expect: a call that was in flight (the
    // device id sent after the socket opened, a round trip) must not start
    // the retry schedule behind their back. They sign in afresh when done.
    if (m_state == SessionState::ServerRestarting)
        return;
    m_session = {};
    // After a Disconnect the loss changes nothing: no retry is wanted.
    if (m_state != SessionState::Disconnected)
        AuthenticationFinished(false);
}

void NakamaSessionManager::LogServerNotReadyError() const {
    if (m_state == SessionState::Maintenance)
        Debug::LogError("[ERROR] Your account is under maintenance! Try again later");
    else
        Debug::LogError("[ERROR] Server not ready! Try again later");
}

// Replaces the exact text of the secrets this session knows. A new secret member has to be added
// to the list, or it can show up in the logs.
std::string NakamaSessionManager::Redact(std::string text) const {
    for (const std::string* secret :
         {&m_session.AuthToken(), &m_session.RefreshToken(), &m_token, &m_settings.m_serverKey,
          &m_settings.m_httpKey, &m_settings.m_loginIdPrefix, &m_settings.m_loginIdSuffix,
          &GooglePlay::Token(), &GameCenter::Signature(), &m_tokenForAdminSession, &m_adminToken})
        text = ReplaceAll(std::move(text), *secret, REDACTED);
    return text;
}

std::string NakamaSessionManager::RedactPayload(const std::string& payload) const {
    // A link code is good for taking over the account that made it while it
    // lasts: the one plain-text payload that is a secret.
    if (payload.starts_with("code_"))
        return std::string("code_") + REDACTED;
    // A token in a payload may be one this session has not stored, which Redact could not
    // recognise by its text, so the top-level field is masked by name first.
    ServerDictionary parsed = ServerDictionary::parse(payload, nullptr, false);
    if (parsed.is_object() && parsed.contains("token")) {
        parsed["token"] = REDACTED;
        return Redact(parsed.dump());
    }
    return Redact(payload);
}

// --- Cloud save ---

void NakamaSessionManager::ReadSaveAndForceCount(const ServerDictionary& reply) {
    if (!reply.is_object())
        return;
    // A count that is missing from the reply reads as 0 and replaces the stored one. The counts go
    // back to the server with later saves and loads.
    const int saveCount = IntegerOr0(reply, "save_count");
    const int forceCount = IntegerOr0(reply, "force_count");
    bool changed = false;
    if (forceCount != m_forceCount) {
        m_forceCount = forceCount;
        platform::PlayerPrefs::SetInt(FORCE_COUNT_KEY, forceCount);
        changed = true;
    }
    if (saveCount != m_saveCount) {
        m_saveCount = saveCount;
        platform::PlayerPrefs::SetInt(SAVE_COUNT_KEY, saveCount);
        changed = true;
    }
    if (changed)
        platform::PlayerPrefs::Save();
}

void NakamaSessionManager::SendDeviceId() {
    // Sent with ignoreReadyStatus set, so it can go out before Ready. That also waives the check
    // that would stop it under maintenance, hence the test here.
    if (m_state == SessionState::Maintenance)
        return;
    Debug::Log("<color=white>Sending device id</color>");
    RPC(SEND_DEVICE_ID_RPC, GetDeviceId(), true, nullptr);
}

void NakamaSessionManager::SaveGame(const std::string& base64, DoneCallback callback) {
    SaveGame(base64, 0, 0, 0, false, 0, false, false, std::move(callback));
}

void NakamaSessionManager::SaveGame(const std::string& base64, int progress, int progress2,
                                    int progress3, bool force, int premiumCurrency, bool isHacked,
                                    bool forceDownload, DoneCallback callback) {
    // Without force, a support session does not upload over its target's save. With force this
    // test is passed, but RPC still asks for Ready, so a forced save under maintenance is refused
    // there.
    if (!force && ((m_isAdminSession && IsSessionValid(&m_session)) ||
                   m_state == SessionState::Maintenance)) {
        Debug::Log("Upload skipped");
        if (callback)
            callback(false);
        return;
    }
    // The ordered type writes the keys in the order they are added.
    nlohmann::ordered_json payload;
    payload["base64"] = base64;
    payload["force_count"] = m_forceCount;
    payload["progress"] = progress;
    payload["progress2"] = progress2;
    payload["progress3"] = progress3;
    payload["premium_currency"] = premiumCurrency;
    payload["isHacked"] = isHacked;
    payload["force_download"] = forceDownload;
    payload["force"] = force;
    platform::Ref<NakamaSessionManager> self = this;
    RPC(SAVE_GAME_RPC, payload.dump(),
        [self, callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            if (NakamaSessionManager* me = self.Get()) {
                // Read before success is looked at, because a refused save can still carry the new
                // quarantine or maintenance state.
                if (auto it = reply.find("quarantine"); it != reply.end() && it->is_boolean())
                    me->m_account.m_quarantine = it->get<bool>();
                if (auto it = reply.find("maintenance"); it != reply.end())
                    me->ParseMaintenance(*it);
                // Comes after ParseMaintenance, so if this reply has just started a maintenance,
                // SendDeviceId does nothing.
                if (success) {
                    me->ReadSaveAndForceCount(reply);
                    me->SendDeviceId();
                }
            }
            if (callback)
                callback(success);
        });
}

void NakamaSessionManager::LoadGame(LoadReply callback) {
    LoadGame(0, 0, 0, true, std::move(callback));
}

void NakamaSessionManager::LoadGame(int progress, int progress2, int progress3, bool force,
                                    LoadReply callback) {
    // An override is handed out once, without asking the server. It is cleared before the callback
    // runs, so a LoadGame started from inside the callback goes to the server.
    if (!m_saveFileOverride.empty()) {
        const std::string save = m_saveFileOverride;
        m_saveFileOverride.clear();
        if (callback)
            callback(true, save);
        return;
    }
    nlohmann::ordered_json payload;
    // With force, zeros go out in place of the local counts and progress, so the request says
    // nothing of what this device already has.
    payload["force_count"] = force ? 0 : m_forceCount;
    payload["progress"] = force ? 0 : progress;
    payload["progress2"] = force ? 0 : progress2;
    payload["progress3"] = force ? 0 : progress3;
    payload["save_count"] = force ? 0 : m_saveCount;
    platform::Ref<NakamaSessionManager> self = this;
    RPC(LOAD_GAME_RPC, payload.dump(),
        [self, callback = std::move(callback)](bool success, const ServerDictionary& reply) {
            std::string base64;
            if (auto it = reply.find("base64"); it != reply.end() && it->is_string())
                base64 = it->get<std::string>();
            // A successful reply without a save is still reported as a failure, with empty text.
            // The stored counts change only when a save really came.
            if (success && !base64.empty()) {
                if (NakamaSessionManager* me = self.Get())
                    me->ReadSaveAndForceCount(reply);
                if (callback)
                    callback(true, base64);
                return;
            }
            std::string message;
            if (auto it = reply.find("message"); it != reply.end() && it->is_string())
                message = it->get<std::string>();
            Debug::Log(Format("Download Message: {0}", message));
            if (callback)
                callback(false, {});
        });
}

}  // namespace game
